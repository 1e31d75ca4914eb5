/*
 * Turns a clicked link name into a URL to open by searching hyperLinkDetails in order; start
 * subscribes to the label and keeps the id that onDisable needs to undo it.
 */
#include "frontend/href_manager.h"

#include <fmt/core.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/services/application.h"

namespace dc {

void HrefManager::start() {
  LinkText* label = getComponent<LinkText>();
  if (!label) return;
  label_ = label;
  subscription_ = label->onLinkClick.subscribe(this, [this](const std::string& name) { OnHrefClick(name); });
}

void HrefManager::onDisable() {
  // An id of 0 means no subscription, so a second disable, or one after start found no label, does
  // nothing.
  if (LinkText* label = label_.get(); label && subscription_ != 0) label->onLinkClick.unsubscribe(subscription_);
  subscription_ = 0;
  label_.reset();
}

void HrefManager::OnHrefClick(std::string linkName) {
  Log::write(fmt::format("Click on the {}", linkName));
  // The first entry with the name wins; a name without an entry is only logged.
  for (const HyperLinkDetails& d : hyperLinkDetails)
    if (d.hyperlinkName == linkName) {
      Application::openURL(d.hyperlinkURL);
      return;
    }
}

DC_REGISTER(HrefManager, c) {
  c.field("hyperLinkDetails", &HrefManager::hyperLinkDetails).method("OnHrefClick", &HrefManager::OnHrefClick);
}

}  // namespace dc
