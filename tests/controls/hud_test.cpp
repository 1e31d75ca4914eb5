// The HUD: the tanker HUD's ray-cast pedals and gear lever, the car gauges,
// the beacon, crash feedback, horn and bucket jack, on scenes built in code.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/code_scene.h"
#include "controls/crash_sound.h"
#include "controls/drive_script_oil_t_anker.h"
#include "controls/game_ui.h"
#include "controls/horn_sound_script.h"
#include "controls/hud_camera_script.h"
#include "controls/truck_lights.h"
#include "controls/utils1.h"
#include "controls/vehicle_gui.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/gui.h"
#include "platform/runtime.h"
#include "platform/vehicles/car_controller.h"
#include "state/saved_keys.h"

namespace dc::test {
namespace {

constexpr double kDt = 1.0 / 60;

// Opens a 1280 by 720 scene for each test. Table tests call open() again for every row to start
// from a new scene, after which objects and pointers from the previous row must not be used.
class HudScene : public CodeScene {
 protected:
  void SetUp() override { open(1280, 720); }
  void open(int width, int height) { CodeScene::open(screen(width, height)); }
};

// ---- HudCameraScript ----------------------------------------------------------------------

struct TankerHudTest : HudScene {
  Camera* cam = nullptr;
  HudCameraScript* hud = nullptr;
  GameObject *race = nullptr, *brake = nullptr, *gear = nullptr, *horn = nullptr, *help = nullptr;
  // The drive script sits on a child of the root and the lights sit below that child. The HUD is
  // handed the root and the drive script, but must find the lights by itself.
  struct Vehicle {
    GameObject* root;
    DriveScript_OilTAnker* drive;
    GameObject* lights;
  };
  Vehicle scene{}, oil{}, car{};

  // The buttons' colliders in a row 10 units in front of the HUD camera; the
  // vehicles far behind it, where no button ray reaches.
  void build(int savedLevel = 0) {
    // The level has to be saved before run(), since the HUD picks its vehicle from it when the
    // scene starts.
    engine->prefs().setInt(keys::level, savedLevel);
    GameObject* camObj = obj("Hud Camera");
    cam = camObj->addComponent<Camera>();
    // The buttons are 4 units apart and 3 wide, which leaves a gap of 1 between neighbours, so a
    // ray through one centre can hit only that button.
    race = button("Race", -6);
    brake = button("Brake", -2);
    gear = button("Gear", 2);
    horn = button("Horn", 6);
    // Created inactive, so finding it active later means that the HUD has shown it.
    help = obj("Start Help", nullptr, false);
    scene = vehicle("Tanker", -100);
    oil = vehicle("Oil Tanker", -200);
    car = vehicle("Car Tanker", -300);
    hud = camObj->addComponent<HudCameraScript>();
    hud->HudCamera = cam;
    hud->raceButton = race;
    hud->breakButton = brake;
    hud->gearButton = gear;
    hud->hornButton = horn;
    hud->startButtonHelp = help;
    hud->Truck = scene.root;
    hud->Truck_oil = oil.root;
    hud->Truck_car = car.root;
    hud->driveScript = scene.drive;
    hud->Oil = oil.drive;
    hud->Car = car.drive;
    // Textures are plain names here, which lets picture() tell a pressed pedal from a released one
    // by comparing strings.
    hud->race1 = "race pressed";
    hud->race = "race";
    hud->break1 = "brake pressed";
    hud->Break = "brake";
    hud->gear1 = "forward";
    hud->gear2 = "neutral";
    hud->gear3 = "reverse";
    hud->hornClip = AudioClipRef{"horn", 0.5f};
    hud->busSoundClip = AudioClipRef{"bus", 3};
    hud->busStartClip = AudioClipRef{"busStart", 1};
    hud->crashSoundClip = AudioClipRef{"crash", 1};
    hud->lightSoundClip = AudioClipRef{"light", 0.2f};
  }
  GameObject* button(const std::string& name, float x) {
    GameObject* g = obj(name);
    g->setPosition(Vec3(x, 0, 10));
    g->addComponent<BoxCollider>()->setSize(Vec3(3, 3, 0.2f));
    g->addComponent<Renderer>();
    return g;
  }
  Vehicle vehicle(const std::string& name, float z) {
    GameObject* root = obj(name);
    root->setPosition(Vec3(0, 0, z));
    GameObject* front = obj("TruckFront", root);
    auto* body = front->addComponent<Rigidbody>();
    body->setMass(8000);
    // Kinematic, so the vehicle stays in place with no ground under it. The mass still matters,
    // because the brake force is computed from it.
    body->setIsKinematic(true);
    auto* drive = front->addComponent<DriveScript_OilTAnker>();
    GameObject* lights = obj("Head Lights", front);
    return {root, drive, lights};
  }

  // The first four values index the array in at(), so both must keep the same order. Nowhere has
  // no entry there and must stay last.
  enum Where { Race, Brake, Gear, Horn, Nowhere };
  Vec2 at(Where w) const {
    const GameObject* targets[] = {race, brake, gear, horn};
    // Nowhere is a pixel close to the screen's corner, where the ray meets no button. The other
    // places are the projected centres of the colliders.
    return w == Nowhere ? Vec2(3, 3) : Vec2(cam->worldToScreenPoint(targets[w]->position()));
  }
  void touch(int finger, TouchPhase phase, Where where) {
    // One event per step: each phase gets a frame of its own, so a press and its release are never
    // handled together.
    engine->input().queueTouch(finger, phase, at(where));
    steps(1);
  }
  void tap(Where where) {
    touch(0, TouchPhase::Began, where);
    touch(0, TouchPhase::Ended, where);
  }
  static std::string picture(const GameObject* g) { return g->getComponent<Renderer>()->mainTexture; }
  DriveScript_OilTAnker& drive() const { return *hud->driveScript; }
};

TEST_F(TankerHudTest, SavedLevelChoosesTheVehicle) {
  // Levels 1, 3 and 10 choose the tanker, 4, 6 and 8 the second vehicle, and the remaining rows
  // keep the one already set in the HUD's fields.
  struct Case {
    int level;
    char which;  // 's' the scene's, 'o' the tanker, 'c' the second one
  } cases[] = {{1, 'o'}, {3, 'o'}, {10, 'o'}, {4, 'c'}, {6, 'c'}, {8, 'c'}, {0, 's'}, {2, 's'}, {5, 's'}, {11, 's'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    open(1280, 720);
    build(c.level);
    run();
    const Vehicle& v = c.which == 'o' ? oil : c.which == 'c' ? car : scene;
    // build() pointed these fields at the scene's vehicle, so for an 'o' or 'c' row the HUD must
    // have replaced the root, the script and the lights together.
    EXPECT_EQ(hud->Truck.get(), v.root);
    EXPECT_EQ(hud->driveScript.get(), v.drive);
    EXPECT_EQ(hud->SelectedTruckLights.get(), v.lights);
    // Two sources added to the vehicle: the horn's first.
    const auto sources = v.root->getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(hud->mAudioSource2.get(), sources[0]);
    EXPECT_EQ(hud->mAudioSource.get(), sources[1]);
    EXPECT_TRUE(Log::contains("Drive script working"));
    // Starting the scene starts all three engines, not just the chosen vehicle's.
    for (const Vehicle* each : {&scene, &oil, &car}) EXPECT_EQ(each->drive->engineStart, 1);
  }
}

TEST_F(TankerHudTest, GearLeverCyclesNeutralForwardReverse) {
  build();
  run();
  EXPECT_EQ(hud->direction, 0);
  // Each pair is the state after one more tap, beginning from neutral at 0. The fourth tap repeats
  // the first, which proves that the cycle closes.
  const std::pair<float, const char*> expected[] = {{1, "forward"}, {-1, "reverse"}, {0, "neutral"}, {1, "forward"}};
  for (const auto& [direction, shown] : expected) {
    tap(Gear);
    EXPECT_EQ(hud->direction, direction);
    EXPECT_EQ(picture(gear), shown);
  }
  // A press that does not end on the lever does not step it.
  touch(0, TouchPhase::Began, Gear);
  touch(0, TouchPhase::Ended, Nowhere);
  EXPECT_EQ(hud->direction, 1);
}

TEST_F(TankerHudTest, RacePedalDrivesInTheSelectedGear) {
  struct Case {
    int gearTaps;
    float accelerator;
  } cases[] = {{0, 0}, {1, 1}, {2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gearTaps);
    open(1280, 720);
    build();
    run();
    for (int i = 0; i < c.gearTaps; ++i) tap(Gear);
    // Only the press is sent, so the pedal is still held while the checks run.
    touch(0, TouchPhase::Began, Race);
    EXPECT_EQ(drive().accelerator, c.accelerator);
    EXPECT_TRUE(drive().raceOn) << "on even in neutral, where it gives no power";
    EXPECT_EQ(picture(race), "race pressed");
    // The text must match the logged line letter for letter, its spelling included. The
    // accelerator appears as a whole number, such as -1 in reverse.
    EXPECT_EQ(Log::count("Racing on, drive Script accelaerator " + std::to_string(static_cast<int>(c.accelerator))), 1);
    EXPECT_FALSE(help->activeSelf()) << "the engine is running";
  }
}

TEST_F(TankerHudTest, PedalsReleaseOnlyWhenATouchEndsOverACollider) {
  using P = TouchPhase;
  struct Step {
    int finger;
    P phase;
    Where where;
  };
  // What releases the pedals is a touch ending with its ray on a collider, whichever finger and
  // whichever button that is. Moving or cancelling a touch does nothing, nor does ending one over
  // empty space. One such ending lets go of both pedals, even when it is a third finger tapping
  // the horn.
  struct Case {
    const char* name;
    std::vector<Step> after;  // once finger 0 holds the race pedal and finger 1 the brake
    bool released;
  } cases[] = {
      {"lifted over empty space", {{0, P::Ended, Nowhere}, {1, P::Ended, Nowhere}}, false},
      {"moved off", {{0, P::Moved, Nowhere}, {1, P::Moved, Horn}}, false},
      {"canceled over the pedals", {{0, P::Canceled, Race}, {1, P::Canceled, Brake}}, false},
      {"race finger lifted over its pedal", {{0, P::Ended, Race}}, true},
      {"brake finger lifted over the race pedal", {{1, P::Ended, Race}}, true},
      {"a third finger taps the horn", {{2, P::Began, Horn}, {2, P::Ended, Horn}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(1280, 720);
    build();
    run();
    // In neutral the accelerator would be 0 whether the pedal is held or not. In forward a held
    // pedal reads 1, so a release becomes visible.
    tap(Gear);  // forward
    touch(0, P::Began, Race);
    touch(1, P::Began, Brake);
    // The brake force is the mass of the vehicle's body, 8000, times the script's brakeValue.
    EXPECT_EQ(drive().brake, 8000 * drive().brakeValue);
    EXPECT_EQ(picture(brake), "brake pressed");
    for (const Step& s : c.after) touch(s.finger, s.phase, s.where);
    EXPECT_EQ(drive().raceOn, !c.released);
    EXPECT_EQ(drive().accelerator, c.released ? 0 : 1);
    EXPECT_EQ(drive().brake > 0, !c.released);
    EXPECT_EQ(picture(race), c.released ? "race" : "race pressed");
    EXPECT_EQ(picture(brake), c.released ? "brake" : "brake pressed");
    // No step ends on the gear lever, so releasing the pedals must leave the gear in forward.
    EXPECT_EQ(hud->direction, 1);
  }
}

TEST_F(TankerHudTest, StartHelpShowsWhenTheEngineIsOff) {
  build();
  run();
  // Has to come after run(), because starting the scene sets engineStart to 1.
  drive().engineStart = 0;
  touch(0, TouchPhase::Began, Race);
  EXPECT_TRUE(help->activeSelf());
}

TEST_F(TankerHudTest, MouseDownOnTheHornSoundsItUnlessPaused) {
  build();
  run();
  // Button down and button up go into separate frames, and the up clears the state so that the
  // next click counts as a new press.
  const auto click = [&](Where w) {
    engine->input().queueMouse(0, true, at(w));
    steps(1);
    engine->input().queueMouse(0, false, at(w));
    steps(1);
  };
  click(Horn);
  EXPECT_EQ(Log::count("audio: oneshot horn Tanker"), 1);
  click(Race);
  hud->isPause = true;
  click(Horn);
  // Still 1 from the click before the pause: the paused click has added nothing.
  EXPECT_EQ(Log::count("audio: oneshot horn Tanker"), 1);
  EXPECT_FALSE(drive().raceOn) << "the mouse does not drive";
}

TEST_F(TankerHudTest, SoundOperations) {
  build();
  // Added before run(), when the HUD adds its own two sources, so that getComponent() finds this
  // one first. The bus sound is expected on it.
  scene.root->addComponent<AudioSource>();  // the engine's own source comes first
  run();
  // playBusStart is listed twice because one call must write two lines: the looping bus sound and
  // the one-shot start sound.
  struct Case {
    const char* method;
    const char* line;
  } cases[] = {
      {"playBusStart", "audio: play bus Tanker"},        {"playBusStart", "audio: oneshot busStart Tanker"},
      {"stopBusSound", "audio: stop bus Tanker"},        {"playBusSound", "audio: play bus Tanker"},
      {"playCrashSound", "audio: oneshot crash Tanker"}, {"playLightSound", "audio: oneshot light Tanker"},
      {"playHorn", "audio: oneshot horn Tanker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Cleared for each row, so a matching line can come only from the call under test and not from
    // an earlier one.
    Log::clear();
    ASSERT_EQ(hud->gameObject().sendMessage(c.method), 1);
    EXPECT_TRUE(Log::contains(c.line));
  }
  const AudioSource* engineSound = scene.root->getComponent<AudioSource>();
  EXPECT_TRUE(engineSound->loop);
  EXPECT_EQ(engineSound->clip.name, "bus");
  // These two are checked only for being reachable by name; nothing is asked about their effect.
  EXPECT_EQ(hud->gameObject().sendMessage("playBreakSound"), 1);
  EXPECT_EQ(hud->gameObject().sendMessage("startFunction"), 1);
}

// ---- VehicleGUI -----------------------------------------------------------------------------

struct GaugesTest : HudScene {
  VehicleGUI* gauges = nullptr;

  // The car has no CarController, so the component draws nothing by itself and every command the
  // tests read comes from draw().
  void build() {
    gauges = obj("Car")->addComponent<VehicleGUI>();
    gauges->arrow = "needle";
    gauges->tachoMeter = "dial";
    gauges->shiftGUI = "boostFrame";
    gauges->barShiftGUI = "boostFill";
    run();
  }
  // Clears the recorded commands first, so the result belongs to this call alone. The span does
  // not own them: use it, and pointers taken from it, before the next draw().
  std::span<const GuiCommand> draw(const VehicleGUI::Readings& r) {
    engine->gui().clear();
    gauges->drawGauges(r);
    return engine->gui().commands();
  }
  // Returns the first texture command of that name, or null if there is none, so check the result
  // before reading through it. The pointer leads into the recorded commands themselves.
  static const GuiCommand* texture(std::span<const GuiCommand> cmds, const std::string& name) {
    for (const GuiCommand& c : cmds)
      if (c.kind == GuiCommand::Texture && c.texture == name) return &c;
    return nullptr;
  }
  // Keeps the drawing order, which the tests index by: gear, unlit digits, speed, unit.
  static std::vector<const GuiCommand*> labels(std::span<const GuiCommand> cmds) {
    std::vector<const GuiCommand*> out;
    for (const GuiCommand& c : cmds)
      if (c.kind == GuiCommand::Label) out.push_back(&c);
    return out;
  }
};

TEST_F(GaugesTest, NeedleAngleFollowsTheRpm) {
  build();
  // The angle is rpm / 20 - 175, kept within -180 and 90. 1000 gives 50 - 175 = -125 and 5300
  // lands exactly on 90; 7000 would give 175 and is cut to 90, while -200 would give -185 and is
  // cut to -180.
  struct Case {
    float rpm, angle;
  } cases[] = {{3500, 0}, {0, -175}, {1000, -125}, {5300, 90}, {7000, 90}, {-200, -180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    const auto cmds = draw({1, c.rpm, 0, 0});
    EXPECT_FLOAT_EQ(gauges->thisAngle, c.angle);
    ASSERT_TRUE(texture(cmds, "needle"));
    EXPECT_FLOAT_EQ(texture(cmds, "needle")->rotation, c.angle);
    // Only the needle turns: the dial before it and the text after it do not.
    EXPECT_EQ(texture(cmds, "dial")->rotation, 0);
    for (const GuiCommand* l : labels(cmds)) EXPECT_EQ(l->rotation, 0) << l->text;
  }
}

TEST_F(GaugesTest, GearLabelShowsGearReverseOrNeutral) {
  build();
  const Vec4 green(0, 1, 0, 1), red(1, 0, 0, 1), white(1);
  // Speed decides first: at 1 or below the label is N whatever the gear, and exactly 1 still
  // counts as standing. Above that a positive gear shows its number, and gear 0 or less shows R.
  struct Case {
    int gear;
    float speed;
    const char* text;
    Vec4 color;
  } cases[] = {{3, 50, "3", green}, {1, 1.5f, "1", green},  {0, 10, "R", red}, {-1, 10, "R", red},
               {2, 1, "N", white},  {-1, 0.5f, "N", white}, {4, 0, "N", white}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gear " << c.gear << " speed " << c.speed);
    const auto cmds = draw({c.gear, 1000, 0, c.speed});
    // The field keeps the gear as it was read, even when the label says N.
    EXPECT_EQ(gauges->gearst, c.gear);
    const auto ls = labels(cmds);
    ASSERT_EQ(ls.size(), 4u);  // gear, unlit digits, speed, unit
    EXPECT_EQ(ls[0]->text, c.text);
    EXPECT_EQ(ls[0]->color, c.color);
  }
}

TEST_F(GaugesTest, LayoutOnTheScreen) {
  build();
  // Must equal the size that SetUp() opens, because the layout is checked as fractions of the
  // screen.
  const float w = 1280, h = 720;
  const auto cmds = draw({2, 4000, 48, 57.9f});

  const GuiCommand* frame = texture(cmds, "boostFrame");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->color, Vec4(1, 1, 1, 0.5f));
  // 0.50625 of 1280 is 648. The frame is drawn half transparent and the fill fully opaque.
  EXPECT_FLOAT_EQ(frame->rect.x, 0.50625f * w);
  const GuiCommand* fill = texture(cmds, "boostFill");
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->color, Vec4(1));
  EXPECT_FLOAT_EQ(fill->rect.width, Utils1::getX(48));  // the fill grows with the boost

  // Everything of the dial is placed in the group at (0.5625 W, 0.75 H).
  const Vec2 group(0.5625f * w, 0.75f * h);
  const GuiCommand* dial = texture(cmds, "dial");
  // Recorded positions are absolute, with the group's origin already added: the group is at (720,
  // 540), which puts the dial at about (741.3, 558).
  EXPECT_FLOAT_EQ(dial->rect.x, group.x + 0.016666668f * w);
  EXPECT_FLOAT_EQ(dial->rect.y, group.y + 0.025f * h);
  EXPECT_EQ(texture(cmds, "needle")->rect, dial->rect);
  // The needle shares the dial's rectangle but turns about its own pivot, at 720 + 88 = 808 across
  // and 540 + 74.25 = 614.25 down.
  EXPECT_FLOAT_EQ(texture(cmds, "needle")->pivot.x, group.x + 0.06875f * w);
  EXPECT_FLOAT_EQ(texture(cmds, "needle")->pivot.y, group.y + 0.103125f * h);

  const auto ls = labels(cmds);
  ASSERT_EQ(ls.size(), 4u);
  EXPECT_EQ(ls[0]->fontSize, 13);  // whole part of 1280 / 96
  EXPECT_EQ(ls[1]->text, "000");
  EXPECT_EQ(ls[1]->color, Vec4(0, 0, 0, 0.5f));
  EXPECT_EQ(ls[1]->fontSize, 20);
  // 57.9 is cut to its whole part, not rounded to 58.
  EXPECT_EQ(ls[2]->text, "57");
  EXPECT_EQ(ls[2]->color, Vec4(1, 1, 0, 1));
  // The speed lies exactly over the dark "000", so the unlit digits show behind it like those of a
  // segment display.
  EXPECT_EQ(ls[2]->rect, ls[1]->rect);
  EXPECT_EQ(ls[3]->text, "KM/H");
  EXPECT_EQ(ls[3]->fontSize, 13);
  EXPECT_FLOAT_EQ(ls[3]->rect.x, group.x + 0.05729167f * w);
  // The group has to be closed last, or its offset would carry over to whatever is drawn next.
  EXPECT_EQ(cmds.back().kind, GuiCommand::EndGroup);
}

TEST_F(GaugesTest, BoostBarShowsOnlyWithBoost) {
  build();
  // Zero is tested as well as a negative boost: the bar needs a value above 0, and the dial is
  // drawn either way.
  for (const float boost : {0.0f, -1.0f}) {
    SCOPED_TRACE(boost);
    const auto cmds = draw({1, 1000, boost, 0});
    EXPECT_FALSE(texture(cmds, "boostFrame"));
    EXPECT_FALSE(texture(cmds, "boostFill"));
    EXPECT_TRUE(texture(cmds, "dial"));
    EXPECT_EQ(labels(cmds)[0]->text, "N");
    EXPECT_EQ(labels(cmds)[0]->color, Vec4(1));  // white, as after a bar
  }
  EXPECT_TRUE(texture(draw({1, 1000, 0.5f, 20}), "boostFrame"));
}

TEST_F(GaugesTest, DrawsTheCarControllersReadingsEveryFrame) {
  GameObject* car = obj("Car");
  car->addComponent<Rigidbody>()->setMass(1200);
  auto* controller = car->addComponent<CarController>();
  gauges = car->addComponent<VehicleGUI>();
  gauges->arrow = "needle";
  run();
  steps(1);
  EXPECT_EQ(gauges->gearst, controller->currentGear());
  // The expected angle goes through the same needleAngle() as the drawing, so this checks that the
  // controller's rpm gets there; the formula itself is covered by the rpm table.
  EXPECT_FLOAT_EQ(gauges->thisAngle, VehicleGUI::needleAngle(controller->engineRpm()));
  const auto ls = labels(engine->gui().commands());
  ASSERT_EQ(ls.size(), 4u);
  EXPECT_EQ(ls[0]->text, "N");  // at rest
  EXPECT_EQ(ls[2]->text, "0");
}

TEST_F(GaugesTest, DrawsNothingWithoutACarController) {
  gauges = obj("Car")->addComponent<VehicleGUI>();
  run();
  steps(1);
  EXPECT_TRUE(engine->gui().commands().empty());
}

// ---- TruckLights ---------------------------------------------------------------------------

TEST_F(HudScene, BeaconFlashesBothLightsTogether) {
  // A tick switches both lights off only if both were on; otherwise it switches both on. Lights
  // that start out of step are therefore in step from the first tick.
  struct Case {
    bool one, two;
    bool afterFirstTick;
  } cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.one << c.two);
    open(1280, 720);
    GameObject* one = obj("Light1", nullptr, c.one);
    GameObject* two = obj("Light2", nullptr, c.two);
    auto* beacon = obj("Beacon")->addComponent<TruckLights>();
    beacon->lightOne = one;
    beacon->lightTwo = two;
    run();
    // Stops short of the first tick, so the lights must still be as the scene set them, mismatched
    // or not.
    seconds(0.9);
    EXPECT_EQ(std::make_pair(one->activeSelf(), two->activeSelf()), std::make_pair(c.one, c.two));
    seconds(0.2);  // the first tick at 1 s
    EXPECT_EQ(one->activeSelf(), c.afterFirstTick);
    EXPECT_EQ(two->activeSelf(), c.afterFirstTick);
    // The clock now stands at 2.1 s, just past the second tick, and the next wait takes it to 3.1
    // s, past the third. Each wait of a second thus spans exactly one tick.
    seconds(1);
    EXPECT_EQ(one->activeSelf(), !c.afterFirstTick);
    EXPECT_EQ(two->activeSelf(), !c.afterFirstTick);
    seconds(1);
    EXPECT_EQ(one->activeSelf(), c.afterFirstTick);
  }
}

// ---- CrashSound ----------------------------------------------------------------------------

TEST_F(HudScene, CrashIntoBuildingsOrBarriersVibratesAndPlaysTheCrash) {
  // Only the tag of the object that was hit separates the rows; the fall is the same in all four.
  // The tag text must match exactly, "Hardle" included.
  struct Case {
    const char* tag;
    bool crash;
  } cases[] = {{"buildings", true}, {"Hardle", true}, {"TrafficCar", false}, {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    open(1280, 720);
    GameObject* wall = obj("Wall");
    wall->setTag(c.tag);
    wall->addComponent<BoxCollider>()->setSize(Vec3(20, 1, 20));
    GameObject* cam = obj("Main 2D Camera");
    // The crash is expected from the source on the camera's object, which is why the log line
    // names the camera and not the truck.
    cam->addComponent<AudioSource>();
    GameObject* truck = obj("Truck");
    truck->setPosition(Vec3(0, 2, 0));
    truck->addComponent<Rigidbody>()->setMass(100);
    truck->addComponent<BoxCollider>();
    auto* crash = truck->addComponent<CrashSound>();
    crash->Main2dCamera = cam->addComponent<Camera>();
    crash->Crashsound = AudioClipRef{"crash", 1};
    run();
    seconds(2);  // falls onto the wall
    // Exactly one reaction is allowed during the two seconds, so resting on the wall after the
    // impact must not set it off again. The log also has to start empty in each reopened scene, as
    // two rows both expect 1.
    EXPECT_EQ(Log::count("app: vibrate"), c.crash ? 1 : 0);
    EXPECT_EQ(Log::count("audio: oneshot crash Main 2D Camera"), c.crash ? 1 : 0);
  }
}

// ---- horn and bucket jack ------------------------------------------------------------------

TEST_F(HudScene, HornButtonStartsTheHorn) {
  GameObject* hornObj = obj("Horn");
  auto* horn = hornObj->addComponent<AudioSource>();
  horn->clip = AudioClipRef{"horn", 0.5f};
  auto* script = obj("HUD")->addComponent<HornSoundScript>();
  script->hornSound = horn;
  run();
  // Calls the handler by its name, as a button hook does; the result of 1 shows that the name
  // reached one.
  ASSERT_EQ(script->gameObject().sendMessage("hookHornSound"), 1);
  EXPECT_TRUE(horn->clipPlaying());
  EXPECT_EQ(Log::count("audio: play horn Horn"), 1);
}

TEST_F(HudScene, BucketJackMovesWhileHeldAndStaysWhereItIsOnRelease) {
  GameObject* bucket = obj("Bucket");
  auto* anim = bucket->addComponent<Animation>();
  anim->addClip("BucketJackAnimation", 4);
  anim->defaultClip = "BucketJackAnimation";
  // Keeps the jack still until PointerDown(), so the time measured below comes from the held
  // button alone.
  anim->playAutomatically = false;
  GameObject* soundObj = obj("Bucket Sound");
  // The script is handed only the bucket, so it has to find the sound in the scene, where this tag
  // marks it.
  soundObj->setTag("bucketSound");
  soundObj->addComponent<AudioSource>()->clip = AudioClipRef{"jack", 1};
  auto* ui = obj("HUD")->addComponent<GameUi>();
  ui->BucketAnimation = bucket;
  run();

  ui->PointerDown();
  EXPECT_EQ(Log::count("audio: play jack Bucket Sound"), 1);
  seconds(1);
  // A copy of the number, not a pointer to the state, since it is compared after more time has
  // passed.
  const float held = anim->state("BucketJackAnimation")->time;
  EXPECT_NEAR(held, 1, 0.05f);
  ui->PointerUp();
  seconds(1);
  EXPECT_EQ(anim->state("BucketJackAnimation")->time, held);
  // Releasing sets the speed to 0 and leaves the time alone. Rewinding here would drop the bucket
  // back to its starting position.
  EXPECT_EQ(anim->state("BucketJackAnimation")->speed, 0);

  ui->PointerDown();  // resumes from where it was held
  seconds(1);
  // About 2 in all: one second from each hold. A press that restarted the clip would read about 1.
  EXPECT_NEAR(anim->state("BucketJackAnimation")->time, held + 1, 0.05f);
}

}  // namespace
}  // namespace dc::test
