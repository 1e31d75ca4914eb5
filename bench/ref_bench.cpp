// Weak-reference reads beside raw pointer reads, and object churn through the
// engine: creations and deferred destructions among many live objects.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "platform/runtime.h"

namespace {

using dc::GameObject;

// Each benchmark builds its own Population, whose engine is constructed before the first object is
// created, and times a loop over n objects, n being the benchmark's argument. The two read loops
// differ only in calling get() on a Ref, and both report through perRead. The churn loop steps the
// engine inside the timing.
struct Population {
  dc::Engine engine{dc::EngineConfig::codeOnly()};
  std::vector<GameObject*> objects;
  explicit Population(std::int64_t n) {
    objects.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) objects.push_back(GameObject::create("Obj"));
  }
};

void perRead(benchmark::State& state) {
  // An inverted rate is elapsed seconds divided by reads: 10 passes over 1000 objects in 20 us
  // give 2e-9, printed as 2n.
  state.counters["ns_per_read"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RefGet(benchmark::State& state) {
  Population p(state.range(0));
  std::vector<dc::Ref<GameObject>> refs(p.objects.begin(), p.objects.end());
  for (auto _ : state)
    for (const auto& r : refs) benchmark::DoNotOptimize(r.get());
  perRead(state);
}
BENCHMARK(BM_RefGet)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_RawPointerRead(benchmark::State& state) {
  Population p(state.range(0));
  const std::vector<GameObject*>& ptrs = p.objects;
  for (auto _ : state)
    for (GameObject* g : ptrs) benchmark::DoNotOptimize(g);
  perRead(state);
}
BENCHMARK(BM_RawPointerRead)->Arg(1000)->Arg(10000)->Arg(100000);

// A frame: 100 objects created, the 100 oldest destroyed, one engine step.
void BM_ObjectChurn(benchmark::State& state) {
  constexpr int kPerFrame = 100;
  Population p(state.range(0));
  // A copy in creation order, so the front is the oldest; p.objects keeps its stale pointers and
  // must not be read after the loop starts.
  std::deque<GameObject*> live(p.objects.begin(), p.objects.end());
  for (auto _ : state) {
    for (int i = 0; i < kPerFrame; ++i) live.push_back(GameObject::create("New"));
    // Creating first keeps the queue non-empty, and its size returns to n each iteration. With n =
    // 1000 the original objects are used up after 10 iterations.
    for (int i = 0; i < kPerFrame; ++i) {
      GameObject::destroy(live.front());
      live.pop_front();
    }
    p.engine.step(1.0 / 60);
  }
}
BENCHMARK(BM_ObjectChurn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
