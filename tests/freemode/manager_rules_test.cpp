// The free-mode manager's rules on a small scene built in code: which
// vehicle comes out, the switch message, the drum and bucket respawns, the
// helicopter's container, the wheel, pause and resume, the paints; and the
// scene's small components.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/code_scene.h"
#include "freemode/free_mode_first_person.h"
#include "freemode/free_mode_heli.h"
#include "freemode/free_mode_manager.h"
#include "freemode/free_mode_pause_button.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/render.h"
#include "platform/runtime.h"
#include "state/game_constants.h"

namespace dc::test {
namespace {

// Checks the manager on a scene of bare objects with no vehicle or job code: build makes them,
// wires them to the manager's fields and runs the scene. The tests then play the part of the jobs
// by setting flags in GameConstants, step some frames and read back what the manager switched on,
// moved, counted or logged. GameConstants is shared global state, so the vehicle and paint are set
// before the manager starts. The last two tests open an empty scene instead, for small components
// that need no manager.
class FreeModeRules : public CodeScene {
 protected:
  // These pointers belong to the scene of the latest build, which fills them all again; a test
  // that builds in a loop has to fetch its components anew on each pass.
  FreeModeManager* m = nullptr;
  GameObject *truck1 = nullptr, *truck1Cam = nullptr, *truck1Hud = nullptr;
  GameObject *truck2 = nullptr, *truck2Cam = nullptr, *truck2Hud = nullptr;
  GameObject *heli = nullptr, *heliHud = nullptr, *heliBody = nullptr;
  GameObject *drum = nullptr, *drumDump = nullptr, *d1 = nullptr, *d2 = nullptr;
  GameObject *bucket = nullptr, *bucketDump = nullptr, *container = nullptr, *godown = nullptr;
  GameObject *mainCam = nullptr, *wheel = nullptr, *dialog = nullptr, *pausePanel = nullptr;
  Text* dialogText = nullptr;
  std::vector<GameObject*> spots;

  // A truck with the parts the paints go to: children 0..17, child 5 and
  // child 9 with children of their own, a renderer of two slots on each.
  GameObject* truck(const std::string& name) {
    GameObject* t = obj(name);
    t->addComponent<Rigidbody>();
    // Tests reach the parts by child index, so the order of creation matters. Both slots start as
    // "plain", which lets a test tell a part painted in slot 0 only from one painted in both, and
    // from one not painted at all.
    for (int i = 0; i < 18; ++i) {
      GameObject* part = obj(std::to_string(i), t);
      part->addComponent<Renderer>()->materials = {"plain", "plain"};
      for (int j = 0; j < 3; ++j) obj(std::to_string(j), part)->addComponent<Renderer>()->materials = {"plain"};
    }
    return t;
  }

  // Makes the whole scene, then lets it run. Vehicle and texture may be out of range on purpose,
  // as with vehicle 7 or texture 2, to see that the manager then leaves things as they are.
  void build(int vehicle, int texture = 0) {
    open();
    GameConstants::gameMode = "Free";
    GameConstants::vehicle = vehicle;
    GameConstants::texture = texture;
    mainCam = obj("MainCamera");
    truck1 = truck("Truck1");
    // Cameras and HUDs start inactive while the trucks and the helicopter start active. A vehicle
    // that is on together with its HUD or camera was therefore brought out by the manager, not
    // left over from here.
    truck1Cam = obj("Truck1Camera", nullptr, false);
    truck1Hud = obj("Truck1Hud", nullptr, false);
    truck2 = truck("Truck2");
    truck2Cam = obj("Truck2Camera", nullptr, false);
    truck2Hud = obj("Truck2Hud", nullptr, false);
    heli = obj("Heli");
    // Three plain children come first, which makes the body child 3 of the helicopter.
    for (int i = 0; i < 3; ++i) obj(std::to_string(i), heli);
    heliBody = obj("Body", heli);
    heliBody->addComponent<Rigidbody>();
    heliHud = obj("HeliHud", nullptr, false);
    GameObject* jobs = obj("Jobs");
    drum = obj("Drum", jobs);
    // The drum starts in its emptied look, "Armed" off and "Placeholder" on, and so does the
    // bucket below. Tests reach the bucket's pair as child 0 and child 1, so this order has to
    // stay.
    d1 = obj("Armed", drum, false);
    d2 = obj("Placeholder", drum, true);
    drumDump = obj("DrumDump");
    bucket = obj("Bucket", jobs);
    obj("Armed", bucket, false);
    obj("Placeholder", bucket, true);
    bucketDump = obj("BucketDump");
    container = obj("Container");
    godown = obj("Godown");
    wheel = obj("Wheel");
    // No manager field set below points to the wheel, so it carries a tag to be found by.
    wheel->setTag("VehicleWheel");
    dialog = obj("Dialog", nullptr, false);
    dialogText = obj("Text", dialog)->addComponent<Text>();
    pausePanel = obj("Pause", nullptr, false);
    spots.clear();
    for (int i = 0; i < 9; ++i) {
      spots.push_back(obj("Spot" + std::to_string(i)));
      // Each spot has its own x and z, spot 3 being at (30, 0.3, -15), so a position names one
      // spot. The height of 0.3 is not zero so that the two height rules differ: a drum takes the
      // spot's height, a bucket ends at local height 0.
      spots.back()->setPosition(Vec3(10.0f * i, 0.3f, -5.0f * i));
    }
    GameObject* manager = obj("FreeModeManager");
    // The clip's name is what clicks() looks for in the log.
    auto* click = manager->addComponent<AudioSource>();
    click->clip = AudioClipRef{"click", 0.2f};
    m = manager->addComponent<FreeModeManager>();
    m->buttonClick = click;
    // Two paints per list, so textures 0 and 1 are valid indexes and 2 is past the end.
    m->truck1Textures = {"t1_a", "t1_b"};
    m->truck2FTextures = {"t2f_a", "t2f_b"};
    m->truck2BTextures = {"t2b_a", "t2b_b"};
    m->mainCamera = mainCam;
    m->truckGarbage = truck1;
    m->truckGarbageCamera = truck1Cam;
    m->truckGarbageCanvas = truck1Hud;
    m->truckCleaning = truck2;
    m->truckCleaningCamera = truck2Cam;
    m->truckCleaningCanvas = truck2Hud;
    m->heli = heli;
    m->heliCanvas = heliHud;
    m->drum = drum;
    m->drumDump = drumDump;
    m->D1 = d1;
    m->D2 = d2;
    m->bucket = bucket;
    m->bucketDump = bucketDump;
    m->container = container;
    m->HeliGarbageGodown = godown;
    m->adDialog = dialog;
    m->adText = dialogText;
    m->pausePanel = pausePanel;
    // The order gives the indexes: spawnIndex and previousIndex count along this list, as spotOf
    // does along spots.
    for (GameObject* s : spots) m->spawnPoints.push_back(s);
    // Comes last, since the manager has to find all its fields set when it starts.
    run();
  }

  // Counts the log's play lines, so it covers everything since the log was last emptied and not
  // only the latest action.
  int clicks() const { return Log::count("audio: play click"); }
  // The index of the spot an object stands on, or -1 if it is on none. Height is left out of the
  // comparison, because a bucket at (20, 0, -10) is on spot 2 although that spot is 0.3 high.
  int spotOf(const GameObject* g) const {
    for (std::size_t i = 0; i < spots.size(); ++i)
      if (glm::distance(glm::vec2(g->position().x, g->position().z),
                        glm::vec2(spots[i]->position().x, spots[i]->position().z)) < 1e-4f)
        return static_cast<int>(i);
    return -1;
  }
  // Raises the flag a finished drum job leaves. The respawn starts in one frame and completes in a
  // later one, so three steps see it through.
  void emptyDrum() {
    GameConstants::isDrumPicked = true;
    steps(3);
  }
  // A bucket job counts as finished only with both flags up, so both are raised before any frame
  // runs.
  void loadBucket() {
    GameConstants::isBucketPicked = true;
    GameConstants::isBucketDroped = true;
    steps(3);
  }
};

// One row of the start table: the vehicle chosen and what should be active afterwards.
struct StartCase {
  int vehicle;
  bool truck1, truck2, heli, mainCamera;
};

TEST_F(FreeModeRules, StartBringsOutTheChosenVehicleQuietly) {
  const StartCase cases[] = {{0, true, false, false, false},
                             {1, false, true, false, false},
                             {2, false, false, true, false},
                             {7, true, true, true, true}};  // nothing activated: the scene as it was
  for (const StartCase& c : cases) {
    SCOPED_TRACE("vehicle " + std::to_string(c.vehicle));
    build(c.vehicle);
    // In the last row truck1 is true but the vehicle is 7, so false is expected: the truck is
    // active as build left it, while its camera was never switched on. The truck2 and helicopter
    // checks work the same way, which leaves the main camera as the sign that nothing was brought
    // out.
    EXPECT_EQ(truck1->activeSelf() && truck1Cam->activeSelf() && drum->activeSelf() && drumDump->activeSelf(),
              c.truck1 && c.vehicle == 0);
    EXPECT_EQ(truck2->activeSelf() && truck2Hud->activeSelf() && bucket->activeSelf(), c.truck2 && c.vehicle == 1);
    EXPECT_EQ(heli->activeSelf() && heliHud->activeSelf(), c.heli && c.vehicle == 2);
    EXPECT_EQ(mainCam->activeSelf(), c.mainCamera);
    // Vehicles 0 to 2 count as a selection; 7 does not.
    EXPECT_EQ(m->vehicleSelected, c.vehicle <= 2);
    EXPECT_FALSE(dialog->activeSelf()) << "no message at start";
    EXPECT_EQ(clicks(), 0) << "no click at start";
    EXPECT_TRUE(GameConstants::MainMenuAdd);
    EXPECT_EQ(engine->timeScale(), 1);
    EXPECT_TRUE(Log::contains("Logging Screen: Free_Mode"));
    EXPECT_TRUE(Log::contains("HIDE BANNER FREE MODE") && Log::contains("SHOW BANNER ON TOP CENTER"));
    // The drum and the bucket start at the same spawn point, 0 or 1.
    EXPECT_EQ(m->spawnIndex, m->previousIndex);
    EXPECT_TRUE(m->spawnIndex == 0 || m->spawnIndex == 1);
    EXPECT_EQ(spotOf(drum), m->spawnIndex);
    EXPECT_EQ(spotOf(bucket), m->spawnIndex);
    // The spots are 0.3 high, so a zero here shows that the bucket's height is set apart from the
    // spot's.
    EXPECT_FLOAT_EQ(bucket->localPosition().y, 0);
    EXPECT_FLOAT_EQ(drum->position().y, spots[0]->position().y);
  }
}

// Starting from vehicle 0, the order 2, 1, 0 makes each call a real change of vehicle.
TEST_F(FreeModeRules, SwitchingVehicleShowsItsMessageAndClicks) {
  build(0);
  struct Switch {
    void (*op)(FreeModeManager&);
    int vehicle;
    const char* message;
  };
  const Switch switches[] = {
      {[](FreeModeManager& f) { f.activateHeli(); }, 2, FreeModeManager::kHeliMessage},
      {[](FreeModeManager& f) { f.activateCleaningTruck(); }, 1, FreeModeManager::kTruck2Message},
      {[](FreeModeManager& f) { f.activateGarbageTruck(); }, 0, FreeModeManager::kTruck1Message}};
  int expectedClicks = 0;
  for (const Switch& s : switches) {
    // Closed before each switch, so that a message left open by the previous one cannot pass for a
    // new one.
    dialog->setActive(false);
    s.op(*m);
    steps(1);
    ++expectedClicks;
    EXPECT_EQ(GameConstants::vehicle, s.vehicle);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(dialogText->text, s.message);
    EXPECT_EQ(clicks(), expectedClicks);
    EXPECT_EQ(truck1->activeSelf(), s.vehicle == 0);
    EXPECT_EQ(truck2->activeSelf(), s.vehicle == 1);
    EXPECT_EQ(heli->activeSelf(), s.vehicle == 2);
    EXPECT_EQ(container->activeSelf(), s.vehicle == 2);
    EXPECT_EQ(godown->activeSelf(), s.vehicle == 2) << "the drop-off only with the helicopter";
  }
  m->PressOk();
  EXPECT_FALSE(dialog->activeSelf());
  // The OK button clicks as well: three switches and one OK make four.
  EXPECT_EQ(clicks(), expectedClicks + 1);
}

TEST_F(FreeModeRules, DrumsAlternateBetweenTheFirstTwoSpawnPoints) {
  build(0);
  int at = spotOf(drum);
  for (int round = 1; round <= 6; ++round) {
    // Puts the drum back into its emptied look, so that the check below sees the respawn fill it
    // and not the state of the round before.
    d1->setActive(false);
    d2->setActive(true);
    emptyDrum();
    const int now = spotOf(drum);
    // From spot 0 the next is 1 - 0 = 1, and from there 1 - 1 = 0, so the drum never returns to
    // the spot it was emptied at.
    EXPECT_EQ(now, 1 - at) << "round " << round;
    EXPECT_TRUE(d1->activeSelf() && !d2->activeSelf()) << "the drum comes back full";
    EXPECT_FALSE(GameConstants::isDrumPicked || m->drumPicked);
    EXPECT_EQ(m->jobsDone, round);
    at = now;
  }
}

TEST_F(FreeModeRules, ADrumRespawnIsNotStartedTwice) {
  build(0);
  GameConstants::isDrumPicked = true;
  steps(1);  // the respawn starts and waits for the next frame
  // drumPicked marks a respawn under way. The global flag can still be up in the next frame, and
  // without this guard that frame would start a second respawn and jobsDone would end at 2.
  EXPECT_TRUE(m->drumPicked);
  steps(1);  // still flagged: not started again
  steps(2);
  EXPECT_EQ(m->jobsDone, 1);
}

TEST_F(FreeModeRules, BucketsNeedBothFlagsAndMoveToAnotherOfNineSpots) {
  build(1);
  // Only the first of the two flags: the manager must neither respawn the bucket nor clear the
  // flag, which is still needed when the drop follows.
  GameConstants::isBucketPicked = true;
  steps(3);
  EXPECT_EQ(m->jobsDone, 0) << "loaded but not yet dropped: nothing respawns";
  EXPECT_TRUE(GameConstants::isBucketPicked);
  std::set<int> seen;
  for (int round = 1; round <= 30; ++round) {
    // Read before the job is finished, because the respawn overwrites previousIndex with the new
    // spot.
    const int before = m->previousIndex;
    bucket->child(0)->setActive(false);
    bucket->child(1)->setActive(true);
    loadBucket();
    const int now = spotOf(bucket);
    ASSERT_GE(now, 0);
    EXPECT_NE(now, before);
    EXPECT_EQ(now, m->previousIndex);
    EXPECT_FLOAT_EQ(bucket->localPosition().y, 0);
    EXPECT_TRUE(bucket->child(0)->activeSelf() && !bucket->child(1)->activeSelf());
    EXPECT_FALSE(GameConstants::isBucketPicked || GameConstants::isBucketDroped);
    seen.insert(now);
  }
  // The half-finished job at the top added nothing, so the count equals the rounds.
  EXPECT_EQ(m->jobsDone, 30);
  // The spots are picked at random, so the test asks only for more than two different ones in 30
  // rounds; going back and forth between two spots, as drums do, would give exactly 2.
  EXPECT_GT(seen.size(), 2u) << "buckets use all nine spots";
  EXPECT_EQ(Log::count("FreeMode Manager Bucket Spawned"), 30);
}

TEST_F(FreeModeRules, DrumAndBucketShareThePreviousSpot) {
  build(1);
  while (m->previousIndex < 2) loadBucket();  // a bucket somewhere past the drums' two spots
  // Drums respawn only while the drum truck is the current vehicle, so the switch has to come
  // before the drum is emptied.
  m->activateGarbageTruck();
  emptyDrum();
  const int drumAt = spotOf(drum);
  EXPECT_TRUE(drumAt == 0 || drumAt == 1);
  // The index was 2 or more after the loop above, so a 0 or 1 here was written by the drum's
  // respawn.
  EXPECT_EQ(m->previousIndex, drumAt);
}

// With the helicopter out, finished drum and bucket flags neither count as jobs nor get cleared.
TEST_F(FreeModeRules, FlagsOfAnotherVehicleAreLeftAlone) {
  build(2);
  GameConstants::isDrumPicked = true;
  GameConstants::isBucketPicked = GameConstants::isBucketDroped = true;
  steps(3);
  EXPECT_EQ(m->jobsDone, 0);
  EXPECT_TRUE(GameConstants::isDrumPicked && GameConstants::isBucketPicked);
}

TEST_F(FreeModeRules, TheHelicoptersContainerComesBackUnlessHeld) {
  build(2);
  container->setActive(false);
  // With no container held, one frame is enough to bring a hidden one back.
  steps(1);
  EXPECT_TRUE(container->activeSelf());
  // The flag goes up before the container is hidden, so that no frame sees it hidden and not held.
  GameConstants::isContainerPicked = true;
  container->setActive(false);
  steps(2);
  EXPECT_FALSE(container->activeSelf()) << "held by the helicopter";
  EXPECT_TRUE(godown->activeSelf());
}

// The wheel is brought in line with ifHidePanel frame by frame, which is why each change is
// followed by a step. Pause and Resume set and clear that same flag.
TEST_F(FreeModeRules, TheWheelHidesDuringJobsAndPause) {
  build(0);
  EXPECT_TRUE(wheel->activeSelf());
  GameConstants::ifHidePanel = true;  // a job owns the screen
  steps(1);
  EXPECT_FALSE(wheel->activeSelf());
  GameConstants::ifHidePanel = false;
  steps(1);
  EXPECT_TRUE(wheel->activeSelf());
  m->Pause();
  steps(1);
  EXPECT_FALSE(wheel->activeSelf());
  m->Resume();
  steps(1);
  EXPECT_TRUE(wheel->activeSelf());
}

TEST_F(FreeModeRules, PauseFreezesTheVehicleAndHoldsGameTime) {
  for (int vehicle : {0, 1, 2, 5}) {  // 5: no vehicle of its own to freeze
    SCOPED_TRACE("vehicle " + std::to_string(vehicle));
    build(vehicle == 5 ? 0 : vehicle);
    // The fifth vehicle is set only after a normal start with vehicle 0, so that Pause alone meets
    // a number it has no vehicle for.
    GameConstants::vehicle = vehicle;
    // For vehicle 5 this picks the helicopter's body and HUD, merely to watch that they are left
    // untouched.
    GameObject* bodyObject = vehicle == 0 ? truck1 : vehicle == 1 ? truck2 : heliBody;
    GameObject* hud = vehicle == 0 ? truck1Hud : vehicle == 1 ? truck2Hud : heliHud;
    // Switched on by hand because in the pass for vehicle 5 the start left the helicopter's HUD
    // off, and the check after Pause needs it to have been on.
    hud->setActive(true);
    auto* body = bodyObject->getComponent<Rigidbody>();
    m->Pause();
    const double t = engine->time();
    // The frames still run during the pause; it is only game time that must not move.
    steps(10);
    EXPECT_EQ(engine->time(), t) << "game time held";
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_TRUE(GameConstants::ifHidePanel);
    EXPECT_TRUE(Log::contains("Selection wheel is hidden...."));
    // Being kinematic keeps physics from moving the body; vehicle 5 has none to freeze, so there
    // the body stays free.
    EXPECT_EQ(body->isKinematic(), vehicle != 5);
    EXPECT_EQ(hud->activeSelf(), vehicle == 5);
    m->Resume();
    steps(2);
    EXPECT_GT(engine->time(), t);
    EXPECT_FALSE(pausePanel->activeSelf() || GameConstants::ifHidePanel);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(hud->activeSelf());
    // Only the pass with vehicle 1 logs this line.
    EXPECT_EQ(Log::contains("pauseButton1 deactivated..."), vehicle == 1);
    // One click for Pause and one for Resume.
    EXPECT_EQ(clicks(), 2);
  }
}

TEST_F(FreeModeRules, TrucksArePaintedByTexture) {
  // Texture 1 takes the second entry of each list, hence the names ending in _b.
  build(0, 1);
  EXPECT_EQ(truck1->child(3)->getComponent<Renderer>()->materials[0], "t1_b");
  EXPECT_EQ(truck1->child(5)->child(1)->getComponent<Renderer>()->materials[0], "t1_b");
  // This part is painted in both slots, while child 3 changes in slot 0 and keeps "plain" in slot
  // 1.
  EXPECT_EQ(truck1->child(4)->getComponent<Renderer>()->materials, (std::vector<std::string>{"t1_b", "t1_b"}));
  EXPECT_EQ(truck1->child(3)->getComponent<Renderer>()->materials[1], "plain");
  // The second truck draws on two lists: child 17 gets its paint from truck2FTextures; child 9,
  // its own child 2 and child 10 get theirs from truck2BTextures, and child 11 gets none.
  EXPECT_EQ(truck2->child(17)->getComponent<Renderer>()->materials[0], "t2f_b");
  EXPECT_EQ(truck2->child(9)->getComponent<Renderer>()->materials[0], "t2b_b");
  EXPECT_EQ(truck2->child(9)->child(2)->getComponent<Renderer>()->materials[0], "t2b_b");
  EXPECT_EQ(truck2->child(10)->getComponent<Renderer>()->materials[0], "t2b_b");
  EXPECT_EQ(truck2->child(11)->getComponent<Renderer>()->materials[0], "plain");

  build(0, 2);  // not a paint: the trucks stay as they are
  EXPECT_EQ(truck1->child(3)->getComponent<Renderer>()->materials[0], "plain");
  EXPECT_EQ(truck2->child(17)->getComponent<Renderer>()->materials[0], "plain");
}

// The button works on the engine's time scale alone, 1 to 0 and back, so the scene holds nothing
// else. isPaused has to change with it, or the next press would go the wrong way.
TEST_F(FreeModeRules, ThePauseButtonTogglesTheGameSpeed) {
  open();
  auto* button = obj("PauseButton")->addComponent<FreeModePauseButton>();
  run();
  button->hookFreeModePauseButton();
  EXPECT_EQ(engine->timeScale(), 0);
  EXPECT_TRUE(button->isPaused);
  button->hookFreeModePauseButton();
  EXPECT_EQ(engine->timeScale(), 1);
  EXPECT_FALSE(button->isPaused);
}

TEST_F(FreeModeRules, HeliAndFirstPersonBringOutTheirParts) {
  open();
  GameObject* parts[8];
  // All parts start inactive, so finding them active after run() shows that the components
  // switched them on.
  for (int i = 0; i < 8; ++i) parts[i] = obj("Part" + std::to_string(i), nullptr, false);
  GameObject* fp = obj("FirstPersonCam", nullptr, false);
  GameObject* fpHud = obj("FirstPersonHud", nullptr, false);
  auto* h = obj("Heli")->addComponent<FreeModeHeli>();
  h->heli = parts[0];
  h->heliCanvas = parts[1];
  h->heliFollowCamera = parts[2];
  h->heliControlPanel = parts[3];
  h->leftJoyStick = parts[4];
  h->rightJoyStick = parts[5];
  h->waterGunOnOff = parts[6];
  h->camerSwitch = parts[7];
  GameObject* view = obj("View");
  auto* f = view->addComponent<FreeModeFirstPerson>();
  f->firstPerson = fp;
  f->firstPersonCanvas = fpHud;
  run();
  for (GameObject* p : parts) EXPECT_TRUE(p->activeSelf()) << p->name();
  EXPECT_TRUE(fp->activeSelf() && fpHud->activeSelf());
  // The first-person view follows its component's enabled state and not just the start: disabling
  // hides the camera and its HUD, and enabling brings both back.
  f->setEnabled(false);
  EXPECT_FALSE(fp->activeSelf() || fpHud->activeSelf());
  view->setActive(true);
  f->setEnabled(true);
  EXPECT_TRUE(fp->activeSelf() && fpHud->activeSelf());
}

}  // namespace
}  // namespace dc::test
