#pragma once
// The route to the next objective: computed on the navigation mesh from the
// vehicle to the target every frame and drawn twice, as a wide line under the
// world that only the minimap camera sees and as a narrower one just above
// the road.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/render.h"
#include "platform/navigation/nav_mesh.h"

namespace dc {

// The handler type of the path event: whether the calculation started, and
// the road line.
using PathCalculationStarted = std::function<void(bool calculationStarted, LineRenderer* onRoadLR)>;

class mapPathCreator : public Component {
 public:
  static constexpr float kMinimapLineHeight = -120;  // below the playable world
  static constexpr float kRoadLineLift = 0.1f;       // over the vehicle, when re-levelled

  // The first route maker to wake.
  static inline Ref<mapPathCreator> instance;
  // Raised once per target, in the first frame its path is computed. Main
  // thread only: handlers are added and removed between raises.
  static inline Event<bool, LineRenderer*> pathCalculationStartedEvent;

  Ref<LineRenderer> minimapLineRenderer;
  Ref<LineRenderer> onRoadLineRenderer;
  bool showOnRoadLine = false;
  float onRoadYPosition = 0;
  float width = 10;
  float onRoadLineWidth = 5;
  Ref<GameObject> StartTransform;
  Ref<GameObject> EndTransform;
  bool startCalculation = true;
  int AreaNumber = NavMesh::AllAreas;
  NavMeshPath Drawpath;
  std::vector<Vec3> wayPoint;
  bool pathEventInvoked = false;

  void awake() override;
  void update() override;

  void StartCalculation(bool start);
  void SetTarget(GameObject* newTarget);
  void ResetPath();
  void EnablePathLine(bool enable);

 private:
  void draw();
  void relevelRoadLine();
  void raisePathEvent();
};

}  // namespace dc
