#include "frontend/panel_cover.h"

#include "platform/core/registration.h"

namespace dc {

void PanelCover::onEnable() {
  hidden_.clear();
  hideCovered();
}

// A covered object its screen shows while the panel is up (the menu's privacy
// button once consent is known) is hidden too, and shown again with the rest.
void PanelCover::lateUpdate() { hideCovered(); }

void PanelCover::hideCovered() {
  for (const Ref<GameObject>& g : covers) {
    if (!g || !g->activeSelf()) continue;  // hidden by its own screen: not ours to show
    hidden_.push_back(g);
    g->setActive(false);
  }
}

void PanelCover::onDisable() {
  // A panel going with its scene shows nothing again.
  if (gameObject().destroyQueued()) {
    hidden_.clear();
    return;
  }
  for (const Ref<GameObject>& g : hidden_)
    if (g && !g->destroyQueued()) g->setActive(true);
  hidden_.clear();
}

DC_REGISTER(PanelCover, c) { c.field("covers", &PanelCover::covers); }

}  // namespace dc
