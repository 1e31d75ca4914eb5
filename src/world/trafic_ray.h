#pragma once
// On a traffic car: holds the car's route while its body touches the
// player's truck ("SnowTruck"), and lets it go on when the contact ends, or
// when the truck leaves the world while touching (switched off or destroyed).
#include <vector>

#include "platform/bodies/raycast_hit.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/traffic/waypoint_mover.h"

namespace dc {

class TraficRay : public Component {
 public:
  RaycastHit hit;
  Ref<WaypointMover> move;  // declared, not used

  // Whether a "SnowTruck" is within 6 m ahead.
  bool CheckRaycasting();

  void onCollisionEnter(const Collision& c) override;
  void onCollisionExit(const Collision& c) override;
  void fixedUpdate() override;

 private:
  void release(const Collider* gone);

  std::vector<Ref<Collider>> touching_;  // truck colliders in contact
};

}  // namespace dc
