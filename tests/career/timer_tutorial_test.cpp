// The help overlay, the self-hiding message and the towing scene's set-up,
// on scenes built in code.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "career/hide_message.h"
#include "career/tutorial.h"
#include "controls/code_scene.h"
#include "machinery/towing/new_manager.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

class Overlay : public CodeScene {
 protected:
  // A tutorial over the HUD it hides; everything shown at first but the panel.
  void build(int tutorialStart) {
    open();
    if (tutorialStart >= 0) Prefs::setInt(keys::Tutorial_Start, tutorialStart);
    GameObject* root = obj("Tutorial");
    own0 = obj("HelpButton", root);
    mainCanvas = obj("MainCanvas");
    objectiveCanvas = obj("ObjectiveCanvas");
    hudCam = obj("HudCam");
    mapCam = obj("MapCam");
    panel = obj("Panel", nullptr, false);
    t = root->addComponent<Tutorial>();
    t->MainCanvas = mainCanvas;
    t->ObjectiveCanvas = objectiveCanvas;
    t->HudCam = hudCam;
    t->MapCam = mapCam;
    t->Tutorial_Obj = panel;
  }
  // The HUD's objects in a row: main canvas, objective canvas, HUD camera,
  // map camera, own child 0, the panel.
  std::array<bool, 6> shown() const {
    return {mainCanvas->activeSelf(), objectiveCanvas->activeSelf(),
            hudCam->activeSelf(),     mapCam->activeSelf(),
            own0->activeSelf(),       panel->activeSelf()};
  }
  static constexpr std::array<bool, 6> kHud = {true, true, true, true, true, false};

  Tutorial* t = nullptr;
  GameObject *own0 = nullptr, *mainCanvas = nullptr, *objectiveCanvas = nullptr, *hudCam = nullptr, *mapCam = nullptr,
             *panel = nullptr;
};

// The first run hides the HUD behind the panel for 3 s of game time and
// remembers that it was shown; later runs go straight to the HUD.
TEST_F(Overlay, FirstRunShowsThePanelOnceForThreeSeconds) {
  for (const int saved : {-1, 0}) {
    SCOPED_TRACE(saved);
    build(saved);
    run();
    EXPECT_EQ(shown(), (std::array<bool, 6>{false, false, false, false, false, true}));
    EXPECT_EQ(Prefs::getInt(keys::Tutorial_Start), 1);
    seconds(2.9);
    EXPECT_TRUE(panel->activeSelf());
    seconds(0.2);
    EXPECT_EQ(shown(), kHud);
  }
  build(1);
  panel->setActive(true);
  run();
  EXPECT_EQ(shown(), kHud);
}

// The help button freezes the game behind the panel; pressed again it closes
// only the panel, the HUD hidden and the game frozen until the close button.
TEST_F(Overlay, HelpButtonFreezesUntilTheCloseButton) {
  build(1);
  run();
  t->HelpBtn();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(shown(), (std::array<bool, 6>{false, true, false, false, true, true}));
  t->HelpBtn();
  EXPECT_EQ(shown(), (std::array<bool, 6>{false, true, false, false, true, false}));
  EXPECT_EQ(Time::timeScale(), 0);
  t->HelpBtn();
  t->HelpBtnCross();
  EXPECT_EQ(shown(), kHud);
  EXPECT_EQ(Time::timeScale(), 1);
}

// Each showing hides the message 2 s of game time later.
TEST_F(Overlay, MessageHidesTwoSecondsAfterEachShowing) {
  open();
  GameObject* msg = obj("Message");
  msg->addComponent<HideMessage>();
  run();
  EXPECT_TRUE(Log::contains("WHAT THE HELL START"));
  seconds(1.9);
  EXPECT_TRUE(msg->activeSelf());
  seconds(0.2);
  EXPECT_FALSE(msg->activeSelf());
  EXPECT_TRUE(Log::contains("WHAT THE HELL COROUTINE"));
  msg->setActive(true);
  Time::setTimeScale(0);
  seconds(5);
  EXPECT_TRUE(msg->activeSelf());
  Time::setTimeScale(1);
  seconds(2.1);
  EXPECT_FALSE(msg->activeSelf());
}

// The towing scene by saved level: the tow truck and its cameras, the
// aeroplane's animation, or nothing; the number shown in every case.
TEST_F(Overlay, TowingSceneBySavedLevel) {
  struct Case {
    int level;
    bool tow, plane;
  };
  const Case cases[] = {{1, true, false}, {3, true, false},  {10, true, false}, {4, false, true},
                        {6, false, true}, {0, false, false}, {11, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    open();
    Prefs::setInt(keys::level, c.level);
    auto* m = obj("Manager")->addComponent<NewManager>();
    GameObject* tow = obj("Tow", nullptr, false);
    GameObject* plow = obj("Plow", nullptr, false);
    GameObject* towCam = obj("TowCam", nullptr, false);
    GameObject* plane = obj("Plane", nullptr, false);
    GameObject* flug = obj("Flug", nullptr, false);
    m->TowTruck = tow;
    m->Plow_2dCamera = plow;
    m->TowMainCam = towCam;
    m->FlugTowAnimation = plane;
    m->FlugTruck = flug;
    m->level = obj("Level")->addComponent<TextMesh3D>();
    run();
    EXPECT_EQ(m->level->text, std::to_string(c.level));
    EXPECT_EQ(tow->activeSelf() && plow->activeSelf() && towCam->activeSelf(), c.tow);
    EXPECT_EQ(plane->activeSelf(), c.plane);
    EXPECT_FALSE(flug->activeSelf());
  }
}

}  // namespace
}  // namespace dc::test
