/*
 * Sets up a Bullet world and fills it with static boxes, raycast trucks or caller-moved boxes.
 * Bodies are added first; before each step the caller sets the inputs with drive() or the poses
 * with place(), and then steps the world. The truck and car sets hold a reference to the world and
 * take their own bodies out of it when destroyed, so the world must outlive them. Each set shares
 * one collision shape among its bodies.
 */
#include "bare_bullet.h"

#include <utility>

namespace dc::bench {

namespace {
// Used for both the world's gravity and the truck springs; the trucks rest at half travel only
// while the two agree.
constexpr float kGravity = 9.81f;
}

BareBulletWorld::BareBulletWorld() {
  world_.setGravity(btVector3(0, -kGravity, 0));
  world_.getSolverInfo().m_numIterations = 10;
  world_.getSolverInfo().m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  world_.getDispatchInfo().m_deterministicOverlappingPairs = true;
  // With this off a step refreshes the bounds of active bodies only, so the static ground costs
  // nothing here.
  world_.setForceUpdateAllAabbs(false);
}

BareBulletWorld::~BareBulletWorld() {
  // The bodies are declared after world_ and so are freed before it; left in, the world would hold
  // dangling pointers during its own destruction.
  for (auto& b : groundBodies_) world_.removeRigidBody(b.get());
}

void BareBulletWorld::addGroundBox(const btVector3& halfExtents, const btVector3& center) {
  groundShapes_.push_back(std::make_unique<btBoxShape>(halfExtents));
  // Mass 0 makes the body static. The shape is held by pointer, so its address survives growth of
  // the vector.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, groundShapes_.back().get());
  info.m_startWorldTransform.setOrigin(center);
  groundBodies_.push_back(std::make_unique<btRigidBody>(info));
  world_.addRigidBody(groundBodies_.back().get());
}

BareRaycastTrucks::BareRaycastTrucks(BareBulletWorld& world, const TruckLayout& layout)
    : world_(world), layout_(layout), raycaster_(&world.world()) {
  for (const TruckLayout::Box& box : layout_.hull) {
    hullShapes_.push_back(std::make_unique<btBoxShape>(box.size * 0.5f));
    // A Bullet body's origin is its centre of mass, so a box centred at height 1.2 with the centre
    // of mass at 0.5 goes in at 0.7.
    chassis_.addChildShape(btTransform(btQuaternion::getIdentity(), box.center - layout_.centerOfMass),
                           hullShapes_.back().get());
  }
  // Needs every hull box in place, as the inertia is taken from the finished compound.
  chassis_.calculateLocalInertia(layout_.mass, inertia_);
  // Bullet's spring is per unit of chassis mass and rests at its natural
  // length: this one sits at half travel under a quarter of the truck.
  tuning_.m_suspensionStiffness = kGravity / 4 / (layout_.suspensionTravel * 0.5f);
  tuning_.m_suspensionDamping = 2;
  tuning_.m_suspensionCompression = 2;
  tuning_.m_frictionSlip = 1;
  tuning_.m_maxSuspensionForce = 1e5f;
  // In centimetres: 0.3 m becomes 30. The rest length given to addWheel is the same travel, so a
  // spring can close completely.
  tuning_.m_maxSuspensionTravelCm = layout_.suspensionTravel * 100;
}

BareRaycastTrucks::~BareRaycastTrucks() {
  for (auto& v : vehicles_) world_.world().removeAction(v.get());
  for (auto& b : bodies_) world_.world().removeRigidBody(b.get());
}

void BareRaycastTrucks::add(const btVector3& origin) {
  btRigidBody::btRigidBodyConstructionInfo info(layout_.mass, nullptr, &chassis_, inertia_);
  info.m_startWorldTransform.setOrigin(origin + layout_.centerOfMass);
  bodies_.push_back(std::make_unique<btRigidBody>(info));
  btRigidBody& body = *bodies_.back();
  // A truck standing still would otherwise fall asleep and drop out of the simulation.
  body.forceActivationState(DISABLE_DEACTIVATION);
  world_.world().addRigidBody(&body);
  vehicles_.push_back(std::make_unique<btRaycastVehicle>(tuning_, &body, &raycaster_));
  btRaycastVehicle& v = *vehicles_.back();
  v.setCoordinateSystem(0, 1, 2);
  // The order of the mounts matters: drive() steers wheels 0 and 1 and treats 2 and 3 as the rear
  // pair.
  for (std::size_t w = 0; w < layout_.mounts.size(); ++w)
    v.addWheel(layout_.mounts[w] - layout_.centerOfMass, btVector3(0, -1, 0), btVector3(-1, 0, 0),
               layout_.suspensionTravel, layout_.wheelRadius, tuning_, w < 2);
  world_.world().addAction(&v);
}

void BareRaycastTrucks::drive(float steerRadians, float (*throttleAt)(float speed)) {
  // Torque over radius gives the push at the tread: 600 N m on a 0.5 m wheel is 1200 N for each
  // driven wheel.
  const float force = layout_.motorTorque / layout_.wheelRadius;
  for (auto& v : vehicles_) {
    const float throttle = throttleAt(v->getCurrentSpeedKmHour() / 3.6f);
    v->setSteeringValue(steerRadians, 0);
    v->setSteeringValue(steerRadians, 1);
    for (int w = layout_.rearDrive ? 2 : 0; w < 4; ++w) v->applyEngineForce(throttle * force, w);
  }
}

float BareRaycastTrucks::meanSpeed() const {
  // Avoids dividing zero by zero when no truck was added.
  if (vehicles_.empty()) return 0;
  float sum = 0;
  for (const auto& v : vehicles_) sum += v->getCurrentSpeedKmHour() / 3.6f;
  return sum / static_cast<float>(vehicles_.size());
}

BareKinematicCars::BareKinematicCars(BareBulletWorld& world, const btVector3& size)
    : world_(world), size_(size), shape_(size * 0.5f) {}

BareKinematicCars::~BareKinematicCars() {
  for (auto& b : bodies_) world_.world().removeRigidBody(b.get());
}

btTransform BareKinematicCars::frame(const btVector3& origin, float yawRadians) const {
  // Lifts the pose from the bottom face to the box's middle, 0.75 m for a height of 1.5; yaw
  // leaves the vertical alone.
  return btTransform(btQuaternion(btVector3(0, 1, 0), yawRadians), origin + btVector3(0, size_.y() * 0.5f, 0));
}

void BareKinematicCars::add(const btVector3& origin, float yawRadians) {
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape_);
  info.m_startWorldTransform = frame(origin, yawRadians);
  bodies_.push_back(std::make_unique<btRigidBody>(info));
  btRigidBody& body = *bodies_.back();
  // Set before the body is added, because the world reads the flags on adding.
  body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  body.forceActivationState(DISABLE_DEACTIVATION);
  world_.world().addRigidBody(&body);
}

void BareKinematicCars::place(int i, const btVector3& origin, float yawRadians) {
  btRigidBody& body = *bodies_[static_cast<std::size_t>(i)];
  body.setWorldTransform(frame(origin, yawRadians));
  // Lets rays cast before the next step find the car at its new place.
  world_.world().updateSingleAabb(&body);
}

int BareKinematicCars::castRays(float ahead) {
  int hits = 0;
  for (const auto& b : bodies_) {
    const btTransform& t = b->getWorldTransform();
    const btVector3 forward = t.getBasis() * btVector3(0, 0, 1);
    // Starts 0.1 m beyond the front face, outside the car's own box: 2.1 m from the centre for a 4
    // m car.
    const btVector3 front = t.getOrigin() + forward * (size_.z() * 0.5f + 0.1f);
    const btVector3 down = t.getOrigin() - btVector3(0, 2, 0);
    for (const auto& [from, to] : {std::pair(front, front + forward * ahead), std::pair(t.getOrigin(), down)}) {
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      world_.world().rayTest(from, to, hit);
      if (hit.hasHit()) ++hits;
    }
  }
  return hits;
}

}  // namespace dc::bench
