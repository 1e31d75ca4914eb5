/*
 * Moves a texture offset by a rate scaled with frame time and writes it to the object's renderer,
 * if it has one.
 */
#include "navigation/texture_uv_offset.h"

#include "platform/core/registration.h"
#include "platform/core/time.h"

namespace dc {

void TextureUVOffset::start() { renderer = getComponent<Renderer>(); }

void TextureUVOffset::update() {
  // With a rate of 0.5, a speed of 2 and a 0.02 s frame, the offset grows by 0.02.
  offset += scrollOfset * speed * Time::deltaTime();
  if (Renderer* r = renderer.get()) r->mainTextureOffset = offset;
}

// Only the rate changes sign; the offset reached so far is kept, so the texture turns back without
// a jump.
void TextureUVOffset::ChangeValueOffsetTime() { scrollOfset.x = -scrollOfset.x; }

DC_REGISTER(TextureUVOffset, c) {
  c.field("scrollOfset", &TextureUVOffset::scrollOfset)
      .field("speed", &TextureUVOffset::speed)
      .field("offset", &TextureUVOffset::offset)
      .field("changeValueTime", &TextureUVOffset::changeValueTime)
      .field("maxTime", &TextureUVOffset::maxTime)
      .field("minTime", &TextureUVOffset::minTime)
      .method("ChangeValueOffsetTime", &TextureUVOffset::ChangeValueOffsetTime);
}

}  // namespace dc
