#include "frontend/countdown_manager.h"

#include <fmt/format.h>  // format_to_n needs the full header

#include <cstddef>
#include <string_view>

#include "frontend/scene_refs.h"
#include "platform/core/registration.h"

namespace dc {

using frontend::setActive;

void CountdownManager::ShowCount() {
  Text* label = ad_counter_text.get();
  if (!label) return;
  // Formatted into a buffer of its own: a tick allocates nothing but what
  // the label keeps.
  char buf[48];
  const auto written = fmt::format_to_n(buf, sizeof buf, "Ad coming in : {} s", counter);
  label->setText(std::string_view(buf, static_cast<std::size_t>(written.out - buf)));

  --counter;
  if (counter < 0) {
    cancelInvoke();
    counter = kStart;
    setActive(ad_counter_image, false);
  }
}

DC_REGISTER(CountdownManager, c) {
  c.field("ad_counter_image", &CountdownManager::ad_counter_image)
      .field("ad_counter_text", &CountdownManager::ad_counter_text)
      .method("ShowCount", &CountdownManager::ShowCount)
      .method("ShowAdCounter", &CountdownManager::ShowAdCounter);
}

}  // namespace dc
