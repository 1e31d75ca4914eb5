#include "platform/traffic/waypoint_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_limits.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"
#include "platform/traffic/traffic_stop_line.h"

namespace dc {

namespace {
std::vector<WaypointMover*>& liveMovers() {
  static std::vector<WaypointMover*> movers;
  return movers;
}
constexpr float kNone = kInfinity;
constexpr float kLaneHalfWidth = 1.6f;  // another mover this far to one side is in another lane
}  // namespace

const std::vector<WaypointMover*>& WaypointMover::all() noexcept { return liveMovers(); }

void WaypointMover::onEnable() {
  auto& v = liveMovers();
  slot_ = static_cast<std::int32_t>(v.size());
  v.push_back(this);
}

void WaypointMover::onDisable() { leave(); }

void WaypointMover::leave() {
  auto& v = liveMovers();
  if (slot_ < 0) return;
  v[static_cast<std::size_t>(slot_)] = v.back();
  v[static_cast<std::size_t>(slot_)]->slot_ = slot_;
  v.pop_back();
  slot_ = -1;
}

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
  place();
}

float WaypointMover::wrap(float s) const {
  s = std::fmod(s, total_);
  return s < 0 ? s + total_ : s;
}

Vec3 WaypointMover::pointAt(float s) const {
  s = wrap(s);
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
}

// The distance from the front bumper to the next stop line whose light
// holds the car; none when the light lets it through.
float WaypointMover::gapToLight() const {
  const float front = along_ + length / 2;
  float best = kNone;
  for (const Stop& stop : stops_) {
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

float WaypointMover::gapToMovers() const {
  const GameObject& g = gameObject();
  const Vec3 here = g.position();
  const Vec3 fwd = g.forward(), right = g.right();
  float best = kNone;
  for (const WaypointMover* other : liveMovers()) {
    if (other == this) continue;
    const float half = (length + other->length) / 2;
    float gap;
    if (other->route.get() == route.get() && other->ready_ && ready_) {
      gap = wrap(other->along_ - along_) - half;
    } else {
      const Vec3 d = other->gameObject().position() - here;
      const float ahead = glm::dot(d, fwd);
      if (ahead <= 0 || std::abs(glm::dot(d, right)) > kLaneHalfWidth) continue;
      gap = ahead - half;
    }
    if (gap < lookAhead) best = std::min(best, gap);
  }
  return best;
}

// A dynamic body (a player's vehicle) in front of the bumper.
float WaypointMover::gapToBodies() const {
  const GameObject& g = gameObject();
  const Vec3 fwd = g.forward();
  const Vec3 origin = g.position() + fwd * (length / 2 + 0.1f) + Vec3(0, 0.8f, 0);
  RaycastHit hit;
  if (!Physics::raycast(origin, fwd, hit, lookAhead)) return kNone;
  const Rigidbody* body = hit.rigidbody.get();
  return body && !body->isKinematic() ? hit.distance : kNone;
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
    target = std::min(target, std::sqrt(2 * braking * std::max(0.0f, gap - margin)));
    if (target < speed) hold_ = gap == light ? Hold::Light : gap == cars ? Hold::Car : Hold::Body;
  }
  const float dt = Time::fixedDeltaTime();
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
