#pragma once
// Scrolls its renderer's main texture at a constant rate (the route line's
// moving dashes).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class TextureUVOffset : public Component {
 public:
  Vec2 scrollOfset{0};  // texture units a second
  float speed = 1.0f;
  Vec2 offset{0};
  Ref<Renderer> renderer;  // the object's own, found at start
  // Kept for the scenes; they decide nothing.
  int changeValueTime = 5;
  float maxTime = 10.0f;
  float minTime = 4.0f;

  void start() override;
  void update() override;

  // Reverses the horizontal scroll.
  void ChangeValueOffsetTime();
};

}  // namespace dc
