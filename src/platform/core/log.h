#pragma once
// The one debug log. Every line is stamped with the simulated time of the
// engine that is running; the command line prints lines as they come, tests
// capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dc {

struct LogLine {
  double time = 0;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(double time, std::string_view text)>;

  static void write(std::string_view text);

  // Where lines go besides the capture buffer (the command line prints them).
  static void setSink(Sink sink);
  // The clock that stamps lines; null stamps 0.
  static void setClock(const double* simulatedSeconds);

  // Captured lines, for tests and tools. Capturing is on by default.
  static void setCapture(bool on);
  static const std::vector<LogLine>& lines();
  static void clear();
  // True when some captured line contains `needle`.
  static bool contains(std::string_view needle);
  static int count(std::string_view needle);
};

}  // namespace dc
