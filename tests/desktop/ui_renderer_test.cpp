// The UI renderer drawing the consent panel into a hidden surface, read back.
#include "platform/desktop/ui_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "platform/core/log.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/ui_painter.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"
#include "desktop/gl_test_surface.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {
namespace {

TEST(UiRendererInit, AMissingFontIsAnErrorNamingIt) {
  UiRenderer ui;
  std::string error;
  EXPECT_FALSE(ui.init("/nonexistent/fonts/Missing.ttf", error));
  EXPECT_NE(error.find("/nonexistent/fonts/Missing.ttf"), std::string::npos) << error;
}

class UiRendererTest : public test::GlTest {
 protected:
  UiRendererTest() {
    width = 640;  // half the engine's screen: the UI scales down to it
    height = 360;
  }
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    GameConstants::resetToInitialValues();
    AdsManager::Instance.reset();
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
    std::string error;
    ASSERT_TRUE(ui.init(FontAtlas::kDefaultFont, error)) << error;
    // Opaque looks, so the pixels read back are the colours themselves.
    ui.painter().useCatalogue(engine->assets());
    ui.painter().setColor("panel", Vec4(0.1f, 0.2f, 0.6f, 1));
    ui.painter().setColor("button", Vec4(0.9f, 0.5f, 0.1f, 1));
  }
  void TearDown() override {
    engine.reset();
    AdsManager::Instance.reset();
    GameConstants::resetToInitialValues();
    Log::clear();
  }
  // An object's laid-out rectangle in surface pixels, y down.
  Rect surfaceRect(std::string_view path) const {
    const Rect r = engine->activeScene()->findPath(path)->getComponent<RectTransform>()->rect();
    return {r.x / 2, (720 - r.yMax()) / 2, r.width / 2, r.height / 2};
  }
  static bool close(std::array<int, 4> p, std::array<int, 4> q) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(p[static_cast<std::size_t>(k)] - q[static_cast<std::size_t>(k)]) > 2) return false;
    return true;
  }

  std::unique_ptr<Engine> engine;
  UiRenderer ui;
};

TEST_F(UiRendererTest, DrawsTheConsentPanelItsTextAndItsButtons) {
  ASSERT_FALSE(engine->loadSceneNow(ids::build::Splash));
  engine->step(1.0 / 60);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.draw(*engine, width, height);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const auto rgba = surface->readPixels();

  const std::array<int, 4> panel{26, 51, 153, 255};
  EXPECT_TRUE(close(pixel(rgba, 2, 2), panel)) << "the panel covers the screen";
  EXPECT_TRUE(close(pixel(rgba, width - 3, height - 3), panel));

  // White ink in the message's box, none in the empty panel above it.
  const auto inkIn = [&](const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        const auto p = pixel(rgba, x, y);
        n += p[0] > 200 && p[1] > 200 && p[2] > 200;
      }
    return n;
  };
  const Rect message = surfaceRect("Canvas/ConsentPanel/Message");
  EXPECT_GT(inkIn(message), 300);
  EXPECT_EQ(inkIn({message.x, 0, message.width, message.y - 1}), 0);

  const Rect yes = surfaceRect("Canvas/ConsentPanel/Yes");
  EXPECT_TRUE(close(pixel(rgba, static_cast<int>(yes.x) + 3, static_cast<int>(yes.center().y)), {230, 128, 26, 255}))
      << "the button's own colour at its edge";
  EXPECT_GT(inkIn(yes), 20) << "its label";
}

}  // namespace
}  // namespace dc

namespace dc {
namespace {

// A group clips what it holds: the scissor box must land where the group is,
// counted from the top as the UI counts.
TEST_F(UiRendererTest, GroupsClipToTheirRectangle) {
  ASSERT_FALSE(engine->loadSceneNow(ids::build::Splash));
  engine->step(1.0 / 60);
  engine->activeScene()->findPath("Canvas")->setActive(false);
  GuiDrawList& gui = engine->gui();
  gui.clear();
  gui.setColor(Vec4(1, 0, 0, 1));
  gui.beginGroup({100, 100, 50, 30});
  gui.drawTexture({-100, -100, 400, 400}, "");
  gui.endGroup();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.draw(*engine, width, height);
  const auto rgba = surface->readPixels();

  // At half the engine's screen, the group covers x 50..75, y 50..65.
  EXPECT_TRUE(close(pixel(rgba, 52, 52), {255, 0, 0, 255}));
  EXPECT_TRUE(close(pixel(rgba, 73, 63), {255, 0, 0, 255}));
  for (const auto& [x, y] : {std::pair{48, 52}, {77, 52}, {52, 48}, {52, 67}, {52, height - 60}})
    EXPECT_TRUE(close(pixel(rgba, x, y), {0, 0, 0, 255})) << x << "," << y;
}

}  // namespace
}  // namespace dc

namespace dc {
namespace {

// Pictures and plain blocks take turns: each draw samples its own texture.
TEST_F(UiRendererTest, PicturesDrawInTheirShapeBesidePlainBlocks) {
  std::string error;
  ASSERT_TRUE(ui.loadPictures(engine->assets(), DUSTCART_ASSETS_DIR, error)) << error;
  ui.painter().setColor("joystick_knob", Vec4(1, 0, 0, 1));
  ASSERT_FALSE(engine->loadSceneNow(ids::build::Splash));
  engine->step(1.0 / 60);
  engine->activeScene()->findPath("Canvas")->setActive(false);
  GuiDrawList& gui = engine->gui();
  gui.clear();
  gui.setColor(Vec4(1));
  gui.drawTexture({100, 100, 200, 200}, "joystick_knob");  // a disc
  gui.setColor(Vec4(0, 1, 0, 1));
  gui.drawTexture({400, 100, 200, 200}, "");  // a block
  gui.setColor(Vec4(1));
  gui.drawTexture({700, 100, 200, 200}, "joystick_knob");
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.draw(*engine, width, height);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const auto rgba = surface->readPixels();

  // At half the engine's screen: discs centred at (100, 100) and (400, 100),
  // radius about 48; the block from (200, 50) to (300, 150).
  for (int cx : {100, 400}) {
    EXPECT_TRUE(close(pixel(rgba, cx, 100), {255, 0, 0, 255})) << cx;
    EXPECT_TRUE(close(pixel(rgba, cx + 30, 100 + 30), {255, 0, 0, 255})) << "inside the disc";
    EXPECT_TRUE(close(pixel(rgba, cx - 47, 100 - 47), {0, 0, 0, 255})) << "the corner is outside it";
  }
  EXPECT_TRUE(close(pixel(rgba, 202, 52), {0, 255, 0, 255})) << "the block fills its corner";
  EXPECT_TRUE(close(pixel(rgba, 250, 100), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace dc
