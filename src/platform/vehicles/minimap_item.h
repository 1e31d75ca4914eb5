#pragma once
// A thing shown on the minimap (a job site, a target). The game finds the
// scene's current item as the first live one.
#include <string>

#include "platform/core/component.h"

namespace dc {

class MinimapItem : public Component {
 public:
  std::string icon;  // texture name of its icon
  float size = 10;

  static MinimapItem* current();  // the first live item, or null
};

}  // namespace dc
