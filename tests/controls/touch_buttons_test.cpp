// The ray-cast picture button, the widget button sizes and the design-layout
// helpers, on scenes built in code: a HUD camera looking down +z with the
// buttons' colliders in front of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/change_button_sizes.h"
#include "controls/code_scene.h"
#include "controls/dialog_button.h"
#include "controls/utils1.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/log.h"
#include "platform/media/tween.h"
#include "platform/runtime.h"
#include "platform/services/application.h"
#include "platform/ui/ui.h"

namespace dc::test {
namespace {

// Builds small scenes in code, plays touches and frames through them, and checks the events,
// scales and sizes that come out. ButtonScene opens a screen with a tagged camera and turns object
// positions into touch points; DialogButtonTest adds a button, a second collider and one list of
// the events sent. Fields that a component reads at set-up, such as its camera, scale and layout
// flags, have to be set before run(). The fixtures' pointers belong to the scene opened last, so
// after another open() the objects have to be built again.
class ButtonScene : public CodeScene {
 protected:
  Camera* hud = nullptr;

  void SetUp() override { open(800, 480); }

  // Starts over with a fresh scene, and may be called again within a test to change the screen
  // size or drop earlier state. The tag has to be in place before run(), because that is when a
  // button without a camera looks for it.
  void open(int width, int height) {
    CodeScene::open(screen(width, height));
    GameObject* cam = obj("Hud Camera");
    cam->setTag("HUDCamera");
    hud = cam->addComponent<Camera>();
  }
  // A collider 2 x 2 units wide, 10 units in front of the HUD camera.
  GameObject* box(const std::string& name, Vec3 at) {
    GameObject* g = obj(name);
    g->setPosition(at);
    g->addComponent<BoxCollider>()->setSize(Vec3(2, 2, 0.2f));
    return g;
  }
  // Drops the depth and keeps the pixel position, in the form the input queue takes. It follows
  // the object's current position, so a moved object is touched where it now is.
  Vec2 screenPoint(const GameObject* g) const { return Vec2(hud->worldToScreenPoint(g->position())); }
};

// ---- DialogButton: press, drag and click ---------------------------------------------------

struct DialogButtonTest : ButtonScene {
  GameObject* go = nullptr;
  GameObject* other = nullptr;
  DialogButton* button = nullptr;
  Renderer* picture = nullptr;
  // One list for all four events, so a comparison checks their order across events as well as
  // their number. It belongs to the fixture and outlives a reopened scene.
  std::vector<std::string> events;

  // Call after open() and before run(), which leaves a test room to change the button's fields
  // before set-up reads them. The two colliders span x from -1 to 1 and from 3 to 5, so a touch at
  // one's centre cannot hit the other.
  void build() {
    go = box("Button", Vec3(0, 0, 10));
    picture = go->addComponent<Renderer>();
    // Starts on the same name as texture1, the released picture; a press that gives feedback swaps
    // in texture2, "down".
    picture->mainTexture = "up";
    button = go->addComponent<DialogButton>();
    button->hasTexture = true;
    button->texture1 = {"up", Vec2(96, 64)};
    button->texture2 = {"down", Vec2(96, 64)};
    other = box("Other", Vec3(4, 0, 10));
    record(button->TouchBegin_Click_Event, "begin");
    record(button->TouchDrag_Click_Event, "drag");
    record(button->TouchDown_Click_Event, "click");
    record(button->TouchCancel_Click_Event, "cancel");
  }
  void record(DialogButton::ClickEvent& e, const char* name) {
    // The null owner ties the handler to no object's lifetime, unlike the listener in
    // HandlerOwnedByADestroyedObjectIsDropped. The sender check holds each event to reporting the
    // button itself.
    e.subscribe(nullptr, [this, name](GameObject* sender) {
      EXPECT_EQ(sender, go);
      events.emplace_back(name);
    });
  }

  enum Where { OnButton, OnOther, Nowhere };
  Vec2 at(Where w) const {
    switch (w) {
      case OnButton:
        return screenPoint(go);
      case OnOther:
        return screenPoint(other);
      case Nowhere:
        break;
    }
    // A point near the screen's corner, away from both colliders, so the ray meets nothing.
    return Vec2(5, 5);
  }
  // Each touch gets a frame to itself. Two phases queued together would not show what the button
  // does between them.
  void touch(int finger, TouchPhase phase, Where where) {
    engine->input().queueTouch(finger, phase, at(where));
    steps(1);
  }
  Vec2 scale() const { return Vec2(go->localScale()); }
};

TEST_F(DialogButtonTest, PressDragAndClickRules) {
  struct Step {
    int finger;
    TouchPhase phase;
    Where where;
  };
  using P = TouchPhase;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> events;
    // Also decides the expected selection: the button while held, null once released.
    bool heldAfter;
    const char* pictureAfter;
  } cases[] = {
      {"tap", {{0, P::Began, OnButton}, {0, P::Ended, OnButton}}, {"begin", "click", "cancel"}, false, "up"},
      {"canceled over the button clicks too",
       {{0, P::Began, OnButton}, {0, P::Canceled, OnButton}},
       {"begin", "click", "cancel"},
       false,
       "up"},
      {"held", {{0, P::Began, OnButton}, {0, P::Stationary, OnButton}}, {"begin"}, true, "down"},
      {"begins beside and slides on",
       {{0, P::Began, Nowhere}, {0, P::Moved, OnButton}, {0, P::Ended, OnButton}},
       {},
       false,
       "up"},
      {"slides off and lifts off",
       {{0, P::Began, OnButton}, {0, P::Moved, Nowhere}, {0, P::Ended, Nowhere}},
       {"begin", "drag"},
       false,
       "up"},
      {"slides off, back on and lifts over it",
       {{0, P::Began, OnButton}, {0, P::Moved, Nowhere}, {0, P::Moved, OnButton}, {0, P::Ended, OnButton}},
       {"begin", "drag", "click", "cancel"},
       false,
       "up"},
      {"slides onto another collider: no drag, no click",
       {{0, P::Began, OnButton}, {0, P::Moved, OnOther}, {0, P::Ended, OnOther}},
       {"begin"},
       false,
       "up"},
      {"second finger lifts elsewhere: released without a click",
       {{0, P::Began, OnButton}, {1, P::Began, Nowhere}, {1, P::Ended, Nowhere}, {0, P::Ended, OnButton}},
       {"begin"},
       false,
       "up"},
      {"second finger lifts over it: that finger clicks",
       {{0, P::Began, OnButton}, {1, P::Began, OnButton}, {1, P::Ended, OnButton}},
       {"begin", "begin", "click", "cancel"},
       false,
       "up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs an untouched button, since a held state or selection left by the case
    // before would change what the next touches do.
    open(800, 480);
    events.clear();
    build();
    run();
    for (const Step& s : c.steps) touch(s.finger, s.phase, s.where);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(button->isTouchDown, c.heldAfter);
    EXPECT_EQ(button->selected.get(), c.heldAfter ? go : nullptr);
    EXPECT_EQ(picture->mainTexture, c.pictureAfter);
  }
}

// A press takes 0.5 off x and y instead of multiplying them: 2 becomes 1.5 and 1.5 becomes 1.0,
// where a factor of 0.75 would give 1.125 for y. The unequal start values tell the two apart, and
// z = 3 shows that depth is left alone.
TEST_F(DialogButtonTest, PressedAndReleasedLooksAreSpringyScaleTweens) {
  build();
  go->setLocalScale(Vec3(2, 1.5f, 3));
  // Without layout, px and py hold exactly the scale set above, which is the size the release
  // returns to.
  button->MultiresScale = button->MultiresPosition = false;
  run();
  EXPECT_EQ(button->px, 2);
  EXPECT_EQ(button->py, 1.5f);

  touch(0, TouchPhase::Began, OnButton);
  EXPECT_TRUE(engine->tweens().isTweening(*go));
  EXPECT_EQ(Log::count("Sending TouchBegin_Click_Event"), 1);
  steps(30);  // past the 0.4 s of the look
  EXPECT_FALSE(engine->tweens().isTweening(*go));
  EXPECT_EQ(scale(), Vec2(1.5f, 1.0f));
  EXPECT_EQ(go->localScale().z, 3);

  touch(0, TouchPhase::Ended, OnButton);
  steps(30);
  EXPECT_EQ(scale(), Vec2(2, 1.5f));
  EXPECT_EQ(go->localScale().z, 3);
}

TEST_F(DialogButtonTest, DisabledButtonGivesNoFeedbackButStillClicks) {
  build();
  run();
  // Disabling silences begin, drag, the picture and the tween, but the press is still tracked in
  // isTouchDown, and that is what lets the lift click.
  button->SetDisable(true);
  EXPECT_TRUE(button->isDisabled());
  touch(0, TouchPhase::Began, OnButton);
  EXPECT_TRUE(button->isTouchDown);
  EXPECT_EQ(picture->mainTexture, "up");
  EXPECT_FALSE(engine->tweens().isTweening(*go));
  touch(0, TouchPhase::Moved, Nowhere);  // no drag either while disabled
  // The finger has to come back before it lifts, because a lift away from the button gives no
  // click.
  touch(0, TouchPhase::Moved, OnButton);
  EXPECT_FALSE(engine->tweens().isTweening(*go));
  touch(0, TouchPhase::Ended, OnButton);
  EXPECT_EQ(events, (std::vector<std::string>{"click", "cancel"}));
  EXPECT_FALSE(Log::contains("Sending TouchBegin_Click_Event"));
}

TEST_F(DialogButtonTest, InactiveButtonFreezesInItsState) {
  build();
  run();
  touch(0, TouchPhase::Began, OnButton);
  // While inactive the button takes no notice of touches, so the lift below passes unseen and the
  // pressed state and picture stay.
  button->SetActive(false);
  EXPECT_FALSE(button->GetActive());
  touch(0, TouchPhase::Ended, OnButton);
  EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(button->isTouchDown);
  EXPECT_EQ(picture->mainTexture, "down");

  button->SetActive(true);
  // The missed lift leaves the button held after it is active again. A whole touch elsewhere
  // clears that, since any finger's lift releases a held button, as the second-finger cases above
  // show.
  touch(0, TouchPhase::Began, Nowhere);
  touch(0, TouchPhase::Ended, Nowhere);
  EXPECT_FALSE(button->isTouchDown);
  EXPECT_EQ(picture->mainTexture, "up");
}

TEST_F(DialogButtonTest, HandlerOwnedByADestroyedObjectIsDropped) {
  build();
  GameObject* listener = obj("Listener");
  int calls = 0;
  button->TouchDown_Click_Event.subscribe(listener, [&](GameObject*) { ++calls; });
  run();
  GameObject::destroy(listener);
  // Gives the destruction a frame to take effect before the first touch. The handlers with a null
  // owner must still run afterwards.
  steps(1);
  touch(0, TouchPhase::Began, OnButton);
  touch(0, TouchPhase::Ended, OnButton);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "click", "cancel"}));
}

TEST_F(DialogButtonTest, FindsTheHudCameraByTagUnlessOneIsGiven) {
  build();
  // Has no HUD tag, so picking it here would mean the button took just any camera.
  Camera* other = obj("Other Camera")->addComponent<Camera>();
  run();
  EXPECT_EQ(button->cam.get(), hud);

  open(800, 480);
  build();
  other = obj("Other Camera")->addComponent<Camera>();
  // Set before run(), so the search by tag finds the field filled and leaves it.
  button->cam = other;
  run();
  EXPECT_EQ(button->cam.get(), other);

  // Without a HUD camera the button cannot see touches and does nothing.
  open(800, 480);
  // Has to happen before run(), as the search is made at set-up.
  hud->gameObject().setTag("Untagged");
  build();
  run();
  EXPECT_FALSE(button->cam);
  touch(0, TouchPhase::Began, OnButton);
  touch(0, TouchPhase::Ended, OnButton);
  EXPECT_TRUE(events.empty());
}

// ---- DialogButton: layout ----------------------------------------------------------------

TEST_F(ButtonScene, LayoutFollowsTheScreensAspectRatio) {
  // The factor is 0.6 times width over height. At 800 x 480 that is 0.6 * 1.6667 = 1, so the
  // layout is unchanged there and only wider or narrower shapes move it.
  const float wide = 0.6f * 1920 / 1080;  // 1.0667
  struct Case {
    int w, h;
    // Scale and position are stretched independently, in x only. Keeping the aspect gives y the
    // same factor, 3 * 1.0667 = 3.2, but has no effect while scaling is off, as the last row
    // shows.
    bool scale, position, keepAspect;
    Vec3 scaleAfter;
    float xAfter;
  } cases[] = {
      {800, 480, true, true, false, {2, 3, 1}, 5},
      {800, 480, true, true, true, {2, 3, 1}, 5},
      {1920, 1080, true, true, false, {2 * wide, 3, 1}, 5 * wide},
      {1920, 1080, true, true, true, {2 * wide, 3 * wide, 1}, 5 * wide},
      {1920, 1080, true, false, false, {2 * wide, 3, 1}, 5},
      {1920, 1080, false, true, false, {2, 3, 1}, 5 * wide},
      {1920, 1080, false, false, true, {2, 3, 1}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale " << c.scale << " position " << c.position
                                    << " aspect " << c.keepAspect);
    open(c.w, c.h);
    GameObject* g = obj("Button");
    g->setLocalPosition(Vec3(5, 1, 10));
    g->setLocalScale(Vec3(2, 3, 1));
    auto* b = g->addComponent<DialogButton>();
    b->MultiresScale = c.scale;
    b->MultiresPosition = c.position;
    b->maintainAspectRation = c.keepAspect;
    run();
    EXPECT_FLOAT_EQ(g->localScale().x, c.scaleAfter.x);
    EXPECT_FLOAT_EQ(g->localScale().y, c.scaleAfter.y);
    EXPECT_EQ(g->localScale().z, 1);
    EXPECT_FLOAT_EQ(g->localPosition().x, c.xAfter);
    EXPECT_EQ(g->localPosition().y, 1);
    // What set-up stored is the laid-out state, which Reset returns to.
    EXPECT_EQ(b->px, g->localScale().x);
    EXPECT_EQ(b->py, g->localScale().y);
    const Vec3 laidOut = g->position(), laidOutScale = g->localScale();
    // Every component is changed, z included, so Reset has to restore the full vectors and not
    // just the stretched x.
    g->setPosition(Vec3(-3, -3, 20));
    g->setLocalScale(Vec3(9));
    b->Reset();
    EXPECT_EQ(g->position(), laidOut);
    EXPECT_EQ(g->localScale(), laidOutScale);
  }
}

TEST_F(ButtonScene, ScreenRectangleIsCentredOnTheButtonFromTheTopLeft) {
  open(1920, 1080);
  GameObject* g = box("Button", Vec3(0, 0, 10));
  auto* b = g->addComponent<DialogButton>();
  b->MultiresScale = b->MultiresPosition = false;
  b->texture1 = {"up", Vec2(96, 64)};
  run();
  const Rect r = b->createRect();
  // Texture sizes are measured on a 960 x 640 design screen: 96 of 960 becomes 192 pixels of 1920,
  // and 64 of 640 becomes 108 of 1080. The two axes scale separately.
  EXPECT_FLOAT_EQ(r.width, 96.0f / 960 * 1920);
  EXPECT_FLOAT_EQ(r.height, 64.0f / 640 * 1080);
  EXPECT_FLOAT_EQ(r.center().x, 960);
  EXPECT_FLOAT_EQ(r.center().y, 540);

  // No frame runs before the next call, so the rectangle must come from the position at the moment
  // of asking, not from one stored at set-up.
  g->setPosition(Vec3(0, 2, 10));  // higher in the world is nearer the top of the screen
  EXPECT_LT(b->createRect().center().y, 540);
}

// ---- ChangeButtonSizes -------------------------------------------------------------------

TEST_F(ButtonScene, WidgetButtonSizesAndReverseBrakeLights) {
  GameObject* widgets[5];
  const char* names[5] = {"Accelrate", "Reverse", "Steering", "Left", "Right"};
  for (int i = 0; i < 5; ++i) {
    widgets[i] = obj(names[i]);
    // A size that no handler sets, so a handler that does nothing cannot pass by luck.
    widgets[i]->addComponent<RectTransform>()->sizeDelta = Vec2(1, 1);
  }
  GameObject* lights = obj("Brake Lights");
  lights->setActive(false);
  GameObject* hudObj = obj("HUD");
  auto* sizes = hudObj->addComponent<ChangeButtonSizes>();
  sizes->accelrate = widgets[0];
  sizes->reverse = widgets[1];
  sizes->steering = widgets[2];
  sizes->leftArrow = widgets[3];
  sizes->rightArrow = widgets[4];
  sizes->brakeLights = lights;
  run();

  // The rows run in order on the same widgets, so the lights' state carries over: pressing reverse
  // turns them on, and its release must turn them off for the rows that follow.
  struct Case {
    const char* handler;
    int widget;
    Vec2 size;
    bool lightsAfter;
  } cases[] = {
      {"hookAccelratePressedSize", 0, {70, 120}, false},   {"hookAccelrateReleasedSize", 0, {60, 114}, false},
      {"hookReversePressedSize", 1, {82, 84}, true},       {"hookReverseReleasedSize", 1, {76, 78}, false},
      {"hookSteeringPressedSize", 2, {180, 180}, false},   {"hookSteeringReleasedSize", 2, {150, 150}, false},
      {"hookLeftArrowPressedSize", 3, {130, 130}, false},  {"hookLeftArrowReleasedSize", 3, {100, 100}, false},
      {"hookRightArrowPressedSize", 4, {130, 130}, false}, {"hookRightArrowReleasedSize", 4, {100, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // Handlers are reached by name, so renaming one would still compile. The count of 1 catches
    // that here, before the size is compared.
    ASSERT_EQ(hudObj->sendMessage(c.handler), 1);
    EXPECT_EQ(widgets[c.widget]->getComponent<RectTransform>()->sizeDelta, c.size);
    EXPECT_EQ(lights->activeSelf(), c.lightsAfter);
  }

  // Without its brake lights the reverse button keeps its size.
  sizes->brakeLights.reset();
  // The last reverse row left 76 x 78. A press would normally make it 82 x 84, so the old size
  // shows that the handler changed nothing.
  sizes->hookReversePressedSize();
  EXPECT_EQ(widgets[1]->getComponent<RectTransform>()->sizeDelta, Vec2(76, 78));
}

// ---- Utils1 -----------------------------------------------------------------------------

TEST_F(ButtonScene, DesignLengthsScaleToTheScreen) {
  // The last screen is the 960 x 640 design size itself, where getX, getY and the stretch below
  // leave lengths as they are.
  struct Case {
    int w, h;
  } cases[] = {{800, 480}, {1920, 1080}, {960, 640}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    open(c.w, c.h);
    run();
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    EXPECT_FLOAT_EQ(Utils1::getX(960), w);
    EXPECT_FLOAT_EQ(Utils1::getY(640), h);
    EXPECT_FLOAT_EQ(Utils1::getX(240), w / 4);
    EXPECT_FLOAT_EQ(Utils1::getY(160), h / 4);
    EXPECT_EQ(Utils1::percX(123), Utils1::getX(123));
    EXPECT_EQ(Utils1::percY(45), Utils1::getY(45));
    // Measured against the 3:2 design screen, unlike DialogButton's own factor: at 800 x 480 this
    // is 1.1111 where the button's is 1. The two cannot stand in for each other.
    const float stretch = 640.0f / 960 * w / h;
    EXPECT_FLOAT_EQ(Utils1::getMultiObjPosX(3), 3 * stretch);
    // Only x is stretched; y and z pass through.
    EXPECT_EQ(Utils1::getVector3(3, 4, 5), Vec3(Utils1::getMultiObjPosX(3), 4, 5));

    GameObject* g = GameObject::create("Obj");
    g->setLocalScale(Vec3(2, 3, 4));
    g->setLocalPosition(Vec3(5, 6, 7));
    EXPECT_FLOAT_EQ(Utils1::getMultiObjectX(g), 2 * stretch);
    EXPECT_FLOAT_EQ(Utils1::getMultiObjectY(g), 3 * 960.0f / 640 * w / h);
    // Rewrites the object's own x scale and x position, so the getters that read its scale have to
    // be checked first. A second call would stretch it again.
    Utils1::makeMultiresObject(g);
    EXPECT_FLOAT_EQ(g->localScale().x, 2 * stretch);
    EXPECT_FLOAT_EQ(g->localPosition().x, 5 * stretch);
    EXPECT_EQ(Vec2(g->localScale().y, g->localScale().z), Vec2(3, 4));
    EXPECT_EQ(Vec2(g->localPosition().y, g->localPosition().z), Vec2(6, 7));
  }
}

TEST_F(ButtonScene, BackKeyAndReachability) {
  run();
  EXPECT_FALSE(Utils1::isBackKeyPressed());
  engine->input().queueKeyDown("Escape", true);
  // A queued key takes effect in the next frame, and the frame after that clears it.
  steps(1);
  EXPECT_TRUE(Utils1::isBackKeyPressed());
  steps(1);
  EXPECT_FALSE(Utils1::isBackKeyPressed()) << "only in the frame it goes down";

  struct Case {
    Reachability r;
    bool connected;
  } cases[] = {{Reachability::NotReachable, false},
               {Reachability::ReachableViaCarrierDataNetwork, true},
               {Reachability::ReachableViaLocalAreaNetwork, true}};
  // The setting is shared by the whole process, so it is put back at the end for the tests that
  // follow. The checks in the loop are EXPECTs, which do not leave the test early and skip that.
  const Reachability before = Application::internetReachability();
  for (const Case& c : cases) {
    Application::setInternetReachability(c.r);
    EXPECT_EQ(Utils1::isInternetConnected(), c.connected);
  }
  Application::setInternetReachability(before);
}

}  // namespace
}  // namespace dc::test
