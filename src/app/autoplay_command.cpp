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
    if (::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~ScratchPrefs() {
    std::error_code ec;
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
    Json j = {{"result", autoplay::outcomeName(r.outcome)},
              {"seconds", r.seconds},
              {"distance", r.distance}};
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

int runAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err, const AutoplayFrames& frames) {
  LogPrinter quiet(out, true);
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
  if (frames) player.setFrameHook(frames(*engine));

  autoplay::SideJobs jobs(*engine, 1.0 / o.fps);
  if (frames) jobs.setFrameHook(frames(*engine));

  std::vector<autoplay::LevelResult> results;
  bool all = true;
  const auto done = [&](autoplay::LevelResult r) {
    all = all && r.outcome == autoplay::Outcome::Completed;
    out << autoplay::describe(r) << "\n" << std::flush;
    results.push_back(std::move(r));
  };
  for (int level : o.levels) done(player.play(level));
  if (o.jobs) {
    for (int level = autoplay::kFirstTowing; level <= autoplay::kLastTowing; ++level) done(jobs.towing(level));
    done(jobs.checkpointRun());
  }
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
