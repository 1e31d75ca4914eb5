/*
 * Polls the global level state each frame and activates the shot once, with shown_ blocking
 * repeats.
 */
#include "career/closing_shot.h"

#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {

void ClosingShot::update() {
  // loadedLevel is one less than level: 2 matches a shot set for 3.
  if (shown_ || !GameConstants::isLevelCompleted || GameConstants::gameMode != ids::mode::Career ||
      GameConstants::loadedLevel + 1 != level)
    return;
  shown_ = true;
  if (GameObject* g = shot.get()) g->setActive(true);
}

DC_REGISTER(ClosingShot, c) {
  c.field("shot", &ClosingShot::shot).field("level", &ClosingShot::level, Limits::range(0, 10));
}

}  // namespace dc
