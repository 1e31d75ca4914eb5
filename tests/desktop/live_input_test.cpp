// The window's events as the runtime's input: mouse as touches or mouse,
// key names, the axes and the tilt, the gamepad. SDL events are built by
// hand, so no display is needed.
#include "platform/desktop/live_input.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "platform/services/key_names.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

constexpr double kDt = 1.0 / 60;

// x and y are window pixels with y counted down from the top, as SDL reports them; LiveInput does
// the scaling and the flip.
SDL_Event mouseButton(bool down, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// buttons is a mask of the buttons held during the move, such as SDL_BUTTON_LMASK, not a button
// number.
SDL_Event mouseMotion(int x, int y, Uint32 buttons) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = buttons;
  return e;
}

SDL_Event key(bool down, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// value spans -32768 to 32767, so -16384 is half way to one side.
SDL_Event stick(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

// An input state fed by a LiveInput, a frame at a time. The window is half
// the screen's size, so window pixels double.
struct Live {
  // Must stay declared before live: members are built in declaration order, and live is given this
  // state in its constructor.
  InputState in;
  LiveInput live;
  explicit Live(bool desktop) : live(in, desktop) { live.setSizes(640, 360, 1280, 720); }
  // Passes on the events, flushes, then begins the frame, so the checks that follow a call see
  // those events as this frame's input. An empty list still flushes and begins a frame.
  void frame(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) live.handle(e);
    live.flush();
    in.beginFrame();
  }
};

TEST(LiveInput, OnADeviceTheMouseIsTouchZeroAndTheRightButtonASecondFinger) {
  Live l(false);
  EXPECT_TRUE(l.in.mouseMirrorsTouches());
  // (100, 60) in the window doubles to (200, 120) from the top, which is 720 - 120 = 600 from the
  // bottom.
  l.frame({mouseButton(true, SDL_BUTTON_LEFT, 100, 60)});
  ASSERT_EQ(l.in.touchCount(), 1);
  EXPECT_EQ(l.in.touch(0).fingerId, 0);
  EXPECT_EQ(l.in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(l.in.touch(0).position, Vec2(200, 600));  // screen pixels, y up
  EXPECT_TRUE(l.in.mouseButtonDown(0));

  // Ten window pixels to the right are 20 screen pixels of touch movement; y does not change.
  l.frame({mouseMotion(110, 60, SDL_BUTTON_LMASK), mouseButton(true, SDL_BUTTON_RIGHT, 110, 60)});
  ASSERT_EQ(l.in.touchCount(), 2);
  EXPECT_EQ(l.in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(l.in.touch(0).deltaPosition, Vec2(20, 0));
  EXPECT_EQ(l.in.touch(1).fingerId, 1);
  EXPECT_EQ(l.in.touch(1).phase, TouchPhase::Began);

  // Touches that end are still listed in the frame of their release, so both can be read here.
  // They are gone in the next frame.
  l.frame({mouseButton(false, SDL_BUTTON_LEFT, 110, 60), mouseButton(false, SDL_BUTTON_RIGHT, 110, 60)});
  EXPECT_EQ(l.in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(l.in.touch(1).phase, TouchPhase::Ended);
  l.frame({mouseMotion(300, 200, 0)});
  EXPECT_EQ(l.in.touchCount(), 0);  // moving without a button touches nothing
  EXPECT_EQ(l.in.mousePosition(), Vec2(600, 320));
}

TEST(LiveInput, OnTheDesktopTheMouseIsOnlyTheMouse) {
  Live l(true);
  EXPECT_FALSE(l.in.mouseMirrorsTouches());
  // Press and move fall in one frame: the button still counts as newly down, and the position is
  // that of the later event, 2 * 120 = 240 across.
  l.frame({mouseButton(true, SDL_BUTTON_LEFT, 100, 60), mouseMotion(120, 60, SDL_BUTTON_LMASK)});
  EXPECT_EQ(l.in.touchCount(), 0);
  EXPECT_TRUE(l.in.mouseButtonDown(0));
  EXPECT_EQ(l.in.mousePosition(), Vec2(240, 600));
  l.frame({mouseButton(false, SDL_BUTTON_LEFT, 120, 60)});
  EXPECT_TRUE(l.in.mouseButtonUp(0));
}

// A press reaches the UI once, whether from the touch or the mouse it mirrors.
TEST(LiveInput, AClickOnAButtonClicksItOnceOnEitherPlatform) {
  for (const bool desktop : {false, true}) {
    Engine engine(EngineConfig::codeOnly());  // 1280 x 720
    auto scene = std::make_unique<Scene>("Test", 0);
    // The scene takes ownership of the object and hands back a plain pointer, which is used below
    // to add the components.
    GameObject* canvas = scene->addRoot(std::make_unique<GameObject>("Canvas"));
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    GameObject* b = scene->addRoot(std::make_unique<GameObject>("Button"));
    b->setParent(canvas, false);
    b->addComponent<RectTransform>()->sizeDelta = Vec2(200, 100);  // the screen's middle
    b->addComponent<Image>();
    int clicks = 0;
    b->addComponent<Button>()->onClickEvent.subscribe(nullptr, [&] { ++clicks; });
    engine.runScene(std::move(scene));

    LiveInput live(engine.input(), desktop);
    // Window and screen are the same size here, so (640, 360) is the centre both before and after
    // the y flip, inside the 200 x 100 button.
    live.setSizes(1280, 720, 1280, 720);
    for (const SDL_Event& e :
         {mouseButton(true, SDL_BUTTON_LEFT, 640, 360), mouseButton(false, SDL_BUTTON_LEFT, 640, 360)}) {
      // One step per event puts the press and the release in separate frames. There is no flush
      // here, so handle alone has to deliver the button.
      live.handle(e);
      engine.step(kDt);
    }
    // A further frame without events, so that a second click arriving a frame late would be
    // counted too.
    engine.step(kDt);
    EXPECT_EQ(clicks, 1) << (desktop ? "desktop" : "device");
  }
}

TEST(LiveInput, KeysArriveUnderTheNamesTheGameReads) {
  // An empty name marks a key that is not passed on to the game. Two keys may share a name, as
  // Backspace does with Escape.
  const struct {
    SDL_Keycode key;
    const char* name;
  } cases[] = {{SDLK_ESCAPE, "Escape"},
               {SDLK_BACKSPACE, "Escape"},
               {SDLK_SPACE, "space"},
               {SDLK_RETURN, "return"},
               {SDLK_LCTRL, "left ctrl"},
               {SDLK_a, "a"},
               {SDLK_m, "m"},
               {SDLK_UP, "up"},
               {SDLK_9, "9"},
               {SDLK_F1, ""},
               {SDLK_KP_ENTER, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(LiveInput::keyName(c.key), c.name);
    // Checks both directions: a name with characters in it must be known to the runtime, and an
    // empty one must not be.
    EXPECT_EQ(keys::isKnown(c.name), *c.name != '\0') << "every name sent is in the runtime's list: " << c.name;
  }

  Live l(false);
  l.frame({key(true, SDLK_ESCAPE)});
  EXPECT_TRUE(l.in.getKeyDown("Escape"));
  l.frame({key(true, SDLK_ESCAPE, /*repeat=*/true)});
  EXPECT_FALSE(l.in.getKeyDown("Escape")) << "a key's repeats are not new presses";
  EXPECT_TRUE(l.in.getKey("Escape")) << "held until it comes up";
  l.frame({key(false, SDLK_ESCAPE)});
  EXPECT_TRUE(l.in.getKeyUp("Escape"));
  EXPECT_FALSE(l.in.getKey("Escape"));
  l.frame({key(true, SDLK_F1)});
  EXPECT_FALSE(l.in.getKey("f1")) << "a key outside the list is not sent";

  // What the keyboard holds now, for the keys on the touch controls; none
  // once the window loses focus, as the keys' releases then never come.
  l.frame({key(true, SDLK_UP), key(true, SDLK_c)});
  // isHeld takes SDL key codes rather than the runtime's names.
  EXPECT_TRUE(l.live.isHeld(SDLK_UP));
  EXPECT_TRUE(l.live.isHeld(SDLK_c));
  l.frame({key(false, SDLK_UP)});
  EXPECT_FALSE(l.live.isHeld(SDLK_UP));
  EXPECT_TRUE(l.live.isHeld(SDLK_c));
  // SDL reports all window changes under one event type; the kind of change is in window.event.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  l.frame({focus});
  EXPECT_FALSE(l.live.isHeld(SDLK_c));
}

TEST(LiveInput, ArrowsAndWasdMakeTheAxesWithoutOverwritingATimelinesValue) {
  Live l(false);
  l.frame({key(true, SDLK_RIGHT), key(true, SDLK_w), key(true, SDLK_SPACE)});
  EXPECT_EQ(l.in.axis("Horizontal"), 1);
  EXPECT_EQ(l.in.axis("Vertical"), 1);
  EXPECT_EQ(l.in.axis("Jump"), 1);
  // Right is still held from the frame before, so the axis is +1 - 1 = 0. Once Right is released
  // below, A alone gives -1.
  l.frame({key(true, SDLK_a)});
  EXPECT_EQ(l.in.axis("Horizontal"), 0) << "left and right at once cancel";
  l.frame({key(false, SDLK_RIGHT), key(false, SDLK_w), key(false, SDLK_SPACE)});
  EXPECT_EQ(l.in.axis("Horizontal"), -1);
  EXPECT_EQ(l.in.axis("Vertical"), 0);
  EXPECT_EQ(l.in.axis("Jump"), 0);

  // A value set by the timeline holds until the player changes the axis.
  l.in.setAxis("Vertical", 0.5f);
  // This frame flushes with no key changed since the last one. Writing the axes on every flush
  // would put Vertical back to 0 and lose the 0.5.
  l.frame({});
  EXPECT_EQ(l.in.axis("Vertical"), 0.5f);
  // Down changes the keyboard's own value from 0 to -1, and that change is what replaces the
  // timeline's 0.5.
  l.frame({key(true, SDLK_DOWN)});
  EXPECT_EQ(l.in.axis("Vertical"), -1);
}

TEST(LiveInput, IjklAndTheGamepadStickTiltTheDevice) {
  Live l(false);
  // Kept for an exact comparison, whatever the state starts with.
  const Vec3 untouched = l.in.acceleration();
  l.frame({key(true, SDLK_z)});
  EXPECT_EQ(l.in.acceleration(), untouched) << "no tilt key: the device is left as it was";

  l.frame({key(true, SDLK_l)});
  EXPECT_NEAR(l.in.acceleration().x, 1, 1e-6);
  // Releasing one tilt key and pressing another in the same frame leaves nothing of the first: x
  // returns to 0 as y goes to 1.
  l.frame({key(false, SDLK_l), key(true, SDLK_i)});
  EXPECT_NEAR(l.in.acceleration().x, 0, 1e-6);
  EXPECT_NEAR(l.in.acceleration().y, 1, 1e-6);
  // After a tilt, letting go writes the flat vector, unlike the case above where no tilt key was
  // ever pressed and nothing was written.
  l.frame({key(false, SDLK_i)});
  EXPECT_EQ(l.in.acceleration(), Vec3(0, 0, -1)) << "flat";

  // The left stick: x right, y up (SDL's points down); a small offset is rest.
  l.frame({stick(SDL_CONTROLLER_AXIS_LEFTX, -16384), stick(SDL_CONTROLLER_AXIS_LEFTY, -32767)});
  // The stick feeds both the tilt and the axes. -16384 / 32767 is about -0.50002, within the 1e-3
  // allowed.
  EXPECT_NEAR(l.in.acceleration().x, -0.5f, 1e-3);
  EXPECT_NEAR(l.in.axis("Horizontal"), -0.5f, 1e-3);
  // Full deflection has to reach 1 within 1e-6, so the scale is 32767: dividing by 32768 would
  // give 0.99997 and fail.
  EXPECT_NEAR(l.in.axis("Vertical"), 1, 1e-6);
  // 2000 is about 0.06 of the range and must read as exactly 0. The half deflection above still
  // reads as 0.5, so the rest zone is not subtracted from larger values.
  l.frame({stick(SDL_CONTROLLER_AXIS_LEFTX, 2000), stick(SDL_CONTROLLER_AXIS_LEFTY, 0)});
  EXPECT_EQ(l.in.axis("Horizontal"), 0);
  EXPECT_EQ(l.in.axis("Vertical"), 0);
}

}  // namespace
}  // namespace dc
