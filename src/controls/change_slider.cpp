#include "controls/change_slider.h"

#include <cmath>

#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

// No steps when the level has not set its divider.
float ChangeSlider::step() { return GameConstants::divider != 0 ? 1 / GameConstants::divider : 0; }

void ChangeSlider::start() { increement = step(); }

// The value moves to the next whole multiple of the step, so the level
// scripts' exact comparisons (0.25, 0.5, ...) hold for any divider, not only
// for steps that add up exactly in floating point.
void ChangeSlider::change() {
  increement = step();
  Slider* s = slider.get();
  if (!s) return;
  if (increement == 0) return;
  const long steps = std::lround(s->value / increement) + 1;
  s->setValue(static_cast<float>(steps) * increement);
}

DC_REGISTER(ChangeSlider, c) {
  c.field("slider", &ChangeSlider::slider)
      .field("divider", &ChangeSlider::divider)
      .field("increement", &ChangeSlider::increement)
      .method("change", &ChangeSlider::change);
}

}  // namespace dc
