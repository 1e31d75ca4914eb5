#pragma once
// How a level script registers its fields and methods: by name, in the order
// the scene files and tools see them, each name bound to the member of that
// name, the level's own or the one it has from LevelScript. Included by the
// level scripts' .cpp files only.
//
//   DC_REGISTER(Level3, c) {
//     levelFields(c, "congratsDialog congratsText objective");
//     levelMethods(c, "Objective1 PressOk");
//   }
//
// A name the level has no member for refuses the registration, naming both.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "career/career_mode_manager.h"
#include "career/levels/level_script.h"
#include "controls/change_controls.h"
#include "platform/core/registration.h"

namespace dc::levels {

// Every field and method name a level may register.
// clang-format off
#define DC_LEVEL_FIELD_NAMES(X)                                                                                   \
  X(congratsDialog) X(congratsText) X(once) X(onceDropped) X(changeControls) X(Arrows) X(truck1Objects)           \
  X(isDrumRespawned) X(truck2Objects) X(isBucketRespawned) X(patches) X(heliObjects) X(spawnpoints) X(spawnpoint) \
  X(trashBar) X(Garage) X(slider) X(respawned) X(isCleaned) X(objective) X(mainCam) X(manager) X(truck1Pos)       \
  X(truck2Pos) X(heliPos) X(truck1Textures) X(truck2FTextures) X(truck2BTextures)
#define DC_LEVEL_METHOD_NAMES(X)                                                                                 \
  X(Objective1) X(Objective2) X(Objective3) X(Objective4) X(Objective1Completed) X(Objective2Completed)          \
  X(Objective3Completed) X(ObjectiveCompleted) X(LevelCompleted) X(GameOver) X(PressOk) X(ChangeTruck1Texture) \
  X(ChangeTruck2Texture) X(fadein) X(fadeout)
// clang-format on

namespace detail {

// A member of a base of T registered as T's own.
template <class T, class M, class B>
void bindField(ClassBuilder<T>& c, const char* name, M B::*member) {
  c.field(name, static_cast<M T::*>(member));
}
template <class T, class R, class B>
void bindMethod(ClassBuilder<T>& c, const char* name, R (B::*fn)()) {
  c.method(name, static_cast<R (T::*)()>(fn));
}

// Calls `each` with every word of `names` (separated by spaces).
template <class F>
void forEachName(std::string_view names, F each) {
  while (!names.empty()) {
    const std::size_t end = std::min(names.find(' '), names.size());
    if (end > 0) each(names.substr(0, end));
    names.remove_prefix(std::min(end + 1, names.size()));
  }
}

[[noreturn]] inline void unknown(const ClassInfo& info, const char* what, std::string_view name) {
  throw RegistryError(info.name + " has no " + what + " " + std::string(name));
}

}  // namespace detail

template <class T>
void levelFields(ClassBuilder<T>& c, std::string_view names) {
  detail::forEachName(names, [&c](std::string_view name) {
#define DC_LEVEL_FIELD(f)              \
  if constexpr (requires { &T::f; })   \
    if (name == #f) {                  \
      detail::bindField(c, #f, &T::f); \
      return;                          \
    }
    DC_LEVEL_FIELD_NAMES(DC_LEVEL_FIELD)
#undef DC_LEVEL_FIELD
    detail::unknown(c.info(), "field", name);
  });
}

template <class T>
void levelMethods(ClassBuilder<T>& c, std::string_view names) {
  detail::forEachName(names, [&c](std::string_view name) {
#define DC_LEVEL_METHOD(f)              \
  if constexpr (requires { &T::f; })    \
    if (name == #f) {                   \
      detail::bindMethod(c, #f, &T::f); \
      return;                           \
    }
    DC_LEVEL_METHOD_NAMES(DC_LEVEL_METHOD)
#undef DC_LEVEL_METHOD
    detail::unknown(c.info(), "method", name);
  });
}

}  // namespace dc::levels
