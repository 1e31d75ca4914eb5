/*
 * Expands the header's field list into assignments that restore every static and into registry
 * entries, and keeps the first crash cause for as long as `crashed` stays set.
 */
#include "state/game_constants.h"

#include "platform/core/registration.h"

namespace dc {

void GameConstants::resetToInitialValues() {
#define DC_GAME_CONSTANT_RESET(type, name, initial) name = type{initial};
  DC_GAME_CONSTANTS_FIELDS(DC_GAME_CONSTANT_RESET)
#undef DC_GAME_CONSTANT_RESET
}

void GameConstants::raiseCrash(FailReason why) {
  // Tested before `crashed` is set below; the other order would never record a cause.
  if (!crashed) failReason = why;
  crashed = true;
}

DC_REGISTER(GameConstants, c) {
#define DC_GAME_CONSTANT_FIELD(type, name, initial) c.staticField(#name, &GameConstants::name);
  DC_GAME_CONSTANTS_FIELDS(DC_GAME_CONSTANT_FIELD)
#undef DC_GAME_CONSTANT_FIELD
}

}  // namespace dc
