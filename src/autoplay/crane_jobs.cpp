#include "autoplay/crane_jobs.h"

#include <fmt/core.h>

#include <cmath>
#include <vector>

#include "autoplay/drive_loop.h"
#include "autoplay/road_graph.h"
#include "autoplay/screen.h"
#include "autoplay/truck_driver.h"
#include "crane/joy_stick.h"
#include "crane/truck_animator.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/media/render.h"
#include "platform/services/input.h"

namespace dc::autoplay {

namespace {

constexpr float kFull = 1.5f;     // the knobs' reach (world units)
constexpr double kPadLimit = 60;  // s to drive onto a pad
constexpr int kBucketTries = 4;
constexpr float kAtRest =
    0.01f;  // world units off its rest that a knob counts as at rest  // curls down before the bucket gives up
constexpr const char* kDigger = "digerCrane 1";
constexpr const char* kMud = "digerCrane 1/Swing/Boom/Bucket/Mud_small";
constexpr float kOverHeap = -45, kOverTrolley = 45;                // the digger's cab (degrees)
constexpr const char* kPipes = "lifterCraneClone/PipeRack/Pipes";  // waiting on the rack, caught by the hook
constexpr const char* kPipesLanded = "lifterCraneClone/Trolley/PipesOnTrolley";

// Ground points from `from` along `heading` (a unit ground direction),
// turning through `turn` radians (positive: to the right) on a radius of
// `radius`, sampled each metre or so; the end heading comes back in `heading`.
void arc(std::vector<Vec2>& points, Vec2& heading, float turn, float radius) {
  const int steps = std::max(2, static_cast<int>(std::abs(turn) * radius));
  const Vec2 start = points.back(), startHeading = heading;
  const Vec2 side = turn > 0 ? driver::rightOf(startHeading) : -driver::rightOf(startHeading);
  const Vec2 centre = start + side * radius;
  for (int i = 1; i <= steps; ++i) {
    const float a = turn * static_cast<float>(i) / static_cast<float>(steps);
    const float c = std::cos(std::abs(a)), s = std::sin(std::abs(a));
    // The point `a` round the circle from the start: back from the centre by
    // the radius, turned.
    const Vec2 fromCentre = -side * c + startHeading * s;
    points.push_back(centre + fromCentre * radius);
  }
  const float c = std::cos(std::abs(turn)), s = std::sin(std::abs(turn));
  heading = startHeading * c + side * s;
}

}  // namespace

CraneJobs::CraneJobs(Screen& screen, driver::TruckDriver& driver) : screen_(screen), driver_(driver) {}

void CraneJobs::driveOntoPad(const std::string& job, const std::string& pad) {
  // From where the truck stands facing its way: straight on while the pad
  // lies ahead, else round to the right (or left) to drive up to it along
  // the same way.
  const Vec3 at = driver_.position(), goal = screen_.get(pad).position();
  Vec2 heading = glm::normalize(driver::ground(driver_.truck().forward()));
  std::vector<Vec2> points{driver::ground(at)};
  const Vec2 to = driver::ground(goal) - points.back();
  const float aside = glm::dot(to, driver::rightOf(heading)), ahead = glm::dot(to, heading);
  constexpr float kRadius = 8;
  if (std::abs(aside) > 1) {
    const float turn = aside > 0 ? 1.5707963f : -1.5707963f;
    // Across by the difference, two quarter turns taking two radii of it.
    points.push_back(points.back() + heading * 3.0f);
    arc(points, heading, turn, kRadius);
    const float across = std::abs(aside) - 2 * kRadius;
    if (across < 0) screen_.stuck(fmt::format("{} lies too close beside the truck to turn to", pad));
    points.push_back(points.back() + heading * across);
    arc(points, heading, -turn, kRadius);
    if (ahead - 3 - 2 * kRadius < 0) screen_.stuck(fmt::format("{} lies too close ahead to turn to", pad));
  }
  points.push_back(driver::ground(goal) + heading * 6.0f);
  driver_.follow(driver::routeAlong(points, at.y));
  screen_.waitFor([&] { return screen_.shown(job) || driver_.done(); }, kPadLimit, "the job at " + pad);
  if (!screen_.shown(job))
    screen_.stuck(
        fmt::format("the truck stopped at {:.1f}, {:.1f} off {}", driver_.position().x, driver_.position().z, pad));
  const std::string ok = job + "/Help/Panel/OK";
  screen_.waitFor([&] { return screen_.shown(ok); }, 1, "the job's instructions");
  screen_.tap(ok);
}

void CraneJobs::dig() {
  // The cab swings by a step a frame: it is swung by the angle it shows.
  const TruckAnimator* cab = screen_.get(kDigger).getComponent<TruckAnimator>();
  if (!cab) screen_.stuck(std::string(kDigger) + " has no animator");
  drag(0, kKnob, Vec3(0, kFull, 0), 70 / 60.0);  // curl the bucket up
  dragUntil(
      0, kKnob, Vec3(-kFull, 0, 0), [&] { return cab->horizRotate <= kOverHeap; }, 5, "the bucket over the heap");
  bucketDown([&] { return screen_.shown(kMud); }, "scooped no mud");
  drag(0, kKnob, Vec3(0, kFull, 0), 70 / 60.0);
  dragUntil(
      0, kKnob, Vec3(kFull, 0, 0), [&] { return cab->horizRotate >= kOverTrolley; }, 5, "the bucket over the trolley");
  bucketDown([&] { return !screen_.shown(kMud); }, "tipped no mud out");
}

void CraneJobs::bucketDown(const std::function<bool()>& done, const std::string& failed) {
  // A bucket that comes down and does nothing (it met the heap or the
  // trolley at its edge) curls up and comes down again, as a player's would.
  for (int tries = 1; !dragFor(0, kKnob, Vec3(0, -kFull, 0), done, 1); ++tries) {
    if (tries == kBucketTries) screen_.stuck(fmt::format("the bucket {} in {} tries", failed, kBucketTries));
    drag(0, kKnob, Vec3(0, kFull, 0), 70 / 60.0);
  }
}

void CraneJobs::lift() {
  drag(0, kSlider, Vec3(0, kFull, 0), 0.5);  // the boom up
  // The hook catches the bundle on its way round (it moves under the claw)
  // and lands it on the trolley, where it is put away.
  const Ref<GameObject> pipes(&screen_.get(kPipes));
  dragUntil(
      0, kKnob, Vec3(kFull, 0, 0), [&] { return !pipes || !pipes->activeSelf(); }, 10, "the pipes over the trolley");
  if (!screen_.shown(kPipesLanded)) screen_.stuck("the pipes did not land on the trolley");
}

void CraneJobs::drag(int finger, const std::string& knob, Vec3 deflection, double seconds) {
  long frames = std::lround(seconds / screen_.loop().frameTime());
  dragFor(
      finger, knob, deflection, [&] { return frames-- <= 0; }, seconds + 1);
}

void CraneJobs::dragUntil(int finger, const std::string& knob, Vec3 deflection, const std::function<bool()>& done,
                          double limit, const std::string& what) {
  if (!dragFor(finger, knob, deflection, done, limit))
    screen_.stuck(fmt::format("timed out after {:g} s waiting for {}", limit, what));
}

bool CraneJobs::dragFor(int finger, const std::string& knob, Vec3 deflection, const std::function<bool()>& done,
                        double limit) {
  const JoyStick* k = screen_.get(knob).getComponent<JoyStick>();
  const GameObject* eye = k ? k->cameraObject.get() : nullptr;
  const Camera* camera = eye ? eye->getComponent<Camera>() : nullptr;
  if (!camera) screen_.stuck(knob + " is no knob in front of a camera");
  const auto screenOf = [&](Vec3 world) { return Vec2(camera->worldToScreenPoint(world)); };
  // A knob let go springs back to its rest over a few frames: the finger
  // comes down once it is there, where it stands.
  screen_.waitFor([&] { return glm::distance(k->gameObject().position(), k->oldPosition) < kAtRest; }, 1,
                  knob + " back at rest");
  InputState& in = screen_.engine().input();
  const Vec2 held = screenOf(k->oldPosition + deflection);
  in.queueTouch(finger, TouchPhase::Began, screenOf(k->gameObject().position()));
  bool met = false;
  try {
    screen_.loop().frame();
    in.queueTouch(finger, TouchPhase::Moved, held);
    met = screen_.loop().runUntil(
              [&] {
                screen_.stopIfFailed();
                return done();
              },
              limit) >= 0;
  } catch (...) {  // lifted however the drag ends: in whatever frame comes next
    in.queueTouch(finger, TouchPhase::Ended, held);
    throw;
  }
  in.queueTouch(finger, TouchPhase::Ended, held);
  screen_.loop().frame();
  return met;
}

}  // namespace dc::autoplay
