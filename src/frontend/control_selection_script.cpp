/*
 * Picks which set of input buttons is visible for the chosen vehicle, colours the chosen button
 * and records the player's choice as a string in GameConstants::controls. The choice hooks write
 * that string and leave the drawing to update, which rereads the game state on each call. start
 * must save the buttons' colours before the first highlight.
 */
#include "frontend/control_selection_script.h"

#include <fmt/core.h>

#include "frontend/delayed_scene_load.h"
#include "frontend/scene_refs.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

using frontend::at;
using frontend::playClick;
using frontend::setActive;

void ControlSelectionScript::showControlsForVehicle() {
  const int v = GameConstants::vehicle;
  // Values 0 and 1 show set 0 and value 2 shows set 1; any other value leaves both sets as they
  // are.
  if (v != 0 && v != 1 && v != 2) return;
  const bool trucks = v != 2;
  GameObject* truckSet = at(controls, 0);
  // Without a truck set the helicopter set is left untouched too.
  if (!truckSet) return;
  truckSet->setActive(trucks);
  if (GameObject* heliSet = at(controls, 1)) heliSet->setActive(!trucks);
}

namespace {
// The order follows the buttons' child indices, and the spelling must match what the hooks store:
// "Tilt" colours child 1 of each set.
constexpr std::array<std::string_view, ControlSelectionScript::kChoices> kChoiceNames = {"Steering", "Tilt", "Arrow"};

Image* buttonImage(GameObject* set, std::size_t i) {
  GameObject* button = set ? set->child(i) : nullptr;
  return button ? button->getComponent<Image>() : nullptr;
}
}  // namespace

void ControlSelectionScript::highlightChoice() {
  // Both sets are coloured, the hidden one included, so a change of vehicle shows the right
  // colours at once.
  for (int s = 0; s < 2; ++s) {
    GameObject* set = at(controls, s);
    for (std::size_t i = 0; i < kChoices; ++i)
      if (Image* img = buttonImage(set, i))
        img->color = GameConstants::controls == kChoiceNames[i] ? kChosenColor : idleColors_[s][i];
  }
}

void ControlSelectionScript::start() {
  // Runs before highlightChoice, which overwrites these colours; taken later, the chosen button's
  // highlight would be stored as its idle colour.
  for (int s = 0; s < 2; ++s)
    for (std::size_t i = 0; i < kChoices; ++i)
      if (const Image* img = buttonImage(at(controls, s), i)) idleColors_[s][i] = img->color;
  showControlsForVehicle();
  highlightChoice();
}

void ControlSelectionScript::update() {
  showControlsForVehicle();
  highlightChoice();
}

void ControlSelectionScript::hookSteering() {
  playClick(buttonClick);
  Log::write(fmt::format("loadedLevel: {}", GameConstants::loadedLevel));
  Log::write(fmt::format("vehicle: {}", GameConstants::vehicle));
  Log::write(fmt::format("gameMode: {}", GameConstants::gameMode));
  Log::write(fmt::format("CompletedLevels: {}", Prefs::getInt(keys::CompletedLevels, 0)));
  GameConstants::controls = "Steering";
}

void ControlSelectionScript::hookTilt() {
  playClick(buttonClick);
  GameConstants::controls = "Tilt";
}

void ControlSelectionScript::hookArrow() {
  playClick(buttonClick);
  GameConstants::controls = "Arrow";
}

void ControlSelectionScript::hookGamePlay() {
  playClick(buttonClick);
  if (!setActive(loadingImage, true)) return;
  Log::write("HIDE PREVIOUS BANNER");
  Log::write("SHOW MEDIUM RECTANGLE BANNER");
}

// needsImage is false, so the empty reference does not stop the sequence: it waits 0.1 s of game
// time and loads.
Coroutine ControlSelectionScript::hookFreeMode() {
  return frontend::loadSoon({}, false, frontend::kSceneLoadDelay, ids::build::FreeMode);
}

Coroutine ControlSelectionScript::hookCareerMode() {
  return frontend::loadSoon({}, false, frontend::kSceneLoadDelay, ids::build::CareerMode);
}

DC_REGISTER(ControlSelectionScript, c) {
  c.field("controls", &ControlSelectionScript::controls)
      .field("loadingImage", &ControlSelectionScript::loadingImage)
      .field("buttonClick", &ControlSelectionScript::buttonClick)
      .method("hookSteering", &ControlSelectionScript::hookSteering)
      .method("hookTilt", &ControlSelectionScript::hookTilt)
      .method("hookArrow", &ControlSelectionScript::hookArrow)
      .method("hookGamePlay", &ControlSelectionScript::hookGamePlay)
      .method("hookFreeMode", &ControlSelectionScript::hookFreeMode)
      .method("hookCareerMode", &ControlSelectionScript::hookCareerMode);
}

}  // namespace dc
