#pragma once
// The minimap's compass: it centres on its target object every frame (the
// game writes the target: the vehicle being driven), looking straight down
// with north at the top, so cameras under it draw the map round the vehicle.
//
// It also draws the map's marks, as flat lines on the map layer (under the
// world, where only a map camera that draws its own rig over the world sees
// them): an arrowhead at the target, pointing its heading, and a square at
// the objective the game sets, held at the map's edge while the objective
// is off the map so it always shows the way. Its children (the map's
// cameras and marks) are shown only while the target is active; a frame
// lies along the map camera's edges.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class MinimapCompass : public Component {
 public:
  static constexpr float kMapLayer = -120;  // the world height the map's route line and marks lie at

  Ref<GameObject> target;
  float height = 120;         // the map camera's height over the target
  Ref<GameObject> objective;  // where the objective mark goes; none: hidden
  // For a scene with no script to write them: when listed, the target is
  // the first of `vehicles` that is active and the objective the first of
  // `objectives` that is, every frame.
  std::vector<Ref<GameObject>> vehicles, objectives;
  Ref<LineRenderer> vehicleMarker;  // drawn at the target, tip forward
  Ref<LineRenderer> objectiveMarker;
  Ref<LineRenderer> frame;  // round the map's edge
  Ref<Camera> mapCamera;    // the frame's size: its view at the window's size
  float frameWidth = 4;     // metres; half of it shows, inside the edge
  float markerSize = 10;    // metres across either mark
  float reach = 55;         // metres from the centre, along x or z, the objective mark is held within

  void lateUpdate() override;

  // Where the objective mark goes on the map for a vehicle at `centre`: the
  // objective's place, or where the line to it leaves the square of
  // half-size `reach` round the centre. Heights are the map layer's.
  static Vec3 markPoint(const Vec3& centre, const Vec3& objective, float reach);
  // The first active object listed; null when none is.
  static GameObject* firstActive(const std::vector<Ref<GameObject>>& list);

 private:
  void showMap(bool shown);
  void placeVehicleMarker(const GameObject& t);
  void placeObjectiveMarker(const GameObject& t);
  void placeFrame(const GameObject& t);
};

}  // namespace dc
