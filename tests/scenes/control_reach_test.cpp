// Every control the player can press, on every screen of the game and every
// screen shape from 4:3 to 21:9: each active, interactable control lies
// inside the screen, and a touch at its centre reaches that control and no
// other (no label, panel or neighbour over it); no control or label lies
// under a banner ad that is up; and every label reads against what it is
// drawn on (text_contrast.h). The screens are reached the way a player
// reaches them: tours of taps at the controls' centres through the real
// scene files, with a check at each stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "controls/dialog_button.h"
#include "frontend/game_mode_script.h"
#include "platform/core/log.h"
#include "platform/bodies/box_collider.h"
#include "platform/runtime.h"
#include "platform/services/adnet.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"
#include "text_contrast.h"

namespace dc::test {
namespace {

struct ScreenShape {
  int width, height;
};
constexpr ScreenShape kShapes[] = {{1024, 768}, {1280, 720}, {1280, 800}, {1920, 1080}, {2520, 1080}};
constexpr double kFrame = 0.02;

// The component that makes an object pressable, when it would take a press now.
bool takesPresses(const GameObject& g) {
  for (const auto& up : g.components()) {
    const Component* c = up.get();
    if (!c->isActiveAndEnabled()) continue;
    if (const auto* b = dynamic_cast<const Button*>(c); b && b->interactable) return true;
    if (const auto* s = dynamic_cast<const Slider*>(c); s && s->interactable) return true;
    if (dynamic_cast<const EventTrigger*>(c) || dynamic_cast<const LinkText*>(c)) return true;
  }
  return false;
}

bool onLiveCanvas(const GameObject& g) {
  const Canvas* c = g.getComponentInParent<Canvas>();
  return c && c->isActiveAndEnabled();
}

std::string box(float x0, float y0, float x1, float y1) {
  char s[96];
  std::snprintf(s, sizeof s, "[%.0f,%.0f..%.0f,%.0f]", x0, y0, x1, y1);
  return s;
}

// One line per control that lies past the screen's edges or that a touch at
// its centre does not reach, at the engine's current screen size.
std::vector<std::string> unreachableControls(Engine& engine) {
  std::vector<std::string> out;
  const auto w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  constexpr float kSlack = 0.5f;  // rounding of the layout's arithmetic
  engine.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy() || g.destroyQueued() || !takesPresses(g) || !onLiveCanvas(g)) return;
    const auto* rt = g.getComponent<RectTransform>();
    if (!rt) return;
    const auto c = rt->worldCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vec3& p : c) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (x0 < -kSlack || y0 < -kSlack || x1 > w + kSlack || y1 > h + kSlack)
      out.push_back(g.path() + " " + box(x0, y0, x1, y1) + " lies past the screen's edges");
    const Vec2 centre((x0 + x1) / 2, (y0 + y1) / 2);
    if (const GameObject* hit = engine.ui().pressTarget(centre); hit != &g)
      out.push_back(
          g.path() + ": a touch at its centre reaches " +
          (hit ? hit->path()
               : std::string("nothing") + " (under " +
                     (engine.ui().hitTest(centre) ? engine.ui().hitTest(centre)->path() : std::string("no target")) +
                     ")"));
  });
  return out;
}

// The HUD's picture buttons, pressed through their own camera: the box of
// each one that takes a press now, on the screen, y up as the layout's.
struct Picture {
  const GameObject* object;
  Rect rect;
};
std::vector<Picture> livePictures(Engine& engine) {
  std::vector<Picture> out;
  engine.forEachObject([&](GameObject& g) {
    const auto* b = g.getComponent<DialogButton>();
    const auto* box = g.getComponent<BoxCollider>();
    if (!g.activeInHierarchy() || g.destroyQueued() || !b || !b->isActiveAndEnabled() || !b->isActive || b->disabled ||
        !box)
      return;
    const Camera* cam = b->cam.get();
    if (!cam || !cam->isActiveAndEnabled()) return;
    Vec2 lo(1e9f), hi(-1e9f);
    for (const float sx : {-0.5f, 0.5f})
      for (const float sy : {-0.5f, 0.5f}) {
        const Vec3 p = cam->worldToScreenPoint(g.transformPoint(box->center() + Vec3(sx, sy, 0) * box->size()));
        lo = glm::min(lo, Vec2(p)), hi = glm::max(hi, Vec2(p));
      }
    out.push_back({&g, Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}});
  });
  return out;
}

// One line per picture button past the screen's edges, or that shares its
// place with a canvas control or another picture (a touch there would press both).
std::vector<std::string> crowdedPictures(Engine& engine) {
  std::vector<std::string> out;
  const auto w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  const std::vector<Picture> pictures = livePictures(engine);
  std::vector<const GameObject*> controls;
  engine.forEachObject([&](GameObject& g) {
    if (g.activeInHierarchy() && !g.destroyQueued() && takesPresses(g) && onLiveCanvas(g) &&
        g.getComponent<RectTransform>())
      controls.push_back(&g);
  });
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 1 && b.x < a.xMax() - 1 && a.y < b.yMax() - 1 && b.y < a.yMax() - 1;
  };
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Rect& r = pictures[i].rect;
    const std::string name = pictures[i].object->path() + " " + box(r.x, r.y, r.xMax(), r.yMax());
    if (r.x < 0 || r.y < 0 || r.xMax() > w || r.yMax() > h) out.push_back(name + " lies past the screen's edges");
    for (const GameObject* c : controls) {
      const Rect b = c->getComponent<RectTransform>()->rect();
      if (overlap(r, b))
        out.push_back(name + " shares its place with " + c->path() + " " + box(b.x, b.y, b.xMax(), b.yMax()));
    }
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      if (overlap(r, pictures[j].rect)) out.push_back(name + " shares its place with " + pictures[j].object->path());
  }
  return out;
}

bool showsText(const GameObject& g) {
  const auto* t = g.getComponent<Text>();
  const auto* m = g.getComponent<TextMesh3D>();
  return (t && t->isActiveAndEnabled() && !t->text.empty()) || (m && m->isActiveAndEnabled() && !m->text.empty());
}

// One line per control or label that a banner ad now up covers: the banner
// draws over the whole UI.
std::vector<std::string> underBanners(Engine& engine) {
  std::vector<std::string> out;
  const int w = engine.screenWidth(), h = engine.screenHeight();
  for (const auto& banner : engine.adNetwork().banners()) {
    if (!banner->visible()) continue;
    const adnet::AdFrame a = adnet::bannerFrame(banner->size(), banner->position(), w, h);
    // The frame is in pixels from the top-left corner; the layout's y is up.
    const Rect ad{static_cast<float>(a.x), static_cast<float>(h - a.y - a.height), static_cast<float>(a.width),
                  static_cast<float>(a.height)};
    engine.forEachObject([&](GameObject& g) {
      if (!g.activeInHierarchy() || g.destroyQueued() || !onLiveCanvas(g) || !(takesPresses(g) || showsText(g))) return;
      const auto* rt = g.getComponent<RectTransform>();
      if (!rt) return;
      const Rect r = rt->rect();
      if (r.x < ad.xMax() && ad.x < r.xMax() && r.y < ad.yMax() && ad.y < r.yMax())
        out.push_back(g.path() + " " + box(r.x, r.y, r.xMax(), r.yMax()) + " lies under the banner " +
                      box(ad.x, ad.y, ad.xMax(), ad.yMax()));
    });
  }
  return out;
}

// One line per label drawn over a control it is not part of: its box, where
// the text may run, overlaps the control's.
std::vector<std::string> labelsOverControls(Engine& engine) {
  std::vector<GameObject*> controls, labels;
  engine.forEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy() || g.destroyQueued() || !onLiveCanvas(g) || !g.getComponent<RectTransform>()) return;
    if (takesPresses(g)) controls.push_back(&g);
    if (showsText(g)) labels.push_back(&g);
  });
  std::vector<std::string> out;
  for (GameObject* l : labels) {
    const Rect a = l->getComponent<RectTransform>()->rect();
    for (GameObject* c : controls) {
      if (l == c || l->isChildOf(c) || c->isChildOf(l)) continue;
      const Rect b = c->getComponent<RectTransform>()->rect();
      if (a.x < b.xMax() - 1 && b.x < a.xMax() - 1 && a.y < b.yMax() - 1 && b.y < a.yMax() - 1)
        out.push_back(l->path() + " " + box(a.x, a.y, a.xMax(), a.yMax()) + " lies over " + c->path() + " " +
                      box(b.x, b.y, b.xMax(), b.yMax()));
    }
  }
  return out;
}

// A step of a tour: load a scene, wait, tap a control, press a key, set
// something up in the scene, or check the screen.
struct Step {
  enum class Kind { Load, Wait, Tap, Key, Do, Check } kind;
  std::string arg;
  double seconds = 0;
  std::function<void(Engine&)> act = {};
};
Step load(std::string scene) { return {Step::Kind::Load, std::move(scene)}; }
Step wait(double s) { return {Step::Kind::Wait, {}, s}; }
Step tap(std::string path) { return {Step::Kind::Tap, std::move(path)}; }
Step key(std::string name) { return {Step::Kind::Key, std::move(name)}; }
Step act(std::function<void(Engine&)> fn) { return {Step::Kind::Do, {}, 0, std::move(fn)}; }
Step check(std::string screen) { return {Step::Kind::Check, std::move(screen)}; }

struct Tour {
  const char* name;
  std::function<void(Engine&)> setUp;  // saved values and game state before the first step
  std::vector<Step> steps;
};

void noSetUp(Engine&) {}

// Career level `n` (1..10) opened as the level selection would.
std::function<void(Engine&)> careerLevel(int n, const char* controls) {
  return [n, controls](Engine&) {
    GameConstants::gameMode = ids::mode::Career;
    GameConstants::loadedLevel = n - 1;
    GameConstants::controls = controls;
  };
}
// Free mode in vehicle `v`.
std::function<void(Engine&)> freeVehicle(int v, const char* controls) {
  return [v, controls](Engine&) {
    GameConstants::gameMode = ids::mode::Free;
    GameConstants::vehicle = v;
    GameConstants::controls = controls;
  };
}
std::function<void(Engine&)> savedLevel(int level) {
  return [level](Engine& e) { e.prefs().setInt(keys::level, level); };
}

const char* const kCareerPause = "CareerManager/Canvas/PauseButton";

GameObject& objectAt(Engine& e, const std::string& path) {
  GameObject* g = e.activeScene()->findPath(path);
  if (!g) throw std::runtime_error("no object " + path);
  return *g;
}
// The level's drum set down in front of the drum truck, so its lifter's
// buttons take the drive controls' place.
void drumAhead(Engine& e) {
  const GameObject& truck = objectAt(e, "Vehicles/DrumTruck");
  objectAt(e, "Jobs/Drum").setPosition(truck.position() + truck.forward() * 5.0f);
}
// The proving ground's vehicles in turn, each checked.
std::vector<Step> provingGround() {
  std::vector<Step> steps{load(std::string(ids::scene::ProvingGround)), wait(1)};
  for (int v = 0; v < 6; ++v) {
    steps.push_back(check("vehicle " + std::to_string(v + 1)));
    steps.push_back(tap("Canvas/NextVehicle"));
    steps.push_back(wait(1));
  }
  return steps;
}

const Tour kTours[] = {
    {"FirstLaunch",
     noSetUp,
     {load(std::string(ids::scene::Splash)),
      wait(0.5),
      check("consent"),
      tap("Canvas/ConsentPanel/Yes"),
      wait(6),
      check("menu info"),
      tap("Canvas/InfoPanel/Close"),
      wait(0.5),
      check("menu"),
      key(std::string(ids::key::Back)),
      wait(1),
      check("menu exit"),
      tap("Canvas/ExitPanel/No"),
      wait(0.5),
      tap("Canvas/PlayButton"),
      wait(1),
      check("game mode"),
      tap("Canvas/JobsButton"),
      wait(0.5),
      check("side jobs"),
      tap("Canvas/JobsPanel/Close"),
      wait(0.5),
      tap("Canvas/CareerButton"),
      wait(6.5),
      check("levels"),
      tap("Canvas/LevelPanel/Level1"),
      tap("Canvas/LevelPanel/Next"),
      wait(0.5),
      check("vehicles"),
      tap("Canvas/VehiclePanel/NextArrow"),
      tap("Canvas/VehiclePanel/Next"),
      wait(0.5),
      check("controls"),
      tap("Canvas/ControlPanel/TruckControls/Arrow"),
      tap("Canvas/ControlPanel/Play"),
      wait(1),
      tap("Canvas/LoadingPanel/Continue"),
      wait(1),
      check("career level 1"),
      tap(kCareerPause),
      wait(25),  // the pause's full-screen ad shows and closes, then the panel stays
      check("career pause"),
      tap("CareerManager/Canvas/PausePanel/Resume"),
      wait(0.5),
      check("career resumed")}},
    {"FreeModeChoice",
     [](Engine&) { GameConstants::gameMode = ids::mode::Free; },
     {load(std::string(ids::scene::LevelSelection)), wait(6.5), check("vehicles"), tap("Canvas/VehiclePanel/Next"),
      wait(0.5), check("controls")}},
    {"CareerLevel3Steering",
     careerLevel(3, "Steering"),
     {load(std::string(ids::scene::CareerMode)), wait(1), check("hud")}},
    {"CareerLevel5Tilt", careerLevel(5, "Tilt"), {load(std::string(ids::scene::CareerMode)), wait(1), check("hud")}},
    {"CareerLevel7", careerLevel(7, "Steering"), {load(std::string(ids::scene::CareerMode)), wait(1), check("hud")}},
    {"CareerLevel9", careerLevel(9, "Arrow"), {load(std::string(ids::scene::CareerMode)), wait(1), check("hud")}},
    {"CareerLevel10", careerLevel(10, "Arrow"), {load(std::string(ids::scene::CareerMode)), wait(1), check("hud")}},
    {"FreeVehicle0", freeVehicle(0, "Arrow"), {load(std::string(ids::scene::FreeMode)), wait(1), check("hud")}},
    {"FreeVehicle1", freeVehicle(1, "Steering"), {load(std::string(ids::scene::FreeMode)), wait(1), check("hud")}},
    {"FreeVehicle2", freeVehicle(2, "Arrow"), {load(std::string(ids::scene::FreeMode)), wait(1), check("hud")}},
    {"FreeVehicle3", freeVehicle(3, "Tilt"), {load(std::string(ids::scene::FreeMode)), wait(1), check("hud")}},
    {"GameOver", noSetUp, {load(std::string(ids::scene::GameOver)), wait(1), check("game over")}},
    {"ProvingGround", noSetUp, provingGround()},
    {"CareerDockedPause",
     careerLevel(3, "Arrow"),
     {load(std::string(ids::scene::CareerMode)), wait(1), act(drumAhead), wait(3), check("docked"), tap(kCareerPause),
      wait(25), check("paused docked"), tap("CareerManager/Canvas/PausePanel/Resume"), wait(0.5),
      check("resumed docked")}},
    {"TowCar", savedLevel(1), {load(std::string(ids::scene::Towing)), wait(1), check("tow")}},
    {"TowAeroplane", savedLevel(4), {load(std::string(ids::scene::Towing)), wait(1), check("tow")}},
    {"CheckpointRun", noSetUp, {load(std::string(ids::scene::CheckpointRun)), wait(1), check("run")}},
    {"CraneSite", noSetUp, {load(std::string(ids::scene::CraneSite)), wait(1), check("crane")}},
};

void PrintTo(const Tour& t, std::ostream* os) { *os << t.name; }

class ControlReach : public ::testing::TestWithParam<Tour> {
 protected:
  std::filesystem::path prefs;
  void SetUp() override {
    GameConstants::resetToInitialValues();
    GameModeScript::CurrentMode = 0;
    AdsManager::Instance.reset();
    Log::setCapture(false);
    prefs = std::filesystem::temp_directory_path() / ("dc_control_reach_" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefs);
  }
  void TearDown() override {
    Log::setCapture(true);
    Log::clear();
    GameConstants::resetToInitialValues();
    AdsManager::Instance.reset();
    std::filesystem::remove(prefs);
  }
};

TEST_P(ControlReach, EveryControlOnEveryScreenShapeTakesATouchAtItsCentre) {
  const Tour& tour = GetParam();
  EngineConfig c;
  c.assetsDir = DUSTCART_ASSETS_DIR;
  c.prefsFile = prefs;
  Engine engine(c);
  tour.setUp(engine);
  auto run = [&](double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.step(kFrame);
  };
  for (const Step& s : tour.steps) {
    switch (s.kind) {
      case Step::Kind::Load: {
        const auto error = engine.loadSceneNow(s.arg);
        ASSERT_FALSE(error) << error->what();
        break;
      }
      case Step::Kind::Wait:
        run(s.seconds);
        break;
      case Step::Kind::Do:
        s.act(engine);
        break;
      case Step::Kind::Key:
        engine.input().queueKeyDown(s.arg);
        engine.step(kFrame);
        break;
      case Step::Kind::Tap: {
        GameObject* g = nullptr;
        for (Scene* sc : {engine.activeScene(), &engine.persistentScene()})
          if (!g && sc) g = sc->findPath(s.arg);
        ASSERT_TRUE(g && g->activeInHierarchy()) << s.arg << " is not shown";
        const Vec2 at = g->getComponent<RectTransform>()->rect().center();
        engine.input().queueTouch(0, TouchPhase::Began, at);
        engine.step(kFrame);
        engine.input().queueTouch(0, TouchPhase::Ended, at);
        engine.step(kFrame);
        break;
      }
      case Step::Kind::Check:
        for (const ScreenShape& shape : kShapes) {
          engine.setScreenSize(shape.width, shape.height);
          auto found = unreachableControls(engine);
          for (auto& f : underBanners(engine)) found.push_back(std::move(f));
          for (auto& f : labelsOverControls(engine)) found.push_back(std::move(f));
          for (auto& f : crowdedPictures(engine)) found.push_back(std::move(f));
          std::string lines;
          for (const auto& f : found) lines += "\n  " + f;
          EXPECT_TRUE(found.empty()) << s.arg << " at " << shape.width << "x" << shape.height << ":" << lines;
          const TextContrast contrast(engine);
          std::string weak;
          for (const auto& f : contrast.failures()) weak += "\n  " + f;
          EXPECT_TRUE(contrast.failures().empty())
              << s.arg << " at " << shape.width << "x" << shape.height << ", text that does not read:" << weak;
        }
        engine.setScreenSize(1280, 720);
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlReach, ::testing::ValuesIn(kTours),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dc::test
