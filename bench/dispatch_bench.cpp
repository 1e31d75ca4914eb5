// Update dispatch through the engine's per-hook lists, beside a plain loop of
// virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/runtime.h"

namespace {

struct Spinner : dc::Component {
  int n = 0;
  void update() override { ++n; }
};
DC_REGISTER(Spinner, c) {}

constexpr int kCount = 10000;

// The scene, handed to the engine, owns the objects; spinners only points at them and is valid
// while the engine lives.
struct World {
  dc::Engine engine{dc::EngineConfig::codeOnly()};
  std::vector<Spinner*> spinners;
  World() {
    auto scene = std::make_unique<dc::Scene>("Bench", 0);
    for (int i = 0; i < kCount; ++i)
      spinners.push_back(scene->addRoot(std::make_unique<dc::GameObject>("S"))->addComponent<Spinner>());
    engine.runScene(std::move(scene));
    engine.step(1.0 / 60);  // starts run
  }
};

void BM_EngineUpdateDispatch(benchmark::State& state) {
  World w;
  for (auto _ : state) w.engine.step(1.0 / 60);
  // Elapsed time over all updates: a 50 µs step shared by 10000 objects reads as 5 ns. It covers
  // the whole step, not the update calls alone.
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineUpdateDispatch)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
  World w;
  // Base pointers, so each call is made through dc::Component as a virtual one.
  std::vector<dc::Component*> all(w.spinners.begin(), w.spinners.end());
  for (auto _ : state) {
    for (dc::Component* c : all) c->update();
    // Makes the counters' writes count as observed, so the compiler cannot merge or drop passes of
    // the loop.
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
