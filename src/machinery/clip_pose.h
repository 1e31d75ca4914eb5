#pragma once
// Turns its object to a pose per clip of an Animation, blended by the clips'
// weights: a figure whose clips only keep time leans while "DriveLeft" plays
// and eases over to the next pose while a cross-fade runs. The pose follows
// weights, not clip times, so a clip that is started again each frame holds
// its pose; when no clip plays the last pose is held. Each pose is local
// Euler angles, degrees, added to the rotation the object starts with.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class Animation;

class ClipPose : public Component {
 public:
  struct Pose {
    std::string clip;
    Vec3 euler{0};

    template <class V>
    void visitFields(V&& v) {
      v("clip", clip);
      v("euler", euler);
    }
  };

  Ref<Animation> animation;  // whose clips' weights choose the pose
  std::vector<Pose> poses;
  float easeTime = 0.25f;  // seconds to cover most of the way to a new pose

  void start() override;
  void lateUpdate() override;

  Vec3 currentEuler() const noexcept { return current_; }

 private:
  Quat rest_{1, 0, 0, 0};
  Vec3 target_{0};
  Vec3 current_{0};
};

}  // namespace dc
