#pragma once
// Names of an enum's values, for scene files, `--set` and state dumps:
//
//   template <>
//   struct EnumNames<GameOverState> {
//     static constexpr std::pair<GameOverState, const char*> values[] = {{GameOverState::success, "success"}, ...};
//   };
#include <utility>

namespace dc {

template <class T>
struct EnumNames;

}  // namespace dc
