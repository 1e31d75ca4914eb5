#include "career/level_stops.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "career/career_mode_manager.h"
#include "career/level_plan.h"
#include "career/levels/level1.h"
#include "career/levels/level7.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace dc {

const char* levelStopKindName(LevelStop::Kind kind) {
  switch (kind) {
    case LevelStop::Kind::Start:
      return "start";
    case LevelStop::Kind::Bin:
      return "bin";
    case LevelStop::Kind::Bucket:
      return "bucket";
    case LevelStop::Kind::Patch:
      return "patch";
    case LevelStop::Kind::Yard:
      return "yard";
    case LevelStop::Kind::Container:
      return "container";
    case LevelStop::Kind::DropZone:
      return "drop zone";
  }
  // Reached only by a value outside the kinds above.
  return "?";
}

namespace {

using Kind = LevelStop::Kind;
using Objects = std::vector<Ref<GameObject>>;

using levels::kHeli;
using levels::kTruck1;
using levels::kTruck2;

// Scene objects the level does not hold itself, active or not: the first in
// scene order with one of the names or carrying a component of one of the
// classes, skipping those in `skip`.
struct SceneQuery {
  std::initializer_list<std::string_view> names;
  std::initializer_list<std::string_view> classes;
  const Objects* skip = nullptr;

  bool matches(const GameObject& g) const {
    // Only the listed objects themselves are rejected; findIn still goes on into their children.
    if (skip)
      for (const Ref<GameObject>& s : *skip)
        if (s.get() == &g) return false;
    if (std::find(names.begin(), names.end(), g.name()) != names.end()) return true;
    for (const auto& c : g.components())
      if (std::find(classes.begin(), classes.end(), c->className()) != classes.end()) return true;
    return false;
  }
};

// Tests a parent before its children and finishes one child's subtree before the next, which gives
// the "first in scene order" that the queries promise. Inactive objects are not filtered out.
const GameObject* findIn(const GameObject& g, const SceneQuery& q) {
  if (q.matches(g)) return &g;
  for (std::size_t i = 0; i < g.childCount(); ++i)
    if (const GameObject* found = findIn(*g.child(i), q)) return found;
  return nullptr;
}

const GameObject* findInScene(const GameObject& level, const SceneQuery& q) {
  const Scene* scene = level.scene();
  // An object outside a scene is searched through its topmost parent, so only its own tree is
  // covered.
  if (!scene) {
    const GameObject* top = &level;
    while (top->parent()) top = top->parent();
    return findIn(*top, q);
  }
  const GameObject* found = nullptr;
  scene->forEachRoot([&](GameObject& root) {
    // The visit goes on over the remaining roots after a hit, so this test keeps the first match
    // from being replaced by a later one.
    if (!found) found = findIn(root, q);
  });
  return found;
}

// The level's own object first: every helicopter level holds a container
// and a drop zone of its own, and the first in scene order would be another
// level's.
const GameObject* findNear(const GameObject& level, const SceneQuery& q) {
  if (const GameObject* own = findIn(level, q)) return own;
  return findInScene(level, q);
}

const SceneQuery kYard{{"GarbageYard"}, {"Truck1CollidesGarbageGarage", "GarbageGarageCollider"}};
const SceneQuery kDropZone{{"ContainerDropZone"}, {"EnvironmentCollidWithHeli1"}};

// A list that is too short gives null, which the callers treat as "no such object".
const GameObject* elementAt(const Objects& list, std::size_t i) { return i < list.size() ? list[i].get() : nullptr; }

// Collects the stops of one level in the order they are added. A null object adds nothing, so the
// stopsOf functions can pass on lookups without checking them.
class Stops {
 public:
  explicit Stops(const GameObject& level) : level_(level) {}

  // A start is only a position, so its path stays empty.
  void start(int vehicle, const Vec3& position) { list_.push_back({Kind::Start, vehicle, position, ""}); }
  void startAt(int vehicle, const Objects& objects) {
    if (const GameObject* v = elementAt(objects, 0)) start(vehicle, v->position());
  }
  void site(Kind kind, int vehicle, const GameObject* g) {
    if (g) siteAt(kind, vehicle, g->position(), g);
  }
  // Position and object are separate because a stop may lie where its object does not stand yet,
  // as with the second container of Level7.
  void siteAt(Kind kind, int vehicle, const Vec3& position, const GameObject* g) {
    list_.push_back({kind, vehicle, position, g->path()});
  }
  void spawnPoint(Kind kind, int vehicle, const Ref<GameObject>& spawnpoints, std::size_t k) {
    if (const GameObject* points = spawnpoints.get()) site(kind, vehicle, points->child(k));
  }
  // Takes `count` children of the spawn point object beginning at index `first`: first 2 and count
  // 2 give children 2 and 3. The vehicle decides the kind, a bin for truck 1 and a bucket
  // otherwise.
  void bins(int vehicle, const Ref<GameObject>& spawnpoints, std::size_t first, std::size_t count) {
    const Kind kind = vehicle == kTruck1 ? Kind::Bin : Kind::Bucket;
    for (std::size_t k = first; k < first + count; ++k) spawnPoint(kind, vehicle, spawnpoints, k);
  }
  void patches(const Objects& list) {
    for (const Ref<GameObject>& p : list) site(Kind::Patch, kTruck2, p.get());
  }
  // A garage set on the level wins; without one the first yard in scene order is used.
  void yard(int vehicle, const Ref<GameObject>& garage = {}) {
    site(Kind::Yard, vehicle, garage.get() ? garage.get() : findInScene(level_, kYard));
  }
  // The helicopter's start, the container the scene holds for it and the drop zone.
  void heliJob(const Objects& heli) {
    startAt(kHeli, heli);
    // The level's own helicopter list is skipped, so that a container in it, such as Level7's
    // second one, is not taken for the scene's.
    site(Kind::Container, kHeli, findNear(level_, {{"HeliContainer"}, {"HeliContainerCollision"}, &heli}));
    dropZone();
  }
  // The drop zone within `holder` when it has one, else the level's.
  void dropZone(const GameObject* holder = nullptr) {
    const GameObject* zone = holder ? findIn(*holder, kDropZone) : nullptr;
    site(Kind::DropZone, kHeli, zone ? zone : findNear(level_, kDropZone));
  }

  // Moves the list out, so it is meant to be called once, at the end.
  std::vector<LevelStop> take() { return std::move(list_); }

 private:
  const GameObject& level_;
  std::vector<LevelStop> list_;
};

// Level 1's object may also stand at the second and third places of the
// manager's list, entering that stage directly.
int level1Stage(const Level1& l) {
  const CareerModeManager* m = l.manager.get();
  if (!m) return 0;
  // The search starts at the second place because 0 is already the answer for the first place, for
  // an unlisted object and for a missing manager. An object at index 2 gives stage 2, the
  // helicopter job.
  for (std::size_t i = 1; i < m->Levels.size() && i <= 2; ++i)
    if (m->Levels[i].get() == &l.gameObject()) return static_cast<int>(i);
  return 0;
}

const levels::Plan& planOf(const LevelScript& l) {
  if (const auto* first = dynamic_cast<const Level1*>(&l)) return levels::kLevel1Stages[level1Stage(*first)];
  return l.plan();
}

// Level 7's second delivery: the level's own container, which waits at
// `spawnpoint` once the first is dropped.
void secondDelivery(const Level7& l, Stops& s) {
  const GameObject* spot = l.spawnpoint.get();
  if (!spot) return;
  const GameObject* container = elementAt(l.heliObjects, Level7::kSecondContainer);
  s.siteAt(Kind::Container, kHeli, spot->position(), container ? container : spot);
  // The element shown at the second pick-up may be the second delivery's own zone.
  s.dropZone(elementAt(l.heliObjects, Level7::kSecondPickSign));
}

void stopsOf(const LevelScript& l, Stops& s) {
  for (const levels::Visit& v : planOf(l)) {
    switch (v.job) {
      case levels::Job::Start:
        s.start(v.vehicle, v.vehicle == kTruck1 ? l.truck1Pos : l.truck2Pos);
        break;
      case levels::Job::Bins:
        s.bins(v.vehicle, l.spawnpoints, static_cast<std::size_t>(v.first), static_cast<std::size_t>(v.count));
        break;
      case levels::Job::Patches:
        s.patches(l.patches);
        break;
      case levels::Job::Yard:
        s.yard(v.vehicle, l.Garage);
        break;
      case levels::Job::Delivery:
        s.heliJob(l.heliObjects);
        break;
      case levels::Job::SecondDelivery:
        if (const auto* seven = dynamic_cast<const Level7*>(&l)) secondDelivery(*seven, s);
        break;
    }
  }
}

}  // namespace

std::vector<LevelStop> levelStops(const GameObject& levelObject) {
  Stops s(levelObject);
  if (const LevelScript* l = levelObject.getComponent<LevelScript>()) stopsOf(*l, s);
  return s.take();
}

}  // namespace dc
