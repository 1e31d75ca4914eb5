/*
 * Keeps one process-wide log state that the setters configure: write stamps a line, passes it to
 * the sink if one is set, then stores it if capturing is on.
 */
#include "platform/core/log.h"

namespace dc {
namespace {
struct LogState {
  Log::Sink sink;
  // Read through on each write, so the double must outlive its use here or be replaced with null
  // first.
  const double* clock = nullptr;
  bool capture = true;
  std::vector<LogLine> lines;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::write(std::string_view text) {
  auto& s = state();
  double t = s.clock ? *s.clock : 0.0;
  if (s.sink) s.sink(t, text);
  if (s.capture) s.lines.push_back(LogLine{t, std::string(text)});
}

void Log::setSink(Sink sink) { state().sink = std::move(sink); }
void Log::setClock(const double* simulatedSeconds) { state().clock = simulatedSeconds; }
void Log::setCapture(bool on) { state().capture = on; }
const std::vector<LogLine>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }

bool Log::contains(std::string_view needle) { return count(needle) > 0; }

int Log::count(std::string_view needle) {
  int n = 0;
  for (const auto& l : state().lines)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace dc
