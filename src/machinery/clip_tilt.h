#pragma once
// Turns its object with the progress of one clip of its Animation: at the
// clip's start the object is at rest, at its end it stands at `tilt`. Clips
// keep only time, so this is what moves a part that a clip stands for (a
// truck body tipping), and with it the colliders it carries.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dc {

class ClipTilt : public Component {
 public:
  std::string clip;  // a clip of the Animation on this object
  Vec3 tilt{0};      // local Euler angles, degrees, at the clip's end

  void lateUpdate() override;

 private:
  float applied_ = 0;  // the progress last turned to; other code may turn the object in between
};

}  // namespace dc
