#include "app/cli.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/services/log.h"
#include "platform/ui/ui.h"

namespace dc::cli {

namespace {

std::string readFile(const std::filesystem::path& file, const char* what) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw UsageError(fmt::format("{}: cannot open {}", file.string(), what));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char* kActions[] = {"call", "tap", "hold", "key", "touch", "axis", "tilt"};

}  // namespace

// ---- arguments ---------------------------------------------------------------------

RunOptions parseArgs(const std::vector<std::string>& args) {
  RunOptions o;
  CLI::App app{"Dustcart: the game, headless and deterministic.", "dustcart"};
  app.require_subcommand(1);
  CLI::App* run = app.add_subcommand("run", "Run the game from a scene for a number of simulated seconds.");
  std::string scene, screen = "1280x720";
  run->add_option("--scene", scene, "Build index or name of the first scene (default 0)");
  run->add_option("--seconds", o.seconds, "Simulated seconds to run (default 10)")->check(CLI::PositiveNumber);
  run->add_option("--fps", o.fps, "Frames per simulated second (default 60)")->check(CLI::Range(1.0, 1000.0));
  run->add_option("--screen", screen, "Screen size WxH in pixels (default 1280x720)");
  run->add_option("--input", o.input, "Input timeline (JSON)");
  run->add_option("--prefs", o.prefs, "Saved-preferences file (default under the user's data directory)");
  run->add_option("--ad-fill-floor", o.adFillFloor, "Ad loads at floors below N fail (default 0: all fill)")
      ->check(CLI::Range(0, 3));
  run->add_option("--set", o.sets, "Class.field=value, set on every component of that class as it is created");
  run->add_option("--state", o.state, "Write the final state as JSON to FILE");
  run->add_flag("--quiet", o.quiet, "Do not print the log");

  std::vector<std::string> argv_s;
  argv_s.reserve(args.size() + 1);
  argv_s.push_back("dustcart");
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<const char*> argv;
  for (const auto& a : argv_s) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    throw HelpRequested{run->parsed() ? run->help() : app.help()};
  } catch (const CLI::CallForAllHelp&) {
    throw HelpRequested{app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::ParseError& e) {
    throw UsageError(std::string(e.what()) + "\nRun 'dustcart run --help' for the options.");
  }
  if (!scene.empty()) o.scene = scene;
  unsigned w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(screen.c_str(), "%u%c%u%c", &w, &x, &h, &rest) != 3 || x != 'x' || w == 0 || h == 0 || w > 16384 ||
      h > 16384)
    throw UsageError("--screen: expected WxH in pixels, like 1280x720, got \"" + screen + "\"");
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  for (const auto& s : o.sets)
    if (s.find('=') == std::string::npos || s.find('.') == std::string::npos || s.find('.') > s.find('='))
      throw UsageError("--set: expected Class.field=value, got \"" + s + "\"");
  return o;
}

// ---- the timeline ------------------------------------------------------------------

std::vector<TimelineEvent> parseTimeline(const std::string& text, const std::string& file) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw UsageError(fmt::format("{}: at byte {}: not valid JSON: {}", file, e.byte, e.what()));
  }
  if (!j.is_array()) throw UsageError(file + ": expected a JSON array of events");
  std::vector<TimelineEvent> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& ev = j[i];
    const std::string where = fmt::format("{}: event {}", file, i);
    auto bad = [&](const std::string& why) -> UsageError { return UsageError(where + ": " + why); };
    if (!ev.is_object()) throw bad("expected an object");
    TimelineEvent e;
    auto at = ev.find("at");
    if (at == ev.end() || !at->is_number() || at->get<double>() < 0)
      throw bad("expected \"at\": simulated seconds (a number, 0 or more)");
    e.at = at->get<double>();
    std::string action;
    for (const char* a : kActions)
      if (ev.contains(a)) {
        if (!action.empty()) throw bad("more than one action (\"" + action + "\" and \"" + a + "\")");
        action = a;
      }
    if (action.empty()) throw bad("no action; expected one of call, tap, hold, key, touch, axis, tilt");
    for (auto k = ev.begin(); k != ev.end(); ++k) {
      const std::string& key = k.key();
      const bool ok = key == "at" || key == action || (action == "call" && (key == "arg" || key == "object")) ||
                      (action == "hold" && key == "for");
      if (!ok) throw bad("unknown key \"" + key + "\" for a " + action + " event");
    }
    const Json& v = ev[action];
    if (action == "call") {
      e.kind = TimelineEvent::Kind::Call;
      if (!v.is_string()) throw bad("\"call\" expects \"Class.method\"");
      const std::string s = v.get<std::string>();
      const auto dot = s.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
        throw bad("\"call\" expects \"Class.method\", got \"" + s + "\"");
      e.cls = s.substr(0, dot);
      e.method = s.substr(dot + 1);
      const ClassInfo* info = TypeRegistry::instance().find(e.cls);
      if (!info) throw bad("unknown class \"" + e.cls + "\"");
      const MethodInfo* m = info->findMethod(e.method);
      if (!m) throw bad(e.cls + " has no callable method \"" + e.method + "\"");
      if (auto o = ev.find("object"); o != ev.end()) {
        if (!o->is_string()) throw bad("\"object\" expects an object path");
        e.object = o->get<std::string>();
      }
      auto argIt = ev.find("arg");
      if (m->arg == ArgKind::None) {
        if (argIt != ev.end()) throw bad(e.cls + "." + e.method + " takes no argument");
      } else {
        if (argIt == ev.end()) throw bad(e.cls + "." + e.method + " takes " + argKindName(m->arg) + " (\"arg\")");
        if (m->arg == ArgKind::Object) {
          if (!argIt->is_string()) throw bad("\"arg\" of " + e.cls + "." + e.method + " is an object path");
          e.argPath = argIt->get<std::string>();
        } else {
          auto a = coerceArg(argFromJson(*argIt), m->arg);
          if (!a) throw bad(fmt::format("{}.{} takes {}, got {}", e.cls, e.method, argKindName(m->arg), argIt->dump()));
          e.arg = *a;
        }
      }
    } else if (action == "tap" || action == "hold") {
      e.kind = action == "tap" ? TimelineEvent::Kind::Tap : TimelineEvent::Kind::Hold;
      if (!v.is_string() || v.get<std::string>().empty()) throw bad("\"" + action + "\" expects an object path");
      e.object = v.get<std::string>();
      if (action == "hold") {
        auto f = ev.find("for");
        if (f == ev.end() || !f->is_number() || f->get<double>() < 0) throw bad("\"hold\" needs \"for\": seconds");
        e.holdFor = f->get<double>();
      }
    } else if (action == "key") {
      e.kind = TimelineEvent::Kind::Key;
      if (!v.is_string() || v.get<std::string>().empty()) throw bad("\"key\" expects a key name like \"Escape\"");
      e.key = v.get<std::string>();
    } else if (action == "touch") {
      e.kind = TimelineEvent::Kind::Touch;
      if (!v.is_object()) throw bad("\"touch\" expects {\"id\", \"phase\", \"x\", \"y\"}");
      for (auto k = v.begin(); k != v.end(); ++k)
        if (k.key() != "id" && k.key() != "phase" && k.key() != "x" && k.key() != "y")
          throw bad("unknown touch key \"" + k.key() + "\"");
      if (!v.contains("id") || !v["id"].is_number_integer()) throw bad("\"touch\" needs an integer \"id\"");
      if (!v.contains("x") || !v["x"].is_number() || !v.contains("y") || !v["y"].is_number())
        throw bad("\"touch\" needs numbers \"x\" and \"y\" (pixels from the bottom-left)");
      e.touchId = v["id"].get<int>();
      e.point = Vec2(v["x"].get<float>(), v["y"].get<float>());
      const std::string phase = v.value("phase", "");
      static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                                  {"moved", TouchPhase::Moved},
                                                                  {"stationary", TouchPhase::Stationary},
                                                                  {"ended", TouchPhase::Ended},
                                                                  {"canceled", TouchPhase::Canceled}};
      bool found = false;
      for (const auto& [n, p] : phases)
        if (phase == n) {
          e.phase = p;
          found = true;
        }
      if (!found) throw bad("\"phase\" expects began, moved, stationary, ended or canceled");
    } else if (action == "axis") {
      e.kind = TimelineEvent::Kind::Axis;
      if (!v.is_object() || v.empty()) throw bad("\"axis\" expects {\"Name\": value}");
      for (auto k = v.begin(); k != v.end(); ++k) {
        if (!k->is_number()) throw bad("axis \"" + k.key() + "\" expects a number");
        e.axes.emplace_back(k.key(), k->get<float>());
      }
    } else {
      e.kind = TimelineEvent::Kind::Tilt;
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw bad("\"tilt\" expects [x, y, z]");
      e.tilt = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    }
    out.push_back(std::move(e));
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return out;
}

namespace {
GameObject* findAny(Engine& engine, const std::string& path) {
  for (Scene* s : {engine.activeScene(), &engine.persistentScene()})
    if (s)
      if (GameObject* g = s->findPath(path)) return g;
  return nullptr;
}
}  // namespace

void TimelinePlayer::apply(Engine& engine, double now) {
  auto& in = engine.input();
  for (auto it = releases_.begin(); it != releases_.end();) {
    if (it->at <= now + 1e-9 && engine.frameCount() >= it->notBeforeFrame) {
      in.queueTouch(it->finger, TouchPhase::Ended, it->point);
      it = releases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < events_.size() && events_[next_].at <= now + 1e-9) run(engine, events_[next_++], now);
}

void TimelinePlayer::run(Engine& engine, const TimelineEvent& e, double now) {
  auto& in = engine.input();
  switch (e.kind) {
    case TimelineEvent::Kind::Call: {
      const ClassInfo* info = TypeRegistry::instance().find(e.cls);
      Component* c = nullptr;
      if (!e.object.empty()) {
        GameObject* go = findAny(engine, e.object);
        c = go ? go->getComponent(*info) : nullptr;
        if (!c) {
          Log::write("timeline: call " + e.cls + "." + e.method + ": no " + e.cls + " on \"" + e.object + "\"");
          return;
        }
      } else {
        c = engine.findComponent(*info, true);
        if (!c) {
          Log::write("timeline: call " + e.cls + "." + e.method + ": no active " + e.cls);
          return;
        }
      }
      const MethodInfo* m = c->classInfo().findMethod(e.method);
      Arg arg = e.arg;
      if (m->arg == ArgKind::Object) {
        GameObject* target = findAny(engine, e.argPath);
        if (!target) {
          Log::write("timeline: call " + e.cls + "." + e.method + ": no object \"" + e.argPath + "\"");
          return;
        }
        arg = Ref<GameObject>(target);
      }
      m->call(*c, arg);
      return;
    }
    case TimelineEvent::Kind::Tap:
    case TimelineEvent::Kind::Hold: {
      GameObject* go = findAny(engine, e.object);
      const char* verb = e.kind == TimelineEvent::Kind::Tap ? "tap" : "hold";
      if (!go || !go->activeInHierarchy()) {
        Log::write(std::string("timeline: ") + verb + " " + e.object + ": no such active object");
        return;
      }
      auto* rt = go->getComponent<RectTransform>();
      if (!rt) {
        Log::write(std::string("timeline: ") + verb + " " + e.object + ": not a UI element (no RectTransform)");
        return;
      }
      const auto corners = rt->worldCorners();
      const Vec2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
      const int finger = nextFinger_++;
      in.queueTouch(finger, TouchPhase::Began, centre);
      releases_.push_back(Release{now + e.holdFor, finger, centre, engine.frameCount() + 1});
      return;
    }
    case TimelineEvent::Kind::Key:
      in.queueKeyDown(e.key);
      return;
    case TimelineEvent::Kind::Touch:
      in.queueTouch(e.touchId, e.phase, e.point);
      return;
    case TimelineEvent::Kind::Axis:
      for (const auto& [name, value] : e.axes) in.setAxis(name, value);
      return;
    case TimelineEvent::Kind::Tilt:
      in.setAcceleration(e.tilt);
      return;
  }
}

// ---- the state dump ----------------------------------------------------------------

Json stateDump(Engine& engine) {
  Json j;
  Scene* s = engine.activeScene();
  j["scene"] = {{"index", s ? s->buildIndex() : -1}, {"name", s ? s->name() : ""}};
  j["time"] = engine.realtime();
  j["gameTime"] = engine.time();
  j["gameSpeed"] = engine.timeScale();
  Json state = Json::object();
  if (const ClassInfo* gc = TypeRegistry::instance().find("GameConstants"); gc && gc->factory) {
    auto probe = gc->factory();  // static fields: any instance reads them
    for (const auto& f : gc->fields) state[f.name] = f.write(*probe);
  }
  j["state"] = state;
  const auto& p = engine.prefs().contents();
  Json prefs = {{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
  for (const auto& [k, v] : p.ints) prefs["ints"][k] = v;
  for (const auto& [k, v] : p.floats) prefs["floats"][k] = v;
  for (const auto& [k, v] : p.strings) prefs["strings"][k] = v;
  j["prefs"] = prefs;
  Json objects = Json::array();
  for (Scene* sc : {engine.activeScene(), &engine.persistentScene()}) {
    if (!sc) continue;
    for (const auto& r : sc->roots())
      r->forEach([&](GameObject& g) { objects.push_back({{"path", g.path()}, {"active", g.activeInHierarchy()}}); });
  }
  j["objects"] = objects;
  return j;
}

// ---- the whole run -----------------------------------------------------------------

namespace {

struct SetContext : FieldContext {
  void deferObject(const std::string&, std::function<void(GameObject*)>) override {
    throw FieldError("object references cannot be set from the command line");
  }
  std::optional<float> asset(std::string_view, std::string_view) override { return 0.0f; }
};

struct SetOverride {
  const ClassInfo* cls;
  const FieldInfo* field;
  Json value;
};

SetOverride parseSet(const std::string& s) {
  const auto eq = s.find('=');
  const auto dot = s.find('.');
  const std::string cls = s.substr(0, dot), field = s.substr(dot + 1, eq - dot - 1), text = s.substr(eq + 1);
  const ClassInfo* info = TypeRegistry::instance().find(cls);
  if (!info) throw UsageError("--set " + s + ": unknown class \"" + cls + "\"");
  const FieldInfo* f = info->findField(field);
  if (!f) throw UsageError("--set " + s + ": " + cls + " has no field \"" + field + "\"");
  Json value;
  try {
    value = Json::parse(text);
  } catch (const Json::parse_error&) {
    value = text;  // a bare word is a string
  }
  if (!info->factory) throw UsageError("--set " + s + ": " + cls + " cannot be created");
  // Check the value now, on a detached instance; static fields take it at once.
  auto probe = info->factory();
  SetContext ctx;
  try {
    f->read(*probe, value, ctx);
  } catch (const FieldError& e) {
    throw UsageError("--set " + s + ": " + e.what());
  }
  return SetOverride{info, f, value};
}

// The assets folder: $DUSTCART_ASSETS_DIR, else the source tree's.
std::filesystem::path assetsDir() {
  if (const char* env = std::getenv("DUSTCART_ASSETS_DIR"); env && *env) return env;
  return DUSTCART_DEFAULT_ASSETS_DIR;
}

}  // namespace

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RunOptions o;
  std::vector<TimelineEvent> timeline;
  try {
    o = parseArgs(args);
    if (!o.input.empty()) timeline = parseTimeline(readFile(o.input, "the input timeline"), o.input.string());
  } catch (const HelpRequested& h) {
    out << h.text;
    return kDone;
  } catch (const UsageError& e) {
    err << "dustcart: " << e.what() << "\n";
    return kBadInput;
  }

  Log::setCapture(false);
  if (!o.quiet) Log::setSink([&out](double t, std::string_view line) { out << fmt::format("{:.3f}\t{}\n", t, line); });
  struct SinkReset {
    ~SinkReset() {
      Log::setSink(nullptr);
      Log::setCapture(true);
    }
  } sinkReset;

  EngineConfig cfg;
  cfg.assetsDir = assetsDir();
  cfg.prefsFile = o.prefs.empty() ? PrefsStore::defaultFile() : o.prefs;
  cfg.screenWidth = o.width;
  cfg.screenHeight = o.height;
  cfg.adFillFloor = o.adFillFloor;
  std::unique_ptr<Engine> engine;
  try {
    engine = std::make_unique<Engine>(cfg);
  } catch (const SceneError& e) {
    err << "dustcart: " << e.what() << "\n";
    return kSceneFailed;
  }
  try {
    for (const auto& s : o.sets) {
      const SetOverride set = parseSet(s);
      engine->addFieldOverride(*set.cls, *set.field, set.value);
    }
  } catch (const UsageError& e) {
    err << "dustcart: " << e.what() << "\n";
    return kBadInput;
  }

  // The first scene.
  std::optional<SceneError> loadErr;
  if (!o.scene) {
    loadErr = engine->loadSceneNow(0);
  } else {
    const std::string& sc = *o.scene;
    const bool numeric = !sc.empty() && std::all_of(sc.begin(), sc.end(), [](char c) { return c >= '0' && c <= '9'; });
    const BuildEntry* entry = numeric ? engine->loader().entry(std::atoi(sc.c_str())) : engine->loader().entry(sc);
    if (!entry) {
      std::string names;
      for (const auto& e : engine->loader().buildList())
        names += fmt::format("{}{} {}", names.empty() ? "" : ", ", e.index, e.name);
      err << "dustcart: --scene " << sc << ": no such scene in the build list (" << names << ")\n";
      return kBadInput;
    }
    loadErr = engine->loadSceneNow(entry->index);
  }
  if (loadErr) {
    err << "dustcart: scene failed to load: " << loadErr->what() << "\n";
    return kSceneFailed;
  }

  TimelinePlayer player(std::move(timeline));
  const double dt = 1.0 / o.fps;
  const auto frames = static_cast<std::uint64_t>(o.seconds * o.fps + 0.5);
  for (std::uint64_t f = 0; f < frames && !engine->quitRequested(); ++f) {
    player.apply(*engine, engine->realtime());
    engine->step(dt);
  }
  engine->prefs().flushIfDirty();

  int status = kDone;
  if (engine->sceneError()) {
    err << "dustcart: scene failed to load: " << engine->sceneError()->what() << "\n";
    status = kSceneFailed;
  }
  if (!o.state.empty()) {
    std::ofstream st(o.state, std::ios::binary | std::ios::trunc);
    st << stateDump(*engine).dump(2) << "\n";
    if (!st) {
      err << "dustcart: --state " << o.state.string() << ": cannot write the file\n";
      if (status == kDone) status = kBadInput;
    }
  }
  out.flush();
  return status;
}

}  // namespace dc::cli
