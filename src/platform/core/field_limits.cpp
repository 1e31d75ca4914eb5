/*
 * Tests a number against a field's bounds and words those bounds for error messages.
 */
#include "platform/core/field_limits.h"

#include <fmt/core.h>

#include <cmath>

namespace dc {

// The finite test matters when there is no upper bound: infinity <= infinity holds, so infinity
// would otherwise be admitted.
bool Limits::admits(double v) const noexcept { return std::isfinite(v) && (openLo_ ? v > lo_ : v >= lo_) && v <= hi_; }

std::string Limits::describe(const char* what) const {
  const bool low = std::isfinite(lo_), high = std::isfinite(hi_);
  if (low && high && !openLo_) return fmt::format("{} from {} to {}", what, lo_, hi_);
  // Only an open lower bound gets here: above(0, 1) gives "a number above 0 and at most 1".
  if (low && high) return fmt::format("{} above {} and at most {}", what, lo_, hi_);
  if (low) return fmt::format("{} {} {}", what, openLo_ ? "above" : "of at least", lo_);
  if (high) return fmt::format("{} of at most {}", what, hi_);
  return fmt::format("{} that is finite", what);
}

}  // namespace dc
