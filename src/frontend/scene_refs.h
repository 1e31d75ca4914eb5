#pragma once
// Helpers over the scene references the screens hold. Every reference may be
// empty (a broken or partial scene); each helper checks and does nothing then.
#include <cstddef>
#include <vector>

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

// The element at i, or null when the list is too short or the slot is empty.
inline GameObject* at(const std::vector<Ref<GameObject>>& list, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

}  // namespace dc::frontend
