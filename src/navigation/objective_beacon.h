#pragma once
// The mark over the current objective that a player sees from across the
// city: a tall pillar of light standing on the objective and an arrowhead
// floating over it, pointing down and bobbing. Both are lines, so they face
// the camera from every side and cast no shadow. The guide writes the
// target; with none, or one not shown, nothing is drawn. In a scene with no
// guide, `candidates` lists the objectives: the first shown is the target.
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
  // The vehicle being driven: within `clearWithin` metres of the target
  // (across the ground) the pillar is not drawn, so it never walls off the
  // view of the job; the arrowhead stays.
  Ref<GameObject> viewer;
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

 private:
  void hide();
};

}  // namespace dc
