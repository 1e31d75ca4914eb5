#include "machinery/check_dust_remover.h"

#include <string_view>

#include "machinery/remove_dust.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

namespace {

constexpr std::string_view kObjectiveStrip = "ObjectiveStrip";
constexpr std::string_view kPatchName = "Plane";
constexpr std::string_view kCompleted = "completed";  // a "levelState" value

// The first text label below the object, depth first.
Text* firstChildText(const GameObject& g) {
  for (std::size_t i = 0; i < g.childCount(); ++i)
    if (Text* t = g.child(i)->getComponentInChildren<Text>()) return t;
  return nullptr;
}

}  // namespace

void CheckDustRemover::start() {
  if (!showObjective()) return;
  RemoveDust::Dustcounter = 0;
  for (std::size_t i = 0; i < gameObject().childCount(); ++i)
    if (gameObject().child(i)->name() == kPatchName) ++Levels_Wise_Dusts;
}

// False when the banner, its label or its animation is missing: the rest of
// the start then does not run, and the group counts as done at once.
bool CheckDustRemover::showObjective() const {
  GameObject* strip = GameObject::find(kObjectiveStrip);
  Text* label = strip ? firstChildText(*strip) : nullptr;
  if (!label) return false;
  label->setText(ShowText);
  Animation* a = strip->getComponent<Animation>();
  if (!a) return false;
  a->play();
  return true;
}

void CheckDustRemover::update() {
  if (RemoveDust::Dustcounter < Levels_Wise_Dusts) return;
  if (NextObject.get())
    chainToNext();
  else
    completeLevel();
}

void CheckDustRemover::completeLevel() {
  Prefs::setString(keys::levelState, kCompleted);
  Prefs::save();
  SceneManager::loadScene(ids::scene::GameOver);
}

// The next group's start resets the shared count, so this group's test
// fails again from then on.
void CheckDustRemover::chainToNext() {
  GameObject& self = gameObject();
  for (std::size_t i = 0; i < self.childCount(); ++i) self.child(i)->setActive(false);
  if (GameObject* next = NextObject.get()) next->setActive(true);
}

DC_REGISTER(CheckDustRemover, c) {
  c.field("NextObject", &CheckDustRemover::NextObject)
      .field("ShowText", &CheckDustRemover::ShowText)
      .field("Levels_Wise_Dusts", &CheckDustRemover::Levels_Wise_Dusts);
}

}  // namespace dc
