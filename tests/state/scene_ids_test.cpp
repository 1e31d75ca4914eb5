// The scene ids header against the build list the game actually loads.
#include "state/scene_ids.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"

namespace dc {
namespace {

// Checks the header in two passes: first the whole list position by position, then the separate
// index and name constants in pairs. The second pass is needed because those constants could
// disagree with each other while the list itself still matches.
TEST(SceneIds, EveryBuildIndexHasTheNameTheHeaderGives) {
  EngineConfig cfg;
  cfg.assetsDir = DUSTCART_ASSETS_DIR;
  Engine engine(cfg);
  const auto& list = engine.loader().buildList();
  // This has to stop the test on a mismatch, since the loop below indexes the header's list by the
  // size of the loaded one.
  ASSERT_EQ(list.size(), ids::kBuildList.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].index, static_cast<int>(i));
    EXPECT_EQ(list[i].name, ids::kBuildList[i]) << "build index " << i;
  }
  // The indices the code loads by number, by the names the code loads by.
  const std::pair<int, std::string_view> named[] = {{ids::build::Splash, ids::scene::Splash},
                                                    {ids::build::MainMenu, ids::scene::MainMenu},
                                                    {ids::build::GameMode, ids::scene::GameMode},
                                                    {ids::build::LevelSelection, ids::scene::LevelSelection},
                                                    {ids::build::FreeMode, ids::scene::FreeMode},
                                                    {ids::build::CareerMode, ids::scene::CareerMode},
                                                    {ids::build::GameOver, ids::scene::GameOver},
                                                    {ids::build::ProvingGround, ids::scene::ProvingGround},
                                                    {ids::build::Towing, ids::scene::Towing},
                                                    {ids::build::CheckpointRun, ids::scene::CheckpointRun},
                                                    {ids::build::CraneSite, ids::scene::CraneSite}};
  for (const auto& [index, name] : named) {
    // Looked up by name, so a pair fails if its index belongs to another scene.
    const BuildEntry* e = engine.loader().entry(name);
    // Ends the test on an unknown name, before the null entry would be read.
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->index, index) << name;
  }
}

}  // namespace
}  // namespace dc
