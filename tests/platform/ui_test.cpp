// Canvas layout, hit-testing, pointer events, bindings, the immediate-mode
// draw list and camera screen mapping.
#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/gui.h"
#include "platform/media/render.h"
#include "platform/runtime.h"

namespace dc {
namespace {

// Drives the UI layer through a real engine on a 1280 x 720 screen and checks what comes out:
// rectangles, hit names, callback records, log text and draw commands. Tests on the shared fixture
// build objects into a scene that is not yet running, hand it to the engine with run(), then queue
// input and step frames by hand, so each assertion sees a known frame. Two small probe components
// stand at the receiving end, one counting bound calls and one drawing a label. The draw-list
// tests need no engine and work on a bare list. Component pointers taken before run() stay in use
// after it, because the scene's objects move with it.
constexpr double kDt = 1.0 / 60;

// A binding target.
class UiProbe : public Component {
 public:
  // Raised by both hit() and hitN(), so a test can tell that a rejected hitN call never entered
  // the method.
  int hits = 0;
  int lastN = 0;
  // Set through a binding whose argument is an object path, so it shows that the path was resolved
  // to a live object.
  Ref<GameObject> shown;
  void hit() { ++hits; }
  void hitN(int n) {
    ++hits;
    lastN = n;
  }
  void show(GameObject* g) { shown = g; }
};
DC_REGISTER(UiProbe, c) {
  c.method("hit", &UiProbe::hit);
  // The range belongs to the registration, not to hitN() itself: a bound argument of 12 is refused
  // before the call, while a direct C++ call would not be checked.
  c.method("hitN", &UiProbe::hitN, Limits::range(0, 9));
  c.method("show", &UiProbe::show);
}

// Draws one label a frame.
class GuiProbe : public Component {
 public:
  // Sets a colour other than the default white, so that a test can see the state travel with the
  // label.
  void onGUI() override {
    GUI::setColor({1, 0, 0, 1});
    GUI::label({10, 20, 100, 30}, "score");
  }
};
DC_REGISTER(GuiProbe, c) {}

struct UiTest : ::testing::Test {
  EngineConfig cfg = EngineConfig::codeOnly();  // 1280 x 720
  // Must stay declared after cfg, since members are initialised in declaration order and the
  // engine is built from it.
  Engine engine{cfg};
  // Owned here only until run() moves it into the engine; from then on it is null.
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("Test", 0);
  GameObject* canvas = nullptr;

  // The log is shared by the whole process, so it is emptied first; otherwise a message from an
  // earlier test could satisfy Log::contains.
  void SetUp() override {
    Log::clear();
    canvas = scene->addRoot(std::make_unique<GameObject>("Canvas"));
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
  }

  // Works on both sides of run(): while the fixture still holds the scene the object becomes a
  // root of it, and afterwards, with scene null, it is made through GameObject::create. A null
  // parent leaves it unparented.
  GameObject* object(GameObject* parent, const std::string& name) {
    GameObject* g = scene ? scene->addRoot(std::make_unique<GameObject>(name)) : GameObject::create(name);
    if (parent) g->setParent(parent, false);
    return g;
  }
  // A rectangle anchored at its parent's centre.
  GameObject* rect(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    // Sets just position and size and relies on the default anchors and pivot. With the default
    // canvas one unit is one pixel, so pos {-100, 0} and size {100, 100} cover x 490..590 around
    // (540, 360).
    GameObject* g = object(parent, name);
    auto* rt = g->addComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g;
  }
  GameObject* button(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* g = rect(parent, name, pos, size);
    // The Image gives the pointer something to hit and the Button something to press; tests that
    // need a hit without a press add the Image alone.
    g->addComponent<Image>();
    g->addComponent<Button>();
    return g;
  }
  // Call once, after the objects that must exist at start-up are built: the move leaves scene
  // null.
  void run() { engine.runScene(std::move(scene)); }

  // One event, one frame: the phase is queued and then handled by the step, so callbacks have run
  // by the time this returns. To put two phases into a single frame, queue them directly instead.
  void touch(TouchPhase phase, Vec2 p, int finger = 0) {
    engine.input().queueTouch(finger, phase, p);
    engine.step(kDt);
  }
  // Takes two frames, with the press and the release at the same point.
  void tap(Vec2 p) {
    touch(TouchPhase::Began, p);
    touch(TouchPhase::Ended, p);
  }
};

// Turns a miss into text, so that tables can list "(none)" beside object names and a failure
// prints both names.
std::string nameOf(const GameObject* g) { return g ? g->name() : "(none)"; }

// ---- layout ------------------------------------------------------------------------

TEST_F(UiTest, RectTransformCornersFollowParentAnchorsScaleAndRotation) {
  // Position and size are in canvas units, while the expected corners are screen pixels. For
  // "offset", the centre (640, 360) moves by (10, -5) doubled to (660, 350), and 100 x 50 becomes
  // 200 x 100, giving 560..760 by 300..400. For the margin case, a size of -20 against
  // full-stretch anchors takes 40 pixels off each axis, 20 per side.
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pos, size, pivot;
    float rotation;  // degrees about z
    bool inPanel;    // laid out in a 200x100 centred panel instead of the canvas
    Vec2 bl, tr;     // expected bottom-left and top-right corners (before rotation)
    // For the quarter turn, the corner lies (-100, -50) from the centre (640, 360); turned 90
    // degrees anticlockwise that becomes (50, -100), hence (690, 260).
    Vec2 rotatedBl;  // expected bottom-left corner after rotation
  };
  // The canvas's reference height is 360 on a 720-pixel screen: every size and offset doubles.
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {0.5f, 0.5f},
       0,
       false,
       {540, 310},
       {740, 410},
       {540, 310}},
      {"offset",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, -5},
       {100, 50},
       {0.5f, 0.5f},
       0,
       false,
       {560, 300},
       {760, 400},
       {560, 300}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0, 0},
       {-20, -20},
       {0.5f, 0.5f},
       0,
       false,
       {20, 20},
       {1260, 700},
       {20, 20}},
      {"bottom-left corner", {0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0}, 0, false, {20, 20}, {120, 120}, {20, 20}},
      {"top-right of a panel", {1, 1}, {1, 1}, {0, 0}, {20, 20}, {1, 1}, 0, true, {800, 420}, {840, 460}, {800, 420}},
      {"stretched across a panel",
       {0, 0},
       {1, 0.5f},
       {0, 0},
       {0, 0},
       {0.5f, 0.5f},
       0,
       true,
       {440, 260},
       {840, 360},
       {440, 260}},
      {"turned a quarter about its centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {0.5f, 0.5f},
       90,
       false,
       {540, 310},
       {740, 410},
       {690, 260}},
  };
  canvas->getComponent<Canvas>()->referenceResolution = {640, 360};
  // 200 x 100 units double to 400 x 200 pixels about the centre, which is where the panel cases
  // get their edges.
  GameObject* panel = rect(canvas, "Panel", {0, 0}, {200, 100});  // 440..840 x 260..460
  std::vector<RectTransform*> rts;
  for (const auto& c : cases) {
    GameObject* g = rect(c.inPanel ? panel : canvas, c.what, c.pos, c.size);
    auto* rt = g->getComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    g->setLocalEulerAngles({0, 0, c.rotation});
    // Kept in the same order as the cases, because the checks after run() pair the two by index.
    rts.push_back(rt);
  }
  run();
  // Fatal on purpose: each expected corner below assumes this factor, so a wrong one would only
  // bury the cause under dozens of failures.
  ASSERT_FLOAT_EQ(canvas->getComponent<Canvas>()->scaleFactor(), 2.0f);
  const Rect screen = canvas->getComponent<RectTransform>()->rect();
  EXPECT_EQ(screen, (Rect{0, 0, 1280, 720}));

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // rect() is the box before rotation, so the turned case still expects 540..740 by 310..410
    // here; the turn shows up in worldCorners() alone.
    const Rect r = rts[i]->rect();
    EXPECT_NEAR(r.x, c.bl.x, 1e-3);
    EXPECT_NEAR(r.y, c.bl.y, 1e-3);
    EXPECT_NEAR(r.xMax(), c.tr.x, 1e-3);
    EXPECT_NEAR(r.yMax(), c.tr.y, 1e-3);
    EXPECT_NEAR(rts[i]->size().x, c.tr.x - c.bl.x, 1e-3);

    const auto k = rts[i]->worldCorners();
    EXPECT_NEAR(k[0].x, c.rotatedBl.x, 1e-2);
    EXPECT_NEAR(k[0].y, c.rotatedBl.y, 1e-2);
    // With a turn, the other three corners no longer sit at the box's own corners, so those cases
    // check just the first one.
    if (c.rotation == 0) {  // bottom-left, top-left, top-right, bottom-right
      EXPECT_EQ(Vec2(k[1]), Vec2(c.bl.x, c.tr.y));
      EXPECT_EQ(Vec2(k[2]), c.tr);
      EXPECT_EQ(Vec2(k[3]), Vec2(c.tr.x, c.bl.y));
    }
    for (const auto& v : k) EXPECT_EQ(v.z, 0.0f);
  }
}

// ---- hit-testing ---------------------------------------------------------------------

TEST_F(UiTest, HitTestPicksTheTopmostActiveTarget) {
  GameObject* panel = rect(canvas, "Panel", {0, 0}, {400, 400});  // 440..840 x 160..560
  panel->addComponent<Image>();
  GameObject* a = button(panel, "A", {0, 0}, {100, 100});   // 590..690 x 310..410
  GameObject* b = button(panel, "B", {80, 0}, {100, 100});  // 670..770
  // Covers the whole of B and is its child, so it takes the hit wherever B would.
  GameObject* label = rect(b, "Label", {0, 0}, {100, 100});
  label->addComponent<Text>();
  GameObject* cover = button(panel, "Cover", {0, 0}, {1000, 1000});
  cover->setActive(false);
  GameObject* glass = rect(panel, "Glass", {0, 0}, {1000, 1000});
  glass->addComponent<Image>()->raycastTarget = false;
  (void)a;
  run();

  struct Case {
    Vec2 at;
    const char* hit;
    // Differs from hit because the press climbs from the object hit to an ancestor that handles
    // it: Label passes it up to B, while Panel has only an Image and nothing above it takes the
    // press.
    const char* press;
  } cases[] = {
      {{600, 360}, "A", "A"},           // a child over its parent
      {{680, 360}, "Label", "B"},       // a later sibling over an earlier one; a label presses its button
      {{460, 200}, "Panel", "(none)"},  // an image with no handler above it
      {{100, 100}, "(none)", "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(nameOf(engine.ui().hitTest(c.at)), c.hit);
    EXPECT_EQ(nameOf(engine.ui().pressTarget(c.at)), c.press);
  }

  // Takes its child Label out of the test as well. The point x = 680 lies in both A (590..690) and
  // B (670..770), so A is what remains.
  b->setActive(false);
  EXPECT_EQ(nameOf(engine.ui().hitTest({680, 360})), "A");
}

TEST_F(UiTest, CanvasSortOrderBeatsHierarchyOrder) {
  struct Case {
    int firstSort, secondSort;
    const char* expected;
  } cases[] = {{5, 0, "First"}, {0, 0, "Second"}, {-1, 0, "Second"}, {0, -3, "First"}};
  // Made after the fixture's canvas, so it comes later in the hierarchy and wins when the two sort
  // orders are equal.
  GameObject* second = object(nullptr, "Canvas2");
  second->addComponent<Canvas>();
  button(canvas, "First", {0, 0}, {100, 100});
  button(second, "Second", {0, 0}, {100, 100});
  run();
  for (const auto& c : cases) {
    // No frame is stepped between the change and the query, so hitTest() has to read the current
    // sort order rather than one saved at the last step.
    canvas->getComponent<Canvas>()->sortOrder = c.firstSort;
    second->getComponent<Canvas>()->sortOrder = c.secondSort;
    EXPECT_EQ(nameOf(engine.ui().hitTest({640, 360})), c.expected) << c.firstSort << " vs " << c.secondSort;
  }
  second->getComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(nameOf(engine.ui().hitTest({640, 360})), "First");
}

// ---- clicks and pointer events ------------------------------------------------------

TEST_F(UiTest, AClickNeedsDownAndUpOverTheSameButton) {
  GameObject* a = button(canvas, "A", {-100, 0}, {100, 100});  // around (540, 360)
  button(canvas, "B", {100, 0}, {100, 100});                   // around (740, 360)
  run();
  int clicks = 0;
  // A null owner ties the callback to no object's lifetime; the captured counter is a local that
  // outlasts the last step here.
  a->getComponent<Button>()->onClickEvent.subscribe(nullptr, [&] { ++clicks; });

  const Vec2 onA{540, 360}, onB{740, 360}, nowhere{50, 50};
  struct Case {
    Vec2 down, up;
    int expected;
  } cases[] = {{onA, onA, 1}, {onA, onB, 0}, {onB, onA, 0}, {nowhere, onA, 0}, {onA, nowhere, 0}};
  // The pointer is moved before it is lifted, as a real finger would be, so the crossing pairs
  // also exercise a drag. In the B to A pair the release is over A, yet the press belonged to B,
  // so A stays silent.
  for (const auto& c : cases) {
    clicks = 0;
    touch(TouchPhase::Began, c.down);
    touch(TouchPhase::Moved, c.up);
    touch(TouchPhase::Ended, c.up);
    EXPECT_EQ(clicks, c.expected) << c.down.x << " -> " << c.up.x;
  }

  // A touch that begins and ends within one frame, and the mouse, click too.
  clicks = 0;
  // Both phases wait in the queue for a single step, so the press must not be lost when the
  // release arrives in the same frame.
  engine.input().queueTouch(3, TouchPhase::Began, onA);
  engine.input().queueTouch(3, TouchPhase::Ended, onA);
  engine.step(kDt);
  // The mouse press and release are spread over two frames; with the one-frame touch this makes
  // the two clicks expected below.
  engine.input().queueMouse(0, true, onA);
  engine.step(kDt);
  engine.input().queueMouse(0, false, onA);
  engine.step(kDt);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, PressedObjectKeepsThePointerWhileItDragsAway) {
  GameObject* a = button(canvas, "A", {-100, 0}, {100, 100});
  button(canvas, "B", {100, 0}, {100, 100});
  auto* trigger = a->addComponent<EventTrigger>();
  run();
  std::vector<std::pair<EventTriggerType, PointerEventData>> seen;
  // The type is captured by value because the loop variable is gone by the time the callback runs,
  // and the event data is stored as a copy to be inspected after the frame.
  for (auto t : {EventTriggerType::PointerDown, EventTriggerType::Drag, EventTriggerType::PointerUp,
                 EventTriggerType::PointerClick})
    trigger->add(t, nullptr, [&seen, t](const PointerEventData& d) { seen.emplace_back(t, d); });

  touch(TouchPhase::Began, {540, 360}, 2);
  // Looked up by finger id, here 2, and cleared again once that finger lifts.
  EXPECT_EQ(engine.ui().pressed(2), a);
  touch(TouchPhase::Moved, {740, 380}, 2);  // over B now
  touch(TouchPhase::Ended, {740, 380}, 2);

  // Fatal because the entries are indexed next. B gets nothing to record: the drag and the release
  // go to A, where the press began.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, EventTriggerType::PointerDown);
  EXPECT_EQ(seen[1].first, EventTriggerType::Drag);
  EXPECT_EQ(seen[2].first, EventTriggerType::PointerUp);  // no click: released over B
  const PointerEventData& drag = seen[1].second;
  // Movement since the previous event: (740, 380) less (540, 360). The press position stays at the
  // starting point.
  EXPECT_EQ(drag.delta, Vec2(200, 20));
  EXPECT_EQ(drag.pressPosition, Vec2(540, 360));
  EXPECT_EQ(drag.pointerId, 2);
  EXPECT_EQ(drag.pointerPress.get(), a);
  EXPECT_EQ(engine.ui().pressed(2), nullptr);

  seen.clear();
  tap({540, 360});
  // Down, up and then click; a tap without movement sends no drag.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].first, EventTriggerType::PointerClick);
}

// A pedal held while a job hides the drive controls: the finger's lift still
// reaches it, or the truck would drive off by itself when handed back.
TEST_F(UiTest, AHeldControlHiddenInBetweenHearsItsRelease) {
  GameObject* panel = button(canvas, "Panel", {0, 0}, {400, 400});
  GameObject* pedal = button(panel, "Pedal", {0, 0}, {100, 100});
  auto* trigger = pedal->addComponent<EventTrigger>();
  run();
  std::vector<EventTriggerType> seen;
  for (auto t : {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick})
    trigger->add(t, nullptr, [&seen, t](const PointerEventData&) { seen.push_back(t); });

  touch(TouchPhase::Began, {640, 360});
  // Hides the pedal through its parent between the two touches, so at the release a fresh hit test
  // could no longer find it. The release has to go to the remembered press, and it must not count
  // as a click.
  panel->setActive(false);
  touch(TouchPhase::Ended, {640, 360});
  EXPECT_EQ(seen, (std::vector<EventTriggerType>{EventTriggerType::PointerDown, EventTriggerType::PointerUp}));
}

TEST_F(UiTest, OnlyAnInteractableEnabledButtonClicks) {
  GameObject* a = button(canvas, "A", {0, 0}, {100, 100});
  GameObject* target = object(canvas, "Target");
  auto* probe = target->addComponent<UiProbe>();
  auto* b = a->getComponent<Button>();
  // Button has two routes out, bindings called by name and subscribers in code; the cases below
  // require both to obey the same conditions.
  b->onClick.push_back(UiBinding{target, "UiProbe", "hit", {}});
  run();
  int events = 0;
  b->onClickEvent.subscribe(nullptr, [&] { ++events; });

  struct Case {
    bool interactable, enabled;
    int expected;
  } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
  for (const auto& c : cases) {
    // Both counters restart for each case, since the same button and probe serve all three.
    probe->hits = events = 0;
    b->interactable = c.interactable;
    b->setEnabled(c.enabled);
    tap({640, 360});
    EXPECT_EQ(probe->hits, c.expected) << c.interactable << c.enabled;
    EXPECT_EQ(events, c.expected) << c.interactable << c.enabled;
  }
}

TEST_F(UiTest, BrokenBindingsLogAndDoNothing) {
  GameObject* a = button(canvas, "Play", {0, 0}, {100, 100});
  GameObject* target = object(canvas, "Panel");
  auto* probe = target->addComponent<UiProbe>();
  auto* b = a->getComponent<Button>();
  // The first three fail in different ways: an unknown method, text where an int is needed, and a
  // number outside the registered 0 to 9. The valid one comes last to show that a failure does not
  // stop the list.
  b->onClick.push_back(UiBinding{target, "UiProbe", "hookLoadGameMode", {}});
  b->onClick.push_back(UiBinding{target, "UiProbe", "hitN", {Arg{std::string("three")}}});
  b->onClick.push_back(UiBinding{target, "UiProbe", "hitN", {Arg{12}}});
  b->onClick.push_back(UiBinding{target, "UiProbe", "hit", {}});
  run();

  tap({640, 360});
  EXPECT_TRUE(Log::contains("ui: binding Canvas/Play -> UiProbe.hookLoadGameMode: no such method"));
  EXPECT_TRUE(Log::contains("ui: binding Canvas/Play -> UiProbe.hitN: the method takes an int, got \"three\""));
  EXPECT_TRUE(Log::contains("ui: binding Canvas/Play -> UiProbe.hitN: expected an integer from 0 to 9, got 12"));
  // hitN() would raise the count too, so exactly 1 also proves that neither refused call got
  // through.
  EXPECT_EQ(probe->hits, 1);  // the good binding after the broken ones still runs

  // Removes the component but keeps its object, which gives a different message from the one for a
  // lost object further down.
  GameObject::destroy(probe);
  // Gives the destruction a frame to complete before the next tap; the log is then cleared so that
  // a match can come only from that tap.
  engine.step(kDt);
  Log::clear();
  tap({640, 360});
  EXPECT_TRUE(Log::contains("ui: binding Canvas/Play -> UiProbe.hit: Canvas/Panel has no UiProbe"));

  GameObject::destroy(target);
  engine.step(kDt);
  Log::clear();
  tap({640, 360});
  EXPECT_TRUE(Log::contains("ui: binding Canvas/Play -> UiProbe.hit: no target object"));
}

TEST_F(UiTest, CallbackOfADestroyedOwnerIsNotCalled) {
  GameObject* a = button(canvas, "A", {0, 0}, {100, 100});
  auto* trigger = a->addComponent<EventTrigger>();
  GameObject* gone = object(nullptr, "Gone");
  GameObject* kept = object(nullptr, "Kept");
  auto* goneOwner = gone->addComponent<UiProbe>();
  auto* keptOwner = kept->addComponent<UiProbe>();
  run();
  int goneCalls = 0, keptCalls = 0;
  // The owner, not the trigger's own object, decides how long the callback lives: destroying it
  // must silence this entry and leave its neighbour working.
  trigger->add(EventTriggerType::PointerDown, goneOwner, [&](const PointerEventData&) { ++goneCalls; });
  trigger->add(EventTriggerType::PointerDown, keptOwner, [&](const PointerEventData&) { ++keptCalls; });

  GameObject::destroy(gone);
  engine.step(kDt);
  tap({640, 360});
  EXPECT_EQ(goneCalls, 0);
  EXPECT_EQ(keptCalls, 1);
  // The entry is really gone from the trigger, not merely skipped when the event fires.
  EXPECT_EQ(trigger->callbackCount(EventTriggerType::PointerDown), 1u);
}

// Bindings written in a scene file resolve their targets and coerce their arguments.
TEST_F(UiTest, SceneFileBindingsCallMethodsWithTheirArguments) {
  // A writable array, because mkdtemp replaces the X characters in place with the unique name.
  char dirTemplate[] = "/tmp/dc_ui_test_XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir = dirTemplate;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the loader opens it. The "show" and "hit" bindings name no component, and the target
  // object has to be enough to find the method.
  std::ofstream(dir / "ui.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Panel", "active": false, "components": [{"type": "UiProbe"}]},
      {"name": "Go", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
        {"type": "Button", "fields": {"onClick": [
          {"target": "Canvas/Panel", "component": "UiProbe", "method": "hitN", "arg": 3},
          {"target": "Canvas/Panel", "method": "show", "arg": "Canvas/Panel"}]}},
        {"type": "EventTrigger", "fields": {"entries": [
          {"event": "PointerDown", "bindings": [{"target": "Canvas/Panel", "method": "hit"}]}]}}]}]}]})";
  std::ofstream(dir / "bad.json") << R"({"objects": [{"name": "B", "components": [
    {"type": "Button", "fields": {"onClick": [{"target": "B", "method": "hit", "argument": 1}]}}]}]})";

  run();
  // Replaces the fixture's scene, so the fixture's canvas pointer must not be used from here on.
  engine.runScene(engine.loader().loadSceneFile(dir / "ui.json", "Ui", 1));
  auto* probe = engine.activeScene()->findPath("Canvas/Panel")->getComponent<UiProbe>();
  ASSERT_NE(probe, nullptr);
  tap({640, 360});
  // The number 3 in the file reached hitN() as an int within its registered range.
  EXPECT_EQ(probe->lastN, 3);
  EXPECT_EQ(probe->hits, 2);                            // the press, and the click
  EXPECT_EQ(probe->shown.get(), &probe->gameObject());  // found although inactive

  try {
    // Reached only if loading succeeds. The misspelt key has to be refused while the file is read,
    // not when the button is clicked.
    engine.loader().loadSceneFile(dir / "bad.json", "Bad", 2);
    ADD_FAILURE() << "a binding with an unknown key loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown field \"argument\""), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(UiTest, LinkTextClickPicksTheLinkUnderThePointer) {
  GameObject* g = rect(canvas, "Legal", {0, 0}, {200, 40});  // 540..740
  // The markup's link names are what the event reports, while plainText() is what remains once the
  // tags are removed.
  auto* lt = g->addComponent<LinkText>();
  lt->text = R"(Read the <link="terms">Terms</link> and the <link="privacy">Privacy policy</link>.)";
  run();
  std::vector<std::string> clicked;
  lt->onLinkClick.subscribe(nullptr, [&](const std::string& n) { clicked.push_back(n); });

  EXPECT_EQ(lt->plainText(), "Read the Terms and the Privacy policy.");
  tap({560, 360});
  tap({720, 360});
  // Raises the same event without a pointer. An unknown name logs and raises nothing, which is why
  // "cookies" is absent from the expected list.
  lt->clickLink("privacy");
  lt->clickLink("cookies");
  EXPECT_EQ(clicked, (std::vector<std::string>{"terms", "privacy", "privacy"}));
  EXPECT_TRUE(Log::contains("has no link \"cookies\""));
}

TEST_F(UiTest, SliderFollowsThePointerWithinItsRange) {
  GameObject* g = rect(canvas, "Volume", {0, 0}, {200, 20});  // x 540..740
  auto* s = g->addComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  s->value = 42;  // clamped once the slider wakes
  run();
  EXPECT_EQ(s->value, 10);
  std::vector<float> changes;
  // Subscribed after the slider woke, so the list holds only changes made by the pointer.
  s->onValueChanged.subscribe(nullptr, [&](float v) { changes.push_back(v); });

  touch(TouchPhase::Began, {590, 360});
  touch(TouchPhase::Moved, {100, 360});  // dragged past the left end
  touch(TouchPhase::Ended, {100, 360});
  // x = 590 is 50 of 200 pixels along, a quarter of 0..10, so 2.5; x = 100 lies left of the track
  // and is held at 0. The release at the same place changes nothing and adds no entry.
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 0.0f}));
}

// ---- immediate-mode drawing -----------------------------------------------------------

TEST(GuiDrawListTest, RecordsStateWithEachCommandAndClearEmpties) {
  GuiDrawList list;
  list.setColor({1, 0.5f, 0, 1});
  list.setDepth(-3);
  list.setFontSize(24);
  // State calls add no command of their own. They are stamped on the commands that follow, so the
  // five recorded here are the label, the group's begin and end, and two textures.
  list.rotateAroundPivot(90, {50, 50});
  list.label({10, 20, 100, 30}, "a label long enough to leave the small-string buffer");
  list.resetMatrix();
  list.beginGroup({100, 200, 300, 300});
  list.drawTexture({5, 5, 10, 10}, "coin");
  list.endGroup();
  list.drawTexture({5, 5, 10, 10}, "coin");

  const auto cmds = list.commands();
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[0].kind, GuiCommand::Label);
  EXPECT_EQ(cmds[0].text, "a label long enough to leave the small-string buffer");
  EXPECT_EQ(cmds[0].color, Vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(cmds[0].depth, -3);
  EXPECT_EQ(cmds[0].fontSize, 24);
  EXPECT_FLOAT_EQ(cmds[0].rotation, 90);
  EXPECT_NEAR(cmds[0].pivot.x, 50, 1e-3);
  EXPECT_NEAR(cmds[0].pivot.y, 50, 1e-3);
  EXPECT_EQ(cmds[1].kind, GuiCommand::BeginGroup);
  // The group's origin (100, 200) is added to the local (5, 5); after endGroup() the same call
  // records (5, 5) again.
  EXPECT_EQ(cmds[2].rect, (Rect{105, 205, 10, 10}));  // inside the group
  EXPECT_EQ(cmds[2].rotation, 0);
  EXPECT_EQ(cmds[3].kind, GuiCommand::EndGroup);
  EXPECT_EQ(cmds[4].rect, (Rect{5, 5, 10, 10}));

  // If clear() kept this group, the label drawn next would land at (100, 100) instead of (0, 0).
  list.beginGroup({100, 100, 10, 10});  // left open at the end of the frame
  list.clear();
  EXPECT_TRUE(list.commands().empty());
  list.label({0, 0, 1, 1}, "x");
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].text, "x");
  EXPECT_EQ(list.commands()[0].rect, (Rect{0, 0, 1, 1}));  // groups reset by clear()
  EXPECT_EQ(list.commands()[0].color, Vec4(1));            // state reset by clear()
  EXPECT_EQ(list.commands()[0].depth, 0);
}

TEST(GuiDrawListTest, RotationsComposeAboutTheirPivots) {
  struct Case {
    float a1;
    Vec2 p1;
    float a2;
    Vec2 p2;
    // The expected result is one equivalent turn. Quarter turns about (0, 0) and (2, 0) equal a
    // half turn about (1, -1); composed in the opposite order they would give (1, 1), so that row
    // also fixes the order. Turns that cancel about different pivots have no fixed point, and the
    // pivot is then expected at (0, 0).
    float rotation;
    Vec2 pivot;
  } cases[] = {
      {90, {10, 10}, 90, {10, 10}, 180, {10, 10}},  // same pivot: angles add
      {90, {0, 0}, -90, {5, 0}, 0, {0, 0}},         // cancelling turns leave no rotation
      {180, {0, 0}, 180, {1, 0}, 0, {0, 0}},
      {90, {0, 0}, 90, {2, 0}, 180, {1, -1}},  // about different pivots: the fixed point moves
  };
  for (const auto& c : cases) {
    GuiDrawList list;
    list.rotateAroundPivot(c.a1, c.p1);
    list.rotateAroundPivot(c.a2, c.p2);
    list.label({0, 0, 1, 1}, "");
    const GuiCommand& cmd = list.commands()[0];
    // Folds the angle into one positive turn, so -180 and 180 compare as the same half turn.
    EXPECT_NEAR(std::fmod(cmd.rotation + 360, 360), c.rotation, 1e-3) << c.a1 << " then " << c.a2;
    EXPECT_NEAR(cmd.pivot.x, c.pivot.x, 1e-3) << c.a1 << " then " << c.a2;
    EXPECT_NEAR(cmd.pivot.y, c.pivot.y, 1e-3) << c.a1 << " then " << c.a2;
  }
}

TEST_F(UiTest, EngineClearsTheDrawListEachFrame) {
  object(nullptr, "Hud")->addComponent<GuiProbe>();
  run();
  for (int i = 0; i < 3; ++i) engine.step(kDt);
  const auto cmds = engine.gui().commands();
  // The probe draws one label a frame, so after several frames a list that was not cleared would
  // hold several.
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].text, "score");
  EXPECT_EQ(cmds[0].color, Vec4(1, 0, 0, 1));
}

// ---- camera -----------------------------------------------------------------------------

TEST_F(UiTest, CameraMapsWorldAndScreenBothWays) {
  GameObject* cam = object(nullptr, "Cam");
  cam->setLocalPosition({1, 2, -10});
  cam->setLocalEulerAngles({0, 30, 0});
  auto* c = cam->addComponent<Camera>();
  run();

  // A point on the view axis must land at the screen's centre wherever the camera stands or faces;
  // z carries its distance along that axis, here 7.
  const Vec3 ahead = cam->position() + cam->forward() * 7.0f;
  const Vec3 centre = c->worldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 640, 1e-2);
  EXPECT_NEAR(centre.y, 360, 1e-2);
  EXPECT_NEAR(centre.z, 7, 1e-4);
  // The top edge of the view is half the field of view above the axis.
  const Vec3 up = cam->position() + cam->forward() * 7.0f + cam->up() * (7.0f * std::tan(glm::radians(30.0f)));
  // The offset of 7 * tan(30), about 4.04 units at distance 7, reaches the edge for a 60 degree
  // vertical view, hence y = 720.
  EXPECT_NEAR(c->worldToScreenPoint(up).y, 720, 1e-2);

  for (bool ortho : {false, true}) {
    c->orthographic = ortho;
    for (Vec2 p : {Vec2(0, 0), Vec2(1000, 200), Vec2(640, 700)}) {
      // Round trip: a point 12 along the ray must project back to the pixel the ray came from, in
      // perspective and in orthographic view alike.
      const Ray r = c->screenPointToRay(p);
      EXPECT_NEAR(glm::length(r.direction), 1, 1e-5);
      const Vec3 back = c->worldToScreenPoint(r.at(12));
      EXPECT_NEAR(back.x, p.x, 1e-2) << ortho;
      EXPECT_NEAR(back.y, p.y, 1e-2) << ortho;
    }
  }
}

TEST_F(UiTest, MainCameraPrefersTheTaggedOne) {
  GameObject* first = object(nullptr, "First");
  first->addComponent<Camera>();
  GameObject* tagged = object(nullptr, "Tagged");
  // Tagged second, so being first in the scene is not what selects it. The later checks show the
  // fallback: an untagged camera serves once the tagged one is inactive, and null comes back when
  // none is usable.
  tagged->setTag("MainCamera");
  tagged->addComponent<Camera>();
  run();
  EXPECT_EQ(Camera::main(), tagged->getComponent<Camera>());
  tagged->setActive(false);
  EXPECT_EQ(Camera::main(), first->getComponent<Camera>());
  first->getComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace dc
