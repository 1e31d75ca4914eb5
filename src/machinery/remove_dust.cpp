/*
 * Hides and counts dust patches as they touch the trigger, keeping one static total for all
 * instances.
 */
#include "machinery/remove_dust.h"

#include <string>
#include <string_view>

#include "platform/bodies/collider.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/render.h"

namespace dc {

namespace {
constexpr std::string_view kDustTag = "dust";
constexpr const char* kRemovedTag = "Untagged";
}  // namespace

int RemoveDust::Dustcounter = 0;

// An instance that starts later also clears what the others have counted so far.
void RemoveDust::start() { Dustcounter = 0; }

void RemoveDust::onTriggerEnter(Collider& other) {
  GameObject& patch = other.gameObject();
  if (!patch.compareTag(kDustTag)) return;
  // The patch stays active: only its picture goes.
  if (Renderer* r = patch.getComponent<Renderer>()) r->setEnabled(false);
  // Done with or without a renderer, so a patch that has none still counts once.
  patch.setTag(kRemovedTag);
  ++Dustcounter;
  Log::write("enter here");
}

DC_REGISTER(RemoveDust, c) { c.staticField("Dustcounter", &RemoveDust::Dustcounter); }

}  // namespace dc
