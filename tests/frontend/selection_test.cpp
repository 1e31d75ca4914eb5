// The selection panels, the vehicle previews and wheel, the loading panel and
// the ad countdown, on scenes built in code.
#include <climits>
#include <cmath>

#include "frontend/frontend_support.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

// ---- panel switcher -----------------------------------------------------------------

struct PanelsTest : SceneTest {
  // The previews are a separate object from the vehicle panel, but the tests expect the two to be
  // shown and hidden together.
  GameObject *level = nullptr, *vehicle = nullptr, *control = nullptr, *previews = nullptr;
  ChangeSelectionPanals* panels = nullptr;

  void build() {
    level = obj("Level", nullptr, false);
    vehicle = obj("Vehicle", nullptr, false);
    control = obj("Control", nullptr, false);
    previews = obj("Previews", nullptr, false);
    GameObject* g = obj("Panels");
    panels = add<ChangeSelectionPanals>(g);
    panels->levelPanal = level;
    panels->vehiclePanal = vehicle;
    panels->controlPanal = control;
    panels->vehicles = previews;
    panels->buttonClick = clickSource(g);
  }
  // The order is level, vehicle, control, previews, the same as in the expected arrays. Comparing
  // all four at once also catches a panel that was left on.
  std::array<bool, 4> shown() const {
    return {level->activeSelf(), vehicle->activeSelf(), control->activeSelf(), previews->activeSelf()};
  }
};

TEST_F(PanelsTest, FirstPanelFollowsTheMode) {
  struct Case {
    const char* mode;
    std::array<bool, 4> shown;  // level, vehicle, control, previews
  } cases[] = {{"Career", {true, false, false, false}},
               {"Free", {false, true, false, true}},
               {"career", {false, false, false, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    // The mode must be set before run(), because the first panel is chosen at the start. The
    // lower-case career matches neither mode and opens no panel at all, so the comparison is
    // exact.
    GameConstants::gameMode = c.mode;
    build();
    engine->setTimeScale(0);
    run();
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(engine->timeScale(), 1);
    EXPECT_TRUE(Log::contains("Logging Screen: Level_Selection"));
  }
}

TEST_F(PanelsTest, ShowingAPanelHidesTheOthers) {
  build();
  run();
  panels->hookVehicleSelection();
  // The brackets around the array are needed: without them the preprocessor would split the
  // macro's argument at the commas inside the braces.
  EXPECT_EQ(shown(), (std::array<bool, 4>{false, true, false, true}));
  panels->hookControlSelection();
  EXPECT_EQ(shown(), (std::array<bool, 4>{false, false, true, false}));
  panels->hookLevelSelection();
  EXPECT_EQ(shown(), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(Log::count("audio: play click Panels"), 4);  // with the one at start
  steps(1);
  // In career mode the level button only switches panels. The scene is still 3 a frame later, so
  // no load was asked for.
  EXPECT_EQ(activeIndex(), 3);
}

TEST_F(PanelsTest, LevelButtonInFreeModeReturnsToTheModeMenu) {
  GameConstants::gameMode = "Free";
  build();
  run();
  // Free mode has no level to choose, so the same button that opens the level panel in career mode
  // leaves for scene 2 here, and the level panel must not flash up first.
  panels->hookLevelSelection();
  EXPECT_FALSE(level->activeSelf());
  steps(1);
  EXPECT_EQ(activeIndex(), 2);
}

TEST_F(PanelsTest, TopBannerIsAskedForSixSecondsAfterTheSceneOpens) {
  adManager();
  build();
  run();
  // 5.9 seconds and then 0.2 more hold the request between 5.9 and 6.1 seconds. The ads manager
  // has to be in the scene, as its log line is the only sign of the request.
  seconds(5.9);
  EXPECT_FALSE(Log::contains("Show Smart Banner"));
  seconds(0.2);
  EXPECT_EQ(Log::count("Show Smart Banner : "), 1);
}

// ---- level panel -----------------------------------------------------------------------

struct LevelPanelTest : SceneTest {
  std::vector<GameObject*> locks, highlights;
  GameObject* loading = nullptr;
  LevelSelecScript* panel = nullptr;

  // Twelve buttons, each with its own hidden highlight as a child, kept at the same index in both
  // lists. The lists are appended to, so a test that builds twice must clear them first; the old
  // pointers belong to an engine that is gone.
  void build() {
    GameObject* p = obj("LevelPanel");
    for (int i = 0; i < 12; ++i) {
      GameObject* b = obj("Level" + std::to_string(i + 1), p);
      add<Button>(b);
      locks.push_back(b);
      highlights.push_back(obj("Highlight", b, false));
    }
    loading = obj("Loading", nullptr, false);
    panel = add<LevelSelecScript>(p);
    for (int i = 0; i < 12; ++i) {
      panel->lockImages.emplace_back(locks[static_cast<std::size_t>(i)]);
      panel->bucketImages.emplace_back(highlights[static_cast<std::size_t>(i)]);
    }
    panel->loadingImage = loading;
    panel->buttonClick = clickSource(p);
  }
  // Gives the highest open index, or -1 when every button is locked. Buttons below it are not
  // looked at, so a test that cares about gaps checks them one by one.
  int lastUnlocked() const {
    int last = -1;
    for (int i = 0; i < 12; ++i)
      if (locks[static_cast<std::size_t>(i)]->getComponent<Button>()->interactable) last = i;
    return last;
  }
  // The one lit highlight, -1 for none, -2 for more than one.
  int highlighted() const {
    // The index and the count are taken in one pass. With no highlight lit n is still -1; with
    // indices 0 and 4 lit the count is 2 and the answer -2, so a highlight left behind is not
    // mistaken for a valid choice.
    int n = -1, count = 0;
    for (int i = 0; i < 12; ++i)
      if (highlights[static_cast<std::size_t>(i)]->activeSelf()) n = i, ++count;
    return count <= 1 ? n : -2;
  }
};

TEST_F(LevelPanelTest, LevelsAboveTheNextOneAreLocked) {
  struct Case {
    int stored;  // -1: no key
    int lastUnlocked;
  } cases[] = {{-1, 0}, {0, 0}, {3, 3}, {9, 9}, {11, 11}, {-5, 0}};  // level 1 always stays open
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TearDown();
    SetUp();
    // TearDown() destroyed the objects of the previous case, and build() adds twelve more entries.
    // Without the clearing, index 0 would still point at a dead button.
    locks.clear();
    highlights.clear();
    // The saved number is the highest open index: 3 opens indices 0 to 3, which are levels 1 to 4.
    // A negative number is treated like 0. With no key the start writes one, which is checked
    // below.
    if (c.stored != -1) engine->prefs().setInt(keys::CompletedLevels, c.stored);
    // Leftovers of an earlier visit. The start has to put level and vehicle back to 0, so that
    // they agree with the highlight on the first button.
    GameConstants::loadedLevel = 5;
    GameConstants::vehicle = 2;
    build();
    run();
    EXPECT_EQ(lastUnlocked(), c.lastUnlocked);
    EXPECT_TRUE(engine->prefs().hasKey(keys::CompletedLevels));
    EXPECT_EQ(GameConstants::loadedLevel, 0);
    EXPECT_EQ(GameConstants::vehicle, 0);
    EXPECT_EQ(highlighted(), 0);
  }
}

// A button that cannot be chosen says why under its number: locked, or, past
// the career's ten levels (buttons the scene gives locked), no level yet.
TEST_F(LevelPanelTest, ButtonsThatCannotBeChosenSayWhy) {
  // With 2 saved, indices 0 to 2 are open and show no line, 3 to 9 read Locked, and 10 and 11 read
  // Coming soon.
  engine->prefs().setInt(keys::CompletedLevels, 2);
  build();
  std::vector<GameObject*> lines;
  for (GameObject* b : locks) {
    // The line hangs under its button and no field of the panel points to it, so the panel has to
    // find it from the button. It must exist before run().
    GameObject* line = obj("Lock", b, false);
    add<Text>(line);
    lines.push_back(line);
  }
  locks[11]->getComponent<Button>()->interactable = false;  // as the scene gives it
  run();
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const GameObject* line = lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(line->activeSelf(), i > 2);
    if (i > 2) EXPECT_EQ(line->getComponent<Text>()->text, i < 10 ? "Locked" : "Coming soon");
  }
}

TEST_F(LevelPanelTest, LockedButtonsStayLockedButOpenOnesKeepTheSceneFlag) {
  engine->prefs().setInt(keys::CompletedLevels, 2);
  build();
  // Index 1 lies within the open range, since 2 levels are completed, and yet it stays locked. The
  // panel only ever switches buttons off here; it does not switch on one that the scene gave as
  // locked.
  locks[1]->getComponent<Button>()->interactable = false;  // as the scene gave it
  run();
  EXPECT_TRUE(locks[0]->getComponent<Button>()->interactable);
  EXPECT_FALSE(locks[1]->getComponent<Button>()->interactable);
  EXPECT_TRUE(locks[2]->getComponent<Button>()->interactable);
  EXPECT_FALSE(locks[3]->getComponent<Button>()->interactable);
}

TEST_F(LevelPanelTest, ChoosingALevelSetsItsVehicleAndMovesTheHighlight) {
  build();
  run();
  const int vehicles[] = {0, 1, 1, 1, 0, 1, 0, 1, 2, 0, 1, 0};
  // The loop runs downwards because index 0 is lit at the start. Beginning at 11 makes every
  // choice a real move of the highlight, the last one to 0 included.
  for (int i = 11; i >= 0; --i) {
    panel->hookLevelSelected(i);
    EXPECT_EQ(GameConstants::vehicle, vehicles[i]) << "level index " << i;
    EXPECT_EQ(GameConstants::loadedLevel, i);
    EXPECT_EQ(highlighted(), i);
  }
  panel->hookLevelSelected(0);
  EXPECT_EQ(highlighted(), 0) << "choosing the same level twice keeps its highlight";
  // Twelve choices in the loop and one repeated choice make 13. The repeat plays its click
  // although nothing moves.
  EXPECT_EQ(Log::count("audio: play click LevelPanel"), 13);

  // Set to 2 first, so that a vehicle wrongly reset to 0 by the unknown level would be noticed.
  // The level number itself is stored even though no button has it.
  GameConstants::vehicle = 2;
  panel->hookLevelSelected(12);  // no such button: the vehicle stays, nothing is lit
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_EQ(GameConstants::loadedLevel, 12);
  EXPECT_EQ(highlighted(), -1);
}

TEST_F(LevelPanelTest, AChoiceAfterAnOutOfRangeOneIsHighlighted) {
  build();
  run();
  // The level chosen last is remembered, and the next choice must not use it as an index
  // unchecked. 12 is just past the end, -1 just before the start, and INT_MIN also catches
  // arithmetic on the index that would overflow.
  for (int outside : {12, -1, 1000, INT_MIN}) {
    SCOPED_TRACE(outside);
    panel->hookLevelSelected(outside);
    EXPECT_EQ(highlighted(), -1);
    panel->hookLevelSelected(4);
    EXPECT_EQ(highlighted(), 4);
    EXPECT_EQ(GameConstants::vehicle, 0);
  }
}

TEST_F(LevelPanelTest, BackKeyAndBackButtonReturnToTheModeMenu) {
  build();
  run();
  pressBack();
  steps(1);
  EXPECT_EQ(activeIndex(), 2);

  TearDown();
  SetUp();
  // The first half has already left the scene, so the button is tried in a newly built one. The
  // lists are emptied because build() appends to them.
  locks.clear();
  highlights.clear();
  build();
  run();
  panel->hookGoBackToGameMode();
  steps(1);
  EXPECT_EQ(activeIndex(), 2);
}

TEST_F(LevelPanelTest, DirectFreeModeLoadShowsTheLoadingImageFirst) {
  build();
  run();
  panel->hookGoToVehicleSelection();
  EXPECT_TRUE(loading->activeSelf());
  // After 0.05 seconds the scene is still 3 and the loading image is up; after 0.15 in total scene
  // 4 is active. The short delay gives the image time to be drawn before the load.
  seconds(0.05);
  EXPECT_EQ(activeIndex(), 3);
  seconds(0.1);
  EXPECT_EQ(activeIndex(), 4);
}

TEST_F(LevelPanelTest, ShortListsAndEmptySlotsAreSkipped) {
  build();
  // Three highlights against twelve buttons, and one empty lock slot: lists of different lengths
  // must not be read past their ends, and an empty slot must not end the loop over the rest.
  panel->bucketImages.resize(3);
  panel->lockImages[11].reset();
  run();
  EXPECT_FALSE(locks[10]->getComponent<Button>()->interactable);
  EXPECT_TRUE(locks[11]->getComponent<Button>()->interactable);  // not reachable: left as is
  // Index 8 has no highlight in the shortened list. Its vehicle, 2, is still set, and the old
  // highlight at index 0 is still put out, so a missing slot stops neither step.
  panel->hookLevelSelected(8);
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_FALSE(highlights[0]->activeSelf());
}

// ---- control panel ----------------------------------------------------------------------

struct ControlPanelTest : SceneTest {
  GameObject *trucks = nullptr, *heli = nullptr, *loading = nullptr;
  ControlSelectionScript* panel = nullptr;

  void build() {
    GameObject* p = obj("ControlPanel");
    trucks = obj("Trucks", p, false);
    heli = obj("Heli", p, false);
    loading = obj("Loading", nullptr, false);
    panel = add<ControlSelectionScript>(p);
    // The order carries meaning: entry 0 is the set for both trucks, entry 1 the one for the
    // helicopter.
    panel->controls = {trucks, heli};
    panel->loadingImage = loading;
    panel->buttonClick = clickSource(p);
  }
};

TEST_F(ControlPanelTest, ChoicesFollowTheVehicleEveryFrame) {
  struct Case {
    int vehicle;
    bool trucks, heli;
  } cases[] = {{2, false, true}, {0, true, false}, {1, true, false},
               {2, false, true}, {3, false, true}, {-1, false, true}};  // other values leave the sets as they were
  build();
  // No frame has to pass here, because each case sets the vehicle and then runs one frame by
  // itself. The cases share this scene, so their order counts: 3 and -1 expect the helicopter's
  // set only because 2 came before them.
  run(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vehicle);
    GameConstants::vehicle = c.vehicle;
    steps(1);
    EXPECT_EQ(trucks->activeSelf(), c.trucks);
    EXPECT_EQ(heli->activeSelf(), c.heli);
  }
}

TEST_F(ControlPanelTest, ButtonsChooseTheInput) {
  build();
  run();
  panel->hookTilt();
  EXPECT_EQ(GameConstants::controls, "Tilt");
  panel->hookArrow();
  EXPECT_EQ(GameConstants::controls, "Arrow");
  // Values that differ from the starting ones, so the logged summary must read the current state.
  // The vehicle is left at 0.
  GameConstants::loadedLevel = 4;
  GameConstants::gameMode = "Free";
  engine->prefs().setInt(keys::CompletedLevels, 7);
  // Drops the clicks of the two buttons pressed above, so the count of 1 below belongs to the
  // steering button alone.
  Log::clear();
  panel->hookSteering();
  EXPECT_EQ(GameConstants::controls, "Steering");
  for (const char* line : {"loadedLevel: 4", "vehicle: 0", "gameMode: Free", "CompletedLevels: 7"})
    EXPECT_TRUE(Log::contains(line)) << line;
  EXPECT_EQ(Log::count("audio: play click ControlPanel"), 1);
}

TEST_F(ControlPanelTest, TheChosenInputsButtonIsHighlighted) {
  build();
  // The truck buttons get an unusual colour and the helicopter's keep plain white. A button that
  // is no longer chosen must go back to its own colour, which a fixed idle colour could not
  // satisfy for both sets.
  const Vec4 idle(0.2f, 0.3f, 0.4f, 1);
  std::vector<Image*> truckButtons, heliButtons;
  // The buttons are matched by their place under the set, so the order of creation matters: index
  // 1 is Tilt in both sets, while index 0 is Steering for the trucks and Joystick for the
  // helicopter.
  for (const char* name : {"Steering", "Tilt", "Arrow"}) {
    truckButtons.push_back(add<Image>(obj(name, trucks)));
    truckButtons.back()->color = idle;
  }
  for (const char* name : {"Joystick", "Tilt"}) heliButtons.push_back(add<Image>(obj(name, heli)));
  struct Case {
    const char* press;  // null: none
    int chosen;         // child index; the helicopter has no third
  } cases[] = {{nullptr, 0}, {"hookTilt", 1}, {"hookArrow", 2}, {"hookSteering", 0}};
  // The images are in place before the start, so that their colours can be noted before one is
  // changed. With nothing pressed yet, index 0 is the chosen one.
  run();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    if (c.press) {
      ASSERT_EQ(panel->gameObject().sendMessage(c.press), 1);
    }
    steps(1);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(truckButtons[i]->color, i == c.chosen ? ControlSelectionScript::kChosenColor : idle) << i;
    // After hookArrow the chosen index is 2, which the helicopter's set does not have, so both of
    // its buttons must be back to white.
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(heliButtons[i]->color, i == c.chosen ? ControlSelectionScript::kChosenColor : Vec4(1)) << i;
  }
}

TEST_F(ControlPanelTest, PlayOpensTheLoadingPanel) {
  build();
  run();
  // The scene has no ads manager. Both banner lines are still logged and the loading panel still
  // opens, so starting a game does not depend on ads.
  panel->hookGamePlay();
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_TRUE(Log::contains("HIDE PREVIOUS BANNER"));
  EXPECT_TRUE(Log::contains("SHOW MEDIUM RECTANGLE BANNER"));
}

TEST_F(ControlPanelTest, DirectLoadSequencesByName) {
  struct Case {
    const char* method;
    int index;
  } cases[] = {{"hookFreeMode", 4}, {"hookCareerMode", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    TearDown();
    SetUp();
    build();
    run();
    ASSERT_EQ(panel->gameObject().sendMessage(c.method), 1);
    // The two waits put the load between 0.05 and 0.15 seconds after the call. The first check
    // proves that it does not happen at once.
    seconds(0.05);
    EXPECT_EQ(activeIndex(), 3);
    seconds(0.1);
    EXPECT_EQ(activeIndex(), c.index);
  }
}

// ---- vehicle previews ------------------------------------------------------------------------

struct VehiclePanelTest : SceneTest {
  GameObject* root = nullptr;
  GameObject *truck1 = nullptr, *truck2 = nullptr, *heli = nullptr, *showroom = nullptr;
  VehicleSelectionScript* panel = nullptr;

  // The panel is given only the root and finds the trucks, the helicopter and the showroom beneath
  // it, so their names and order belong to the set-up. Each truck has its two paints as children,
  // the first one shown. The five showroom entries are two trucks with two paints each, and the
  // helicopter.
  void build() {
    root = obj("Vehicles");
    truck1 = obj("Truck1", root, false);
    obj("Paint0", truck1);
    obj("Paint1", truck1, false);
    truck2 = obj("Truck2", root, false);
    obj("Paint0", truck2);
    obj("Paint1", truck2, false);
    heli = obj("Heli", root, false);
    showroom = obj("Showroom", root, false);
    for (int i = 0; i < 5; ++i) obj("Entry" + std::to_string(i), showroom, i == 0);
    GameObject* p = obj("VehiclePanel");
    panel = add<VehicleSelectionScript>(p);
    panel->vehicles = root;
    panel->buttonClick = clickSource(p);
  }
  // The one entry shown, -1 for none, -2 for more than one.
  int shownEntry() const {
    // Counts as it searches, so that two entries shown at once give -2 and not the index of the
    // later one.
    int n = -1, count = 0;
    for (std::size_t i = 0; i < 5; ++i)
      if (showroom->child(i)->activeSelf()) n = static_cast<int>(i), ++count;
    return count <= 1 ? n : -2;
  }
  int shownPaint(GameObject* truck) const {
    const bool a = truck->child(0)->activeSelf(), b = truck->child(1)->activeSelf();
    // Gives 0 or 1 when exactly one paint is shown, and -1 when both or neither are, so a toggle
    // that forgets to hide the old paint fails.
    return a && !b ? 0 : b && !a ? 1 : -1;
  }
};

TEST_F(VehiclePanelTest, FreeModeCyclesTheShowroomBothWays) {
  GameConstants::gameMode = "Free";
  // Left over from an earlier choice. The showroom opens at entry 0, so vehicle and paint must
  // both go back to 0, or the game would start with a truck other than the one on screen.
  GameConstants::vehicle = 1;
  GameConstants::texture = 1;
  build();
  run(2);
  EXPECT_TRUE(showroom->activeSelf());
  EXPECT_EQ(shownEntry(), 0);
  EXPECT_EQ(GameConstants::vehicle, 0) << "the vehicle shown is the one chosen, before any arrow";
  EXPECT_EQ(GameConstants::texture, 0);

  // For entries 0 to 3 the vehicle is the entry divided by 2 and the paint is the remainder: entry
  // 3 gives vehicle 1, paint 1. Entry 4 is the helicopter, vehicle 2, which sets no paint. It
  // therefore shows 1 when reached from entry 3 and 0 when reached backwards from entry 0.
  struct Step {
    int side;
    int entry, vehicle, texture;
  } presses[] = {
      {1, 1, 0, 1}, {1, 2, 1, 0}, {1, 3, 1, 1}, {1, 4, 2, 1},  // the helicopter keeps the last paint
      {1, 0, 0, 0},                                            // wraps forward
      {0, 4, 2, 0},                                            // and backward
      {0, 3, 1, 1}, {7, 3, 1, 1},                              // another side keeps the entry
  };
  for (const auto& s : presses) {
    panel->NextVehicle(s.side);
    EXPECT_EQ(shownEntry(), s.entry);
    EXPECT_EQ(panel->showroomIndex(), s.entry);
    EXPECT_EQ(GameConstants::vehicle, s.vehicle);
    EXPECT_EQ(GameConstants::texture, s.texture);
  }
}

TEST_F(VehiclePanelTest, CareerModeShowsTheLevelsVehicle) {
  struct Case {
    int vehicle;
    bool t1, t2, h;
  } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
  build();
  run(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vehicle);
    // The vehicle is changed while the scene runs and followed on the next frame, as happens when
    // another level is chosen without reloading. The showroom must stay hidden, since it belongs
    // to free mode.
    GameConstants::vehicle = c.vehicle;
    steps(1);
    EXPECT_EQ(truck1->activeSelf(), c.t1);
    EXPECT_EQ(truck2->activeSelf(), c.t2);
    EXPECT_EQ(heli->activeSelf(), c.h);
    EXPECT_FALSE(showroom->activeSelf());
  }
}

TEST_F(VehiclePanelTest, CareerArrowsTogglePaintOfTheLevelsTruck) {
  GameConstants::vehicle = 1;
  build();
  run();
  // There are only two paints, so either arrow just switches to the other: 0 to 1 here, and back
  // to 0 with the opposite side below.
  panel->NextVehicle(0);  // the side does not matter here
  EXPECT_EQ(shownPaint(truck2), 1);
  EXPECT_EQ(GameConstants::texture, 1);
  panel->NextVehicle(1);
  EXPECT_EQ(shownPaint(truck2), 0);
  EXPECT_EQ(GameConstants::texture, 0);
  EXPECT_EQ(shownPaint(truck1), 0) << "the other truck is left alone";

  // The helicopter has no second paint, so the arrow changes neither number. It still plays its
  // click, which makes the third one in the count below.
  GameConstants::vehicle = 2;
  panel->NextVehicle(1);
  EXPECT_EQ(GameConstants::texture, 0);
  EXPECT_EQ(GameConstants::vehicle, 2);
  EXPECT_EQ(Log::count("audio: play click VehiclePanel"), 3);
}

TEST_F(VehiclePanelTest, TheNameFollowsTheVehicleAndThePreviewsTurn) {
  GameConstants::gameMode = "Free";
  build();
  // The label is optional; the other tests of this panel leave it empty. It is set before the
  // first frame, since the text is refreshed while the scene runs and not only on a press.
  panel->vehicleName = add<Text>(obj("Name"));
  run(1);
  struct Step {
    int side;  // -1: no press
    const char* name;
  } presses[] = {{-1, "Drum truck\npaint 1 of 2"}, {1, "Drum truck\npaint 2 of 2"},
                 {1, "Bucket truck\npaint 1 of 2"}, {1, "Bucket truck\npaint 2 of 2"},
                 {1, "Helicopter"}, {1, "Drum truck\npaint 1 of 2"}};
  for (const auto& s : presses) {
    if (s.side >= 0) panel->NextVehicle(s.side);
    steps(1);
    EXPECT_EQ(panel->vehicleName->text, s.name);
  }
  const float before = root->localEulerAngles().y;
  seconds(0.5);
  // Half a second should turn the previews by half of the yearly constant's one-second angle; the
  // tolerance of one degree leaves room for a frame more or less.
  EXPECT_NEAR(root->localEulerAngles().y - before, VehicleSelectionScript::kTurnDegreesPerSecond * 0.5f, 1.0f);
  EXPECT_TRUE(VehicleSelectionScript::nameOf(3, 0).empty());
}

TEST_F(VehiclePanelTest, BackAndDirectLoad) {
  build();
  GameObject* loading = obj("Loading", nullptr, false);
  panel->loadingImage = loading;
  run();
  panel->hookGoToVehicleSelection();
  EXPECT_TRUE(loading->activeSelf());
  seconds(0.15);
  EXPECT_EQ(activeIndex(), 4);

  // The first half has moved on to scene 4, so the back button needs a new scene. build() only
  // assigns single pointers here, so there are no lists to clear.
  TearDown();
  SetUp();
  build();
  run();
  panel->hookGoBackToGameMode();
  steps(1);
  EXPECT_EQ(activeIndex(), 2);
}

// ---- selection wheel ------------------------------------------------------------------------------

struct WheelTest : SceneTest {
  VehicleSelectionWheel* wheel = nullptr;
  GameObject* element = nullptr;
  // Centre of a 200 x 200 element in the middle of the 1280 x 720 screen.
  const Vec2 c{640, 360};

  // The wheel script sits on an object of its own and reaches the picture through UI_Element. With
  // withTrigger the picture already has an EventTrigger, which the wheel has to reuse instead of
  // adding a second.
  void build(bool withTrigger = false) {
    GameObject* canvas = obj("Canvas");
    add<Canvas>(canvas);
    add<RectTransform>(canvas);
    element = obj("Wheel", canvas);
    auto* rt = add<RectTransform>(element);
    rt->sizeDelta = Vec2(200);
    auto* img = add<Image>(element);
    if (withTrigger) add<EventTrigger>(element);
    wheel = add<VehicleSelectionWheel>(obj("WheelScript"));
    wheel->UI_Element = img;
  }
  PointerEventData at(float degreesClockwiseFromUp, float radius = 80) const {
    // Sine goes to x and cosine to y because the angle starts at up and grows clockwise, with y
    // pointing up. At the default radius, 0 degrees is (640, 440) and 90 degrees is (720, 360).
    const float r = glm::radians(degreesClockwiseFromUp);
    PointerEventData d;
    d.position = c + Vec2(std::sin(r), std::cos(r)) * radius;
    return d;
  }
  // Presses at `from`, drags in steps of `step` degrees to `to`, releases.
  void drag(float from, float to, float step, float radius = 80) {
    wheel->PressEvent(at(from, radius));
    // The sign of the step decides which end test applies, so one loop serves both directions. The
    // first drag is one step past the press: from 10 to 170 in steps of 10 gives 16 drags.
    for (float a = from + step; step > 0 ? a <= to : a >= to; a += step) wheel->DragEvent(at(a, radius));
    wheel->ReleaseEvent(at(to, radius));
  }
};

TEST_F(WheelTest, WiresItsTriggerAndFindsTheCentre) {
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing);
    TearDown();
    SetUp();
    build(existing);
    run();
    EXPECT_EQ(element->getComponents<EventTrigger>().size(), 1u);
    auto* trigger = element->getComponent<EventTrigger>();
    // One callback for each of the three events. Two would turn the wheel twice for a single drag,
    // and none would leave it dead.
    for (auto t : {EventTriggerType::PointerDown, EventTriggerType::Drag, EventTriggerType::PointerUp})
      EXPECT_EQ(trigger->callbackCount(t), 1u);
    EXPECT_EQ(wheel->rectT.get(), element->getComponent<RectTransform>());
    EXPECT_FLOAT_EQ(wheel->centerPoint.x, c.x);
    EXPECT_FLOAT_EQ(wheel->centerPoint.y, c.y);
  }
}

TEST_F(WheelTest, ClockwiseDragsTurnItClockwiseOnBothHalves) {
  build();
  run();
  struct Case {
    const char* what;
    float from, to, step, turn;
  } cases[] = {
      {"right half, clockwise", 10, 170, 10, 160},
      {"left half, clockwise", 190, 350, 10, 160},
      {"right half, anticlockwise", 170, 10, -10, -160},
      {"left half, anticlockwise", 350, 190, -10, -160},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The wheel keeps its turn from case to case, so each case is measured from where the last one
    // ended. Sixteen drags of 10 degrees make 160.
    const float before = wheel->wheelAngle;
    drag(k.from, k.to, k.step);
    EXPECT_NEAR(wheel->wheelAngle - before, k.turn, 0.05);
    EXPECT_FALSE(wheel->wheelBeingHeld);
  }
}

TEST_F(WheelTest, DeadZoneAroundTheCentreDoesNotTurnButTracksTheAngle) {
  build();
  run();
  wheel->PressEvent(at(30));
  wheel->DragEvent(at(90, 15));  // within 20 px
  EXPECT_EQ(wheel->wheelAngle, 0);
  // The last seen angle moves on to 90 although the wheel stands still. The drag to 100 then turns
  // it by 10; measured from the press at 30 it would have jumped by 70.
  EXPECT_NEAR(wheel->wheelPrevAngle, 90, 0.01);
  wheel->DragEvent(at(100));
  EXPECT_NEAR(wheel->wheelAngle, 10, 0.01) << "measured from the angle seen inside the dead zone";
  // A radius of 19.5 is just inside the limit of 20. The pointer moves on by 50 degrees and the
  // wheel stays at 10.
  wheel->DragEvent(at(150, 19.5f));
  EXPECT_NEAR(wheel->wheelAngle, 10, 0.01);
  EXPECT_NEAR(wheel->wheelPrevAngle, 150, 0.01);
  EXPECT_EQ(wheel->pointerAngle(c), 0) << "at the centre itself";
}

TEST_F(WheelTest, TouchesTurnThePictureAndTheTurnStays) {
  build();
  run();
  // This test goes through queued touches, and so through the trigger's wiring, where the others
  // call the handlers directly. One frame follows each touch so that it is delivered before the
  // next.
  engine->input().queueTouch(1, TouchPhase::Began, at(0).position);
  steps(1);
  EXPECT_TRUE(wheel->wheelBeingHeld);
  for (int a = 15; a <= 90; a += 15) {
    engine->input().queueTouch(1, TouchPhase::Moved, at(static_cast<float>(a)).position);
    steps(1);
  }
  engine->input().queueTouch(1, TouchPhase::Ended, at(90).position);
  // The second frame comes after the release and shows that the picture keeps its turn.
  steps(2);
  EXPECT_FALSE(wheel->wheelBeingHeld);
  EXPECT_NEAR(wheel->wheelAngle, 90, 0.05);
  // Angles about z grow anticlockwise, so a clockwise turn of 90 reads as 360 - 90 = 270.
  EXPECT_NEAR(element->localEulerAngles().z, 270, 0.05) << "turned clockwise on screen";
}

TEST_F(WheelTest, ADestroyedWheelIsNotCalledByItsTrigger) {
  build();
  run();
  // The trigger lives on the picture and outlasts the wheel, so the wheel has to take its
  // callbacks off when it is destroyed. The frame after destroy() lets that happen.
  auto* trigger = element->getComponent<EventTrigger>();
  engine->destroy(wheel);
  steps(1);
  EXPECT_EQ(trigger->callbackCount(EventTriggerType::PointerDown), 0u);
  trigger->raise(EventTriggerType::Drag, at(45));  // nothing to call, nothing breaks
}

// ---- loading panel -------------------------------------------------------------------------------

struct LoadingTest : SceneTest {
  GameObject *panel = nullptr, *cont = nullptr;
  myScript* loader = nullptr;
  void build() {
    panel = obj("Loading", nullptr, false);
    cont = obj("Continue", panel, false);
    // The loader sits on the hidden panel itself, so showing the panel is what starts the load. No
    // separate call is needed.
    loader = add<myScript>(panel);
    loader->btn = cont;
  }
};

TEST_F(LoadingTest, LoadsTheModesSceneAndWaitsForTheContinueTap) {
  struct Case {
    const char* mode;
    int index;
  } cases[] = {{"Free", 4}, {"Career", 5}, {"free", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    // Only the exact word Free leads to scene 4 here; the lower-case free ends in scene 5, as
    // Career does.
    GameConstants::gameMode = c.mode;
    build();
    run();
    EXPECT_EQ(loader->operation(), nullptr) << "nothing loads before the panel is shown";
    // The panel may be opened from a paused game. The load has to go on at time scale 0, and the
    // scale must be back at 1 before play begins.
    engine->setTimeScale(0);
    panel->setActive(true);
    // Kept by the test, because the loader's scene is replaced once the load completes and
    // isDone() is asked after that.
    auto op = loader->operation();
    ASSERT_TRUE(op);
    while (op->progress() <= 0.8f) {
      steps(1);
      // The button must not appear while the progress is still 0.8 or less. The step after the
      // loop gives the loader one frame to notice that the limit was passed.
      EXPECT_FALSE(cont->activeSelf() && op->progress() <= 0.8f);
    }
    steps(1);
    EXPECT_TRUE(cont->activeSelf());
    EXPECT_EQ(engine->timeScale(), 1);
    seconds(2);
    EXPECT_EQ(activeIndex(), 3) << "held until the player continues";
    // The waiting line is written on every frame: two seconds at 60 frames a second give at least
    // 120 of them.
    EXPECT_GE(Log::count("loading Stoped.."), 120);

    loader->LoadNow();
    steps(1);
    EXPECT_EQ(activeIndex(), c.index);
    EXPECT_TRUE(op->isDone());
  }
}

TEST_F(LoadingTest, ShowingThePanelAgainStartsAnotherLoad) {
  build();
  run();
  panel->setActive(true);
  auto first = loader->operation();
  panel->setActive(false);
  panel->setActive(true);
  EXPECT_NE(loader->operation(), first);
  // Two operations have been started by now. Continuing has to release the newer one, and scene 5
  // follows because the mode is still Career.
  loader->LoadNow();
  steps(3);
  EXPECT_EQ(activeIndex(), 5);
}

TEST_F(SceneTest, ActivatePanelShowsTheGivenObject) {
  GameObject* target = obj("Target", nullptr, false);
  GameObject* g = obj("Loading");
  add<myScript>(g);
  run();
  // The object to show travels as the message's argument, the way a button in a scene passes it.
  // The direct call below covers an argument that was left empty.
  g->sendMessage("activatePanel", Arg{Ref<GameObject>(target)});
  EXPECT_TRUE(target->activeSelf());
  g->getComponent<myScript>()->activatePanel(nullptr);
}

// ---- ad countdown -------------------------------------------------------------------------------

TEST_F(SceneTest, CountdownShowsTenToZeroThenHidesAndRearms) {
  GameObject* image = obj("AdCounter");
  auto* label = add<Text>(obj("Label", image));
  auto* counter = add<CountdownManager>(obj("Countdown"));
  counter->ad_counter_image = image;
  counter->ad_counter_text = label;
  run();
  steps(5);
  EXPECT_EQ(label->text, "") << "nothing ticks on its own";

  counter->invokeRepeating("ShowCount", 1, 1);
  // The delay is counted from the next frame on, so this extra step lines the one-second waits up
  // with the ticks.
  steps(1);  // the frame in which it was scheduled
  // Counting from 10 down to 0 takes eleven ticks. The one that writes 0 also hides the image,
  // sets the counter back to 10 and ends the repeat, so the next countdown has to be scheduled
  // anew.
  for (int n = 10; n >= 0; --n) {
    seconds(1);
    EXPECT_EQ(label->text, "Ad coming in : " + std::to_string(n) + " s");
  }
  EXPECT_FALSE(image->activeSelf());
  EXPECT_EQ(counter->secondsLeft(), 10);
  EXPECT_FALSE(counter->isInvoking("ShowCount")) << "the last tick cancels the repeat";
  // Long enough for three more ticks. The text stays at 0, so the repeat has really stopped.
  seconds(3);
  EXPECT_EQ(label->text, "Ad coming in : 0 s");
}

TEST_F(SceneTest, CountdownWithoutItsLabelDoesNothing) {
  auto* counter = add<CountdownManager>(obj("Countdown"));
  run();
  // Called without a label or an image. The tick leaves the counter at 10, so no second is lost
  // while there is nothing to show it on.
  counter->ShowCount();
  EXPECT_EQ(counter->secondsLeft(), 10);
}

}  // namespace
}  // namespace dc::test
