#pragma once
// The loaded scenes as a player sees and touches them: objects found by
// path, whether one is shown, a finger's tap or hold on a shown control,
// and waits in game time that end on what the screen shows. A wait or a
// touch that cannot go through throws PlayStopped, as does a level that
// fails while a step waits.
#include <functional>
#include <string>

#include "autoplay/play_stopped.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace dc {
class Engine;
class GameObject;
}  // namespace dc

namespace dc::driver {
class DriveLoop;
}

namespace dc::autoplay {

// Paths of the career scene's shared objects.
inline constexpr const char* kDrumTruck = "Vehicles/DrumTruck";
inline constexpr const char* kBucketTruck = "Vehicles/BucketTruck";
inline constexpr const char* kHeli = "Vehicles/Helicopter";
inline constexpr const char* kYard = "GarbageYard";
inline constexpr const char* kSlider = "CareerManager/Canvas/TrashBar";
inline constexpr const char* kLevelComplete = "CareerManager/Canvas/LevelCompletePanel";
inline constexpr const char* kLevelFailed = "CareerManager/Canvas/LevelFailedPanel";

class Screen {
 public:
  // Times are counted from `start` (game time; the level's start).
  Screen(Engine& engine, driver::DriveLoop& loop, double start = 0);

  Engine& engine() const { return *engine_; }
  driver::DriveLoop& loop() const { return *loop_; }
  double sinceStart() const;  // game seconds since the level started

  GameObject* find(const std::string& path) const;  // active scene first, then the persistent one
  GameObject& get(const std::string& path) const;   // throws PlayStopped (Stuck) naming the path
  bool shown(const std::string& path) const;
  float slider() const;  // the career's progress bar

  // A finger tap at the centre of a shown button: down one frame, up the next.
  void tap(const std::string& path);
  // A finger tap on a shown picture button that stands in front of a HUD
  // camera (a DialogButton): at the screen point of its centre.
  void tapPicture(const std::string& path);
  // A finger down on a shown control until `done` holds, then lifted.
  void holdUntil(const std::string& path, const std::function<bool()>& done, double limit, const std::string& what);
  // Frames until `done` holds; throws PlayStopped when `limit` seconds pass
  // (Stuck, naming `what`) or, with `failStops`, when the level fails (Failed,
  // with the game's cause).
  void waitFor(const std::function<bool()>& done, double limit, const std::string& what, bool failStops = true);
  // Throws PlayStopped (Failed) once the game has recorded a crash.
  void stopIfFailed() const;
  [[noreturn]] void stuck(const std::string& why) const;
  // The `T` (named `type` in the message) on `g`; stops the play as stuck
  // when the scene left it off.
  template <class T>
  T& need(GameObject& g, const char* type) const {
    T* c = g.getComponent<T>();
    if (!c) stuck(g.path() + " has no " + type);
    return *c;
  }

 private:
  // Down one frame, up the next.
  void press(Vec2 at);

  Engine* engine_;
  driver::DriveLoop* loop_;
  double start_;
};

// The cause of a failed level as the report words it ("hit a car"): the
// failed panel's line without its "You"; empty when the game names none.
std::string failCause();

}  // namespace dc::autoplay
