#pragma once
// The paint toggle of a truck: each painted surface turns yellow if it is
// red and red otherwise, surface by surface.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class ChangeTruckTexture : public Component {
 public:
  static constexpr std::size_t kBodySlot = 1;      // element 0 carries its paint in its second material
  static constexpr std::size_t kPaintedParts = 7;  // element 0 and six more, one material each

  std::string yellowTexture;
  std::string redTexture;
  std::vector<Ref<Renderer>> rend;

  void ChangeTexture();

 private:
  // False when the surface is missing, so the toggle stops there.
  bool toggle(std::size_t element, std::size_t slot) const;
};

}  // namespace dc
