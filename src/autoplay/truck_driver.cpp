#include "autoplay/truck_driver.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "controls/vehicle_touch_input.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/game_object.h"
#include "platform/traffic/waypoint_mover.h"
#include "platform/vehicles/vehicle_controller.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::driver {

namespace {

constexpr std::size_t kTrackWindow = 4;  // legs searched ahead of the last one
constexpr float kStill = 0.3f;           // m/s: slow enough to hold on the handbrake

float signedAngle(Vec2 from, Vec2 to) { return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)); }

}  // namespace

// ---- the path -------------------------------------------------------------------------------------

GroundPath::GroundPath(std::vector<Vec2> points) : points_(std::move(points)) {
  along_.reserve(points_.size());
  float s = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) s += glm::distance(points_[i - 1], points_[i]);
    along_.push_back(s);
  }
}

float GroundPath::track(Vec2 p) {
  if (empty()) return 0;
  float best = 1e30f, bestS = along_[leg_];
  const std::size_t last = std::min(points_.size() - 1, leg_ + 1 + kTrackWindow);
  for (std::size_t i = leg_; i < last; ++i) {
    const Vec2 a = points_[i], b = points_[i + 1];
    const float len = along_[i + 1] - along_[i];
    const bool lastLeg = i + 2 == points_.size();
    float t = len > 0 ? glm::dot(p - a, b - a) / len : 0;
    t = std::clamp(t, 0.0f, lastLeg ? 1e9f : len);  // past the end along the last leg
    const float d = glm::distance(p, a + (b - a) * (len > 0 ? t / len : 0));
    if (d < best) {
      best = d;
      bestS = along_[i] + t;
      leg_ = i;
    }
  }
  return bestS;
}

std::size_t GroundPath::legAt(float s) const {
  const auto it = std::upper_bound(along_.begin(), along_.end(), s);
  const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - along_.begin() - 1, 0));
  return std::min(i, points_.size() - 2);
}

Vec2 GroundPath::at(float s) const {
  const std::size_t i = legAt(s);
  const Vec2 a = points_[i], b = points_[i + 1];
  const float len = along_[i + 1] - along_[i];
  return len > 0 ? a + (b - a) * ((s - along_[i]) / len) : a;
}

// ---- the driver -----------------------------------------------------------------------------------

TruckDriver::TruckDriver(GameObject& truck, TruckDriverSettings settings)
    : truck_(truck),
      alive_(&truck),
      settings_(settings),
      input_(truck.getComponent<VehicleTouchInput>()),
      controller_(truck.getComponent<VehicleController>()),
      body_(truck.getComponent<Rigidbody>()) {
  if (!input_ || !controller_ || !body_)
    throw std::invalid_argument(
        fmt::format("{}: a truck needs a VehicleTouchInput, a VehicleController and a Rigidbody", truck.path()));
  // The axle it turns about and the steered one, from the wheels' mounts.
  float steered = 0, fixed = 0;
  int nSteered = 0, nFixed = 0;
  for (const VehicleController::Wheel& w : controller_->wheels) {
    const WheelCollider* c = w.collider.get();
    if (!c) continue;
    const float z = truck.inverseTransformPoint(c->gameObject().position()).z;
    (w.steer ? steered : fixed) += z;
    ++(w.steer ? nSteered : nFixed);
  }
  if (nSteered == 0 || nFixed == 0)
    throw std::invalid_argument(fmt::format("{}: a truck needs steered and fixed wheels", truck.path()));
  rearAxle_ = fixed / static_cast<float>(nFixed);
  wheelbase_ = steered / static_cast<float>(nSteered) - rearAxle_;
  maxSteer_ = glm::radians(controller_->maxSteerAngle);
  last_ = ground(position());
}

float TruckDriver::speed() const { return controller_->speed(); }
Vec3 TruckDriver::position() const { return truck_.position(); }

void TruckDriver::follow(const Route& route) {
  std::vector<Vec2> points;
  points.reserve(route.waypoints.size() + 1);
  for (const Vec3& w : route.waypoints) points.push_back(ground(w));
  if (points.size() == 1) points.insert(points.begin(), ground(position()));
  start(DriveState::Driving, std::move(points));

  // Speed limits: the bends' from their curvature, none at the goal, and
  // each point slow enough to slow down for the next at the braking rate.
  const std::vector<Vec2>& p = path_.points();
  const std::size_t n = p.size();
  limit_.assign(n, settings_.cruiseSpeed);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const float turn = std::abs(signedAngle(p[i] - p[i - 1], p[i + 1] - p[i]));
    const float span = 0.5f * (glm::distance(p[i - 1], p[i]) + glm::distance(p[i], p[i + 1]));
    if (turn > 1e-3f) limit_[i] = std::min(limit_[i], std::sqrt(settings_.turnAccel * span / turn));
  }
  limit_[n - 1] = 0;
  for (std::size_t i = n - 1; i-- > 0;) {
    const float len = path_.alongAt(i + 1) - path_.alongAt(i);
    limit_[i] = std::min(limit_[i], std::sqrt(limit_[i + 1] * limit_[i + 1] + 2 * settings_.brakeAccel * len));
  }
}

void TruckDriver::reverseTo(Vec3 point) { reverseAlong(position(), point); }

void TruckDriver::reverseAlong(Vec3 from, Vec3 to) {
  start(DriveState::Reversing, {ground(from), ground(to)});
  limit_ = {settings_.reverseSpeed, 0};
}

void TruckDriver::start(DriveState state, std::vector<Vec2> points) {
  if (GameConstants::controls != ids::controls::Arrow)
    throw std::logic_error(fmt::format("the truck driver steers as the arrows do; controls is \"{}\"",
                                       std::string(GameConstants::controls)));
  state_ = state;
  path_ = GroundPath(std::move(points));
  progress_ = path_.track(ground(position()));
  last_ = sample_ = ground(position());
  sinceSample_ = 0;
}

void TruckDriver::hold() {
  state_ = DriveState::Idle;
  setInputs(0, 0, 1);
}

void TruckDriver::letGo() {
  if (!alive_) return;
  state_ = DriveState::Idle;
  setInputs(0, 0, 0);
  alive_ = {};  // ticks do nothing from now on
}

void TruckDriver::tick(float dt) {
  if (!alive_) return;
  const Vec2 here = ground(position());
  driven_ += glm::distance(here, last_);
  last_ = here;
  if (state_ == DriveState::Driving || state_ == DriveState::Reversing) drive(dt);
  if (state_ == DriveState::Arrived || state_ == DriveState::Stuck || state_ == DriveState::Idle) {
    // Brake to a stop, then hold on the handbrake (the pedal at rest would reverse).
    const bool rolling = std::abs(speed()) > kStill;
    setInputs(rolling ? (speed() > 0 ? -1.0f : 1.0f) : 0.0f, 0, rolling ? 0.0f : 1.0f);
  }
}

void TruckDriver::drive(float dt) {
  const bool backwards = state_ == DriveState::Reversing;
  progress_ = std::max(progress_, path_.track(ground(position())));
  if (remaining() <= settings_.arriveWithin) {
    state_ = DriveState::Arrived;
    return;
  }
  watchProgress(dt);
  if (state_ == DriveState::Stuck) return;

  const float v = speed();
  const float lookahead = std::clamp(3 + 0.8f * std::abs(v), 4.0f, 10.0f);
  const float steer = pursuitSteer(lookahead, backwards);
  float wanted = targetSpeed();
  if (!backwards && settings_.yieldToTraffic) {
    const float limit = trafficLimit();
    yielding_ = limit < wanted;
    wanted = std::min(wanted, limit);
  }
  if (backwards) wanted = -wanted;
  float pedal = std::clamp((wanted - v) * settings_.pedalGain, -1.0f, 1.0f);
  // Near rest the pedal's other side would drive the other way: keep it on
  // the side of travel.
  if (!backwards && v < kStill) pedal = std::max(pedal, 0.0f);
  if (backwards && v > -kStill) pedal = std::min(pedal, 0.0f);
  // Waiting for traffic it stands on the handbrake.
  setInputs(pedal, steer, yielding_ && wanted < kStill && std::abs(v) < kStill ? 1.0f : 0.0f);
}

float TruckDriver::targetSpeed() const {
  const std::size_t i = path_.legAt(progress_);
  const float toNext = path_.alongAt(i + 1) - progress_;
  const float cap = state_ == DriveState::Reversing ? settings_.reverseSpeed : settings_.cruiseSpeed;
  const float next = limit_[i + 1];
  const float v = std::min(cap, std::sqrt(next * next + 2 * settings_.brakeAccel * std::max(toNext, 0.0f)));
  return std::max(v, settings_.creepSpeed);
}

// Pure pursuit about the fixed axle: the arc through it that meets the path
// `lookahead` metres on, as a steering input (right positive). Backing up,
// the axle leads and the steering turns the other way.
float TruckDriver::pursuitSteer(float lookahead, bool backwards) const {
  const Vec2 axle = ground(truck_.transformPoint(Vec3(0, 0, rearAxle_)));
  const Vec2 goal = path_.at(progress_ + lookahead);
  Vec2 heading = ground(truck_.forward());
  if (glm::length(heading) < 1e-4f) return 0;
  heading = glm::normalize(heading) * (backwards ? -1.0f : 1.0f);
  const Vec2 to = goal - axle;
  const float distance = glm::length(to);
  if (distance < 1e-3f) return 0;
  const float sinAlpha = glm::dot(to, rightOf(heading)) / distance;
  const float angle = std::atan2(2 * wheelbase_ * sinAlpha, distance);
  return std::clamp((backwards ? -angle : angle) / maxSteer_, -1.0f, 1.0f);
}

void TruckDriver::setInputs(float pedal, float steer, float handbrake) {
  input_->hookAccelrateAxis(pedal);
  input_->hookSteerAxis(steer);
  input_->ApplyHandbrakes(handbrake);
}

// The speed that stops the truck short of the nearest point of its way ahead
// where a traffic car stands, or will be within the next two seconds.
// Cars standing beside the way (waiting for the truck to pass) hold nothing.
float TruckDriver::trafficLimit() const {
  constexpr float kStep = 2;                 // m between the points of the way looked at
  constexpr float kForesight[] = {0, 1, 2};  // s ahead a car's place is foreseen
  const float look = 10 + 2.5f * std::max(speed(), 0.0f);
  float nearest = 1e30f;
  for (const WaypointMover* car : WaypointMover::all()) {
    if (!car->isActiveAndEnabled()) continue;
    const GameObject& g = car->gameObject();
    const Vec2 at = ground(g.position());
    const Vec2 ahead = ground(g.forward()) * car->currentSpeed();
    if (glm::distance(at, ground(position())) > look + 25) continue;
    for (float s = 0; s <= look && s < nearest; s += kStep) {
      const Vec2 p = path_.at(progress_ + s);
      for (float t : kForesight)
        if (glm::distance(p, at + ahead * t) < settings_.trafficClearance) {
          nearest = s;
          break;
        }
    }
  }
  if (nearest >= 1e29f) return 1e30f;
  return std::sqrt(2 * settings_.brakeAccel * 2 * std::max(0.0f, nearest - settings_.trafficGap));
}

void TruckDriver::watchProgress(float dt) {
  if (yielding_) {
    sample_ = ground(position());
    sinceSample_ = 0;
    return;
  }
  sinceSample_ += dt;
  if (sinceSample_ < settings_.stuckSeconds) return;
  const Vec2 here = ground(position());
  if (glm::distance(here, sample_) < settings_.stuckDistance) state_ = DriveState::Stuck;
  sample_ = here;
  sinceSample_ = 0;
}

}  // namespace dc::driver
