#pragma once
// Drives a garbage truck through its own input component, the way the HUD
// would: each frame it writes the pedal (`hookAccelrateAxis`), the steering
// (`hookSteerAxis`) and the handbrake (`ApplyHandbrakes`) of the truck's
// VehicleTouchInput, and the truck's physics does the rest. It steers toward
// a route by pure pursuit, holds a target speed that falls into turns and
// toward the goal, and stops there; or it backs straight up to a point
// behind. The steering is the arrows' (`controls` "Arrow"): with the wheel or
// the tilt the input component reads its steering from those instead.
#include <vector>

#include "autoplay/drive_loop.h"
#include "autoplay/road_graph.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {
class GameObject;
class Rigidbody;
class VehicleController;
class VehicleTouchInput;
}  // namespace dc

namespace dc::driver {

struct TruckDriverSettings {
  float cruiseSpeed = 8;      // m/s on the straight
  float turnAccel = 1.5f;     // m/s^2 sideways: the speed through a bend
  float brakeAccel = 1.5f;    // m/s^2: how early it slows for bends and the goal
  float creepSpeed = 1;       // m/s: the least it drives at before arriving
  float reverseSpeed = 2;     // m/s backing up
  float arriveWithin = 0.3f;  // m short of the goal that counts as there
  float pedalGain = 0.6f;     // pedal per m/s of speed error
  float stuckSeconds = 5;     // no progress for this long is being stuck
  float stuckDistance = 0.5f;
  // Moving traffic: it keeps clear of the cars whose place, now or in the
  // next seconds, lies on its way ahead, and waits behind them.
  bool yieldToTraffic = true;
  float trafficClearance = 3.4f;  // m between its way and a car's centre that is clear
  float trafficGap = 7;           // m of way it keeps between its origin and such a car
};

enum class DriveState { Idle, Driving, Reversing, Arrived, Stuck };

// A polyline on the ground with arc length, tracked forward only.
class GroundPath {
 public:
  GroundPath() = default;
  explicit GroundPath(std::vector<Vec2> points);

  bool empty() const { return points_.size() < 2; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  const std::vector<Vec2>& points() const { return points_; }
  // The arc length of the path point nearest `p`, searched from the last
  // answer onwards a few legs (so a route that passes itself is not cut).
  float track(Vec2 p);
  // The point at arc length s; past the end along the last leg.
  Vec2 at(float s) const;
  // Index of the leg holding arc length s.
  std::size_t legAt(float s) const;
  float alongAt(std::size_t i) const { return along_[i]; }

 private:
  std::vector<Vec2> points_;
  std::vector<float> along_;
  std::size_t leg_ = 0;
};

class TruckDriver final : public Autopilot {
 public:
  // `truck` is the object with the VehicleController and VehicleTouchInput.
  explicit TruckDriver(GameObject& truck, TruckDriverSettings settings = {});

  // Drives the route's waypoints to the last one and stops there.
  void follow(const Route& route);
  // Backs straight up until the truck's origin reaches `point` (behind it).
  void reverseTo(Vec3 point);
  // Backs up along the line from `from` (near the truck) to `to`, steering
  // onto it: a truck a little off a bay's line squares up on the way in.
  void reverseAlong(Vec3 from, Vec3 to);
  // Stops and holds the truck on the brakes and handbrake.
  void hold();
  // Lifts off every input (pedal, steering, handbrake) and drives no more,
  // for another's hands; nothing once the truck is gone.
  void letGo();

  void tick(float dt) override;

  DriveState state() const { return state_; }
  bool arrived() const { return state_ == DriveState::Arrived; }
  bool stuck() const { return state_ == DriveState::Stuck; }
  bool done() const { return arrived() || stuck(); }
  float distanceDriven() const { return driven_; }  // metres over the ground since made
  float remaining() const { return path_.length() - progress_; }
  float speed() const;  // signed, along the truck's heading
  Vec3 position() const;
  GameObject& truck() const { return truck_; }

 private:
  void start(DriveState state, std::vector<Vec2> points);
  void drive(float dt);
  float targetSpeed() const;
  float trafficLimit() const;
  float pursuitSteer(float lookahead, bool backwards) const;
  void setInputs(float pedal, float steer, float handbrake);
  void watchProgress(float dt);

  GameObject& truck_;
  Ref<GameObject> alive_;  // empty once the truck is gone with its scene: ticks do nothing then
  TruckDriverSettings settings_;
  VehicleTouchInput* input_;
  VehicleController* controller_;
  Rigidbody* body_;
  float rearAxle_ = 0;   // local z of the axle the truck turns about
  float wheelbase_ = 0;  // to the steered axle
  float maxSteer_ = 0;   // radians at full steering

  DriveState state_ = DriveState::Idle;
  GroundPath path_;
  std::vector<float> limit_;  // speed limit at each point of the path
  float progress_ = 0;
  float driven_ = 0;
  Vec2 last_{0};
  Vec2 sample_{0};
  float sinceSample_ = 0;
  bool yielding_ = false;  // held back by traffic in the last tick: that is not being stuck
};

}  // namespace dc::driver
