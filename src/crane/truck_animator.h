#pragma once
// A crane model's arm: each part has an animation whose default clip moves
// that part. The controls set a part's clip speed (forward, backward or held)
// within the clip's first second; part 2 of the two known models swings about
// a fixed range instead.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

struct AnimationState;

class TruckAnimator : public Component {
 public:
  std::vector<Ref<GameObject>> objects;  // the arm parts
  float horizRotate = 0;                 // swing angle, degrees

  // The model names that choose the swing of part 2.
  static constexpr std::string_view kDiggerName = "digerCrane 1";
  static constexpr std::string_view kLifterName = "lifterCraneClone";
  static constexpr int kSwingPart = 2;
  static constexpr float kClipRange = 1;  // seconds of each part's clip in use

  // Moves part `index` at `speed`.
  void AnimateArms(int index, float speed);
  void OnAnimationCompleteEvent() {}

  void start() override;

 private:
  void swing(GameObject& part, float speed);
  static void runClip(GameObject& part, float speed);
};

// The state of the default clip (the first, without one) of an object's
// animation, or null.
AnimationState* defaultClipState(GameObject* g);

}  // namespace dc
