// Bytes as an input timeline: the reader must return events or refuse the
// file with a UsageError, whatever the bytes, and what it returns must
// write out to a timeline it reads back the same. Every game class is linked, so
// calls can name any of their methods.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/cli.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (dc::fuzz::scratchDir(), true);  // turns the log capture off
  (void)quiet;
  try {
    const auto events = dc::cli::parseTimeline(std::string(dc::fuzz::asText(data, size)), "fuzz.json");
    for (std::size_t i = 0; i < events.size(); ++i)  // sorted by time, never before 0
      if (!(events[i].at >= 0) || (i > 0 && events[i].at < events[i - 1].at)) __builtin_trap();
    // What it accepted writes out (as a recording does) to a timeline that
    // reads back to the same events.
    const std::string text = dc::cli::timelineText(events);
    if (dc::cli::timelineText(dc::cli::parseTimeline(text, "written.json")) != text) __builtin_trap();
  } catch (const dc::cli::UsageError&) {
  }
  return 0;
}
