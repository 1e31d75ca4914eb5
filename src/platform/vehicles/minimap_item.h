#pragma once
// A thing shown on the minimap (a job site, a target). The game finds the
// scene's current item as the first live one. Asked each frame (the pointer
// over a cab turns to it), the answer is kept until an item goes live or
// leaves, or the hierarchy's order changes, as a TagLookup keeps its own.
#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace dc {

class MinimapItem : public Component {
 public:
  std::string icon;  // texture name of its icon
  float size = 10;

  static MinimapItem* current();  // the first live item, or null

  void onEnable() override { ++liveEpoch_; }
  void onDisable() override { ++liveEpoch_; }

 private:
  static inline std::uint64_t liveEpoch_ = 0;  // rises as any item goes live or leaves
};

}  // namespace dc
