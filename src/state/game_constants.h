#pragma once
// Process-wide game state: every field starts at its initial value when the
// process starts, keeps its value across scene loads, and is never saved.
#include <string>

#include "platform/core/component.h"
#include "state/fail_reason.h"
#include "state/scene_ids.h"

namespace dc {

// The one list of the fields: type, name, initial value. It expands to the
// static members, to the reset and to the registration.
#define DC_GAME_CONSTANTS_FIELDS(X)           \
  X(int, selectedLevel, 0)                    \
  X(int, loadedLevel, 0)                      \
  X(int, completedLevel, 0)                   \
  X(float, divider, 0)                        \
  X(bool, ifHidePanel, false)                 \
  X(std::string, gameMode, ids::mode::Career) \
  X(std::string, controls, "Steering")        \
  X(int, vehicle, 0)                          \
  X(int, texture, 0)                          \
  X(bool, crashed, false)                     \
  X(FailReason, failReason, FailReason::none) \
  X(bool, isDrumPicked, false)                \
  X(bool, isDrumDroped, false)                \
  X(bool, isBucketPicked, false)              \
  X(bool, isBucketDroped, false)              \
  X(bool, isContainerPicked, false)           \
  X(bool, isContainerDroped, false)           \
  X(bool, isLevelCompleted, false)            \
  X(bool, MainMenuAdd, false)                 \
  X(bool, MainMenuAddShowdOnce, false)        \
  X(bool, InfoShowen, false)

// Declared as a component class so the registry (and state dumps) see it;
// all use goes through the static fields.
class GameConstants : public Component {
 public:
#define DC_GAME_CONSTANT_MEMBER(type, name, initial) static inline type name{initial};
  DC_GAME_CONSTANTS_FIELDS(DC_GAME_CONSTANT_MEMBER)
#undef DC_GAME_CONSTANT_MEMBER

  // Back to the values the process starts with (tests start from a clean state).
  static void resetToInitialValues();

  // Raises `crashed` and records why. A crash still waiting for the level
  // to take it keeps its own cause: the first cause is the one shown.
  static void raiseCrash(FailReason why);
};

}  // namespace dc
