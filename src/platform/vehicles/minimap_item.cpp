/*
 * Finds the scene's current item and caches the answer, including a null one, against two change
 * counters.
 */
#include "platform/vehicles/minimap_item.h"

#include "platform/core/registration.h"

namespace dc {

MinimapItem* MinimapItem::current() {
  static Ref<MinimapItem> found;
  static bool looked = false, none = false;
  static std::uint64_t seenLive = 0, seenHierarchy = 0;
  if (looked && seenLive == liveEpoch_ && seenHierarchy == GameObject::hierarchyEpoch()) {
    if (MinimapItem* item = found.get()) return item;
    // A remembered miss is returned without searching; a found item that has since gone falls
    // through to a new search.
    if (none) return nullptr;
  }
  MinimapItem* item = GameObject::findObjectOfType<MinimapItem>();
  found = item;
  none = !item;
  looked = true;
  seenLive = liveEpoch_;
  seenHierarchy = GameObject::hierarchyEpoch();
  return item;
}

DC_REGISTER(MinimapItem, c) {
  c.field("icon", &MinimapItem::icon);
  c.field("size", &MinimapItem::size);
}

}  // namespace dc
