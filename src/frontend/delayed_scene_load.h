#pragma once
// The selection screens' short load sequence.
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace dc::frontend {

// Game seconds between a selection screen's button and its scene load.
inline constexpr double kSceneLoadDelay = 0.1;

// Shows `loadingImage` (when `needsImage`; an empty reference then stops the
// sequence), waits `delay` seconds of game time, then loads the scene with
// build index `index`.
Coroutine loadSoon(Ref<GameObject> loadingImage, bool needsImage, double delay, int index);

}  // namespace dc::frontend
