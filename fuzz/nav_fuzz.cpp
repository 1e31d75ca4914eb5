// Bytes as JSON road boxes and query points: the navigation world bakes any
// set of roads, sane to degenerate (vast, far, negative, not finite,
// rotated across the area's edge), then answers routes between every pair of
// points and the nearest mesh point of each, with any reach and area mask.
// Whatever it is given, a route's corners and a sampled point are finite and
// inside the navigation area, and the answers agree with their statuses.
//
//   {"roads": [{"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//               "size": [100, 0.1, 10], "center": [0, 0, 0]}],
//    "points": [[5, 0, 0], ["nan", 0, 0]], "reaches": [2, "inf"], "masks": [-1, 1]}
//
// A number may be written "nan", "inf" or "-inf"; one beyond a float's range
// becomes an infinity.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/game_object.h"
#include "platform/core/json_document.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/navmesh/navigation_world.h"

namespace {

using dc::Json;
using dc::Vec3;

// Bounds on one input's work: every pair of points is routed.
constexpr std::size_t kMaxRoads = 16;
constexpr std::size_t kMaxPoints = 8;
constexpr std::size_t kMaxReaches = 6;
constexpr std::size_t kMaxMasks = 4;
// A mesh's detail surface may stand a little above the geometry's top.
constexpr float kSlack = 1.0f;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "nav_fuzz: %s\n", what);
  std::abort();
}

float number(const Json& j, float otherwise) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return kInf;
    if (s == "-inf") return -kInf;
    return otherwise;
  }
  if (!j.is_number()) return otherwise;
  const double d = j.get<double>();
  if (d > std::numeric_limits<float>::max()) return kInf;
  if (d < -std::numeric_limits<float>::max()) return -kInf;
  return static_cast<float>(d);
}

Vec3 vec(const Json& j, Vec3 otherwise) {
  if (!j.is_array() || j.size() < 3) return otherwise;
  return Vec3(number(j[0], otherwise.x), number(j[1], otherwise.y), number(j[2], otherwise.z));
}

Vec3 member(const Json& object, const char* key, Vec3 otherwise) {
  const auto it = object.find(key);
  return it == object.end() ? otherwise : vec(*it, otherwise);
}

// The first `most` entries of the array at `key` (none when it is not one).
std::vector<const Json*> entries(const Json& doc, const char* key, std::size_t most) {
  std::vector<const Json*> out;
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) return out;
  for (const Json& e : *it) {
    if (out.size() == most) break;
    out.push_back(&e);
  }
  return out;
}

void addRoad(dc::Scene& scene, const Json& road, std::size_t index) {
  dc::GameObject* go = scene.addRoot(std::make_unique<dc::GameObject>("Road" + std::to_string(index)));
  go->setTag("road");
  if (!road.is_object()) return;
  go->setLocalPosition(member(road, "position", Vec3(0)));
  go->setLocalEulerAngles(member(road, "rotation", Vec3(0)));
  go->setLocalScale(member(road, "scale", Vec3(1)));
  auto* box = go->addComponent<dc::BoxCollider>();
  box->setSize(member(road, "size", Vec3(1)));
  box->setCenter(member(road, "center", Vec3(0)));
}

bool insideArea(const Vec3& p) {
  return dc::isFinite(p) && std::abs(p.x) <= dc::NavigationWorld::kAreaHalfWidth + kSlack &&
         std::abs(p.z) <= dc::NavigationWorld::kAreaHalfWidth + kSlack &&
         std::abs(p.y) <= dc::NavigationWorld::kAreaHalfHeight + kSlack;
}

void checkRoute(bool found, const dc::NavMeshPath& path) {
  if (found != (path.status != dc::NavMeshPathStatus::PathInvalid)) fail("the route's result and status disagree");
  if (path.corners.empty() != (path.status == dc::NavMeshPathStatus::PathInvalid))
    fail("an invalid route has corners, or a found one none");
  for (const Vec3& c : path.corners)
    if (!insideArea(c)) fail("a route corner lies outside the navigation area");
}

void checkSample(bool found, const dc::NavMeshHit& hit, float reach) {
  if (found != hit.hit) fail("the sample's result and hit disagree");
  if (!found) return;
  if (!insideArea(hit.position)) fail("a sampled point lies outside the navigation area");
  if (!std::isfinite(hit.distance) || hit.distance < 0 || hit.distance > reach)
    fail("a sampled point's distance is not within the reach");
}

}  // namespace

// Every input logs lines; the capture buffer would grow for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dc::Log::setCapture(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json doc;
  try {
    doc = dc::parseJsonDocument(dc::fuzz::asText(data, size));
  } catch (const dc::JsonDocumentError&) {
    return 0;
  }
  if (!doc.is_object()) return 0;
  dc::Engine engine(dc::fuzz::engineConfig());
  auto scene = std::make_unique<dc::Scene>("Fuzz", 99);
  const std::vector<const Json*> roads = entries(doc, "roads", kMaxRoads);
  for (std::size_t i = 0; i < roads.size(); ++i) addRoad(*scene, *roads[i], i);
  engine.runScene(std::move(scene));

  dc::NavigationWorld& world = engine.navigation();
  world.bake(engine);
  if (static_cast<std::size_t>(world.roadCount()) > roads.size()) fail("more roads baked than the scene has");

  std::vector<Vec3> points;
  for (const Json* p : entries(doc, "points", kMaxPoints)) points.push_back(vec(*p, Vec3(0)));
  std::vector<float> reaches;
  for (const Json* r : entries(doc, "reaches", kMaxReaches)) reaches.push_back(number(*r, 1));
  std::vector<int> masks;
  for (const Json* m : entries(doc, "masks", kMaxMasks))
    masks.push_back(m->is_number_integer() ? static_cast<int>(m->get<std::int64_t>() & 0xffffffff) : -1);
  if (masks.empty()) masks.push_back(dc::NavMesh::AllAreas);

  dc::NavMeshPath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = 0; j < points.size(); ++j) {
      const bool found = world.calculatePath(engine, points[i], points[j], masks[(i + j) % masks.size()], path);
      checkRoute(found, path);
    }
    for (std::size_t r = 0; r < reaches.size(); ++r) {
      dc::NavMeshHit hit;
      const bool found = world.samplePosition(engine, points[i], reaches[r], masks[(i + r) % masks.size()], hit);
      checkSample(found, hit, reaches[r]);
    }
  }
  return 0;
}
