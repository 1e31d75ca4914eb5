// The UI painter on the game's own scenes, headless: where quads land, in
// which colours, and in which order.
#include "platform/desktop/ui_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "controls/code_scene.h"
#include "platform/core/log.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/ui_batch.h"
#include "platform/media/tween.h"
#include "platform/runtime.h"
#include "platform/services/adnet.h"
#include "platform/ui/ui.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc {
namespace {

struct Quad {
  Vec2 min, max;  // bounds, target pixels, y down
  std::uint32_t rgba;
  bool solid;  // drawn from the atlas's white block, not a glyph
  std::size_t index;
};

bool near(Vec2 a, Vec2 b, float tolerance = 0.51f) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

class UiPainterTest : public ::testing::Test {
 protected:
  // The game keeps some state in statics; each test starts from a fresh launch.
  static void resetGlobals() {
    GameConstants::resetToInitialValues();
    AdsManager::Instance.reset();
    Log::clear();
  }
  void TearDown() override {
    engine.reset();
    resetGlobals();
  }
  void SetUp() override {
    resetGlobals();
    std::string error;
    ASSERT_TRUE(atlas.load(FontAtlas::kDefaultFont, error)) << error;
    EngineConfig c;
    c.assetsDir = DUSTCART_ASSETS_DIR;
    engine = std::make_unique<Engine>(c);
  }
  // The colour the asset catalogue gives a sprite.
  Vec4 look(std::string_view sprite) const {
    const auto it = engine->assets().textureLooks.find(sprite);
    if (it == engine->assets().textureLooks.end()) {
      ADD_FAILURE() << "the catalogue gives " << sprite << " no colour";
      return Vec4(1);
    }
    return {it->second.color[0], it->second.color[1], it->second.color[2], it->second.color[3]};
  }

  void load(int index) {
    auto err = engine->loadSceneNow(index);
    ASSERT_FALSE(err) << err->what();
    engine->step(1.0 / 60);
  }
  GameObject* find(std::string_view path) const { return engine->activeScene()->findPath(path); }
  // The object's laid-out rectangle in target pixels, y down.
  Rect targetRect(std::string_view path, float scale = 1) const {
    const Rect r = find(path)->getComponent<RectTransform>()->rect();
    const float h = static_cast<float>(engine->screenHeight());
    return {r.x * scale, (h - r.yMax()) * scale, r.width * scale, r.height * scale};
  }

  std::vector<Quad> paint(int width = 1280, int height = 720) {
    painter.paint(*engine, width, height, atlas, batch);
    std::vector<Quad> quads;
    const auto v = batch.vertices();
    const Vec4 white = FontAtlas::whiteUv();
    for (std::size_t q = 0; q < batch.quadCount(); ++q) {
      Vec2 lo(1e9f), hi(-1e9f);
      for (std::size_t k = 0; k < 4; ++k) {
        lo = glm::min(lo, Vec2(v[4 * q + k].x, v[4 * q + k].y));
        hi = glm::max(hi, Vec2(v[4 * q + k].x, v[4 * q + k].y));
      }
      quads.push_back({lo, hi, v[4 * q].rgba, v[4 * q].u == white.x && v[4 * q].v == white.y, q});
    }
    return quads;
  }
  // The last solid quad covering exactly `r` (in `rgba` when given), if one was drawn.
  static std::optional<Quad> solidAt(const std::vector<Quad>& quads, const Rect& r,
                                     std::optional<std::uint32_t> rgba = {}) {
    std::optional<Quad> found;
    for (const Quad& q : quads)
      if (q.solid && near(q.min, r.min()) && near(q.max, Vec2(r.xMax(), r.yMax())) && (!rgba || q.rgba == *rgba))
        found = q;
    return found;
  }
  static int glyphsIn(const std::vector<Quad>& quads, const Rect& r) {
    int n = 0;
    for (const Quad& q : quads)
      n += !q.solid && q.min.x >= r.x && q.max.x <= r.xMax() && q.min.y >= r.y && q.max.y <= r.yMax();
    return n;
  }

  FontAtlas atlas;
  std::unique_ptr<Engine> engine;
  UiPainter painter;
  UiBatch batch;
};

TEST_F(UiPainterTest, ConsentPanelShowsItsPanelAndItsText) {
  load(ids::build::Splash);
  ASSERT_TRUE(find("Canvas/ConsentPanel")->activeInHierarchy());
  const auto quads = paint();

  const auto panel = solidAt(quads, {0, 0, 1280, 720}, packColor(look("panel")));
  ASSERT_TRUE(panel);
  // The message is long: many glyphs, wrapped within the width of its box
  // and drawn over the panel.
  const Rect message = targetRect("Canvas/ConsentPanel/Message");
  const Rect band{0, message.y, 1280, message.height};
  EXPECT_GT(glyphsIn(quads, band), 40);
  EXPECT_EQ(glyphsIn(quads, band), glyphsIn(quads, message));
  for (const Quad& q : quads)
    if (!q.solid && q.min.y >= message.y && q.max.y <= message.yMax()) {
      EXPECT_GT(q.index, panel->index);
    }
  // The link label shows its words without the link markup: no '<' glyph
  // widths, fewer glyphs than the marked-up text has characters.
  const Rect linksRect = targetRect("Canvas/ConsentPanel/Links");
  const int links = glyphsIn(quads, linksRect);
  EXPECT_GT(links, 30);
  EXPECT_LT(links, 60);
  // The links' words, and only they, in the link colour: "privacy policy"
  // and "terms of use" have 23 letters.
  int linkGlyphs = 0;
  for (const Quad& q : quads)
    linkGlyphs +=
        !q.solid && q.rgba == packColor(UiPainter::kLinkColor) && q.min.y >= linksRect.y && q.max.y <= linksRect.yMax();
  EXPECT_EQ(linkGlyphs, 23);
  EXPECT_GT(glyphsIn(quads, targetRect("Canvas/ConsentPanel/Yes")), 0);
}

TEST_F(UiPainterTest, ButtonsShowTheirStateAndFollowTheTargetSize) {
  load(ids::build::MainMenu);
  find("Canvas/InfoPanel")->setActive(false);  // shown over the menu on a first launch
  const std::string play = "Canvas/PlayButton";
  const Vec4 button = look("button");
  auto normal = solidAt(paint(), targetRect(play));
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->rgba, packColor(button));
  // The background behind it is another colour.
  const auto background = solidAt(paint(), {0, 0, 1280, 720});
  ASSERT_TRUE(background);
  EXPECT_NE(background->rgba, normal->rgba);
  EXPECT_GT(glyphsIn(paint(), targetRect(play)), 3) << "its label";

  // Held down by a finger: the pressed look.
  const Rect screenRect = find(play)->getComponent<RectTransform>()->rect();
  engine->input().queueTouch(0, TouchPhase::Began, screenRect.center());
  engine->step(1.0 / 60);
  ASSERT_EQ(engine->ui().pressed(0), find(play));
  const auto pressed = solidAt(paint(), targetRect(play));
  ASSERT_TRUE(pressed);
  EXPECT_EQ(pressed->rgba, packColor(button * UiPainter::kPressedTint));
  engine->input().queueTouch(0, TouchPhase::Canceled, screenRect.center());
  engine->step(1.0 / 60);

  find(play)->getComponent<Button>()->interactable = false;
  const auto disabled = solidAt(paint(), targetRect(play));
  ASSERT_TRUE(disabled);
  EXPECT_EQ(disabled->rgba, packColor(button * UiPainter::kDisabledTint));

  // A target twice the screen's size gets the same layout at twice the size.
  EXPECT_TRUE(solidAt(paint(2560, 1440), targetRect(play, 2)));
  // A hidden button draws nothing.
  find(play)->setActive(false);
  EXPECT_FALSE(solidAt(paint(), targetRect(play)));
}

TEST_F(UiPainterTest, CameraFadeCoversEverythingLast) {
  load(ids::build::MainMenu);
  engine->tweens().fadeFrom(1, 2);
  engine->step(1.0 / 60);
  const auto quads = paint();
  ASSERT_FALSE(quads.empty());
  const Quad& last = quads.back();
  EXPECT_TRUE(last.solid);
  EXPECT_TRUE(near(last.min, Vec2(0)) && near(last.max, Vec2(1280, 720)));
  const auto alpha = static_cast<float>(last.rgba >> 24) / 255.0f;
  EXPECT_NEAR(alpha, engine->tweens().fadeAlpha(), 0.01f);
  EXPECT_GT(alpha, 0.9f);
}

// The immediate-mode list, recorded straight into the engine's list after a
// frame as components would during it.
TEST_F(UiPainterTest, DrawListOrdersByDepthClipsGroupsAndTurnsAboutThePivot) {
  load(ids::build::MainMenu);
  find("Canvas")->setActive(false);
  GuiDrawList& gui = engine->gui();
  gui.clear();
  painter.setColor("dial", Vec4(0, 1, 0, 1));
  gui.setDepth(-5);
  gui.drawTexture({10, 10, 100, 50}, "dial");  // recorded first, but on top
  gui.setDepth(0);
  gui.setColor(Vec4(1, 0, 0, 1));
  gui.drawTexture({20, 20, 100, 50}, "");
  gui.beginGroup({500, 500, 40, 40});
  gui.setFontSize(30);
  gui.label({0, 0, 300, 40}, "clipped label");
  gui.endGroup();
  gui.rotateAroundPivot(90, {200, 200});
  gui.drawTexture({200, 200, 100, 10}, "");
  paint();

  const auto cmds = batch.commands();
  const auto v = batch.vertices();
  // Drawn order: red (depth 0), label, turned bar, green (depth -5) last.
  const auto last = batch.quadCount() - 1;
  EXPECT_EQ(v[4 * last].rgba, packColor(Vec4(0, 1, 0, 1)));
  EXPECT_TRUE(near(Vec2(v[4 * last].x, v[4 * last].y), Vec2(10, 10)));
  EXPECT_EQ(v[0].rgba, packColor(Vec4(1, 0, 0, 1)));

  // The label is clipped to its group, in its own command.
  bool clippedToGroup = false;
  for (const UiDrawCommand& c : cmds) clippedToGroup |= c.clipped && c.clip == Rect{500, 500, 40, 40};
  EXPECT_TRUE(clippedToGroup);

  // A bar 100 wide and 10 tall turned a quarter clockwise about its corner
  // hangs down from it: 10 wide, 100 tall, left of the pivot.
  const auto bar = last - 1;
  Vec2 lo(1e9f), hi(-1e9f);
  for (std::size_t k = 0; k < 4; ++k) {
    lo = glm::min(lo, Vec2(v[4 * bar + k].x, v[4 * bar + k].y));
    hi = glm::max(hi, Vec2(v[4 * bar + k].x, v[4 * bar + k].y));
  }
  EXPECT_TRUE(near(lo, Vec2(190, 200), 0.01f) && near(hi, Vec2(200, 300), 0.01f))
      << lo.x << "," << lo.y << " " << hi.x << "," << hi.y;
}

TEST_F(UiPainterTest, SteadyFramesRebuildTheSameBatch) {
  load(ids::build::Splash);
  paint();
  const std::vector<UiVertex> first(batch.vertices().begin(), batch.vertices().end());
  const UiVertex* storage = batch.vertices().data();
  paint();
  ASSERT_EQ(batch.vertices().size(), first.size());
  EXPECT_EQ(batch.vertices().data(), storage) << "the buffers are reused";
  EXPECT_EQ(0, std::memcmp(first.data(), batch.vertices().data(), first.size() * sizeof(UiVertex)));
}

// The ad network's placeholders go over the game's UI: a visible banner as a
// marked strip where the network puts it, a full-screen ad as a panel over
// everything with its countdown.
TEST_F(UiPainterTest, AdPlaceholdersShowWhatTheNetworkHasUp) {
  load(ids::build::MainMenu);
  adnet::Network& net = engine->adNetwork();
  const std::size_t gameQuads = paint().size();
  const auto banner = net.createBanner("test/banner", adnet::AdSize::SmartBanner, adnet::AdPosition::Bottom);
  banner->loadAd({});
  EXPECT_EQ(paint().size(), gameQuads) << "nothing before the banner has loaded";
  net.tick(net.now() + net.outcomeDelay());
  ASSERT_TRUE(banner->visible());

  // 1280 x 720 has a 32-high banner at two pixels each, along the bottom.
  const Rect strip{0, 656, 1280, 64};
  auto quads = paint();
  const auto frame = solidAt(quads, strip);
  ASSERT_TRUE(frame);
  EXPECT_GT(frame->index, gameQuads - 1) << "over the game's UI";
  EXPECT_GT(glyphsIn(quads, strip), 10) << "marked Ad, with its size";
  int badges = 0;
  for (const Quad& q : quads) badges += q.solid && q.rgba == packColor(UiPainter::kAdBadgeColor) && q.min.y >= strip.y;
  EXPECT_EQ(badges, 1);
  EXPECT_TRUE(solidAt(paint(2560, 1440), {0, 1312, 2560, 128})) << "scaled with the target";
  banner->hide();
  EXPECT_FALSE(solidAt(paint(), strip));

  // A shown interstitial covers the whole target, last but for nothing.
  net.setDelays(0.5, 4.0);
  std::shared_ptr<adnet::InterstitialAd> ad;
  adnet::InterstitialAd::load(net, "test/interstitial", {},
                              [&](std::shared_ptr<adnet::InterstitialAd> a, auto) { ad = std::move(a); });
  net.tick(net.now() + 0.5);
  ASSERT_TRUE(ad);
  ad->show();
  quads = paint();
  const auto panel = solidAt(quads, {0, 0, 1280, 720}, packColor(UiPainter::kAdPanelColor));
  ASSERT_TRUE(panel);
  EXPECT_GE(panel->index, gameQuads);
  const Rect middle{256, 200, 768, 320}, corner{640, 0, 640, 120};
  EXPECT_GT(glyphsIn(quads, middle), 12) << "Advertisement, and what the ad is";
  EXPECT_GT(glyphsIn(quads, corner), 10) << "the close mark and the seconds left";
  // The countdown counts: four seconds left, then one.
  const auto cornerGlyphs = [&] {
    std::vector<float> u;
    const auto v = batch.vertices();
    for (const Quad& q : paint())
      if (!q.solid && q.min.x >= corner.x && q.max.y <= corner.yMax()) u.push_back(v[4 * q.index].u);
    return u;
  };
  const auto atFour = cornerGlyphs();
  net.tick(net.now() + 3.5);
  ASSERT_TRUE(ad->showing());
  EXPECT_NE(cornerGlyphs(), atFour);
  net.tick(net.now() + 0.5);
  EXPECT_FALSE(ad->showing());
  EXPECT_FALSE(solidAt(paint(), {0, 0, 1280, 720}, packColor(UiPainter::kAdPanelColor)));
}

}  // namespace
}  // namespace dc

namespace dc {
namespace {

// Canvases and controls put together in code, where the layout is plain.
class UiPainterCodeTest : public test::CodeScene {
 protected:
  // A full-screen canvas with one 200 x 100 child at the screen's centre.
  GameObject* canvasWith(const std::string& name, int sortOrder) {
    GameObject* canvas = obj(name);
    canvas->addComponent<Canvas>()->sortOrder = sortOrder;
    auto* crt = canvas->addComponent<RectTransform>();
    crt->anchorMin = Vec2(0);
    crt->anchorMax = Vec2(1);
    crt->sizeDelta = Vec2(0);
    GameObject* child = obj(name + "Child", canvas);
    child->addComponent<RectTransform>()->sizeDelta = Vec2(200, 100);
    return child;
  }
  // Bounds of each quad, in drawing order.
  std::vector<std::pair<Vec2, Vec2>> paintBounds() {
    painter.paint(*engine, 1280, 720, atlas, batch);
    std::vector<std::pair<Vec2, Vec2>> out;
    const auto v = batch.vertices();
    for (std::size_t q = 0; q < batch.quadCount(); ++q) {
      Vec2 lo(1e9f), hi(-1e9f);
      for (std::size_t k = 0; k < 4; ++k) {
        lo = glm::min(lo, Vec2(v[4 * q + k].x, v[4 * q + k].y));
        hi = glm::max(hi, Vec2(v[4 * q + k].x, v[4 * q + k].y));
      }
      out.emplace_back(lo, hi);
    }
    return out;
  }
  void SetUp() override {
    open(screen(1280, 720));
    std::string error;
    ASSERT_TRUE(atlas.load(FontAtlas::kDefaultFont, error)) << error;
  }

  FontAtlas atlas;
  UiPainter painter;
  UiBatch batch;
};

TEST_F(UiPainterCodeTest, CanvasesBySortOrderImagesAndSlidersByTheirValues) {
  // Hierarchy order puts "Front" first; its sort order draws it last.
  GameObject* front = canvasWith("Front", 1);
  auto* img = front->addComponent<Image>();
  img->sprite = "bar";
  img->color = Vec4(1, 1, 1, 0.5f);
  img->fillAmount = 0.25f;
  GameObject* back = canvasWith("Back", 0);
  back->addComponent<Image>();
  auto* slider = back->addComponent<Slider>();
  slider->minValue = 10;
  slider->maxValue = 20;
  slider->interactable = false;  // no handle
  run();
  painter.setColor("bar", Vec4(0, 1, 0, 1));
  slider->setValue(15);

  const auto quads = paintBounds();
  ASSERT_EQ(quads.size(), 3u);
  const Vec2 corner(540, 310);
  EXPECT_TRUE(near(quads[0].first, corner) && near(quads[0].second, corner + Vec2(200, 100))) << "the slider's track";
  EXPECT_TRUE(near(quads[1].second, corner + Vec2(100, 100))) << "its fill, half way";
  EXPECT_TRUE(near(quads[2].second, corner + Vec2(50, 100))) << "the image, a quarter filled";
  EXPECT_EQ(batch.vertices()[8].rgba, packColor(Vec4(0, 1, 0, 0.5f))) << "sprite colour times image colour";

  // Turned a quarter about its centre, the image stands 100 wide, 200 tall.
  img->fillAmount = 1;
  front->setLocalRotation(quatFromEuler(Vec3(0, 0, 90)));
  const auto turned = paintBounds();
  EXPECT_TRUE(near(turned[2].first, Vec2(590, 260), 0.01f) && near(turned[2].second, Vec2(690, 460), 0.01f));

  // An interactable slider shows a handle at its value.
  slider->interactable = true;
  const auto withHandle = paintBounds();
  ASSERT_EQ(withHandle.size(), 4u);
  EXPECT_NEAR((withHandle[2].first.x + withHandle[2].second.x) / 2, 640, 0.01f);
}

TEST_F(UiPainterCodeTest, ATextMeshOnAUiObjectIsItsText) {
  auto* banner = canvasWith("Banner", 0)->addComponent<TextMesh3D>();
  banner->text = "Tow the car";
  run();
  const auto quads = paintBounds();
  ASSERT_EQ(quads.size(), 9u) << "a glyph for each letter";
  for (const auto& [lo, hi] : quads) EXPECT_TRUE(lo.x >= 540 && hi.x <= 740 && lo.y >= 310 && hi.y <= 410);
}

TEST_F(UiPainterCodeTest, ALabelThatDoesNotFitItsBoxShrinksUntilItDoes) {
  // The box is 200 x 100 at (540, 310).
  auto* label = canvasWith("Label", 0)->addComponent<Text>();
  label->fontSize = 60;
  run();
  const auto tallest = [&] {
    float h = 0;
    for (const auto& [lo, hi] : paintBounds()) h = std::max(h, hi.y - lo.y);
    return h;
  };
  label->text = "Go";
  const float fullSize = tallest();
  struct Case {
    const char* text;
    const char* why;
  };
  for (const Case& c : {Case{"Steeringwheelcontrols", "one word wider than the box"},
                        Case{"Steering wheel for the bucket truck", "wrapped lines taller than the box"}}) {
    label->text = c.text;
    const auto quads = paintBounds();
    ASSERT_FALSE(quads.empty()) << c.why;
    for (const auto& [lo, hi] : quads) EXPECT_TRUE(lo.x >= 540 && hi.x <= 740 && lo.y >= 310 && hi.y <= 410) << c.why;
    EXPECT_LT(tallest(), fullSize) << c.why;
  }
  label->text = "Go";
  EXPECT_EQ(tallest(), fullSize) << "a label that fits keeps its size";
}

}  // namespace
}  // namespace dc
