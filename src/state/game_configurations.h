#pragma once
// The game's two configuration numbers.

namespace dc {

struct GameConfigurations {
  static constexpr int TotalLevels = 10;
  static constexpr int UnlockedLevelsAtStart = 1;
};

}  // namespace dc
