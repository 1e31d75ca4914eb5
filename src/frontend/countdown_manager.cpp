/*
 * Writes the current count to the label and then lowers it. From 10 that gives eleven ticks: the
 * last prints 0, takes the counter to -1, cancels the pending calls, restores 10 and hides the
 * image. Without a label the count stands still.
 */
#include "frontend/countdown_manager.h"

#include <charconv>
#include <cstring>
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
  static constexpr std::string_view kLead = "Ad coming in : ", kTail = " s";
  // With a 32-bit int the text needs at most 28 characters (15 of lead, 11 of number, 2 of tail),
  // so it fits.
  char buf[48];
  std::memcpy(buf, kLead.data(), kLead.size());
  char* end = std::to_chars(buf + kLead.size(), buf + sizeof buf - kTail.size(), counter).ptr;
  std::memcpy(end, kTail.data(), kTail.size());
  label->setText(std::string_view(buf, static_cast<std::size_t>(end - buf) + kTail.size()));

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
