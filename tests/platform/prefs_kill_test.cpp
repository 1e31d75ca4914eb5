// Kills a process at random instants while it saves, then checks that the
// file on disk is always one complete save: never a mix, never damaged, and
// never older than the last save the process finished.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/prefs.h"

namespace dc {
namespace {

namespace fs = std::filesystem;

// Two full contents, A (variant 0) and B (variant 1), over the same keys,
// differing in every value.
struct Contents {
  std::vector<std::string> intKeys, floatKeys, stringKeys;
  std::vector<std::string> stringValues[2];

  Contents() {
    for (int i = 0; i < 300; ++i) intKeys.push_back(fmt::format("int_{:03}", i));
    for (int i = 0; i < 100; ++i) floatKeys.push_back(fmt::format("float_{:03}", i));
    for (int i = 0; i < 100; ++i) {
      stringKeys.push_back(fmt::format("str_{:03}", i));
      for (int v = 0; v < 2; ++v) stringValues[v].push_back(fmt::format("{}-{:-^40}", "AB"[v], i));
    }
  }
  static int intValue(int i, int v) { return i * 7 + v * 100000; }
  static float floatValue(int i, int v) { return static_cast<float>(i) * 0.25f + static_cast<float>(v) + 0.5f; }

  void fill(PrefsStore& p, int v) const {
    p.setInt("variant", v);
    for (std::size_t i = 0; i < intKeys.size(); ++i) p.setInt(intKeys[i], intValue(int(i), v));
    for (std::size_t i = 0; i < floatKeys.size(); ++i) p.setFloat(floatKeys[i], floatValue(int(i), v));
    for (std::size_t i = 0; i < stringKeys.size(); ++i) p.setString(stringKeys[i], stringValues[v][i]);
  }

  // 0 or 1 when `p` holds exactly that variant, else -1.
  int variantOf(const PrefsStore& p) const {
    int v = p.getInt("variant", -1);
    if (v != 0 && v != 1) return -1;
    for (std::size_t i = 0; i < intKeys.size(); ++i)
      if (p.getInt(intKeys[i], -1) != intValue(int(i), v)) return -1;
    for (std::size_t i = 0; i < floatKeys.size(); ++i)
      if (p.getFloat(floatKeys[i], -1.f) != floatValue(int(i), v)) return -1;
    for (std::size_t i = 0; i < stringKeys.size(); ++i)
      if (p.getString(stringKeys[i]) != stringValues[v][i]) return -1;
    return v;
  }
};

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The child: load `file`, report ready, then save B, A, B, A, ... reporting
// each finished save, until killed (or, as a guard, after two seconds).
[[noreturn]] void runSaver(const fs::path& file, const Contents& c, int reportFd) {
  Log::setCapture(false);
  PrefsStore p(file);
  auto report = [reportFd](char what) {
    if (::write(reportFd, &what, 1) != 1) ::_exit(4);
  };
  report('R');
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int v = 1; std::chrono::steady_clock::now() < deadline; v ^= 1) {
    c.fill(p, v);
    if (!p.save()) ::_exit(3);
    report('S');
  }
  ::_exit(0);
}

TEST(PrefsKill, FileIsAlwaysOneCompleteRecentSave) {
  const fs::path dir = fs::temp_directory_path() / fmt::format("dc_prefs_kill_{}", ::getpid());
  fs::remove_all(dir);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  const fs::path file = dir / "prefs.json";
  fs::path damaged = file;
  damaged += ".damaged";
  const Contents c;

  // The exact bytes of A and B, and the initial contents A.
  std::string bytes[2];
  for (int v = 0; v < 2; ++v) {
    const fs::path ref = dir / fmt::format("ref{}.json", v);
    PrefsStore p(ref);
    c.fill(p, v);
    ASSERT_TRUE(p.save());
    bytes[v] = readText(ref);
  }
  ASSERT_NE(bytes[0], bytes[1]);
  std::chrono::microseconds window{3000};
  {
    PrefsStore p(file);
    c.fill(p, 0);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(p.save());
    // On a slow disk, widen the window so kills still land past a few saves.
    auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    window = std::max(window, 3 * took);
  }

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<long> delayUs(0, window.count());
  int current = 0;  // the variant on disk before each run
  int afterASave = 0;
  constexpr int kRuns = 300;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(fmt::format("run {}", run));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      runSaver(file, c, fds[1]);
    }
    ::close(fds[1]);
    char ready = 0;
    ASSERT_EQ(::read(fds[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'R');
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saver stopped by itself with status " << status;

    int saves = 0;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) saves += int(std::count(buf, buf + n, 'S'));
    ::close(fds[0]);

    // After `saves` finished saves the file holds that save's variant, or
    // the next one if the kill came between its rename and its report.
    auto variantAfter = [current](int k) { return k == 0 ? current : (k % 2 == 1 ? 1 : 0); };
    const int oldest = variantAfter(saves), newest = variantAfter(saves + 1);

    Log::clear();
    PrefsStore loaded(file);
    EXPECT_FALSE(Log::contains("damaged")) << Log::lines().front().text;
    const int got = c.variantOf(loaded);
    ASSERT_TRUE(got == oldest || got == newest) << "loaded variant " << got << " after " << saves << " finished saves";
    if (fs::exists(file)) {
      const std::string onDisk = readText(file);
      EXPECT_TRUE(onDisk == bytes[0] || onDisk == bytes[1]);
    }
    EXPECT_FALSE(fs::exists(damaged));
    current = got;
    if (saves > 0) ++afterASave;
  }
  std::printf("[ prefs kill ] %d runs, %d killed after at least one finished save, window %ld us\n", kRuns, afterASave,
              long(window.count()));
}

}  // namespace
}  // namespace dc
