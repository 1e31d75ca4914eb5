// The contrast check the screen tours run (text_contrast.h), on small
// canvases built here: it must find the label that does not read and pass
// the one that does.
#include "text_contrast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/runtime.h"
#include "platform/ui/ui.h"

namespace dc::test {
namespace {

TEST(TextContrast, RatioOfKnownColourPairs) {
  struct Case {
    Vec3 a, b;
    double ratio;
  } cases[] = {{Vec3(0), Vec3(1), 21},
               {Vec3(1), Vec3(1), 1},
               {Vec3(0.4667f), Vec3(1), 4.48},  // #777 on white
               {Vec3(1, 0, 0), Vec3(0), 5.25}};
  for (const Case& c : cases) {
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01);
    EXPECT_NEAR(contrastRatio(c.b, c.a), c.ratio, 0.01);
  }
}

// A canvas with a panel over the whole screen and a label on it, the label
// with or without an image of its own, the panel with or without a slider
// filled to `slider`.
struct Fixture {
  Vec4 panel;  // alpha 0: no panel
  Vec4 own;    // alpha 0: no image of its own
  Vec4 text;
  bool reads;
  const char* what;
  float slider = -1;  // below 0: no slider
};

TEST(TextContrast, FindsTheLabelsThatDoNotReadOnTheirFill) {
  const Vec4 none(0), white(1), black(0, 0, 0, 1), navy(0.05f, 0.09f, 0.15f, 1);
  const Fixture cases[] = {
      {navy, none, white, true, "white on a dark panel"},
      {navy, none, Vec4(0.1f, 0.1f, 0.2f, 1), false, "dark on a dark panel"},
      {navy, white, white, false, "white on its own white image over a dark panel"},
      {white, navy, white, true, "white on its own dark image over a white panel"},
      {none, Vec4(0, 0, 0, 0.1f), white, false, "white on a faint strip: the sky shows through"},
      {none, Vec4(0, 0, 0, 0.6f), white, true, "white on a dark strip over the world"},
      {none, none, white, false, "white straight over the world"},
      {navy, none, Vec4(1, 1, 1, 0.2f), false, "faint text: its own alpha blends it into the panel"},
      {navy, none, white, true, "white on a dark track filled short of the label", 0.3f},
      {navy, none, white, false, "white on a dark track's light fill", 0.8f},
      {white, none, Vec4(0.08f, 0.1f, 0.14f, 1), true, "dark on a light track's darker fill", 0.8f},
  };
  for (const Fixture& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine(EngineConfig::codeOnly());
    auto scene = std::make_unique<Scene>("Contrast", 0);
    GameObject* canvas = scene->addRoot(std::make_unique<GameObject>("Canvas"));
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    GameObject* panel = scene->addRoot(std::make_unique<GameObject>("Panel"));
    panel->setParent(canvas, false);
    auto* pr = panel->addComponent<RectTransform>();
    pr->anchorMin = Vec2(0), pr->anchorMax = Vec2(1), pr->sizeDelta = Vec2(0);
    if (c.panel.a > 0) panel->addComponent<Image>()->color = c.panel;
    if (c.slider >= 0) panel->addComponent<Slider>()->value = c.slider;
    GameObject* label = scene->addRoot(std::make_unique<GameObject>("Label"));
    label->setParent(panel, false);
    label->addComponent<RectTransform>()->sizeDelta = Vec2(300, 60);
    if (c.own.a > 0) label->addComponent<Image>()->color = c.own;
    auto* t = label->addComponent<Text>();
    t->text = "Play";
    t->color = c.text;
    engine.runScene(std::move(scene));

    const TextContrast check(engine);
    if (c.reads) {
      EXPECT_TRUE(check.failures().empty()) << check.failures().front();
    } else {
      ASSERT_EQ(check.failures().size(), 1u);
      EXPECT_EQ(check.failures().front().rfind("Canvas/Panel/Label: \"Play\"", 0), 0u) << check.failures().front();
    }
  }
}

}  // namespace
}  // namespace dc::test
