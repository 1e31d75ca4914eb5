#pragma once
// One marker of an arrow chain: it only refers back to its chain.
#include "navigation/draw_arrow.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class DrawnArrow : public Component {
 public:
  Ref<DrawArrow> m_DrawArrow;
};

}  // namespace dc
