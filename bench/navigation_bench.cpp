// The career city's navigation mesh: baking it from the road colliders, and
// route queries between points spread over the city.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/random.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_world.h"
#include "platform/runtime.h"
#include "platform/services/log.h"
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

}  // namespace
BENCHMARK_MAIN();
