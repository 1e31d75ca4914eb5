/*
 * Registers the marker's link to its chain; it has no behaviour.
 */
#include "navigation/drawn_arrow.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(DrawnArrow, c) { c.field("m_DrawArrow", &DrawnArrow::m_DrawArrow); }

}  // namespace dc
