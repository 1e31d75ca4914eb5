/*
 * Plays a list of career levels and side jobs on one engine, prints a line for each, and turns the
 * results into an exit status and an optional JSON report. The engine is built first, on the given
 * prefs file or a temporary one. Two players then step it, and every result passes through one
 * lambda that records it and decides whether the list goes on. A window, when given, is hooked
 * into both players and can end the list early. The prefs flush and the report come after the last
 * play, so a shortened list still gets both.
 */
#include "app/autoplay_command.h"

#include <fmt/core.h>
#include <stdlib.h>

#include <ostream>
#include <system_error>

#include "autoplay/career_player.h"
#include "autoplay/side_jobs.h"
#include "platform/core/file_io.h"
#include "platform/runtime.h"

namespace dc::cli {

namespace {

// A fresh folder for the prefs of a run that was given none, removed with it.
class ScratchPrefs {
 public:
  ScratchPrefs() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dustcart-autoplay-XXXXXX").string();
    // mkdtemp fills in the X's of pattern in place, so the text names a real folder only after
    // success. On failure dir_ stays empty, which made() reports.
    if (::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~ScratchPrefs() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  ScratchPrefs(const ScratchPrefs&) = delete;
  ScratchPrefs& operator=(const ScratchPrefs&) = delete;
  bool made() const { return !dir_.empty(); }
  std::filesystem::path file() const { return dir_ / "prefs.json"; }

 private:
  std::filesystem::path dir_;
};

Json reportOf(const std::vector<autoplay::LevelResult>& results) {
  Json levels = Json::array();
  bool all = true;
  for (const autoplay::LevelResult& r : results) {
    Json j = {{"result", autoplay::outcomeName(r.outcome)}, {"seconds", r.seconds}, {"distance", r.distance}};
    if (r.job.empty())
      j["level"] = r.level;
    else
      j["job"] = r.job;
    if (r.outcome != autoplay::Outcome::Completed) j["cause"] = r.cause;
    all = all && r.outcome == autoplay::Outcome::Completed;
    levels.push_back(std::move(j));
  }
  return {{"levels", std::move(levels)}, {"completed", all}};
}

}  // namespace

int runAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err, AutoplayWindow* window) {
  // Quiet installs no log sink, so the game's log does not mix with the result lines on `out`.
  LogPrinter quiet(out, true);
  // Declared before the engine and so destroyed after it: the folder is still there while the
  // engine shuts down.
  ScratchPrefs scratch;
  RunOptions run;
  run.fps = o.fps;
  run.prefs = o.prefs;
  if (run.prefs.empty()) {
    if (!scratch.made()) {
      err << "dustcart: cannot make a temporary folder for the prefs; give --prefs FILE\n";
      return kSceneFailed;
    }
    run.prefs = scratch.file();
  }
  std::unique_ptr<Engine> engine = makeEngine(run, err);
  if (!engine) return kSceneFailed;
  autoplay::CareerPlayer player(*engine, 1.0 / o.fps);
  autoplay::SideJobs jobs(*engine, 1.0 / o.fps);
  if (window) {
    if (const std::string why = window->begin(*engine); !why.empty()) {
      err << "dustcart: " << why << "\n";
      return kSceneFailed;
    }
    player.setFrameHook([window] { window->frame(); });
    jobs.setFrameHook([window] { window->frame(); });
  }

  std::vector<autoplay::LevelResult> results;
  bool all = true, handedOver = false;
  // False once the list ends early: the player took over or the window closed.
  const auto done = [&](autoplay::LevelResult r) {
    all = all && r.outcome == autoplay::Outcome::Completed;
    handedOver = r.outcome == autoplay::Outcome::HandedOver;
    out << autoplay::describe(r) << "\n" << std::flush;
    results.push_back(std::move(r));
    return !handedOver && !(window && window->closed());
  };
  bool goOn = true;
  for (std::size_t i = 0; goOn && i < o.levels.size(); ++i) goOn = done(player.play(o.levels[i]));
  if (o.jobs) {
    for (int level = autoplay::kFirstTowing; goOn && level <= autoplay::kLastTowing; ++level)
      goOn = done(jobs.towing(level));
    if (goOn) goOn = done(jobs.checkpointRun());
    if (goOn) goOn = done(jobs.craneDigger());
    // Nothing follows the last job, so its answer is not needed.
    if (goOn) done(jobs.craneLifter());
  }
  if (handedOver && window) window->playOn();
  engine->prefs().flushIfDirty();
  if (!o.report.empty()) {
    if (const std::string why = writeWholeFile(o.report, reportOf(results).dump(2) + "\n"); !why.empty()) {
      err << "dustcart: --report " << o.report.string() << ": " << why << "\n";
      return kBadInput;
    }
  }
  return all ? kDone : kNotCompleted;
}

}  // namespace dc::cli
