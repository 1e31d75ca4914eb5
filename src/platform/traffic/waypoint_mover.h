#pragma once
// Moves a car (a kinematic body, or no body) along a closed route of
// waypoints: the children of `route`, in order, at road height. It keeps to
// the polyline through them, faces the way it goes, slows for the car ahead
// (another mover, or any dynamic body its forward ray meets) and for a stop
// line whose light is not green, and answers the messages "Pause" and
// "Resume". Everything runs on the fixed step, so a run repeats exactly.
// The cars it looks at for the one ahead come from the movers' index
// (mover_index.h): the cars on its route and those near it, not every car.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class TrafficStopLine;

class WaypointMover : public Component {
 public:
  Ref<GameObject> route;      // its children are the waypoints
  int startWaypoint = 0;      // where the car stands when it starts
  float speed = 10;           // cruising speed, m/s
  float acceleration = 2.5f;  // m/s^2
  float braking = 4;          // m/s^2, the deceleration it plans its stops with
  float length = 4.5f;        // bumper to bumper, m
  float lookAhead = 25;       // how far ahead it watches for cars and bodies, m
  float minimumGap = 2;       // bumper to bumper when it stands behind something, m

  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }

  bool paused() const noexcept { return paused_; }
  float currentSpeed() const noexcept { return velocity_; }
  float distanceAlong() const noexcept { return along_; }  // from the first waypoint, m
  float routeLength() const noexcept { return total_; }
  // What held it back in the last step.
  enum class Hold : std::uint8_t { None, Paused, Light, Car, Body };
  Hold hold() const noexcept { return hold_; }
  // The live movers, in no particular order.
  static const std::vector<WaypointMover*>& all() noexcept;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  ~WaypointMover() override;
  void fixedUpdate() override;

 private:
  struct Stop {
    float at = 0;  // distance along the route
    Ref<TrafficStopLine> line;
  };
  Vec3 pointAt(float s) const;
  float wrap(float s) const;
  float gapToLight() const;
  float gapTo(const WaypointMover& other, const Vec3& here, const Vec3& fwd, const Vec3& right) const;
  float gapToMovers() const;
  float gapToBodies() const;
  void place();
  void leave();

  std::vector<Vec3> points_;
  std::vector<float> cumulative_;  // distance along at each point; the last closes the loop
  std::vector<Stop> stops_;
  float total_ = 0;
  float along_ = 0;
  float velocity_ = 0;
  bool paused_ = false;
  bool ready_ = false;
  Hold hold_ = Hold::None;

  friend class MoverIndex;
  std::int32_t slot_ = -1;  // index in all()
  Vec3 indexedAt_{0};       // where the index last saw it
  bool indexed_ = false;    // the index holds it by indexedAt_
  bool far_ = false;        // gone far from indexedAt_: on the index's list for every query
};

}  // namespace dc
