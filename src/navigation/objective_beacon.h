#pragma once
// The mark over the current objective that a player sees from across the
// city: a tall pillar of light standing on the objective and an arrowhead
// floating over it, pointing down and bobbing. Both are lines, so they face
// the camera from every side and cast no shadow. The guide writes the
// target; with none, or one not shown, nothing is drawn. In a scene with no
// guide, `candidates` lists the objectives: the first due is the target. A
// candidate is due while it is shown, or, where `dueWhen` holds an object at
// its index, while that object is (a crane's trolley is due while its job
// runs). Likewise the viewer is the first shown of `viewers` when listed.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class ObjectiveBeacon : public Component {
 public:
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> candidates;
  std::vector<Ref<GameObject>> dueWhen;  // by candidate; missing or null: the candidate itself
  // The vehicle being driven: within `clearWithin` metres of the target
  // (across the ground) the pillar is not drawn, so it never walls off the
  // view of the job; the arrowhead stays.
  Ref<GameObject> viewer;
  std::vector<Ref<GameObject>> viewers;
  float clearWithin = 25;
  Ref<LineRenderer> pillar;
  Ref<LineRenderer> pointer;
  float pillarHeight = 40;  // metres over the target
  float pillarWidth = 1.2f;
  float pointerHeight = 6;  // the arrowhead's tip, metres over the target
  float pointerSize = 3;    // its length and width
  float bob = 0.6f;         // metres up and down, once every two seconds

  void lateUpdate() override;

  // Whether the beacon stands this frame (a target shown).
  bool standing() const;
  // Whether the pillar is drawn: standing, and the viewer (if any) far enough off.
  bool pillarShown() const;
  // The first due of `candidates`; null when none is.
  GameObject* firstDue() const;

 private:
  void hide();
};

}  // namespace dc
