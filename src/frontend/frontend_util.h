#pragma once
// Small helpers shared by the front-end screens. Every scene reference may be
// empty (a broken or partial scene); each helper checks and does nothing then.
#include "ads/ads_manager.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc::frontend {

// The screen's click sound, when the scene gave one.
inline void playClick(const Ref<AudioSource>& click) {
  if (AudioSource* s = click.get()) s->play();
}

// Sets an object's active flag; returns false when the reference is empty so
// the caller can stop there.
inline bool setActive(const Ref<GameObject>& go, bool on) {
  GameObject* g = go.get();
  if (!g) return false;
  g->setActive(on);
  return true;
}

// The live ad manager, or null: ad calls are skipped when there is none
// (scenes run on their own, without the splash scene that creates it).
inline AdsManager* ads() { return AdsManager::Instance.get(); }

// The selection screens' short load sequence: show `loadingImage` (when
// given; an empty reference stops the sequence), wait `delay` seconds of game
// time, then load the scene with build index `index`.
Coroutine loadSoon(Ref<GameObject> loadingImage, bool needsImage, double delay, int index);

}  // namespace dc::frontend
