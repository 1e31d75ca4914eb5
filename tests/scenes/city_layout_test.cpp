// The career city read back from the scene file: one road network with its
// ring, carriageways clear of everything solid below the clearance, the yard's
// block reserved, and every level's sites where the jobs need them.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "career/level_plan.h"
#include "career/level_stops.h"
#include "city_scene.h"

namespace dc::test {
namespace {

// Checks the shared scene from city(), which is loaded once and only read, so the tests do not
// depend on each other's order. Road tests treat junctions as graph nodes and pieces as edges;
// obstacle tests turn the same slabs into rectangles and compare them with the box colliders on
// the ground plane. Site tests walk the level markers, passing road markers to pieceAt() and
// expectInLane() and using standingWithin() for free space. The parked car test takes its stops
// from levelStops() and measures each car against a point or a straight approach.
std::string where(const Vec3& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// ---- the road network ------------------------------------------------------------------------

int root(std::vector<int>& parent, int i) {
  // Each step points i at its grandparent and moves there, so chains shorten as they are searched.
  // With parent {1, 2, 2}, root(0) sets parent[0] to 2 and returns 2.
  while (parent[static_cast<std::size_t>(i)] != i)
    i = parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
  return i;
}

// Joins the two ends of each piece in a union-find, then looks for unbroken runs of pieces along
// the four outer edges.
TEST(CityRoads, EveryPieceJoinsTwoJunctionsIntoOneNetworkWithTheRing) {
  const RoadNetwork& net = city().roads();
  ASSERT_GE(net.junctions.size(), 4u);
  std::vector<int> parent(net.junctions.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (const Piece& p : net.pieces) {
    // Fatal because the code below and `joined` index junctions[0] and [1]. A dead end touches one
    // junction and a slab running through a crossing touches more than two, so both stop here.
    ASSERT_EQ(p.junctions.size(), 2u) << p.box.object->path() << " at " << where(p.box.centre());
    // Linking root to root merges whole groups. When both ends already share a root, it is written
    // to itself and nothing changes.
    parent[static_cast<std::size_t>(root(parent, p.junctions[0]))] = root(parent, p.junctions[1]);
  }
  // Junctions in one group share a root, so the number of distinct roots is the number of separate
  // networks.
  std::set<int> pieces;
  for (int j = 0; j < static_cast<int>(net.junctions.size()); ++j) pieces.insert(root(parent, j));
  EXPECT_EQ(pieces.size(), 1u) << "the road network falls apart";

  // Starts inverted so that the first centre replaces both limits; the junction count asserted
  // above ensures there is one.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const WorldBox& j : net.junctions) {
    lo = glm::min(lo, j.centre());
    hi = glm::max(hi, j.centre());
  }
  EXPECT_GE(hi.x - lo.x, 600);
  EXPECT_GE(hi.z - lo.z, 600);

  // The ring: along each outer edge, every junction is joined to the next.
  auto joined = [&](int a, int b) {
    // A piece lists its junctions in index order, not in order along the street, so both ways
    // round are tried.
    return std::any_of(net.pieces.begin(), net.pieces.end(), [&](const Piece& p) {
      return (p.junctions[0] == a && p.junctions[1] == b) || (p.junctions[0] == b && p.junctions[1] == a);
    });
  };
  // Picks the junctions whose centre satisfies `on` and orders them by `key`, so that neighbours
  // in the result are neighbours along the edge.
  auto edge = [&](auto on, auto key) {
    std::vector<int> js;
    for (int j = 0; j < static_cast<int>(net.junctions.size()); ++j)
      if (on(net.junctions[static_cast<std::size_t>(j)].centre())) js.push_back(j);
    std::sort(js.begin(), js.end(), [&](int a, int b) {
      return key(net.junctions[static_cast<std::size_t>(a)].centre()) <
             key(net.junctions[static_cast<std::size_t>(b)].centre());
    });
    return js;
  };
  const auto x = [](const Vec3& c) { return c.x; };
  const auto z = [](const Vec3& c) { return c.z; };
  // Edges of constant x are ordered by z and edges of constant z by x. A corner junction belongs
  // to two lists, which is what closes the ring.
  const std::vector<int> sides[] = {
      edge([&](const Vec3& c) { return std::abs(c.x - lo.x) < kEps; }, z),
      edge([&](const Vec3& c) { return std::abs(c.x - hi.x) < kEps; }, z),
      edge([&](const Vec3& c) { return std::abs(c.z - lo.z) < kEps; }, x),
      edge([&](const Vec3& c) { return std::abs(c.z - hi.z) < kEps; }, x),
  };
  for (const auto& side : sides) {
    // With fewer than two junctions the loop below would compare nothing and the edge would pass
    // unchecked.
    ASSERT_GE(side.size(), 2u);
    for (std::size_t i = 0; i + 1 < side.size(); ++i)
      EXPECT_TRUE(joined(side[i], side[i + 1]))
          << "ring broken near " << where(net.junctions[static_cast<std::size_t>(side[i])].centre());
  }
}

TEST(CityRoads, SlabsAreFlatWithTheirTopAtRoadLevelAndBridgesCrossTheWater) {
  const RoadNetwork& net = city().roads();
  // A copy, since the pieces are appended to it and the shared network must stay as it is.
  std::vector<WorldBox> slabs = net.junctions;
  for (const Piece& p : net.pieces) slabs.push_back(p.box);
  for (const WorldBox& s : slabs)
    EXPECT_NEAR(s.max.y, kRoadTop, 1e-3) << s.object->path() << " at " << where(s.centre());
  const auto water =
      std::find_if(city().boxes().begin(), city().boxes().end(), [](const WorldBox& b) { return b.tag() == "Water"; });
  // Guards the dereferences below, which use the first box tagged Water.
  ASSERT_NE(water, city().boxes().end());
  EXPECT_TRUE(water->trigger);
  // With the road top at 0.05, this puts the water's surface at least 0.55 below it, within the
  // tolerance.
  EXPECT_LE(water->max.y, -0.5f + 1e-3);
  int bridges = 0;
  for (const Piece& p : net.pieces) {
    const bool overWater = overlapsXZ(p.box.min, p.box.max, water->min, water->max);
    // Works both ways: a plain Road over the water fails, and so does a Bridge over dry land.
    // Height plays no part in the overlap.
    EXPECT_EQ(overWater, p.box.object->name() == "Bridge") << p.box.object->path() << " at " << where(p.box.centre());
    bridges += overWater;
  }
  EXPECT_GE(bridges, 2);
}

// ---- what stands beside the roads ------------------------------------------------------------------

// The carriageway: the driving lanes of every piece and every junction square.
std::vector<std::pair<Vec3, Vec3>> carriageway() {
  // The band reaches 3 + 2 = 5 m either side of the centre line, which leaves out the parking lane
  // centred at 6.5 m. Junctions count in full.
  std::vector<std::pair<Vec3, Vec3>> out;
  for (const Piece& p : city().roads().pieces) out.push_back(p.band(kLaneOffset + kLaneHalfWidth));
  for (const WorldBox& j : city().roads().junctions) out.push_back({j.min, j.max});
  return out;
}

TEST(CityObstacles, NothingSolidStandsOnTheCarriagewayBelowTheClearance) {
  const auto lanes = carriageway();
  std::vector<std::string> faults;
  city().forEachSolid([&](const WorldBox& b) {
    // Skips what is level with the road (top up to 0.06) and what starts at 6.05 or higher. A box
    // from 0 to 1 is tested, and so is a beam from 5 to 7.
    if (b.max.y <= kRoadTop + kEps || b.min.y >= kRoadTop + kClearance) return;
    for (const auto& [lo, hi] : lanes)
      if (overlapsXZ(b.min, b.max, lo, hi)) {
        faults.push_back(b.object->path() + " (" + b.tag() + ") at " + where(b.centre()));
        // Leaves only this box's callback, so a box lying across several lanes is reported once.
        return;
      }
  });
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(faults.empty()) << faults.size() << " on the carriageway, e.g. " << faults.front();
}

TEST(CityObstacles, TaggedThingsStandOffTheRoadsAndTheUnderpassSpansAnAvenue) {
  std::map<std::string, int> counts;
  // Whole slabs here, parking lanes included, which is stricter than the carriageway.
  std::vector<std::pair<Vec3, Vec3>> slabs;
  for (const Piece& p : city().roads().pieces) slabs.push_back({p.box.min, p.box.max});
  for (const WorldBox& j : city().roads().junctions) slabs.push_back({j.min, j.max});
  for (const WorldBox& b : city().boxes()) {
    // Counted before the filter below, because the presence check after the loop also covers tags
    // the filter skips.
    ++counts[b.tag()];
    // Traffic cars park on the slabs' parking lanes; the carriageway test covers them.
    if (b.tag() != "buildings" && b.tag() != "Hardle") continue;
    for (const auto& [lo, hi] : slabs) {
      EXPECT_FALSE(overlapsXZ(b.min, b.max, lo, hi)) << b.object->path() << " at " << where(b.centre());
    }
  }
  for (const char* tag : {"buildings", "Hardle", "TrafficCar", "UnderPass", "overHead", "Water"})
    EXPECT_GT(counts[tag], 0) << tag;

  const auto lanes = carriageway();
  bool spans = false, zones = false;
  for (const WorldBox& b : city().boxes()) {
    bool over = false;
    for (const auto& [lo, hi] : lanes) over = over || overlapsXZ(b.min, b.max, lo, hi);
    // One such box over a lane is enough for `spans`, but each one found there must keep the
    // clearance.
    if (b.tag() == "UnderPass" && over) {
      spans = true;
      EXPECT_GE(b.min.y, kRoadTop + kClearance);
    }
    zones = zones || (b.tag() == "overHead" && over && b.trigger);
  }
  EXPECT_TRUE(spans) << "no underpass structure over a carriageway";
  EXPECT_TRUE(zones) << "no overhead zone on a carriageway";
  for (const WorldBox& b : city().boxes())
    if (b.tag() == "buildings") EXPECT_LE(b.max.y, 40 + kEps) << b.object->path();
}

TEST(CityYard, TheYardBlockIsFreeAndItsMarkerFacesTheGateStreet) {
  const GameObject* site = city().find("Yard/YardSite");
  ASSERT_TRUE(site);
  EXPECT_NEAR(site->position().x, 250, kEps);
  EXPECT_NEAR(site->position().z, -250, kEps);
  // The marker's forward points away from the street, so the gate lies on its local -z side.
  const Vec3 gateward = -site->forward();
  EXPECT_NEAR(gateward.z, 1, 1e-4) << "local -z should face the street z = -200";
  // An 80 m square round the marker: about x 210 to 290 and z -290 to -210. Surfaces level with
  // the road may lie in it.
  const Vec3 lo = site->position() - Vec3(40, 0, 40), hi = site->position() + Vec3(40, 0, 40);
  city().forEachSolid([&](const WorldBox& b) {
    if (b.max.y > kRoadTop + kEps) EXPECT_FALSE(overlapsXZ(b.min, b.max, lo, hi)) << b.object->path() << " in the yard";
  });
  // A road surface from the kerb of z = -200 to the gate, so routes run into the yard.
  const Vec3 gate = site->position() + gateward * 40.0f;
  bool apron = false;
  // The gate is at about (250, -210), so one slab has to cover x 242 to 258 and z -210 to -208 by
  // itself; two slabs meeting halfway do not count.
  for (const WorldBox& b : city().roads().others)
    apron = apron || (!b.trigger && std::abs(b.max.y - kRoadTop) < 1e-3 && b.min.x <= gate.x - 8 &&
                      b.max.x >= gate.x + 8 && b.min.z <= gate.z && b.max.z >= -208);
  EXPECT_TRUE(apron);
}

// ---- the level sites -----------------------------------------------------------------------------------

// The piece a point lies on and its signed distance from the centre line
// (north or east positive), or null.
const Piece* pieceAt(const Vec3& p, float& offset) {
  // Junction squares are not searched, and the first matching piece wins. `offset` is written only
  // on a hit.
  for (const Piece& pc : city().roads().pieces)
    if (p.x >= pc.box.min.x - kEps && p.x <= pc.box.max.x + kEps && p.z >= pc.box.min.z - kEps &&
        p.z <= pc.box.max.z + kEps) {
      offset = (pc.alongX ? p.z : p.x) - pc.centreLine();
      return &pc;
    }
  return nullptr;
}

// On a piece at `lane` metres from its centre line, facing along it on the
// side traffic keeps to.
void expectInLane(const GameObject& m, float lane, float clearOfJunctions = 0) {
  float offset = 0;
  const Piece* p = pieceAt(m.position(), offset);
  // A fatal assertion here leaves only this helper; the calling test carries on with its next
  // marker.
  ASSERT_TRUE(p) << m.path() << " at " << where(m.position()) << " is on no road piece";
  EXPECT_NEAR(std::abs(offset), lane, kEps) << m.path();
  const Vec3 f = m.forward();
  // The right-hand direction on the ground: facing +z gives +x.
  const Vec3 right(f.z, 0, -f.x);
  EXPECT_NEAR(std::abs(p->alongX ? f.x : f.z), 1, 1e-3) << m.path() << " does not face along its street";
  const float side = p->alongX ? right.z : right.x;
  // Traffic keeps right, so the offset must have the sign of the right-hand direction. Facing
  // east, right is -z, so a marker at offset -3 gives -1 * -3 = 3 and passes, while one at +3
  // fails.
  EXPECT_GT(side * offset, 0) << m.path() << " faces against its lane's traffic";
  const float along = p->alongX ? m.position().x : m.position().z;
  // The distance to the nearer end of the piece. Even the default of 0 keeps the marker between
  // the two ends.
  EXPECT_GE(std::min(along - p->start(), p->end() - along), clearOfJunctions) << m.path();
}

// Passes null through, so lookups can be chained without a check at each level.
const GameObject* child(const GameObject* g, const std::string& name) { return g ? g->findChild(name) : nullptr; }

// Null gives an empty list, so a missing group and an empty one look the same to callers.
std::vector<const GameObject*> children(const GameObject* g) {
  std::vector<const GameObject*> out;
  for (std::size_t i = 0; g && i < g->childCount(); ++i) out.push_back(g->child(i));
  return out;
}

float distanceXZ(const WorldBox& b, const Vec3& p) {
  // Each term is zero inside the box's span and the gap outside it: for a span of 0 to 10, a point
  // at 13 gives max(-13, 0, 3) = 3.
  const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x}), dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
  return std::hypot(dx, dz);
}

// Solid things that stand up from the ground within `radius` of a point.
std::vector<std::string> standingWithin(const Vec3& p, float radius, float above) {
  std::vector<std::string> out;
  city().forEachSolid([&](const WorldBox& b) {
    // `above` is a world height, not a height over the point, so low slabs and kerbs up to it are
    // ignored.
    if (b.max.y > above && distanceXZ(b, p) < radius) out.push_back(b.object->path());
  });
  return out;
}

// The jobs of each level come from its plan, the one the level scripts and
// their stops read.
TEST(CitySites, EachLevelHasItsMarkersWhereItsJobsNeedThem) {
  using levels::Job;
  std::set<std::vector<std::pair<int, int>>> spawnSets;
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("Level" + std::to_string(k));
    const GameObject* level = city().find("Sites/Level" + std::to_string(k));
    ASSERT_TRUE(level);
    for (const char* truck : {"Truck1Start", "Truck2Start"}) {
      ASSERT_TRUE(child(level, truck));
      expectInLane(*child(level, truck), kLaneOffset);
    }
    const auto spawns = children(child(level, "SpawnPoints"));
    ASSERT_EQ(spawns.size(), 4u);
    std::vector<std::pair<int, int>> set;
    for (std::size_t i = 0; i < spawns.size(); ++i) {
      EXPECT_EQ(spawns[i]->name(), std::to_string(i));
      expectInLane(*spawns[i], kParkingOffset, 20);
      EXPECT_TRUE(standingWithin(spawns[i]->position(), 6, 0.25f).empty()) << spawns[i]->path() << " is blocked";
      // Rounded to whole metres, so tiny float differences cannot make two equal sets look
      // different.
      set.emplace_back(std::lround(spawns[i]->position().x), std::lround(spawns[i]->position().z));
    }
    // Sorted so that the same points listed in another order still count as the same set.
    std::sort(set.begin(), set.end());
    EXPECT_TRUE(spawnSets.insert(set).second) << "the same spawn points as another level";

    const auto patches = children(child(level, "Patches"));
    if (levels::levelHas(k, Job::Patches)) {
      EXPECT_GE(patches.size(), 5u);
      EXPECT_LE(patches.size(), 9u);
    } else {
      EXPECT_TRUE(patches.empty());
    }
    for (const GameObject* p : patches) expectInLane(*p, kLaneOffset);

    const auto containers = children(child(level, "Containers"));
    // Holds both ways: containers and the drop zone are present exactly when the level has a
    // delivery.
    EXPECT_EQ(!containers.empty(), levels::levelHas(k, Job::Delivery));
    EXPECT_EQ(child(level, "DropZone") != nullptr, levels::levelHas(k, Job::Delivery));
    for (const GameObject* c : containers) {
      const auto near = standingWithin(c->position(), 30, 0.25f);
      EXPECT_TRUE(near.empty()) << c->path() << " has " << near.front() << " within 30 m";
    }
    // The larger of |x| and |z| is measured from the world origin, so being far out on one axis is
    // enough: (0, 320) passes, (300, 300) does not.
    if (const GameObject* drop = child(level, "DropZone"))
      EXPECT_GT(std::max(std::abs(drop->position().x), std::abs(drop->position().z)), 310) << "inside the ring";

    const auto fires = children(child(level, "Fires"));
    EXPECT_FALSE(fires.empty());
    for (const GameObject* f : fires) {
      const Vec3 p = f->position();
      // A fire must sit at the height of a building's top, within 0.01, and strictly inside its
      // outline.
      const bool onRoof = std::any_of(city().boxes().begin(), city().boxes().end(), [&](const WorldBox& b) {
        return b.tag() == "buildings" && std::abs(b.max.y - p.y) < kEps && p.x > b.min.x && p.x < b.max.x &&
               p.z > b.min.z && p.z < b.max.z;
      });
      EXPECT_TRUE(onRoof) << f->path() << " at " << where(p);
    }
  }
}

// ---- parked cars -----------------------------------------------------------------------------

// The nearest point of the streets and junctions to `p`, on the ground.
Vec2 nearestRoadPoint(const Vec3& p) {
  const RoadNetwork& net = city().roads();
  Vec2 best(p.x, p.z);
  float nearest = 1e30f;
  auto consider = [&](const WorldBox& b) {
    // Clamping gives the closest point of the rectangle. A point already on the road gives itself,
    // at distance 0.
    const Vec2 q(std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.z, b.min.z, b.max.z));
    if (const float d = glm::distance(q, Vec2(p.x, p.z)); d < nearest) {
      nearest = d;
      best = q;
    }
  };
  for (const WorldBox& j : net.junctions) consider(j);
  for (const Piece& piece : net.pieces) consider(piece.box);
  return best;
}

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Clamped so that points beyond an end measure to that end: from (0, 0) to (10, 0), the point
  // (12, 3) gives t = 1.2, cut to 1, and a distance of about 3.6. A segment of no length, as when
  // the site lies on the road, measures to its single point.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
  return glm::distance(p, a + ab * t);
}

// No parked car stands within 15 m of where a level puts a vehicle, and none
// stands across the way in to a job site: its body keeps 3 m off the straight
// line from the nearest road point to the site.
TEST(CityParkedCars, KeepClearOfEveryStartAndEverySitesApproach) {
  // Distances are taken from the car's position, so the approach test adds half its length: 3 +
  // 2.25 = 5.25 m, whichever way the car faces.
  constexpr float kStartClear = 15, kApproachClear = 3, kCarHalfLength = 2.25f;
  const auto cars = children(city().find("Traffic/Parked"));
  // A missing parked group also gives an empty list, which would let the loops below pass without
  // comparing anything.
  ASSERT_GT(cars.size(), 20u) << "the town has its parked cars";
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("Level" + std::to_string(k));
    // Levels/ is the game's own tree, unlike the Sites/ markers above. Its colliders are left out
    // of boxes(), but find() searches the whole scene.
    const GameObject* level = city().find("Levels/Level" + std::to_string(k));
    ASSERT_TRUE(level);
    const std::vector<LevelStop> stops = levelStops(*level);
    ASSERT_FALSE(stops.empty());
    for (const LevelStop& stop : stops) {
      if (stop.kind == LevelStop::Kind::Patch) continue;  // on the driving lane itself
      const Vec2 site(stop.position.x, stop.position.z);
      const Vec2 road = nearestRoadPoint(stop.position);
      for (const GameObject* car : cars) {
        const Vec2 at(car->position().x, car->position().z);
        if (stop.kind == LevelStop::Kind::Start)
          EXPECT_GE(glm::distance(at, site), kStartClear)
              << car->path() << " at " << where(car->position()) << " by the start of vehicle " << stop.vehicle;
        else
          EXPECT_GE(distanceToSegment(at, road, site), kApproachClear + kCarHalfLength)
              << car->path() << " at " << where(car->position()) << " across the way to the "
              << levelStopKindName(stop.kind) << " " << stop.object << " at " << where(stop.position);
      }
    }
  }
}

}  // namespace
}  // namespace dc::test
