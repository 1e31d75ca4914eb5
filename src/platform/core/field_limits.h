#pragma once
// Limits on a number field: the range every number of its value must lie in
// (a vector's components, a list's elements). They are declared where the
// field is registered (`c.field("radius", &Wheel::radius, kRadius)`), so the
// one check runs for every writer that goes through the registry: scene
// files, prefab overrides and `--set`. The bounds themselves are finite or
// infinite; a value that is not finite is never within limits.
#include <limits>
#include <string>

namespace dc {

class Limits {
 public:
  static constexpr double kNone = std::numeric_limits<double>::infinity();

  // lo <= v <= hi
  static constexpr Limits range(double lo, double hi) noexcept { return Limits(lo, hi, false); }
  // lo < v <= hi
  static constexpr Limits above(double lo, double hi = kNone) noexcept { return Limits(lo, hi, true); }
  // lo <= v
  static constexpr Limits atLeast(double lo) noexcept { return Limits(lo, kNone, false); }

  constexpr double min() const noexcept { return lo_; }
  constexpr double max() const noexcept { return hi_; }
  constexpr bool excludesMin() const noexcept { return openLo_; }

  bool admits(double v) const noexcept;
  // What the limits want, for messages: "a number from 0 to 10000",
  // "a number above 0", "an integer of at least 1" (`what` names the kind).
  std::string describe(const char* what = "a number") const;

 private:
  constexpr Limits(double lo, double hi, bool openLo) noexcept : lo_(lo), hi_(hi), openLo_(openLo) {}
  double lo_, hi_;
  bool openLo_;
};

}  // namespace dc
