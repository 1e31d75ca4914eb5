/*
 * ChangeTexture() flips the painted surfaces in order and stops at the first one toggle() cannot
 * reach; those already flipped keep their new colour.
 */
#include "machinery/change_truck_texture.h"

#include "platform/core/registration.h"

namespace dc {

bool ChangeTruckTexture::toggle(std::size_t element, std::size_t slot) const {
  Renderer* r = element < rend.size() ? rend[element].get() : nullptr;
  if (!r || slot >= r->materials.size()) return false;
  std::string& texture = r->materials[slot];
  // Each surface is judged by its own texture, so a mixed truck stays mixed: red and yellow become
  // yellow and red.
  texture = texture == redTexture ? yellowTexture : redTexture;
  return true;
}

void ChangeTruckTexture::ChangeTexture() {
  if (!toggle(0, kBodySlot)) return;
  for (std::size_t i = 1; i < kPaintedParts; ++i)
    if (!toggle(i, 0)) return;
}

DC_REGISTER(ChangeTruckTexture, c) {
  c.field("yellowTexture", &ChangeTruckTexture::yellowTexture)
      .field("redTexture", &ChangeTruckTexture::redTexture)
      .field("rend", &ChangeTruckTexture::rend)
      .method("ChangeTexture", &ChangeTruckTexture::ChangeTexture);
}

}  // namespace dc
