#pragma once
// Leads the player to the current objective: points the route line and the
// guide arrow from the vehicle being driven to the first of that vehicle's
// stops that is shown. A level's progress shows and hides its objects (the
// bin at its spawn point, the dump sign at the yard, the container on the
// ground, the drop zone's trigger), so the guide follows the level by their
// active flags and never calls a level script.
//
// The helicopter flies straight, so while it is driven the road and minimap
// lines are hidden and only the arrow leads. With no stop shown both lines
// and the arrow are hidden.
//
// The objective also gets its beacon (the mark seen from afar) and the
// minimap's objective mark; both are hidden with no objective.
#include <vector>

#include "navigation/arrow.h"
#include "navigation/map_path_creator.h"
#include "navigation/objective_beacon.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehicles/minimap_compass.h"

namespace dc {

// One place the guide can lead to.
struct GuideStop {
  Ref<GameObject> target;  // where the route and the arrow lead
  Ref<GameObject> when;    // the stop counts while this is shown; empty: while the target is

  bool shown() const;

  template <class V>
  void visitFields(V& v) {
    v("target", target);
    v("when", when);
  }
};

class ObjectiveGuide : public Component {
 public:
  static constexpr int kHelicopter = 2;  // the vehicle code the lines are hidden for

  Ref<mapPathCreator> route;
  Ref<Arrow> arrow;       // carried over the vehicle
  float arrowHeight = 8;  // metres over the vehicle's origin
  float arrowLength = 4;  // metres, when the arrow is drawn as a line
  Ref<ObjectiveBeacon> beacon;
  Ref<MinimapCompass> minimap;
  Ref<GameObject> truck1, truck2, heli;
  // Each vehicle's stops, in order: the first one shown is the objective.
  std::vector<GuideStop> truck1Stops, truck2Stops, heliStops;

  void lateUpdate() override;

  // The current objective (null when none is shown) and the vehicle it is led from.
  GameObject* objective() const { return objective_.get(); }

 private:
  GameObject* vehicle() const;
  const std::vector<GuideStop>* stops() const;
  void lead(GameObject* from, GameObject* to);
  void carryArrow(const GameObject& from);

  Ref<GameObject> objective_, from_;
  bool leading_ = false;
};

}  // namespace dc
