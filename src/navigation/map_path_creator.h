#pragma once
// The route to the next objective: computed on the navigation mesh from the
// vehicle to the target and drawn twice, as a wide line under the world that
// only the minimap camera sees and as a narrower one just above the road.
// It is computed every frame, or, with a `repathInterval`, at once when the
// target is set, swapped or moves, and otherwise every `repathInterval`
// seconds of game time.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/render.h"
#include "platform/navmesh/nav_mesh.h"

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
  float repathInterval = 0;  // seconds between routes to a target that stays put; 0 every frame

  // A target this far (metres) from where the last route went has moved.
  static constexpr float kTargetMoved = 1.0f;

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
  bool routeDue(const GameObject& from, const GameObject& to) const;

  // The start, the target and the target's place when the route was last computed.
  Ref<GameObject> routedFrom_, routedTo_;
  Vec3 routedToAt_{0};
  double nextRoute_ = 0;
  bool routeNow_ = true;
};

}  // namespace dc
