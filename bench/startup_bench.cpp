// The wall time of a whole headless start to exit: `dustcart run` of one
// frame of the splash screen, beside the cheapest process there is
// (/bin/true) as the floor of starting any program here. The difference is
// the game's own start: the dynamic loader, registration, the catalogue
// and the first scene.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void runToExit(benchmark::State& state, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      return;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}

void BM_BinTrue(benchmark::State& state) { runToExit(state, {"/bin/true"}); }
BENCHMARK(BM_BinTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessRunToExit(benchmark::State& state) {
  const std::string prefs = (std::filesystem::temp_directory_path() / "dustcart-startup-bench-prefs.json").string();
  runToExit(state, {DUSTCART_BINARY, "run", "--scene", "Splash", "--seconds", "0.001", "--quiet", "--prefs", prefs});
}
BENCHMARK(BM_HeadlessRunToExit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
