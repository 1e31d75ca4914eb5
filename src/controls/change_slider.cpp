#include "controls/change_slider.h"

#include "platform/core/registration.h"
#include "state/game_constants.h"

namespace dc {

// No steps when the level has not set its divider.
float ChangeSlider::step() { return GameConstants::divider != 0 ? 1 / GameConstants::divider : 0; }

void ChangeSlider::start() { increement = step(); }

void ChangeSlider::change() {
  increement = step();
  if (Slider* s = slider.get()) s->setValue(s->value + increement);
}

DC_REGISTER(ChangeSlider, c) {
  c.field("slider", &ChangeSlider::slider)
      .field("divider", &ChangeSlider::divider)
      .field("increement", &ChangeSlider::increement)
      .method("change", &ChangeSlider::change);
}

}  // namespace dc
