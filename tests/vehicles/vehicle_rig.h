#pragma once
// Worlds for the vehicle tests, built in code: a big static ground (top at
// y = 0), a 10-degree ramp off to the side, and a four-wheeled garbage
// truck on a VehicleController, stepped at a chosen frame rate (fixed step
// 0.02 s).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/wheel_collider.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/vehicles/vehicle_controller.h"

namespace dc::test {

inline constexpr float kKmh = 3.6f;
inline constexpr float kRampDegrees = 10;
inline const Vec3 kRampCentre{300, 20, 0};

// The garbage truck: the numbers the truck prefabs use.
struct TruckLayout {
  float mass = 5000;
  Vec3 bodySize{2.5f, 2.2f, 7.5f};
  Vec3 bodyCenter{0, 1.1f, 0};  // the body box, over the wheel mounts
  Vec3 centerOfMass{0, 0.2f, 0};
  float halfTrack = 1.1f;
  float halfWheelbase = 1.8f;
  float wheelRadius = 0.5f;
  float wheelMass = 50;
  float suspensionDistance = 0.3f;
  JointSpring spring{60000, 10000, 0.5f};
  float maxMotorTorque = 2000;  // rear wheels
  float maxBrakeTorque = 4000;
  float handbrakeTorque = 8000;
  float maxSpeed = 65;
  float maxReverseSpeed = 20;
  float maxSteerAngle = 30;
  float steerSpeed = 120;
};

// Height of the truck's origin (its wheel mounts) over the ground when the
// springs sit at their target.
inline float rideHeight(const TruckLayout& s) {
  return s.wheelRadius + s.suspensionDistance * (1 - s.spring.targetPosition);
}

struct Truck {
  Ref<GameObject> root;
  Ref<Rigidbody> body;
  Ref<VehicleController> controller;
  Ref<WheelCollider> wheels[4];  // front left, front right, rear left, rear right

  GameObject& object() const { return *root; }
  Vec3 position() const { return root->position(); }
  Vec3 velocity() const { return body->velocity(); }
  float speed() const { return controller->speed(); }
  float kmh() const { return controller->speed() * kKmh; }
  void drive(float steer, float throttle, float brake = 0, float handbrake = 0) const {
    controller->setInput(steer, throttle, brake, handbrake);
  }
};

class VehicleWorld {
 public:
  explicit VehicleWorld(double fps = 60) : frame_(1.0 / fps), engine_(EngineConfig::codeOnly()) {
    Log::clear();
    // Tiles, not one box: Bullet's ray casts lose precision (and then hits)
    // on boxes much over 400 m across.
    for (int i = 0; i < kGroundTiles; ++i)
      box("Ground", Vec3(0, -0.5f, kTile * (static_cast<float>(i) - 0.5f)), Vec3(kTile, 1, kTile));
  }
  // The ground: a strip of tiles, 400 m wide (x from -200 to 200), from z = -400 to 3200.
  static constexpr int kGroundTiles = 9;
  static constexpr float kTile = 400;

  Engine& engine() { return engine_; }
  Scene& scene() { return *scene_; }
  double frameTime() const { return frame_; }

  GameObject* object(const std::string& name, GameObject* parent = nullptr) {
    GameObject* g = scene_ ? scene_->addRoot(std::make_unique<GameObject>(name)) : GameObject::create(name);
    if (parent) g->setParent(parent, false);
    return g;
  }

  // A static box: centre, full size, Euler angles in degrees.
  GameObject* box(const std::string& name, Vec3 centre, Vec3 size, Vec3 euler = Vec3(0)) {
    GameObject* g = object(name);
    g->setPosition(centre);
    g->setEulerAngles(euler);
    g->addComponent<BoxCollider>()->setSize(size);
    return g;
  }

  // The ramp: 40 m wide, 80 m long, rising 10 degrees toward +z.
  GameObject* ramp() { return box("Ramp", kRampCentre, Vec3(40, 1, 80), Vec3(-kRampDegrees, 0, 0)); }
  // A pose on the ramp's surface, the truck's origin at ride height.
  static void onRamp(const TruckLayout& layout, Vec3& position, Quat& rotation) {
    rotation = quatFromEuler(Vec3(-kRampDegrees, 0, 0));
    const Vec3 up = rotation * Vec3(0, 1, 0);
    position = kRampCentre + up * (0.5f + rideHeight(layout));
  }

  Truck truck(Vec3 position, Quat rotation = Quat(1, 0, 0, 0), const TruckLayout& layout = {}) {
    Truck t;
    GameObject* root = object("Truck");
    root->setPosition(position);
    root->setRotation(rotation);
    auto* rb = root->addComponent<Rigidbody>();
    rb->setMass(layout.mass);
    GameObject* hull = object("Hull", root);
    hull->setLocalPosition(layout.bodyCenter);
    hull->addComponent<BoxCollider>()->setSize(layout.bodySize);

    auto* vc = root->addComponent<VehicleController>();
    vc->centerOfMass = layout.centerOfMass;
    vc->maxMotorTorque = layout.maxMotorTorque;
    vc->maxBrakeTorque = layout.maxBrakeTorque;
    vc->handbrakeTorque = layout.handbrakeTorque;
    vc->maxSpeed = layout.maxSpeed;
    vc->maxReverseSpeed = layout.maxReverseSpeed;
    vc->maxSteerAngle = layout.maxSteerAngle;
    vc->steerSpeed = layout.steerSpeed;
    const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = object(names[i], root);
      const bool front = i < 2;
      w->setLocalPosition(
          Vec3(i % 2 ? layout.halfTrack : -layout.halfTrack, 0, front ? layout.halfWheelbase : -layout.halfWheelbase));
      auto* wc = w->addComponent<WheelCollider>();
      wc->radius = layout.wheelRadius;
      wc->mass = layout.wheelMass;
      wc->suspensionDistance = layout.suspensionDistance;
      wc->suspensionSpring = layout.spring;
      GameObject* visual = object(std::string(names[i]) + "Visual", root);
      VehicleController::Wheel entry;
      entry.collider = wc;
      entry.visual = visual;
      entry.steer = front;
      entry.drive = !front;
      entry.handbrake = !front;
      vc->wheels.push_back(entry);
      t.wheels[i] = wc;
    }
    t.root = root;
    t.body = rb;
    t.controller = vc;
    return t;
  }
  Truck truckAtRest(Vec3 groundPoint, float yawDegrees = 0, const TruckLayout& layout = {}) {
    return truck(groundPoint + Vec3(0, rideHeight(layout), 0), quatFromEuler(Vec3(0, yawDegrees, 0)), layout);
  }

  // The scene goes live (call once, after building).
  void start() { engine_.runScene(std::move(scene_)); }
  void frame() { engine_.step(frame_); }
  // Whole frames for `seconds` of simulated time.
  void run(double seconds) {
    const int n = static_cast<int>(std::lround(seconds / frame_));
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until `done` holds or `limit` seconds pass; the time it took, or -1.
  template <class F>
  double runUntil(F&& done, double limit) {
    for (double t = 0; t < limit; t += frame_) {
      if (done()) return t;
      frame();
    }
    return done() ? limit : -1;
  }

 private:
  double frame_;
  Engine engine_;
  std::unique_ptr<Scene> scene_ = std::make_unique<Scene>("Vehicles", 0);
};

}  // namespace dc::test
