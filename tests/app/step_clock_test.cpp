// The window's frames run as many fixed steps as wall time asks for, one at
// the least and five at the most, so the game keeps real time until a frame
// costs more than five steps, and slows down (not spirals) beyond that.
#include "app/step_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace dc::cli {
namespace {

constexpr double kDt = 1.0 / 60;

std::vector<int> stepsFor(const std::vector<double>& frames) {
  StepClock clock(kDt);
  std::vector<int> steps;
  for (double f : frames) steps.push_back(clock.stepsFor(f * kDt));
  return steps;
}

TEST(StepClock, StepsFollowTheWallClockUpToTheCap) {
  const struct {
    const char* what;
    std::vector<double> frames;  // wall time since the last frame, in steps
    std::vector<int> steps;
  } cases[] = {
      {"paced frames run one step each", {0, 1, 1, 1}, {1, 1, 1, 1}},
      {"a frame a hair short still counts its step", {0, 0.99, 1.01, 0.995}, {1, 1, 1, 1}},
      {"a slow frame catches up", {0, 3, 1, 2.5, 1.5}, {1, 3, 1, 2, 2}},
      {"fast frames still advance the game", {0, 0.2, 0.2}, {1, 1, 1}},
      {"a frame past the cap runs five and drops the rest", {0, 40, 1}, {1, 5, 2}},
      {"a stall does not come back as a burst", {0, 1000, 1, 1}, {1, 5, 2, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(stepsFor(c.frames), c.steps) << c.what;
}

}  // namespace
}  // namespace dc::cli
