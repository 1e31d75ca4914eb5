#pragma once
// Bullet alone, set up as the runtime sets up its physics world, for the
// benchmarks that time our physics beside it: the world, a static ground box,
// four-wheeled trucks as Bullet's own btRaycastVehicles, and kinematic cars
// that the caller moves and that cast two rays a step.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace dc::bench {

// The runtime's world settings: gravity, ten solver iterations with warm
// starting, deterministic overlapping pairs, static AABBs left alone.
class BareBulletWorld {
 public:
  BareBulletWorld();
  ~BareBulletWorld();
  BareBulletWorld(const BareBulletWorld&) = delete;
  BareBulletWorld& operator=(const BareBulletWorld&) = delete;

  btDiscreteDynamicsWorld& world() noexcept { return world_; }
  // One fixed step without sub-steps, as the runtime steps.
  void step(float dt) { world_.stepSimulation(dt, 0, dt); }

  // A static box as a rigid body of mass 0 (Bullet's vehicle raycaster sees
  // only rigid bodies as ground), kept until the world goes.
  void addGroundBox(const btVector3& halfExtents, const btVector3& center);

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btBoxShape>> groundShapes_;
  std::vector<std::unique_ptr<btRigidBody>> groundBodies_;
};

// A four-wheeled truck in the runtime's terms: lengths in metres from the
// truck's origin, which lies in the plane of the wheel mounts; +z forward.
struct TruckLayout {
  struct Box {
    btVector3 size;    // full extents
    btVector3 center;  // from the origin
  };
  float mass = 0;
  std::vector<Box> hull;  // the solid colliders
  btVector3 centerOfMass{0, 0, 0};
  float wheelRadius = 0;
  float suspensionTravel = 0;
  std::array<btVector3, 4> mounts;  // front left, front right, rear left, rear right
  bool rearDrive = true;            // else all four wheels drive
  float motorTorque = 0;            // N m a driven wheel at full throttle

  // The height of the origin over flat ground with the springs at half travel.
  float rideHeight() const noexcept { return wheelRadius + suspensionTravel * 0.5f; }
};

// Trucks as btRaycastVehicles on one shared chassis shape: the hull placed
// about the centre of mass, as the runtime's compound is, and springs that sit
// at half travel under a quarter of the weight.
class BareRaycastTrucks {
 public:
  BareRaycastTrucks(BareBulletWorld& world, const TruckLayout& layout);
  ~BareRaycastTrucks();
  BareRaycastTrucks(const BareRaycastTrucks&) = delete;
  BareRaycastTrucks& operator=(const BareRaycastTrucks&) = delete;

  // A truck with its origin at `origin` (mounts at ride height over flat
  // ground), facing +z.
  void add(const btVector3& origin);

  // This step's inputs for every truck: the front wheels at `steerRadians`
  // (positive to the right, as the runtime steers), the driven wheels at the
  // throttle `throttleAt(speed in m/s)` gives.
  void drive(float steerRadians, float (*throttleAt)(float speed));

  float meanSpeed() const;  // m/s
  int size() const noexcept { return static_cast<int>(vehicles_.size()); }

 private:
  BareBulletWorld& world_;
  TruckLayout layout_;
  std::vector<std::unique_ptr<btBoxShape>> hullShapes_;
  btCompoundShape chassis_;
  btVector3 inertia_{0, 0, 0};
  btDefaultVehicleRaycaster raycaster_;
  btRaycastVehicle::btVehicleTuning tuning_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
};

// Kinematic boxes moved by the caller, as the runtime keeps its traffic cars
// (no motion state, never deactivated), each casting two closest-hit rays a
// step: one ahead of its front bumper, one down to the ground.
class BareKinematicCars {
 public:
  // Boxes of full extents `size`, with their origin at the middle of the bottom face.
  BareKinematicCars(BareBulletWorld& world, const btVector3& size);
  ~BareKinematicCars();
  BareKinematicCars(const BareKinematicCars&) = delete;
  BareKinematicCars& operator=(const BareKinematicCars&) = delete;

  void add(const btVector3& origin, float yawRadians);
  // Puts car i at a new pose for the coming step.
  void place(int i, const btVector3& origin, float yawRadians);
  // Both rays of every car, `ahead` metres forward and 2 m down: how many hit.
  int castRays(float ahead);
  int size() const noexcept { return static_cast<int>(bodies_.size()); }

 private:
  btTransform frame(const btVector3& origin, float yawRadians) const;

  BareBulletWorld& world_;
  btVector3 size_;
  btBoxShape shape_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

}  // namespace dc::bench
