// The garbage truck's driving figures on the rig built in code, driven
// through its VehicleController, at 30, 60 and 144 frames per second.
#include "support/truck_figures.h"

#include "vehicles/vehicle_rig.h"

namespace dc::test {
namespace {

// The rig's truck on its own sites: the open ground at the origin, the ramp,
// and a wall across the ground 155 m ahead of the origin. Where the prefab's
// figures on the proving ground differ on purpose: the rig's nose is the
// middle of its body box's front, it is held on the ramp by the foot brake,
// and its rear axle's side slip is watched at full lock.
class RigTruck final : public TruckDriver {
 public:
  static constexpr float kWallFace = 155;

  RigTruck(double fps, TruckSite site) : world_(fps) {
    switch (site) {
      case TruckSite::Lane:
        truck_ = world_.truckAtRest(Vec3(0), 0, layout_);
        break;
      case TruckSite::Ramp: {
        world_.ramp();
        Vec3 position;
        Quat rotation;
        VehicleWorld::onRamp(layout_, position, rotation);
        truck_ = world_.truck(position, rotation, layout_);
        break;
      }
      case TruckSite::Building:
        world_.box("Wall", Vec3(0, 2, kWallFace + 0.5f), Vec3(20, 4, 1));
        truck_ = world_.truckAtRest(Vec3(0), 0, layout_);
        break;
    }
    world_.start();
  }

  double frameTime() const override { return world_.frameTime(); }
  void frame() override { world_.frame(); }
  void drive(const TruckControls& c) override { truck_.drive(c.steer, c.throttle, c.brake, c.handbrake); }
  const Rigidbody& body() const override { return *truck_.body; }
  float speed() const override { return truck_.speed(); }
  float nose() const override { return truck_.position().z + layout_.bodyCenter.z + layout_.bodySize.z / 2; }
  float buildingFace() const override { return kWallFace; }
  std::optional<Vec3> slipPoint() const override { return Vec3(0, 0, -layout_.halfWheelbase); }

 private:
  TruckLayout layout_;
  VehicleWorld world_;
  Truck truck_;
};

FigureBook& rigFigures() {
  static FigureBook book([](double fps, TruckSite site) { return std::make_unique<RigTruck>(fps, site); },
                         RampHold::Brake);
  return book;
}

class TruckFigures : public ::testing::TestWithParam<double> {};

TEST_P(TruckFigures, HoldAtThisFrameRate) {
  const Figures& f = rigFigures().at(GetParam());
  expectTruckFigures(f);
  EXPECT_LT(f.lockSideSlip, 0.5f) << "slides at full lock";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TruckFigures, ::testing::ValuesIn(kFigureFrameRates), frameRateName);

TEST(TruckFiguresAcrossFrameRates, AgreeWithinFivePercent) { expectFiguresAgreeAcrossFrameRates(rigFigures()); }

}  // namespace
}  // namespace dc::test
