#pragma once
// Why the run in progress was lost, recorded where the loss is raised and
// shown on the failed panels.
#include <string_view>
#include <utility>

#include "platform/core/enum_names.h"

namespace dc {

enum class FailReason { none = 0, trafficHit = 1, water = 2, heliCrash = 3, timeUp = 4 };

template <>
struct EnumNames<FailReason> {
  static constexpr std::pair<FailReason, const char*> values[] = {{FailReason::none, "none"},
                                                                  {FailReason::trafficHit, "trafficHit"},
                                                                  {FailReason::water, "water"},
                                                                  {FailReason::heliCrash, "heliCrash"},
                                                                  {FailReason::timeUp, "timeUp"}};
};

// The failed panel's line for `reason`; empty when no cause is known.
constexpr std::string_view failReasonLine(FailReason reason) noexcept {
  switch (reason) {
    case FailReason::trafficHit:
      return "You hit a car";
    case FailReason::water:
      return "You drove into the water";
    case FailReason::heliCrash:
      return "The helicopter crashed";
    case FailReason::timeUp:
      return "Time ran out";
    case FailReason::none:
      break;
  }
  return {};
}

}  // namespace dc
