// World-position reads and writes in a six-deep hierarchy of 10,000 objects:
// what physics and cameras do to every body each fixed step.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/runtime.h"

namespace {

using dc::GameObject;
using dc::Vec3;

constexpr int kObjects = 10000;
constexpr std::array<int, 5> kUpperLevels = {8, 32, 128, 512, 2048};  // the sixth level takes the rest

struct Hierarchy {
  dc::Engine engine{dc::EngineConfig::codeOnly()};
  std::vector<GameObject*> all;  // parents before children
  std::vector<GameObject*> roots;
  std::vector<GameObject*> leaves;  // the sixth level

  Hierarchy() {
    all.reserve(kObjects);
    std::vector<GameObject*> above;
    int made = 0;
    for (std::size_t level = 0; level <= kUpperLevels.size(); ++level) {
      const int count = level < kUpperLevels.size() ? kUpperLevels[level] : kObjects - made;
      std::vector<GameObject*> here;
      here.reserve(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::create("Node");
        if (!above.empty()) g->setParent(above[static_cast<std::size_t>(i) % above.size()], false);
        const float f = static_cast<float>(i % 17) + 1;
        g->setLocalPosition({f, 0.5f * f, -f});
        g->setLocalEulerAngles({3 * f, 7 * f, 0});
        g->setLocalScale({1.01f, 0.99f, 1});
        here.push_back(g);
        all.push_back(g);
      }
      made += count;
      above = std::move(here);
    }
    roots.assign(all.begin(), all.begin() + kUpperLevels[0]);
    leaves = above;
  }
};

void collectSubtree(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (std::size_t i = 0; i < g->childCount(); ++i) collectSubtree(g->child(i), out);
}

void perItem(benchmark::State& state, std::size_t itemsPerIteration) {
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(itemsPerIteration),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every object's world position, nothing moved in between.
void BM_ReadEveryPosition(benchmark::State& state) {
  Hierarchy h;
  for (auto _ : state) {
    Vec3 sum(0);
    for (GameObject* g : h.all) sum += g->position();
    benchmark::DoNotOptimize(sum);
  }
  perItem(state, h.all.size());
}
BENCHMARK(BM_ReadEveryPosition)->Unit(benchmark::kMicrosecond);

// A world-position write to each leaf.
void BM_WriteEveryLeaf(benchmark::State& state) {
  Hierarchy h;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    for (GameObject* g : h.leaves) g->setPosition({t, 1, 2});
    benchmark::ClobberMemory();
  }
  perItem(state, h.leaves.size());
}
BENCHMARK(BM_WriteEveryLeaf)->Unit(benchmark::kMicrosecond);

// A physics step: write each leaf's world position, then read it back.
void BM_WriteThenReadEveryLeaf(benchmark::State& state) {
  Hierarchy h;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    Vec3 sum(0);
    for (GameObject* g : h.leaves) g->setPosition({t, 1, 2});
    for (GameObject* g : h.leaves) sum += g->position();
    benchmark::DoNotOptimize(sum);
  }
  perItem(state, h.leaves.size());
}
BENCHMARK(BM_WriteThenReadEveryLeaf)->Unit(benchmark::kMicrosecond);

// One root moves, then every object under it is read (a vehicle and its parts).
void BM_MoveRootReadSubtree(benchmark::State& state) {
  Hierarchy h;
  std::vector<std::vector<GameObject*>> subtrees(h.roots.size());
  for (std::size_t i = 0; i < h.roots.size(); ++i) collectSubtree(h.roots[i], subtrees[i]);
  std::size_t next = 0, read = 0;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    h.roots[next]->setPosition({t, 0, -t});
    Vec3 sum(0);
    for (GameObject* g : subtrees[next]) sum += g->position();
    benchmark::DoNotOptimize(sum);
    read += subtrees[next].size();
    next = (next + 1) % h.roots.size();
  }
  state.counters["subtree"] = static_cast<double>(subtrees[0].size());
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveRootReadSubtree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
