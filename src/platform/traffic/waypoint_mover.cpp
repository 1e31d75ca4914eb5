#include "platform/traffic/waypoint_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/bodies/physics.h"
#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/bodies/physics.h"
#include "platform/bodies/physics_limits.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/traffic/mover_index.h"
#include "platform/traffic/traffic_stop_line.h"

namespace dc {

namespace {
constexpr float kNone = kInfinity;
constexpr float kLaneHalfWidth = 1.6f;  // another mover this far to one side is in another lane
}  // namespace

const std::vector<WaypointMover*>& WaypointMover::all() noexcept { return MoverIndex::shared().movers(); }

void WaypointMover::onEnable() { MoverIndex::shared().join(*this); }

void WaypointMover::onDisable() { leave(); }

void WaypointMover::leave() { MoverIndex::shared().leave(*this); }

// An engine tears down without hooks, so the destructor leaves the list too.
WaypointMover::~WaypointMover() { leave(); }

void WaypointMover::start() {
  const GameObject* r = route.get();
  const std::size_t n = r ? r->childCount() : 0;
  if (n < 2) {
    Log::write(fmt::format("WaypointMover: {} needs a route of at least 2 waypoints", gameObject().name()));
    return;
  }
  points_.reserve(n);
  cumulative_.reserve(n + 1);
  float s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const GameObject* w = r->child(i);
    points_.push_back(w->position());
    if (i > 0) s += glm::length(points_[i] - points_[i - 1]);
    cumulative_.push_back(s);
    if (auto* line = w->getComponent<TrafficStopLine>()) stops_.push_back({s, Ref<TrafficStopLine>(line)});
  }
  s += glm::length(points_.front() - points_.back());
  cumulative_.push_back(s);
  total_ = s;
  if (!(total_ > 0)) return;
  const int start = std::clamp(startWaypoint, 0, static_cast<int>(n) - 1);
  along_ = cumulative_[static_cast<std::size_t>(start)];
  ready_ = true;
  MoverIndex::shared().changed();
  place();
}

// fmod is exact, and leaves a value smaller than the route as it is: it is
// skipped then.
float WaypointMover::wrap(float s) const {
  if (!(std::abs(s) < total_)) s = std::fmod(s, total_);
  return s < 0 ? s + total_ : s;
}

Vec3 WaypointMover::pointAt(float s) const {
  s = wrap(s);
  // Finds the last waypoint at or before s: with entries 0, 10, 20, 30, 40, a distance of 13 falls
  // in leg 1, 3/10 of the way along.
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
  const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - cumulative_.begin() - 1, 0));
  const Vec3& a = points_[i];
  const Vec3& b = points_[(i + 1) % points_.size()];
  const float leg = cumulative_[i + 1] - cumulative_[i];
  return leg > 0 ? a + (b - a) * ((s - cumulative_[i]) / leg) : a;
}

void WaypointMover::place() {
  GameObject& g = gameObject();
  const Vec3 p = pointAt(along_);
  Vec3 d = pointAt(along_ + 2) - pointAt(along_ - 2);
  d.y = 0;
  g.setPosition(p);
  if (glm::dot(d, d) > 1e-6f) g.setRotation(glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)));
  MoverIndex::shared().moved(*this);
}

// The distance from the front bumper to the next stop line whose light
// holds the car; none when the light lets it through.
float WaypointMover::gapToLight() const {
  const float front = along_ + length / 2;
  float best = kNone;
  for (const Stop& stop : stops_) {
    // A front 0.3 m past the line gives -0.3, not almost a whole lap.
    const float d = wrap(stop.at - front + 0.5f) - 0.5f;  // just past the line still counts as at it
    if (d > lookAhead + 20 || d >= best) continue;
    const TrafficStopLine* line = stop.line.get();
    if (!line) continue;
    const LightState state = line->state();
    if (state == LightState::Green) continue;
    // On yellow, a car that cannot stop before the line goes on.
    if (state == LightState::Yellow && d < velocity_ * velocity_ / (2 * braking)) continue;
    best = d;
  }
  return best;
}

// The gap from this car's front bumper to another's rear, when the other
// counts as ahead within the look-ahead; kNone otherwise. On the same route
// (both started) the gap runs along it; any other car counts when it is in
// front and in this car's lane.
float WaypointMover::gapTo(const WaypointMover& other, const Vec3& here, const Vec3& fwd, const Vec3& right) const {
  if (&other == this) return kNone;
  const float half = (length + other.length) / 2;
  float gap;
  if (other.route.get() == route.get() && other.ready_ && ready_) {
    gap = wrap(other.along_ - along_) - half;
  } else {
    const Vec3 d = other.gameObject().position() - here;
    const float ahead = glm::dot(d, fwd);
    if (ahead <= 0 || std::abs(glm::dot(d, right)) > kLaneHalfWidth) return kNone;
    gap = ahead - half;
  }
  return gap < lookAhead ? gap : kNone;
}

// The nearest gap to a car ahead. The cars looked at are those on this
// car's route and those whose cell lies within the reach of a car in its
// lane: for a car standing upright (its forward and right level, of unit
// length and at right angles, as place() leaves them), a car in its lane
// counts only within the look-ahead and both half lengths ahead and the
// lane's half width to a side, whatever its height. A car not upright, or
// a reach that spans too many cells, looks at every car. Each car is
// judged by gapTo whichever list it came from, and a car met twice gives
// the same gap twice, so the answer is the one a look at every car gives.
float WaypointMover::gapToMovers() const {
  const GameObject& g = gameObject();
  const Vec3 here = g.position();
  const Vec3 fwd = g.forward(), right = g.right();
  float best = kNone;
  const auto consider = [&](const WaypointMover* other) { best = std::min(best, gapTo(*other, here, fwd, right)); };
  MoverIndex& index = MoverIndex::shared();
  index.refresh();
  float longest = 0;
  const bool lengthsKnown = index.longest(longest);
  // How far a car in the lane can be and count, with room for rounding and
  // for how far a car may have gone since the index saw it.
  const float reach =
      (std::max(lookAhead + (length + longest) / 2, 0.0f) + kLaneHalfWidth) * 1.001f + MoverIndex::kSlack + 0.1f;
  const bool upright = fwd.y == 0 && right.y == 0 && std::abs(glm::dot(fwd, fwd) - 1) < 1e-4f &&
                       std::abs(glm::dot(right, right) - 1) < 1e-4f && std::abs(glm::dot(fwd, right)) < 1e-4f;
  MoverIndex::Cells cells;
  if (!upright || !lengthsKnown || !MoverIndex::cellsAround(here, reach, cells)) {
    for (const WaypointMover* other : index.movers()) consider(other);
    return best;
  }
  const GameObject* ownRoute = route.get();
  for (const WaypointMover* other : index.onRoute(ownRoute)) consider(other);
  for (std::int32_t x = cells.x0; x <= cells.x1; ++x)
    for (std::int32_t z = cells.z0; z <= cells.z1; ++z)
      for (const WaypointMover* other : index.inCell(x, z))
        if (!other->ready_ || other->route.get() != ownRoute) consider(other);  // the route's cars are done
  for (const WaypointMover* other : index.far()) consider(other);
  return best;
}

// A dynamic body (a player's vehicle) in front of the bumper.
float WaypointMover::gapToBodies() const {
  const GameObject& g = gameObject();
  const Vec3 fwd = g.forward();
  const Vec3 origin = g.position() + fwd * (length / 2 + 0.1f) + Vec3(0, 0.8f, 0);
  RaycastHit hit;
  return Physics::raycastDynamicBody(origin, fwd, hit, lookAhead) ? hit.distance : kNone;
}

void WaypointMover::fixedUpdate() {
  if (!ready_) return;
  if (paused_) {
    velocity_ = 0;
    hold_ = Hold::Paused;
    return;
  }
  const float light = gapToLight(), cars = gapToMovers(), bodies = gapToBodies();
  const float gap = std::min({light, cars, bodies});
  float target = speed;
  hold_ = Hold::None;
  if (gap < kNone) {
    const float margin = gap == light ? 0.5f : minimumGap;
    // The speed from which braking can still stop within the gap, sqrt(2 * a * d). With the
    // defaults, a car 10 m ahead leaves 8 m after the margin, so sqrt(2 * 4 * 8) = 8 m/s.
    target = std::min(target, std::sqrt(2 * braking * std::max(0.0f, gap - margin)));
    if (target < speed) hold_ = gap == light ? Hold::Light : gap == cars ? Hold::Car : Hold::Body;
  }
  const float dt = Time::fixedDeltaTime();
  // Slowing takes effect at once, as target already follows the braking curve; only speeding up is
  // limited by acceleration.
  velocity_ = target < velocity_ ? target : std::min(target, velocity_ + acceleration * dt);
  if (velocity_ <= 0) return;
  along_ = wrap(along_ + velocity_ * dt);
  place();
}

DC_REGISTER(WaypointMover, c) {
  c.field("route", &WaypointMover::route);
  using namespace physics_limits;
  c.field("startWaypoint", &WaypointMover::startWaypoint, Limits::atLeast(0));
  c.field("speed", &WaypointMover::speed, Limits::range(0, 1e3));
  c.field("acceleration", &WaypointMover::acceleration, Limits::above(0, 1e3));
  c.field("braking", &WaypointMover::braking, Limits::above(0, 1e3));
  c.field("length", &WaypointMover::length, Limits::above(0, kMaxLength));
  c.field("lookAhead", &WaypointMover::lookAhead, kSize);
  c.field("minimumGap", &WaypointMover::minimumGap, kSize);
  c.method("Pause", &WaypointMover::Pause);
  c.method("Resume", &WaypointMover::Resume);
}

}  // namespace dc
