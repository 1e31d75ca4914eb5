/*
 * Turns command-line arguments into checked options, carries out the headless run and supplies
 * pieces that other commands share. main parses first, hands map, play and autoplay on, and for a
 * run builds an engine, applies field overrides, opens the first scene and steps a fixed number of
 * frames. Bad input travels as UsageError and help as HelpRequested, and both end as an exit
 * status. The log sink and the reported platform are process-wide, so scope objects set them
 * before the engine is built and reset them after it is gone. finishRun then saves the prefs and
 * writes the state dump.
 */
#include "app/cli.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/autoplay_command.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/file_io.h"
#include "platform/core/json_document.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/services/application.h"
#include "platform/traffic/traffic_light_group.h"
#include "platform/ui/ui.h"

namespace dc::cli {

namespace {

// An argument as messages show it: cut short when long.
std::string clip(std::string_view s) {
  // The limit counts bytes and the dots come on top, so a text that was cut is 83 bytes long.
  constexpr std::size_t kMax = 80;
  return s.size() <= kMax ? std::string(s) : std::string(s.substr(0, kMax)) + "...";
}

// A whole decimal number that fits an int (digits only), else nullopt.
std::optional<int> parseIndex(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The empty test has to come before front(), which needs a character to look at. from_chars
  // takes a leading minus but no plus or space, so only the minus gets its own test. The end check
  // refuses trailing text such as "12a", and ec refuses a number too large for an int.
  if (s.empty() || s.front() == '-' || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Upper bound for each side of --screen; a larger one is refused, not clamped.
constexpr int kMaxScreen = 16384;
// Beyond this a run's frame count would not fit its counter.
constexpr double kMaxSeconds = 1e9;

// A number option's check: a finite number from `lo` (or above it, when
// `above`) to `hi`. CLI11's own range checks let NaN through, since every
// comparison with it is false.
CLI::Validator finiteIn(double lo, double hi, bool above = false) {
  // The bracket shows whether `lo` itself is allowed: (0, 1e9, true) reads "(0 - 1e+09]" in the
  // help.
  const std::string range = fmt::format("{}{:g} - {:g}]", above ? "(" : "[", lo, hi);
  return CLI::Validator(
      [=](std::string& text) {
        double v = 0;
        // An empty string tells CLI11 that the value passed; any other text becomes the error
        // message.
        if (CLI::detail::lexical_cast(text, v) && std::isfinite(v) && (above ? v > lo : v >= lo) && v <= hi)
          return std::string();
        return above ? fmt::format("expected a number above {:g}, at most {:g}, got \"{}\"", lo, hi, clip(text))
                     : fmt::format("expected a number from {:g} to {:g}, got \"{}\"", lo, hi, clip(text));
      },
      "FLOAT in " + range);
}

// Refuses an output path that exists and is not a regular file (or a link to
// one), before anything is run or written.
void checkOutput(const char* option, const std::filesystem::path& file) {
  std::string why;
  // An empty path means the option was not given and passes. Otherwise an empty result from
  // writeTarget is the refusal, with the reason left in `why`.
  if (!file.empty() && writeTarget(file, why).empty())
    throw UsageError(fmt::format("{} {}: {}", option, file.string(), why));
}

}  // namespace

// ---- arguments ---------------------------------------------------------------------

namespace {

// The options `run` and `play` share, read into `o`; `scene` and `screen` are
// checked by finishRunOptions.
struct RunArgs {
  std::string scene, screen = "1280x720";
  // The option handles are kept for their count(), which tells an option that was given from one
  // left at its default.
  CLI::Option* sceneOption = nullptr;
  CLI::Option* seconds = nullptr;
};

// CLI11 writes the values through these references while it parses, so `o` and `a` must outlive
// the parse, and finishRunOptions can run only after it.
void addRunOptions(CLI::App& cmd, RunOptions& o, RunArgs& a, const char* secondsHelp) {
  a.sceneOption = cmd.add_option("--scene", a.scene, "Build index or name of the first scene (default 0)");
  a.seconds = cmd.add_option("--seconds", o.seconds, secondsHelp)->check(finiteIn(0, kMaxSeconds, true));
  cmd.add_option("--fps", o.fps, "Frames per simulated second (default 60)")->check(finiteIn(1, 1000));
  cmd.add_option("--screen", a.screen, "Screen size WxH in pixels (default 1280x720)");
  cmd.add_option("--input", o.input, "Input timeline (JSON)");
  cmd.add_option("--prefs", o.prefs, "Saved-preferences file (default under the user's data directory)");
  // Placement floors run from 0 to 2, so a value of 3 makes the loads fail at every floor.
  cmd.add_option("--ad-fill-floor", o.adFillFloor, "Ad loads at floors below N fail (default 0: all fill)")
      ->check(CLI::Range(0, 3));
  cmd.add_option("--set", o.sets, "Class.field=value, set on every component of that class as it is created");
  cmd.add_option("--state", o.state, "Write the final state as JSON to FILE");
  cmd.add_flag("--quiet", o.quiet, "Do not print the log");
  cmd.add_flag("--desktop-keys", o.desktopKeys,
               "Report the desktop platform, so the game's keyboard and mouse branches drive");
}

void finishRunOptions(RunOptions& o, const RunArgs& a) {
  // Without --scene, o.scene is left alone, and openScene takes an unset one as build index 0.
  if (a.sceneOption->count() > 0) o.scene = a.scene;
  const std::string& screen = a.screen;
  // "1280x720" splits at position 4 into 1280 and 720. "800" has no x, so both sides come out
  // empty, and in "1280x720x2" the second part "720x2" fails for its trailing text.
  const auto x = screen.find('x');
  const auto w = x == std::string::npos ? std::nullopt : parseIndex(std::string_view(screen).substr(0, x));
  const auto h = x == std::string::npos ? std::nullopt : parseIndex(std::string_view(screen).substr(x + 1));
  if (!w || !h || *w == 0 || *h == 0 || *w > kMaxScreen || *h > kMaxScreen)
    throw UsageError("--screen: expected WxH in pixels, like 1280x720, got \"" + clip(screen) + "\"");
  o.width = *w;
  o.height = *h;
  // Only the shape is checked here: the first dot must come before the first equals sign, so
  // "Class.field=1.5" passes and "field=1.5" does not. parseSet cuts the text at these two places
  // and relies on this check; whether the class and field exist is settled there.
  for (const auto& s : o.sets)
    if (s.find('=') == std::string::npos || s.find('.') == std::string::npos || s.find('.') > s.find('='))
      throw UsageError("--set: expected Class.field=value, got \"" + clip(s) + "\"");
  checkOutput("--prefs", o.prefs);
  checkOutput("--state", o.state);
}

// Pairs each --screenshot with its --screenshot-at, in the order given, and
// sorts them by time.
std::vector<Screenshot> screenshots(const std::vector<std::string>& files, const std::vector<double>& times,
                                    const PlayOptions& p) {
  if (files.size() != times.size())
    throw UsageError(fmt::format("--screenshot: each FILE.png needs its --screenshot-at S ({} files, {} times)",
                                 files.size(), times.size()));
  std::vector<Screenshot> shots;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path file = files[i];
    if (file.extension() != ".png" || file.filename() == ".png")
      throw UsageError("--screenshot: expected a FILE.png, got \"" + clip(files[i]) + "\"");
    // An open-ended session has no end to compare with, so the caller must have set p.timed before
    // this runs. A shot at exactly the end time is accepted.
    if (p.timed && times[i] > p.run.seconds)
      throw UsageError(
          fmt::format("--screenshot-at {}: after the end of the run (--seconds {})", times[i], p.run.seconds));
    checkOutput("--screenshot", file);
    shots.push_back(Screenshot{file, times[i]});
  }
  // The stable sort keeps shots that share a time in the order they were given.
  std::stable_sort(shots.begin(), shots.end(), [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
  return shots;
}

}  // namespace

// Registers four subcommands whose options write into local structs, parses, then finishes the
// struct of the one that was named. Checks on a single value mostly sit on the options themselves;
// those that compare several options or look at the file system wait until parsing is over.
Command parseCommand(const std::vector<std::string>& args) {
  RunOptions o;
  MapOptions m;
  PlayOptions p;
  RunArgs runArgs, playArgs;
  std::vector<std::string> shotFiles;
  std::vector<double> shotTimes;
  std::string quality = "high";
  CLI::App app{"Dustcart: the game, headless and deterministic.", "dustcart"};
  app.require_subcommand(1);
  CLI::App* run = app.add_subcommand("run", "Run the game from a scene for a number of simulated seconds.");
  addRunOptions(*run, o, runArgs, "Simulated seconds to run (default 10)");

  CLI::App* map = app.add_subcommand("map", "Draw a top-down picture of a scene as a PNG file.");
  map->add_option("--scene", m.scene, "Build index or name of the scene")->required();
  map->add_option("--out", m.out, "The PNG file to write")->required();
  map->add_option("--level", m.level, "Mark career level K's start and job sites in order (1..10)")
      ->check(CLI::Range(MapOptions::kMinLevel, MapOptions::kMaxLevel));
  map->add_option("--size", m.size, "Width and height of the picture in pixels (default 1024)")
      ->check(CLI::Range(MapOptions::kMinSize, MapOptions::kMaxSize));

  CLI::App* play = app.add_subcommand(
      "play", "Play the game in a window with live input; without --seconds until the window closes.");
  addRunOptions(*play, p.run, playArgs, "Simulated seconds to run (default: until the window closes)");
  play->add_flag("--fullscreen", p.fullscreen, "Open the window full screen");
  play->add_option("--screenshot", shotFiles, "Write the frame at --screenshot-at S to FILE.png (repeatable)");
  play->add_option("--screenshot-at", shotTimes, "Simulated seconds of the frame --screenshot writes")
      ->check(finiteIn(0, kMaxSeconds));
  play->add_option("--record", p.record,
                   "Write the session's input (with --input's events) to FILE as a timeline that 'run --input' "
                   "replays");
  play->add_option("--quality", quality, "How the world is drawn: high, with the sun's shadows (the default), or low")
      ->check(CLI::IsMember({"low", "high"}));

  AutoplayOptions a;
  bool allLevels = false;
  CLI::App* autoplay = app.add_subcommand(
      "autoplay", "Play career levels from their starts by the vehicles' own inputs; one line per level.");
  autoplay->add_option("--level", a.levels, "Play career level K (1..10; repeatable, played in the order given)")
      ->check(CLI::Range(AutoplayOptions::kMinLevel, AutoplayOptions::kMaxLevel));
  autoplay->add_flag("--all", allLevels, "Play levels 1 to 10 in order, carrying progress as a player would");
  autoplay->add_flag("--jobs", a.jobs, "Then the side jobs: each towing job, the checkpoint run and both crane jobs");
  autoplay->add_flag("--window", a.window,
                     "Show the play in the window, paced to real time; a touch of a control hands over");
  autoplay->add_option("--prefs", a.prefs, "Saved-preferences file (default: a fresh temporary one)");
  autoplay->add_option("--fps", a.fps, "Frames per simulated second (default 60)")->check(finiteIn(1, 1000));
  autoplay->add_option("--report", a.report, "Write each level's result, time and distance to FILE.json");

  std::vector<std::string> argv_s;
  argv_s.reserve(args.size() + 1);
  argv_s.push_back("dustcart");
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  // CLI11 takes the first entry as the program name. The pointers refer into argv_s, which must
  // not change until parse returns.
  std::vector<const char*> argv;
  for (const auto& a : argv_s) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    // Gives the help of the subcommand that was named, or of the whole program when there was
    // none.
    throw HelpRequested{run->parsed()        ? run->help()
                        : map->parsed()      ? map->help()
                        : play->parsed()     ? play->help()
                        : autoplay->parsed() ? autoplay->help()
                                             : app.help()};
  } catch (const CLI::CallForAllHelp&) {
    throw HelpRequested{app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::ParseError& e) {
    if (map->parsed()) throw UsageError(std::string(e.what()) + " ('dustcart map --help' lists the options)");
    if (play->parsed()) throw UsageError(std::string(e.what()) + "\nRun 'dustcart play --help' for the options.");
    if (autoplay->parsed())
      throw UsageError(std::string(e.what()) + "\nRun 'dustcart autoplay --help' for the options.");
    // An error met before any subcommand was recognised ends here too, and so gets the hint for
    // run.
    throw UsageError(std::string(e.what()) + "\nRun 'dustcart run --help' for the options.");
  }
  if (map->parsed()) {
    // required() asks only that --out be present, and checkOutput lets an empty path through, so
    // an empty name has to be refused first.
    if (m.out.empty()) throw UsageError("--out: expected a file name");
    checkOutput("--out", m.out);
    return m;
  }
  if (play->parsed()) {
    finishRunOptions(p.run, playArgs);
    // o.seconds holds a number either way; only the option's count tells a timed session from an
    // open-ended one. This must be set before screenshots() reads it.
    p.timed = playArgs.seconds->count() > 0;
    p.screenshots = screenshots(shotFiles, shotTimes, p);
    // IsMember has already limited the word to the two choices, so anything but "low" is "high".
    p.quality = quality == "low" ? PlayOptions::Quality::Low : PlayOptions::Quality::High;
    if (play->count("--record") > 0 && p.record.empty()) throw UsageError("--record: expected a file name");
    checkOutput("--record", p.record);
    return p;
  }
  if (autoplay->parsed()) {
    // Tested before the loop below fills a.levels, since afterwards levels given by hand could not
    // be told from those of --all.
    if (allLevels && !a.levels.empty()) throw UsageError("--all plays every level: give it without --level");
    if (allLevels)
      for (int k = AutoplayOptions::kMinLevel; k <= AutoplayOptions::kMaxLevel; ++k) a.levels.push_back(k);
    // Comes after --all has been expanded, so an empty list here really means that no level was
    // asked for.
    if (a.levels.empty() && !a.jobs) throw UsageError("autoplay: nothing to play: give --level K, --all or --jobs");
    if (!a.report.empty() && (a.report.extension() != ".json" || a.report.filename() == ".json"))
      throw UsageError("--report: expected a FILE.json, got \"" + clip(a.report.string()) + "\"");
    checkOutput("--prefs", a.prefs);
    checkOutput("--report", a.report);
    return a;
  }
  // One subcommand is required and the other three have returned by now, so this is run.
  finishRunOptions(o, runArgs);
  return o;
}

std::filesystem::path assetsDir() {
  // A variable that is set but empty counts as unset and falls through to the built-in path.
  if (const char* env = std::getenv("DUSTCART_ASSETS_DIR"); env && *env) return env;
  return DUSTCART_DEFAULT_ASSETS_DIR;
}

const BuildEntry& sceneEntry(const SceneLoader& loader, std::string_view sc) {
  // Text made of digits alone is taken as a build index and is not looked up as a name. One too
  // large for an int, such as 99999999999, gives no index and ends in the error below, which lists
  // the scenes there are.
  const bool numeric = !sc.empty() && std::all_of(sc.begin(), sc.end(), [](char c) { return c >= '0' && c <= '9'; });
  const auto index = numeric ? parseIndex(sc) : std::nullopt;
  const BuildEntry* entry = !numeric ? loader.entry(sc) : index ? loader.entry(*index) : nullptr;
  if (entry) return *entry;
  std::string names;
  for (const auto& e : loader.buildList()) names += fmt::format("{}{} {}", names.empty() ? "" : ", ", e.index, e.name);
  throw UsageError(
      fmt::format("--scene {}: no such scene in the build list ({})", sc.empty() ? "\"\"" : clip(sc), names));
}

// Returns 0 once the scene is loaded, otherwise the exit status, with the reason already written
// to `err`. The UsageError from sceneEntry is caught here because main makes this call outside its
// own try blocks.
int openScene(Engine& engine, const std::optional<std::string>& scene, std::ostream& err) {
  std::optional<SceneError> loadErr;
  try {
    loadErr = engine.loadSceneNow(scene ? sceneEntry(engine.loader(), *scene).index : 0);
  } catch (const UsageError& e) {
    err << "dustcart: " << e.what() << "\n";
    return kBadInput;
  }
  if (loadErr) {
    err << "dustcart: scene failed to load: " << loadErr->what() << "\n";
    return kSceneFailed;
  }
  return 0;
}

// ---- the state dump ----------------------------------------------------------------

namespace {

// JSON has no NaN or infinity. Fields, bodies and the physics step keep
// every number finite, so none should reach the dump; one that does anyway
// is written as null (what the JSON library would write silently) and named
// in the log by its JSON pointer, so that a broken run never reads as sound.
class NonFiniteToNull {
 public:
  // Walks the value depth first and changes it in place. Arrays and objects go through within(),
  // which extends path_ and calls back here, so path_ names the current value at each step.
  void run(Json& j) {
    // Only floating-point numbers can be NaN or infinite; integers need no look.
    if (j.is_number_float()) {
      if (!std::isfinite(j.get<double>())) {
        j = nullptr;
        // The count goes on after the names stop at kNamed, so report() gives the true total and
        // ends a shortened list with dots.
        if (++count_ <= kNamed) named_ += (count_ > 1 ? ", " : "") + (path_.empty() ? std::string("/") : path_);
      }
    } else if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) within(std::to_string(i), j[i]);
    } else if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) within(it.key(), it.value());
    }
  }
  void report() const {
    if (count_ == 0) return;
    Log::write(fmt::format("state dump: {} number{} not finite, written as null: {}{}", count_, count_ == 1 ? "" : "s",
                           named_, count_ > kNamed ? ", ..." : ""));
  }

 private:
  static constexpr int kNamed = 8;  // pointers the log line lists
  void within(std::string_view key, Json& j) {
    const std::size_t at = path_.size();
    path_ += '/';
    // A JSON pointer uses '/' between keys and '~' as its escape, so both are rewritten inside a
    // key: "a/b~c" becomes "a~1b~0c".
    for (const char c : key) {
      if (c == '~')
        path_ += "~0";
      else if (c == '/')
        path_ += "~1";
      else
        path_ += c;
    }
    run(j);
    // Cutting back to the old length restores the parent's path for the next sibling.
    path_.resize(at);
  }
  std::string path_;  // JSON pointer of the value being looked at
  std::string named_;
  int count_ = 0;
};

// The static fields of every registered class that has them, by class;
// GameConstants' are the dump's "state", and only there.
Json staticsDump() {
  Json all = Json::object();
  for (const ClassInfo* c : TypeRegistry::instance().all()) {
    if (c->name == "GameConstants") continue;
    Json fields = Json::object();
    for (const auto& f : c->fields)
      if (f.isStatic) fields[f.name] = f.writeStatic();
    if (!fields.empty()) all[c->name] = std::move(fields);
  }
  return all;
}

// What an object shows beyond its transform: its text, its line's points,
// its traffic lights.
void shownDump(const GameObject& g, Json& o) {
  // An object that carries both kinds of text shows the Text component's.
  if (const Text* t = g.getComponent<Text>())
    o["text"] = t->text;
  else if (const TextMesh3D* tm = g.getComponent<TextMesh3D>())
    o["text"] = tm->text;
  if (const LineRenderer* l = g.getComponent<LineRenderer>()) {
    Json points = Json::array();
    for (const Vec3& p : l->positions) points.push_back({p.x, p.y, p.z});
    o["points"] = std::move(points);
  }
  if (const TrafficLightGroup* lights = g.getComponent<TrafficLightGroup>()) {
    o["lightPhase"] = {{"northSouth", lightStateName(lights->state(true))},
                       {"eastWest", lightStateName(lights->state(false))}};
    if (lights->manager) o["timeLeft"] = lights->timeLeft();
  }
}

}  // namespace

// Reads the live engine into one JSON value: the scene, the clocks, static fields, prefs, and a
// flat list of objects in which "path" carries the hierarchy. The sweep for non-finite numbers
// comes last because it has to see every section.
Json stateDump(Engine& engine) {
  Json j;
  Scene* s = engine.activeScene();
  // With no active scene the index is -1 and the name empty, so the keys are there either way.
  j["scene"] = {{"index", s ? s->buildIndex() : -1}, {"name", s ? s->name() : ""}};
  j["time"] = engine.realtime();
  j["gameTime"] = engine.time();
  j["gameSpeed"] = engine.timeScale();
  Json state = Json::object();
  // "state" stays an empty object when no such class is registered.
  if (const ClassInfo* gc = TypeRegistry::instance().find("GameConstants"))
    for (const auto& f : gc->fields)
      if (f.isStatic) state[f.name] = f.writeStatic();
  j["state"] = state;
  j["statics"] = staticsDump();
  const auto& p = engine.prefs().contents();
  Json prefs = {{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
  for (const auto& [k, v] : p.ints) prefs["ints"][k] = v;
  for (const auto& [k, v] : p.floats) prefs["floats"][k] = v;
  for (const auto& [k, v] : p.strings) prefs["strings"][k] = v;
  j["prefs"] = prefs;
  Json objects = Json::array();
  // The persistent scene holds the objects that survive scene loads; they are listed after the
  // active scene's.
  for (Scene* sc : {engine.activeScene(), &engine.persistentScene()}) {
    if (!sc) continue;
    for (const auto& r : sc->roots())
      r->forEach([&](GameObject& g) {
        const Vec3 p = g.position(), e = g.eulerAngles();
        Json components = Json::array();
        for (const auto& c : g.components()) components.push_back(c->className());
        Json o = {{"path", g.path()},
                  {"active", g.activeInHierarchy()},
                  {"position", {p.x, p.y, p.z}},
                  {"rotation", {e.x, e.y, e.z}},
                  {"components", std::move(components)}};
        if (const Rigidbody* rb = g.getComponent<Rigidbody>()) {
          const Vec3 v = rb->velocity();
          o["velocity"] = {v.x, v.y, v.z};
        }
        if (const Renderer* r = g.getComponent<Renderer>(); r && !r->materials.empty()) o["materials"] = r->materials;
        if (const Slider* sl = g.getComponent<Slider>()) o["value"] = sl->value;
        shownDump(g, o);
        objects.push_back(std::move(o));
      });
  }
  j["objects"] = objects;
  NonFiniteToNull nulls;
  nulls.run(j);
  nulls.report();
  return j;
}

// ---- the whole run -----------------------------------------------------------------

namespace {

// What a field's reader may ask for when its value comes from --set. Object references are
// refused, which parseSet turns into a usage error, and asset() answers 0 for any name without
// looking it up.
struct SetContext : FieldContext {
  void deferObject(const std::string&, std::function<void(GameObject*)>) override {
    throw FieldError("object references cannot be set from the command line");
  }
  std::optional<float> asset(std::string_view, std::string_view) override { return 0.0f; }
};

// A `--set` value: JSON, or else a bare word, which is a string.
Json setValue(const std::string& text) {
  // "3" becomes a number and "true" a boolean, while Top is not JSON and becomes the string "Top".
  // To pass the text 3 as a string, the value must carry its own JSON quotes.
  try {
    return parseJsonDocument(text);
  } catch (const JsonDocumentError&) {
    return text;
  }
}

}  // namespace

// Expects text whose first dot comes before its first equals sign, as finishRunOptions has
// checked; nothing here tests for a missing one. Each failure is a UsageError that starts with the
// clipped option text.
SetOverride parseSet(const std::string& s) {
  const auto eq = s.find('=');
  const auto dot = s.find('.');
  // In "AdsManager.showLogs=true" the dot is at 10 and the equals sign at 19, so the class is the
  // first 10 characters and the field the 19 - 10 - 1 = 8 after the dot. Later dots and equals
  // signs belong to the value.
  const std::string cls = s.substr(0, dot), field = s.substr(dot + 1, eq - dot - 1);
  const std::string what = "--set " + clip(s);
  const ClassInfo* info = TypeRegistry::instance().find(cls);
  if (!info) throw UsageError(what + ": unknown class \"" + clip(cls) + "\"");
  const FieldInfo* f = info->findField(field);
  if (!f) throw UsageError(what + ": " + cls + " has no field \"" + clip(field) + "\"");
  Json value = setValue(s.substr(eq + 1));
  // Has to come before the probe is made, which calls the factory.
  if (!info->factory) throw UsageError(what + ": " + cls + " cannot be created");
  // Check the value now (its type and the field's limits), on a detached
  // instance; static fields take it at once, once it passes.
  auto probe = info->factory();
  SetContext ctx;
  try {
    f->read(*probe, value, ctx);
  } catch (const FieldError& e) {
    throw UsageError(what + ": " + e.what());
  }
  // The probe is dropped here. The checked value travels on with its class and field, for
  // addFieldOverride to use on components created later.
  return SetOverride{info, f, std::move(value)};
}

std::vector<TimelineEvent> readTimeline(const std::filesystem::path& file) {
  // No --input gives an empty timeline, not an error.
  if (file.empty()) return {};
  std::string text, why;
  if (readWholeFile(file, text, why) != FileRead::kRead)
    throw UsageError(fmt::format("--input {}: cannot read the timeline: {}", file.string(), why));
  return parseTimeline(text, file.string());
}

LogPrinter::LogPrinter(std::ostream& out, bool quiet) {
  // Capture and sink are process-wide and the destructor resets both, so two printers must not be
  // alive at once: the first to go would remove the other's sink.
  Log::setCapture(false);
  // The sink keeps a reference to `out`, which must therefore outlive this object. A line logged
  // at 1.5 seconds starts with "1.500" and a tab.
  if (!quiet) Log::setSink([&out](double t, std::string_view line) { out << fmt::format("{:.3f}\t{}\n", t, line); });
}

LogPrinter::~LogPrinter() {
  Log::setSink(nullptr);
  Log::setCapture(true);
}

PlatformScope::PlatformScope(bool desktop) {
  Application::setPlatform(desktop ? Application::kDesktopPlatform : Application::kDevicePlatform);
}

// Sets the device platform, not the one found at construction, so these scopes do not nest.
PlatformScope::~PlatformScope() { Application::setPlatform(Application::kDevicePlatform); }

// Returns null when the engine's constructor throws SceneError, with the reason written to `err`;
// other exceptions pass through. Callers must test the pointer before use.
std::unique_ptr<Engine> makeEngine(const RunOptions& o, std::ostream& err) {
  EngineConfig cfg;
  cfg.assetsDir = assetsDir();
  cfg.prefsFile = o.prefs.empty() ? PrefsStore::defaultFile() : o.prefs;
  cfg.screenWidth = o.width;
  cfg.screenHeight = o.height;
  cfg.adFillFloor = o.adFillFloor;
  try {
    return std::make_unique<Engine>(cfg);
  } catch (const SceneError& e) {
    err << "dustcart: " << e.what() << "\n";
    return nullptr;
  }
}

// Ends a run whether or not it went well: the state is dumped even after a scene failure, so that
// it can be looked into.
int finishRun(Engine& engine, const RunOptions& o, std::ostream& err) {
  engine.prefs().flushIfDirty();
  int status = kDone;
  if (engine.sceneError()) {
    err << "dustcart: scene failed to load: " << engine.sceneError()->what() << "\n";
    status = kSceneFailed;
  }
  if (!o.state.empty()) {
    if (const std::string why = writeWholeFile(o.state, stateDump(engine).dump(2) + "\n"); !why.empty()) {
      err << "dustcart: --state " << o.state.string() << ": " << why << "\n";
      // The first failure decides the status: a scene that failed to load is not hidden by a state
      // file that could not be written.
      if (status == kDone) status = kBadInput;
    }
  }
  return status;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, PlayRunner play, MapRunner map,
         AutoplayRunner autoplayWindow) {
  RunOptions o;
  std::vector<TimelineEvent> timeline;
  try {
    Command command = parseCommand(args);
    if (const auto* m = std::get_if<MapOptions>(&command)) {
      // A runner is empty when the calling program does not offer that command; the message then
      // names the command to use.
      if (map) return map(*m, args, out, err);
      err << "dustcart: this program draws no map; use 'dustcart map'\n";
      return kSceneFailed;
    }
    if (const auto* a = std::get_if<AutoplayOptions>(&command)) {
      if (!a->window) return runAutoplay(*a, out, err);
      if (autoplayWindow) return autoplayWindow(*a, args, out, err);
      err << "dustcart: this program has no window; use 'dustcart autoplay --window'\n";
      return kNoDisplay;
    }
    if (const auto* p = std::get_if<PlayOptions>(&command)) {
      // Bad input is refused here, before the window program starts.
      PlayInput input{readTimeline(p->run.input), {}};
      for (const auto& s : p->run.sets) input.sets.push_back(parseSet(s));
      if (play) return play(*p, std::move(input), args, out, err);
      err << "dustcart: this program has no window; use 'dustcart play'\n";
      return kNoDisplay;
    }
    // The other three kinds have returned above, so the variant holds RunOptions here.
    o = std::get<RunOptions>(std::move(command));
    timeline = readTimeline(o.input);
  } catch (const HelpRequested& h) {
    out << h.text;
    return kDone;
  } catch (const UsageError& e) {
    err << "dustcart: " << e.what() << "\n";
    return kBadInput;
  }

  // These two are declared before the engine and so destroyed after it: the platform and the log
  // sink stay in place while the engine shuts down.
  const PlatformScope platform(o.desktopKeys);
  LogPrinter printer(out, o.quiet);
  std::unique_ptr<Engine> engine = makeEngine(o, err);
  if (!engine) return kSceneFailed;
  try {
    for (const auto& s : o.sets) {
      const SetOverride set = parseSet(s);
      // Overrides act on components as they are created, so they have to be in place before
      // openScene loads the first scene.
      engine->addFieldOverride(*set.cls, *set.field, set.value);
    }
  } catch (const UsageError& e) {
    err << "dustcart: " << e.what() << "\n";
    return kBadInput;
  }

  // The first scene, on the screen the timeline starts with.
  TimelinePlayer player(std::move(timeline));
  player.applyAtStart(*engine);
  if (const int status = openScene(*engine, o.scene, err)) return status;

  const double dt = 1.0 / o.fps;
  // Adding a half rounds to the nearest frame, where a plain cast would cut off. 0.29 seconds at
  // 100 fps multiplies out to just under 29 and still gives 29 frames; 0.001 seconds at 60 fps
  // gives none.
  const auto frames = static_cast<std::uint64_t>(o.seconds * o.fps + 0.5);
  for (std::uint64_t f = 0; f < frames && !engine->quitRequested(); ++f) {
    // Input goes in before the step, at the time the frame starts, so that this frame already sees
    // it.
    player.apply(*engine, engine->realtime());
    engine->step(dt);
  }
  // Reached after an early quit as well as after the full count, so both save the prefs and write
  // the state.
  const int status = finishRun(*engine, o, err);
  out.flush();
  return status;
}

}  // namespace dc::cli
