#pragma once
// On a traffic car: holds the car's route while its body touches the
// player's truck ("SnowTruck"), and lets it go on when the contact ends.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics_types.h"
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

 private:
  int touching_ = 0;  // truck colliders in contact
};

}  // namespace dc
