/*
 * Writes the banner text from two sources: the saved level number at start, then each marker that
 * arrives through LevelObject's Objective_Complete event. The subscription follows the component's
 * enabled state. When a completed pick point leads to a crane marker, showObjecitvieComplete just
 * records that help is pending, and stipHidden acts on it later, so the panels do not change while
 * the banner is still on screen.
 */
#include "career/objective_strip.h"

#include <string>

#include "career/level_object.h"
#include "career/pick_point_objective.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/services/prefs.h"
#include "state/saved_keys.h"

namespace dc {

// Levels with the same text share a case, so 2, 5, 7 and 10 agree. A number outside 1 to 14 gives
// an empty view, which start takes as a sign to write nothing.
std::string_view ObjectiveStrip::textForLevel(int level) {
  switch (level) {
    case 1:
      return "Objective: Tow Car at Destination";
    case 2:
    case 5:
    case 7:
    case 10:
      return "Objective: Tow Bus at Destination";
    case 3:
      return "Objective: Refuel the vehicle";
    case 4:
    case 6:
      return "Objective: Tow Aeroplane at Destination";
    case 8:
      return "Objective:  Tow Car at Destination";
    case 9:
      return "Objective: Tow Jeep at Destination";
    case 11:
    case 12:
    case 13:
    case 14:
      return "Go to Highlighted point";
    default:
      return {};
  }
}

void ObjectiveStrip::setText(std::string_view text) {
  if (TextMesh3D* t = textMesh.get()) t->setText(text);
}

void ObjectiveStrip::start() {
  if (std::string_view text = textForLevel(Prefs::getInt(keys::level)); !text.empty()) setText(text);
}

void ObjectiveStrip::onEnable() {
  LevelObject::Objective_Complete.subscribe<&ObjectiveStrip::showObjecitvieComplete>(*this);
}

// Mirrors onEnable, so a disabled banner hears no completions and enabling it again does not leave
// two subscriptions.
void ObjectiveStrip::onDisable() {
  LevelObject::Objective_Complete.unsubscribe<&ObjectiveStrip::showObjecitvieComplete>(*this);
  if (auto* anim = getComponent<Animation>()) anim->stop();
}

void ObjectiveStrip::showObjecitvieComplete(GameObject* objective) {
  // A null object, or one without a LevelObject, changes neither the text nor the pending help.
  LevelObject* marker = objective ? objective->getComponent<LevelObject>() : nullptr;
  if (!marker) return;
  // The last objective still replaces the text below, but without playing the animation.
  if (!marker->isLastObjective)
    if (auto* anim = getComponent<Animation>()) anim->play();
  setText(marker->ObjectiveText);
  const std::string& kind = marker->className();
  Log::write("showing objecitve completed strip:::" + marker->ObjectiveText + " objective name:" + kind);
  if (kind == "PickPointObjective") {
    Log::write("showing objecitve help PickPointObjective");
    // The cast rests on the class name tested just above, so that string must keep matching the
    // class.
    GameObject* next = static_cast<PickPointObjective*>(marker)->next.get();
    LevelObject* nextMarker = next ? next->getComponent<LevelObject>() : nullptr;
    if (nextMarker && nextMarker->className() == "CraneObjective") {
      Log::write("showing objecitve help for next obective RemoveIceObjective");
      helpShown = true;
      helpObject = craneHelp;
    }
  } else if (kind == "RemoveIceObjective") {
    Log::write("showing objecitve help RemoveIceObjective");
  } else if (kind == "CraneObjective") {
    Log::write("showing objecitve help CraneObjective");
  }
}

void ObjectiveStrip::stipHidden() {
  Log::write("Objective strip hidden now show help if needed");
  if (!helpShown) return;
  if (GameObject* h = helpObject.get()) h->setActive(false);
  if (GameObject* h = iceHelp.get()) h->setActive(true);
  // Cleared so that the next slide-out does not switch the panels again.
  helpShown = false;
}

DC_REGISTER(ObjectiveStrip, c) {
  c.field("textMesh", &ObjectiveStrip::textMesh)
      .field("iceHelp", &ObjectiveStrip::iceHelp)
      .field("craneHelp", &ObjectiveStrip::craneHelp)
      .field("helpShown", &ObjectiveStrip::helpShown)
      .field("helpObject", &ObjectiveStrip::helpObject)
      .method("showObjecitvieComplete", &ObjectiveStrip::showObjecitvieComplete)
      .method("stipHidden", &ObjectiveStrip::stipHidden);
}

}  // namespace dc
