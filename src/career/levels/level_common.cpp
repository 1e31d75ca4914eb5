/*
 * Holds the helpers the level scripts share: switching and placing a vehicle's elements, painting
 * trucks, reading the slider and patches, taking event flags, dialogs, progress, logging and scene
 * checks. Most of them accept unset references and then do nothing or return a neutral value, so
 * the scripts can call them every frame without testing first. Events arrive as global flags that
 * `consume` reads and clears. Checks is a chain that remembers the first problem it meets.
 */
#include "career/levels/level_common.h"

#include <algorithm>
#include <string_view>

#include "career/career_mode_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/media/render.h"
#include "platform/media/tween.h"
#include "platform/services/prefs.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"

namespace dc::levels {

// Gives null both for an index past the end and for an unset element, so callers need a single
// test.
GameObject* at(const Objects& list, std::size_t i) { return i < list.size() ? list[i].get() : nullptr; }

void setActive(const Ref<GameObject>& ref, bool on) {
  if (GameObject* g = ref.get()) g->setActive(on);
}

void setActive(const Objects& list, std::size_t i, bool on) {
  if (GameObject* g = at(list, i)) g->setActive(on);
}

// `last` is included. An unset element ends the loop instead of being skipped, so whatever stands
// after a gap keeps its state.
void activateRange(const Objects& vehicle, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i <= last && i < vehicle.size(); ++i) {
    GameObject* g = vehicle[i].get();
    if (!g) return;
    g->setActive(true);
  }
}

void activate(const Objects& vehicle) {
  // On an empty list `size() - 1` would wrap round to the largest index.
  if (!vehicle.empty()) activateRange(vehicle, 0, vehicle.size() - 1);
}

void putAway(const Objects& vehicle) {
  for (const Ref<GameObject>& e : vehicle) {
    GameObject* g = e.get();
    // Stops at the first gap, just as activateRange does, so both reach the same elements.
    if (!g) return;
    g->setActive(false);
  }
}

void placeVehicle(const Objects& vehicle, const Vec3& position) {
  if (GameObject* v = at(vehicle, kVehicle)) v->setPosition(position);
}

void placeBin(const Objects& truck, const Ref<GameObject>& spawnpoints, std::size_t k) {
  GameObject* bin = at(truck, kBin);
  GameObject* points = spawnpoints.get();
  GameObject* point = points ? points->child(k) : nullptr;
  // If the bin or the point is missing, the bin stays where it was.
  if (bin && point) bin->setPosition(point->position());
}

void resetBin(const Objects& truck) {
  GameObject* bin = at(truck, kBin);
  if (!bin) return;
  GameObject* full = bin->child(0);
  GameObject* empty = bin->child(1);
  // Without the full model nothing changes, so the bin is not left with both models hidden.
  if (!full) return;
  full->setActive(true);
  if (empty) empty->setActive(false);
}

void setBinActive(const Objects& truck, bool on) { setActive(truck, kBin, on); }

namespace {

// A material slot on a part of the vehicle: child `child` of its root, or
// child `sub` of that child.
struct PaintSlot {
  std::size_t child;
  int sub;  // -1: the child itself
  std::size_t material;
};

// A missing part, renderer or material skips just this slot; the others are still painted. For
// example {5, 1, 0} is the first material of child 1 of child 5, and {4, -1, 1} the second
// material of child 4 itself.
void paint(GameObject* truck, const PaintSlot& slot, const std::string& texture) {
  GameObject* part = truck->child(slot.child);
  if (part && slot.sub >= 0) part = part->child(static_cast<std::size_t>(slot.sub));
  auto* r = part ? part->getComponent<Renderer>() : nullptr;
  if (!r || slot.material >= r->materials.size()) return;
  r->materials[slot.material] = texture;
}

constexpr PaintSlot kTruck1Paint[] = {{3, -1, 0}, {5, 1, 0}, {4, -1, 0}, {4, -1, 1}};
constexpr PaintSlot kTruck2Front = {17, -1, 0};
constexpr PaintSlot kTruck2Back[] = {{9, -1, 0}, {9, 2, 0}, {10, -1, 0}};

// The result points into the caller's list and is valid only as long as that list is unchanged. It
// is null when the texture is neither 0 nor 1, or the list is too short for it.
const std::string* chosenPaint(const std::vector<std::string>& paints) {
  const int t = GameConstants::texture;
  if ((t != 0 && t != 1) || static_cast<std::size_t>(t) >= paints.size()) return nullptr;
  return &paints[static_cast<std::size_t>(t)];
}

}  // namespace

bool paintTruck1(const Objects& truck1, const std::vector<std::string>& textures) {
  const std::string* t = chosenPaint(textures);
  GameObject* truck = at(truck1, kVehicle);
  if (!t || !truck) return false;
  for (const PaintSlot& s : kTruck1Paint) paint(truck, s, *t);
  return true;
}

bool paintTruck2(const Objects& truck2, const std::vector<std::string>& front, const std::vector<std::string>& back) {
  const std::string* f = chosenPaint(front);
  const std::string* b = chosenPaint(back);
  GameObject* truck = at(truck2, kVehicle);
  // Both paints are looked up before the first is applied, so a missing one leaves the truck
  // wholly as it was.
  if (!f || !b || !truck) return false;
  paint(truck, kTruck2Front, *f);
  for (const PaintSlot& s : kTruck2Back) paint(truck, s, *b);
  return true;
}

// A swept patch is an inactive one. Unset entries count as clean, and an empty list gives true.
bool allClean(const Objects& patches) {
  for (const Ref<GameObject>& p : patches)
    if (const GameObject* g = p.get(); g && g->activeSelf()) return false;
  return true;
}

float sliderValue(const Ref<Slider>& slider) {
  const Slider* s = slider.get();
  return s ? s->value : 0;
}

bool sliderAt(const Ref<Slider>& slider, float value) {
  const Slider* s = slider.get();
  // The comparison is exact. It suits steps such as 0.25, 0.5 and 1.0, which a float holds without
  // rounding. An unset slider matches no value, not even 0, although sliderValue gives 0 for it.
  return s && s->value == value;
}

// Reading clears the flag, so one event is handled once. In a condition with other tests put it
// last, or the event is lost when another test fails.
bool consume(bool& flag) {
  if (!flag) return false;
  flag = false;
  return true;
}

bool consumeCrash() { return consume(GameConstants::crashed); }
bool consumeContainerDrop() { return consume(GameConstants::isContainerDroped); }

void gameOver(CareerModeManager* manager, std::initializer_list<const Objects*> vehicles) {
  // The pointers are followed unchecked, so each vehicle list passed in must exist.
  for (const Objects* v : vehicles) setActive(*v, kControls, false);
  if (manager) manager->LevelFailed();
}

void setPlaying(bool on) { Time::setTimeScale(on ? 1.0f : 0.0f); }

void showCongrats(const Ref<GameObject>& dialog, const Ref<Text>& label, CareerModeManager* manager,
                  std::string_view text, bool freeze) {
  setActive(dialog, true);
  if (Text* t = label.get()) t->setText(text);
  if (manager) manager->ShowAd();
  if (freeze) setPlaying(false);
}

// Only hides the dialog. Time stopped by `freeze` stays stopped until setPlaying(true) is called.
void closeCongrats(const Ref<GameObject>& dialog) { setActive(dialog, false); }

void dumpGarbageDialogueOnce(CareerModeManager* manager) {
  if (!manager || !consume(manager->isDumpGarbageDialogue)) return;
  manager->ShowDumpGarbageDialogue();
}

bool containerPickedDialogue(CareerModeManager* manager) {
  // The pick-up is tested before `consume`, so the dialogue flag is not used up while no container
  // is held. The pick-up flag itself stays set.
  if (!GameConstants::isContainerPicked || !manager || !consume(manager->isDumpContainerDialogue)) return false;
  manager->ShowDumpContainereDialogue();
  return true;
}

// Level N runs when `loadedLevel` is N - 1, so both branches give N. Progress
// only grows: a replay of an earlier level keeps the higher stored value, so
// the levels the player has reached stay open.
int progressAfter(int number) {
  const int stored = Prefs::getInt(keys::CompletedLevels, 0);
  const int reached = stored == number - 1 ? number : GameConstants::loadedLevel + 1;
  // Finishing level 4 with 3 stored gives 4. Replaying it with 7 stored takes `loadedLevel` 3 + 1
  // = 4, and the maximum keeps 7.
  return std::max(stored, reached);
}

void saveProgress(int number) { Prefs::setInt(keys::CompletedLevels, progressAfter(number)); }

void fadein() {
  CameraFade::addLayer();
  CameraFade::fadeFrom(kFadeInFrom, kFadeInTime);
}

void fadeout() {
  CameraFade::addLayer();
  CameraFade::fadeTo(kFadeOutTo, kFadeOutTime);
}

// The lines of the stages the levels have, written every frame: kept as
// text so a frame builds no string.
constexpr std::string_view kRunning[] = {"Objective1 Running ...", "Objective2 Running ...", "Objective3 Running ...",
                                         "Objective4 Running ..."};
constexpr std::string_view kCompleted[] = {"Objective1 Completed ...", "Objective2 Completed ...",
                                           "Objective3 Completed ...", "Objective4 Completed ..."};

void logRunning(int objective) {
  // Objectives count from 1 and the table from 0; a number outside 1 to 4 falls through to a line
  // built on the spot.
  if (objective >= 1 && objective <= 4) return Log::write(kRunning[objective - 1]);
  Log::write("Objective" + std::to_string(objective) + " Running ...");
}
void logCompleted(int objective) {
  if (objective >= 1 && objective <= 4) return Log::write(kCompleted[objective - 1]);
  Log::write("Objective" + std::to_string(objective) + " Completed ...");
}
void logYes() { Log::write("YES !!!!"); }

Checks& Checks::present(bool isSet, const char* field) {
  // Only the first failure is kept; later checks leave its text alone.
  if (why_.empty() && !isSet) why_ = std::string(field) + " is not set";
  return *this;
}

Checks& Checks::elements(const Objects& list, std::size_t count, const char* field) {
  if (!why_.empty()) return *this;
  if (list.size() < count) {
    why_ = std::string(field) + " needs " + std::to_string(count) + " elements, has " + std::to_string(list.size());
    return *this;
  }
  // Just the first `count` elements must be set; a longer list may have gaps after them.
  for (std::size_t i = 0; i < count; ++i)
    if (!list[i].get()) {
      why_ = std::string(field) + " element " + std::to_string(i) + " is not set";
      return *this;
    }
  return *this;
}

Checks& Checks::children(const Ref<GameObject>& ref, std::size_t count, const char* field) {
  set(ref, field);
  if (!why_.empty()) return *this;
  // The reference is known to be set here, as `set` would otherwise have recorded a failure and
  // the line above returned.
  if (const std::size_t n = ref.get()->childCount(); n < count)
    why_ = std::string(field) + " needs " + std::to_string(count) + " children, has " + std::to_string(n);
  return *this;
}

Checks& Checks::elementChildren(const Objects& list, std::size_t i, std::size_t count, const char* field) {
  if (!why_.empty()) return *this;
  const GameObject* g = at(list, i);
  // A missing element counts as having no children, so it is reported as too few.
  const std::size_t n = g ? g->childCount() : 0;
  if (n < count)
    why_ = std::string(field) + " element " + std::to_string(i) + " needs " + std::to_string(count) +
           " children, has " + std::to_string(n);
  return *this;
}

}  // namespace dc::levels
