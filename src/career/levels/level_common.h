#pragma once
// What the ten level scripts share: their vehicle arrays (activate, put away,
// place, paint), the bin at its spawn points, the crash check, the
// congratulation dialog, the saved progress and the camera fades, and the
// checks a level runs on its scene references at load.
//
// Every helper stops quietly where a reference or an element is missing.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class CareerModeManager;

namespace levels {

using Objects = std::vector<Ref<GameObject>>;

// Element roles in a vehicle array.
inline constexpr std::size_t kVehicle = 0;   // the vehicle itself
inline constexpr std::size_t kControls = 1;  // its on-screen control set
inline constexpr std::size_t kBin = 2;       // trucks: the bin or bucket; helicopter: the load marker
inline constexpr std::size_t kDumpSign = 3;  // trucks: shown when the load is ready to be dumped
inline constexpr std::size_t kDumpSign2 = 4;

// Waits, in seconds of game time.
inline constexpr double kLevelCompletedWait = 3;   // last stage done -> progress saved, panel
inline constexpr double kVehicleChangeWait = 0.5;  // stage done -> next vehicle

// The camera fades at a vehicle change.
inline constexpr float kFadeInFrom = 1.5f, kFadeInTime = 2;
inline constexpr float kFadeOutTo = 0, kFadeOutTime = 1;

GameObject* at(const Objects& list, std::size_t i);
void setActive(const Ref<GameObject>& ref, bool on);
void setActive(const Objects& list, std::size_t i, bool on);

// Every element active (activate) or inactive (put away), in index order.
void activate(const Objects& vehicle);
void putAway(const Objects& vehicle);
// Elements first .. last (inclusive) active.
void activateRange(const Objects& vehicle, std::size_t first, std::size_t last);

// Element 0 of the vehicle to a world position.
void placeVehicle(const Objects& vehicle, const Vec3& position);
// The bin (element 2) to the world position of child k of `spawnpoints`.
void placeBin(const Objects& truck, const Ref<GameObject>& spawnpoints, std::size_t k);
// The bin full again: its child 0 active, child 1 inactive.
void resetBin(const Objects& truck);
void setBinActive(const Objects& truck, bool on);

// The paints chosen by `texture` of the game state; a `texture` outside 0
// and 1, or a list without it, leaves the paint as it is. Returns whether it
// painted.
bool paintTruck1(const Objects& truck1, const std::vector<std::string>& textures);
bool paintTruck2(const Objects& truck2, const std::vector<std::string>& front, const std::vector<std::string>& back);

// True when no element of `patches` is active.
bool allClean(const Objects& patches);
// The slider's value is exactly `value` (it moves by whole steps).
bool sliderAt(const Ref<Slider>& slider, float value);
float sliderValue(const Ref<Slider>& slider);

// A crash raised by the vehicle: consumes the flag and reports it once.
bool consumeCrash();
bool consumeContainerDrop();  // the helicopter's drop at the drop zone
// Consumes a game-state flag: true (and cleared) when it was set.
bool consume(bool& flag);

// The controls of each vehicle array hidden, then the manager's level-failed flow.
void gameOver(CareerModeManager* manager, std::initializer_list<const Objects*> vehicles);

// The congratulation dialog with a text; freezes play when asked.
void showCongrats(const Ref<GameObject>& dialog, const Ref<Text>& label, CareerModeManager* manager,
                  std::string_view text, bool freeze);
void closeCongrats(const Ref<GameObject>& dialog);
void setPlaying(bool on);  // game speed 1 or 0

// Shows the manager's dump-garbage dialogue while its flag is armed, and
// disarms it: once per stage.
void dumpGarbageDialogueOnce(CareerModeManager* manager);
// Once the container is picked up: the dump-container dialogue while its flag
// is armed, disarming it. True when it showed.
bool containerPickedDialogue(CareerModeManager* manager);

// "CompletedLevels" after level `number` (1..9) is completed: the level's
// number, or the stored value when that is higher.
int progressAfter(int number);
void saveProgress(int number);

void fadein();
void fadeout();

void logRunning(int objective);    // "Objective<n> Running ..."
void logCompleted(int objective);  // "Objective<n> Completed ..."
void logYes();

// The load-time checks of a level's references: the first missing one, by
// field name, or an empty string.
class Checks {
 public:
  template <class T>
  Checks& set(const Ref<T>& ref, const char* field) {
    return present(ref.get() != nullptr, field);
  }
  // At least `count` elements, each set.
  Checks& elements(const Objects& list, std::size_t count, const char* field);
  // Set, with at least `count` children.
  Checks& children(const Ref<GameObject>& ref, std::size_t count, const char* field);
  // Element `i` of `list` has at least `count` children.
  Checks& elementChildren(const Objects& list, std::size_t i, std::size_t count, const char* field);
  // A truck's array: at least `count` elements, each set, its bin with the full and empty children.
  Checks& truck(const Objects& list, std::size_t count, const char* field) {
    return elements(list, count, field).elementChildren(list, kBin, 2, field);
  }
  std::string result() const { return why_; }

 private:
  Checks& present(bool isSet, const char* field);
  std::string why_;
};

}  // namespace levels
}  // namespace dc
