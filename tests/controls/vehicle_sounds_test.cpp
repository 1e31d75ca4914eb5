// The vehicles' sounds on the proving ground as the game ships it: each road
// vehicle's engine note runs from the moment it comes out and the hidden ones
// stay silent, the drive script's note rises with the revs, the garbage
// trucks' horn button sounds the horn and braking at speed hisses, and the
// helicopter's rotor and water gun are heard.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "controls/drive_script.h"
#include "controls/proving_ground_manager.h"
#include "platform/bodies/rigidbody.h"
#include "platform/core/log.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {
namespace {

using PG = ProvingGroundManager;

// The proving ground with `vehicle` out, "Arrow" controls, run at 50 frames a second.
class Ground {
 public:
  explicit Ground(int vehicle) {
    GameConstants::resetToInitialValues();
    Log::clear();
    GameConstants::vehicle = vehicle;
    GameConstants::gameMode = ids::mode::Free;
    GameConstants::controls = ids::controls::Arrow;
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine_ = std::make_unique<Engine>(c);
    if (auto err = engine_->loadSceneNow(ids::scene::ProvingGround)) ADD_FAILURE() << err->what();
    frame();
  }
  ~Ground() {
    engine_.reset();
    GameConstants::resetToInitialValues();
  }

  GameObject& get(const std::string& path) const {
    GameObject* g = engine_->activeScene()->findPath(path);
    if (!g) throw std::runtime_error("no object " + path);
    return *g;
  }
  AudioSource& sound(const std::string& path) const { return *get(path).getComponent<AudioSource>(); }
  float speed(const std::string& path) const { return glm::length(get(path).getComponent<Rigidbody>()->velocity()); }

  void frame() { engine_->step(kFrame); }
  void run(double seconds) {
    for (long i = std::lround(seconds / kFrame); i > 0; --i) frame();
  }
  template <class F>
  bool runUntil(F&& done, double limit) {
    for (double t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  // A finger put down on a shown widget (and the frame that takes it), and lifted.
  void press(const std::string& path) {
    const Vec2 at = get(path).getComponent<RectTransform>()->rect().center();
    ASSERT_EQ(engine_->ui().pressTarget(at), &get(path)) << "a touch on " << path << " does not reach it";
    engine_->input().queueTouch(0, TouchPhase::Began, at);
    frame();
  }
  void lift(const std::string& path) {
    engine_->input().queueTouch(0, TouchPhase::Ended, get(path).getComponent<RectTransform>()->rect().center());
    frame();
  }
  void tap(const std::string& path) {
    press(path);
    lift(path);
  }

 private:
  static constexpr double kFrame = 0.02;
  std::unique_ptr<Engine> engine_;
};

// Each road vehicle and the source that carries its engine note.
struct EngineNote {
  int vehicle;
  const char* source;
};
constexpr EngineNote kEngines[] = {{PG::DrumTruck, "Vehicles/DrumTruck"},
                                   {PG::BucketTruck, "Vehicles/BucketTruck"},
                                   {PG::Tanker, "Vehicles/Tanker/TruckFront"},
                                   {PG::CarTruck, "Vehicles/CarTruck"},
                                   {PG::DriveTruck, "Vehicles/DriveTruck"}};

TEST(VehicleSounds, TheVehicleOutRunsItsEngineNoteAndTheHiddenOnesStaySilent) {
  for (const EngineNote& out : kEngines) {
    SCOPED_TRACE(out.source);
    Ground g(out.vehicle);
    for (const EngineNote& e : kEngines) {
      const AudioSource& s = g.sound(e.source);
      EXPECT_EQ(s.clip.name, "engine");
      EXPECT_TRUE(s.loop);
      EXPECT_EQ(s.clipPlaying(), e.vehicle == out.vehicle) << e.source;
    }
    EXPECT_EQ(Log::count("audio: play engine"), 1);
  }
}

// The drive script's note: idle at rest, higher with the revs as the pedal
// is held, as the speed wheel's rpm gives it.
TEST(VehicleSounds, TheDriveScriptTrucksEngineNoteRisesWithTheRevs) {
  Ground g(PG::DriveTruck);
  const AudioSource& note = g.sound("Vehicles/DriveTruck");
  const DriveScript& drive = *g.get("Vehicles/DriveTruck").getComponent<DriveScript>();
  EXPECT_NEAR(note.pitch, 1, 0.02f);
  g.press("Vehicles/DriveTruck/Hud/Accelerator");
  g.run(4);
  EXPECT_TRUE(note.clipPlaying());
  EXPECT_GT(note.pitch, 1.3f);
  EXPECT_NEAR(note.pitch, drive.busSpeed / 200 + 1, 1e-4f);
}

// Pressing the horn button is heard at once; braking at speed hisses.
TEST(VehicleSounds, TheGarbageTrucksHornButtonSoundsAndBrakingAtSpeedHisses) {
  for (int vehicle : {PG::DrumTruck, PG::BucketTruck}) {
    const std::string truck = vehicle == PG::DrumTruck ? "Vehicles/DrumTruck" : "Vehicles/BucketTruck";
    SCOPED_TRACE(truck);
    Ground g(vehicle);
    const AudioSource& horn = g.sound(truck + "/Horn");
    EXPECT_FALSE(horn.clipPlaying());
    g.press(truck + "/Hud/Canvas/Horn");
    EXPECT_TRUE(horn.clipPlaying());
    EXPECT_EQ(horn.clip.name, "horn");
    g.lift(truck + "/Hud/Canvas/Horn");

    const AudioSource& hiss = g.sound(truck + "/AirBrake");
    g.press(truck + "/Hud/Canvas/Accelerator");
    ASSERT_TRUE(g.runUntil([&] { return g.speed(truck) > 16; }, 20)) << "never up to speed";
    g.lift(truck + "/Hud/Canvas/Accelerator");
    EXPECT_FALSE(hiss.clipPlaying());
    g.press(truck + "/Hud/Canvas/Brake");
    EXPECT_TRUE(hiss.clipPlaying());
    EXPECT_EQ(hiss.clip.name, "air_brake");
  }
}

// The rotor's chop runs while the helicopter is out; the water gun is heard
// in the gun's view and stops when the view goes.
TEST(VehicleSounds, TheHelicopterRotorRunsAndTheGunViewHearsTheWaterGun) {
  Ground g(PG::Helicopter);
  const AudioSource& rotor = g.sound("Vehicles/Helicopter/Body/MainRotor");
  EXPECT_TRUE(rotor.clipPlaying());
  EXPECT_EQ(rotor.clip.name, "rotor");
  const AudioSource& gun = g.sound("Vehicles/Helicopter/Body/WaterGun/GunCamera");
  EXPECT_FALSE(gun.clipPlaying());
  g.tap("Vehicles/Helicopter/Hud/WaterGunButton");
  ASSERT_TRUE(g.get("Vehicles/Helicopter/Body/WaterGun/GunCamera").activeInHierarchy());
  EXPECT_TRUE(gun.clipPlaying());
  EXPECT_EQ(gun.clip.name, "water_gun");
  g.tap("Vehicles/Helicopter/Hud/WaterGunButton");
  EXPECT_FALSE(gun.clipPlaying());
  EXPECT_TRUE(rotor.clipPlaying());
}

}  // namespace
}  // namespace dc::test
