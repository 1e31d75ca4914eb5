#pragma once
// The bridge between the physics components and the physics world: one per
// engine (Engine::physics(), PhysicsBridge::current()). It owns the world,
// hands it the components' definitions as they enter and change, and each
// step writes what game code moved into the world and reads poses, wheel
// states and contact events back, raising the events on the components.
// It is the world's host (what the world asks of the scene's hierarchy) and
// the pose watcher of every object with a body or a standing-alone collider.
//
// Game code never includes this header: it uses the components and the
// Physics calls. The engine, the components' .cpp files and tools
// (benchmarks, tests of the world) do.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bodies/raycast_hit.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace dc {

class Collider;
class HingeJoint;
class Rigidbody;
class WheelCollider;
struct AssetCatalogue;
struct Collision;

class PhysicsBridge final : public PhysicsHost, public PoseWatcher {
 public:
  PhysicsBridge();
  ~PhysicsBridge();
  PhysicsBridge(const PhysicsBridge&) = delete;
  PhysicsBridge& operator=(const PhysicsBridge&) = delete;

  // The running engine's bridge (throws when no engine runs).
  static PhysicsBridge& current();
  static PhysicsBridge* currentOrNull() noexcept;
  // The bridge of the engine that runs `object`'s scene (the running one for
  // an object in no scene yet); null with no engine.
  static PhysicsBridge* of(const GameObject& object) noexcept;

  PhysicsWorld& world() noexcept { return world_; }
  const PhysicsWorld& world() const noexcept { return world_; }

  // One fixed step: push moved objects' poses into the world, take start
  // poses, give the wheels their inputs, step once, write body poses back to
  // their objects, put fallen bodies back, read the wheels, then raise the
  // contact events of the step in a fixed order.
  void step(float dt);

  // ---- components (called from their onEnable/onDisable and setters)
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void bodyChanged(Rigidbody& rb);  // mass, kinematic flag, gravity, centre of mass
  void dragChanged(Rigidbody& rb);
  void teleport(Rigidbody& rb, const Vec3& position, const Quat& rotation);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);  // shape, centre, trigger flag
  void addHinge(HingeJoint& h);
  void removeHinge(HingeJoint& h);
  void hingeChanged(HingeJoint& h);
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);

  // ---- the fall-back (WorldBounds sets it; physics_fall.cpp)
  // After each step, a dynamic body whose centre of mass is below `y` is put
  // back at its start, at rest, with the bodies hinged to it (directly or
  // through others) moved as one with it; wheels and the objects under them
  // go with their objects, and the wheels stop. A body's start is its
  // object's pose in the first step it takes part in. A body that started
  // below the limit is left alone. Off until set.
  void setFallLimit(float y);
  void clearFallLimit();
  bool hasFallLimit() const noexcept { return fallOn_; }
  float fallLimit() const noexcept { return fallLimit_; }
  // The lowest top (world y of the bounding box) of the solid static
  // colliders on `root` and its descendants; false when it has none.
  bool lowestStaticTop(const GameObject& root, float& top);

  // ---- queries
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit);
  bool raycastDynamicBody(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                          RaycastHit& hit);
  // Ray cast that skips one body's colliders and triggers.
  bool raycastIgnoring(const Vec3& from, const Vec3& to, const Rigidbody* skip, RaycastHit& hit,
                       std::uint32_t layerMask = layers::DefaultRaycastLayers);
  bool queriesHitTriggers = true;
  Vec3 gravity() const { return world_.gravity(); }
  void setGravity(const Vec3& g) { world_.setGravity(g); }
  void ignoreLayerCollision(int a, int b, bool ignore) { world_.ignoreLayerCollision(a, b, ignore); }
  bool layersIgnored(int a, int b) const { return world_.layersIgnored(a, b); }

  // Mesh data for mesh colliders, from the asset catalogue.
  void setAssets(const AssetCatalogue* assets) noexcept { assets_ = assets; }

  // ---- statistics (benchmarks, tests)
  int bodyCount() const noexcept { return world_.bodyCount(); }
  int contactPairCount() const noexcept { return world_.contactPairCount(); }

  // ---- the world's host
  void bodyObject(BodyId body, Vec3& position, Quat& rotation, Vec3& scale) const override;
  void shapeObject(ShapeId shape, Vec3& position, Quat& rotation, Vec3& center, Vec3& scale) const override;
  BodyId shapeBody(ShapeId shape) const override;
  bool hingeBuild(HingeId hinge, HingeBuild& out, bool& never) const override;
  bool meshData(std::string_view name, std::span<const float>& vertices,
                std::span<const int>& triangles) const override;
  void shapeStandsAlone(ShapeId shape, bool on) override;
  void noMesh(ShapeId shape) override;
  void putBackNonFinite(BodyId body) override;

  void poseMayHaveChanged(std::int32_t token) noexcept override;

 private:
  struct BodyEntry {
    Ref<Rigidbody> rb;
    BodyId id;
    bool badPose = false;   // a non-finite pose was refused and logged
    bool lowStart = false;  // it started below the fall limit: left alone, logged once
  };
  struct ShapeEntry {
    Ref<Collider> collider;
    bool badPose = false;
  };
  struct WheelEntry {
    Ref<WheelCollider> wheel;
    WheelId id;
    ShapeId ground;  // the ground the collider's hit names
  };
  // The slots that follow one object's pose, so that a step pushes poses for
  // the objects that may have moved and no others: the object's bodies and
  // its standing-alone colliders.
  struct PoseWatch {
    Ref<GameObject> object;
    std::vector<std::int32_t> bodies, colliders;
    bool queued = false;  // in the list of moved objects
    bool live = false;
  };

  void watchPose(GameObject& go, bool body, std::int32_t slot);
  void unwatchPose(GameObject& go, bool body, std::int32_t slot);
  void pushPoses();
  void pushBodyPose(std::int32_t s);
  void pushShapePose(std::int32_t s);
  void takeStarts();
  void wheelsIn();
  void wheelsOut();
  void writeBack();
  void dispatchContacts();
  void raise(const ContactEvent& e, bool sideA);
  void describe(const ContactEvent& e, bool sideA, Collision& col) const;
  void raiseOn(GameObject* target, const ContactEvent& e, bool sideA, Collision& col, bool& made);
  Ref<Rigidbody> rigidbodyOf(BodyId body) const;
  BodyDef bodyDef(const Rigidbody& rb) const;
  static ShapeDef shapeDef(const Collider& c);
  void toHit(const RayHit& in, RaycastHit& out) const;

  // physics_fall.cpp
  void catchFallen();
  void putBack(std::int32_t s);

  // Tables by the world's slot of each body, shape and wheel.
  std::vector<BodyEntry> bodies_;
  std::vector<ShapeEntry> shapes_;
  std::vector<Ref<HingeJoint>> hinges_;
  std::vector<WheelEntry> wheels_;
  // Objects told to have moved since the last step (tokens of `watches_`),
  // and the slots they stand for, reused each step. Each is reserved for all
  // there are, so telling and pushing never allocate.
  std::vector<PoseWatch> watches_;
  std::vector<std::int32_t> freeWatches_;
  std::vector<std::int32_t> moved_;
  std::vector<std::int32_t> movedBodies_, movedColliders_;
  bool fallOn_ = false;
  float fallLimit_ = 0;
  std::vector<BodyId> fallGroup_;  // scratch: the bodies put back together
  const AssetCatalogue* assets_ = nullptr;
  PhysicsWorld world_{*this};
};

}  // namespace dc
