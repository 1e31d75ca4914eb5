/*
 * Starts the jack's animation on pointer down and freezes it on pointer up by setting the state's
 * speed to 0. The animation is not stopped or rewound, which is what keeps the jack in place.
 */
#include "controls/game_ui.h"

#include <string_view>

#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"

namespace dc {

namespace {
constexpr std::string_view kJackState = "BucketJackAnimation";
constexpr std::string_view kBucketSoundTag = "bucketSound";

void setJackSpeed(Animation& anim, float speed) {
  if (AnimationState* s = anim.state(kJackState)) s->speed = speed;
}
}  // namespace

void GameUi::PointerDown() {
  GameObject* bucket = BucketAnimation.get();
  Animation* anim = bucket ? bucket->getComponent<Animation>() : nullptr;
  if (!anim) return;
  anim->play();
  // The last PointerUp left the speed at 0, so without this line a second press would not move the
  // jack.
  setJackSpeed(*anim, 1);
  // Reached only when the bucket has an animation, so a press that moves nothing makes no sound.
  GameObject* sound = GameObject::findWithTag(kBucketSoundTag);
  if (AudioSource* source = sound ? sound->getComponent<AudioSource>() : nullptr) source->play();
}

void GameUi::PointerUp() {
  GameObject* bucket = BucketAnimation.get();
  if (Animation* anim = bucket ? bucket->getComponent<Animation>() : nullptr) setJackSpeed(*anim, 0);
}

DC_REGISTER(GameUi, c) {
  c.field("BucketAnimation", &GameUi::BucketAnimation)
      .field("BucketSound", &GameUi::BucketSound)
      .method("PointerDown", &GameUi::PointerDown)
      .method("PointerUp", &GameUi::PointerUp);
}

}  // namespace dc
