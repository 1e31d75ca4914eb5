/*
 * Registers the minimap item's fields and finds the current item by a fresh search each call.
 */
#include "platform/vehicles/minimap_item.h"

#include "platform/core/registration.h"

namespace dc {

MinimapItem* MinimapItem::current() { return GameObject::findObjectOfType<MinimapItem>(); }

DC_REGISTER(MinimapItem, c) {
  c.field("icon", &MinimapItem::icon);
  c.field("size", &MinimapItem::size);
}

}  // namespace dc
