#pragma once
// The car controller: a vehicle with an engine, an automatic gearbox and
// touch inputs. The game writes `touchThrottle` (-1 .. 1, negative brakes and
// then reverses) and `touchSteering` (-1 .. 1); each physics step the
// controller moves its steering toward the touch value and drives the
// wheels. It reports gear, engine rpm and speed for the HUD.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class Rigidbody;
class WheelCollider;

class CarController : public Component {
 public:
  struct Wheel {
    Ref<WheelCollider> collider;
    Ref<GameObject> visual;
    bool steer = false;
    bool drive = false;

    template <class V>
    void visitFields(V&& v) {
      v("collider", collider);
      v("visual", visual);
      v("steer", steer);
      v("drive", drive);
    }
  };

  // ---- set-up (scene fields)
  std::vector<Wheel> wheels;
  float maxSteerAngle = 30;     // degrees
  float steeringSpeed = 3;      // steering value units a second toward the touch value
  float steeringDivider = 280;  // the steering wheel divides its turn by this
  float maxEngineTorque = 600;  // newton-metres at the crank
  float idleRpm = 800;
  float maxRpm = 5500;
  float wantedRpm = 0;  // when above 0, the engine holds this rpm (towing)
  std::vector<float> gearRatios{3.5f, 2.2f, 1.5f, 1.1f, 0.85f};
  float finalDrive = 3.2f;
  float reverseRatio = 3.2f;
  float shiftUpRpm = 4500;
  float shiftDownRpm = 2000;
  float maxBrakeTorque = 3000;  // per wheel
  Vec3 centerOfMass{0, 0, 0};

  // ---- touch inputs (the game writes these)
  float touchThrottle = 0;
  float touchSteering = 0;
  bool touchBrake = false;  // exists for the package's own HUD; the game does not write it
  bool touchBoost = false;

  // ---- readings
  int currentGear() const noexcept { return gear_; }  // 1.. forward, 0 neutral, -1 reverse
  float engineRpm() const noexcept { return rpm_; }
  float speed() const;                                   // km/h, unsigned
  float signedSpeed() const;                             // m/s along the forward axis
  float boost() const noexcept { return boost_; }        // 0 .. 100
  float steering() const noexcept { return steering_; }  // the controller's own steering value

  Rigidbody* rigidbody() const;

  void start() override;
  void fixedUpdate() override;
  void lateUpdate() override;  // places the visual wheels

 private:
  float gearRatio() const;       // of the current gear, final drive included
  float wheelEngineRpm() const;  // engine rpm that the driven wheels' spin gives
  void shiftGears(float throttle);

  int gear_ = 1;
  float rpm_ = 800;
  float boost_ = 0;
  float steering_ = 0;
};

}  // namespace dc
