// The career city's navigation mesh: baking it from the road colliders, and
// route queries between points spread over the city. Then the worst bakes a
// scene can ask for: one square road slab as wide as the navigation area or
// far wider (clipped to it), with the bake's peak resident memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/bodies/box_collider.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/navmesh/nav_mesh.h"
#include "platform/navmesh/navigation_world.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace {

struct City {
  dc::Engine engine;
  bool loaded = false;

  City() : engine(config()) {
    dc::Log::setCapture(false);
    dc::GameConstants::resetToInitialValues();
    // loadSceneNow() returns an error when it fails and an empty result on success, hence the
    // negation. The benchmarks test `loaded` before they touch the navigation.
    loaded = !engine.loadSceneNow(dc::ids::scene::CareerMode);
  }
  ~City() { dc::Log::setCapture(true); }

  static dc::EngineConfig config() {
    dc::EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    return c;
  }
};

void BM_BakeCareerCity(benchmark::State& state) {
  City city;
  if (!city.loaded) return state.SkipWithError("the career city did not load");
  for (auto _ : state) city.engine.navigation().bake(city.engine);
  state.counters["polygons"] = city.engine.navigation().polygonCount();
  state.counters["roads"] = city.engine.navigation().roadCount();
}
BENCHMARK(BM_BakeCareerCity)->Unit(benchmark::kMillisecond);

// Routes between points on the mesh drawn at random over the whole city.
void BM_CityPathQuery(benchmark::State& state) {
  City city;
  if (!city.loaded) return state.SkipWithError("the career city did not load");
  // A fixed seed draws the same candidate points on each run, which keeps timings comparable.
  dc::Random random(7);
  std::vector<dc::Vec3> points;
  // A candidate that samplePosition() rejects is dropped and another drawn, so the loop ends with
  // exactly 256 points, each a position the query returned.
  while (points.size() < 256) {
    dc::NavMeshHit hit;
    const dc::Vec3 p(random.range(-700.0f, 700.0f), 0, random.range(-650.0f, 650.0f));
    if (dc::NavMesh::samplePosition(p, hit, 50, dc::NavMesh::AllAreas)) points.push_back(hit.position);
  }
  // One path object takes the result of each query in turn.
  dc::NavMeshPath path;
  std::size_t i = 0, corners = 0;
  for (auto _ : state) {
    // Iteration 1 routes from point 1 to point 10, and iteration 256 is back at point 0 going to
    // point 3, so the pairs repeat every 256 queries. Start and end never share an index, as 6i +
    // 3 is odd and so no multiple of 256.
    dc::NavMesh::calculatePath(points[i % points.size()], points[(i * 7 + 3) % points.size()], dc::NavMesh::AllAreas,
                               path);
    corners += path.corners.size();
    ++i;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  // `i` has counted the queries, so this is the mean number of corners per route.
  state.counters["corners/route"] = benchmark::Counter(static_cast<double>(corners) / static_cast<double>(i));
}
BENCHMARK(BM_CityPathQuery)->Unit(benchmark::kMicrosecond);

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot
// be read. Writing 5 to clear_refs brings the high-water mark down to what is
// resident now.
double residentBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) * 1024;
  return 0;
}
void resetHighWater() { std::ofstream("/proc/self/clear_refs") << "5"; }

// One flat road `side` metres square about the origin, 0.1 m thick: from the
// city's width to the whole navigation area, and far wider (clipped to it).
void BM_BakeOneSquareRoad(benchmark::State& state) {
  dc::Log::setCapture(false);
  dc::Engine engine(dc::EngineConfig::codeOnly());
  auto scene = std::make_unique<dc::Scene>("Square", 0);
  dc::GameObject* road = scene->addRoot(std::make_unique<dc::GameObject>("Road"));
  const auto side = static_cast<float>(state.range(0));
  road->setTag("road");
  road->setLocalScale(dc::Vec3(side, 0.1f, side));
  road->addComponent<dc::BoxCollider>();
  engine.runScene(std::move(scene));
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    resetHighWater();
    const double before = residentBytes("VmRSS");
    state.ResumeTiming();
    engine.navigation().bake(engine);
    peak = std::max(peak, residentBytes("VmHWM") - before);
  }
  state.counters["polygons"] = engine.navigation().polygonCount();
  state.counters["peak_resident_MB"] = peak / (1024 * 1024);
  dc::Log::setCapture(true);
}
BENCHMARK(BM_BakeOneSquareRoad)->Arg(1400)->Arg(2048)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
