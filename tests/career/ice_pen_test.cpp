// The ice pen on the career city's plaza: each block of ice that reaches the
// pen melts away, and the last one lights the lamp over it and puts the
// pen's text on the objective banner.
#include "career/career_city.h"
#include "career/remove_ice_objective.h"
#include "platform/ui/ui.h"

namespace dc::test {
namespace {

class IcePen : public CareerCity {
 protected:
  static constexpr const char* kPen = "IceSite/Pen";
  static constexpr const char* kBanner = "CareerManager/Canvas/ObjectiveStrip/Label";

  // A block brought over the pen's middle, as a truck's push leaves it.
  void pushIn(int block) {
    GameObject& b = get("IceSite/Blocks/Block" + std::to_string(block));
    b.setPosition(get(kPen).position() + Vec3(0, 1, 0));
    run(0.3);
  }
};

TEST_F(IcePen, TheLastBlockInClearsThePenAndPutsUpTheBanner) {
  openLevel(1);
  auto& pen = *get(kPen).getComponent<RemoveIceObjective>();
  ASSERT_EQ(pen.NumberOFBlockToRemove, 3);
  run(1);
  EXPECT_TRUE(shown("IceSite/Blocks/Block0")) << "the blocks lie outside the pen";
  EXPECT_EQ(pen.NumberOFBlockToRemove, 3);
  pushIn(0);
  EXPECT_EQ(find("IceSite/Blocks/Block0"), nullptr) << "a block melts away as it arrives";
  EXPECT_EQ(pen.NumberOFBlockToRemove, 2);
  get(kDrumTruck).setPosition(get(kPen).position() + Vec3(0, 0.8f, 0));  // the truck itself is no block
  run(0.5);
  EXPECT_EQ(pen.NumberOFBlockToRemove, 2);
  EXPECT_FALSE(shown("IceSite/Cleared"));
  pushIn(1);
  pushIn(2);
  EXPECT_EQ(pen.NumberOFBlockToRemove, 0);
  EXPECT_TRUE(shown("IceSite/Cleared"));
  const std::string& banner = get(kBanner).getComponent<TextMesh3D>()->text;
  EXPECT_NE(banner.find("Ice cleared from the plaza"), std::string::npos) << banner;
}

}  // namespace
}  // namespace dc::test
