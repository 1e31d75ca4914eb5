#pragma once
// The window's events as the runtime's input state: what a device would
// report, from a mouse, a keyboard and a gamepad.
//
// On a device (the default) the left mouse button is touch 0 and the right
// button a second finger (touch 1), for the two-finger cases; the mouse
// buttons mirror them, as a device reports its touches to the mouse too, and
// the UI follows the touches only. On the desktop platform the mouse is the
// mouse alone. Escape and Backspace are the device back key ("Escape"); every
// other key of the runtime's list (services/key_names.h) arrives under its
// lower-case name ("space", "left ctrl", "a"); keys outside it not at all.
// The arrow keys and WASD make the "Horizontal" and "Vertical" axes, Space
// "Jump"; I, J, K and L tilt the device. A gamepad's left stick gives the axes
// and the tilt too, its A button "Jump", its Back and B buttons the back key.
// Axes and tilt are written only when they change, so what an input timeline
// set holds until the player moves.
#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/input.h"

namespace dc {

class LiveInput {
 public:
  // `input`: where the events go (the input state, or what stands in front
  // of it); it must outlive this.
  LiveInput(InputSink& input, bool desktop);
  ~LiveInput();
  LiveInput(const LiveInput&) = delete;
  LiveInput& operator=(const LiveInput&) = delete;

  // Window pixels (y down) to screen pixels (y up): the window's size in
  // its own coordinates and the screen's.
  void setSizes(int windowWidth, int windowHeight, int screenWidth, int screenHeight) noexcept;

  // One event from SDL's queue.
  void handle(const SDL_Event& e);
  // After the frame's events: the axes and the tilt, where they changed.
  void flush();

  // The name a key is reported under ("" for keys outside the list).
  static std::string keyName(SDL_Keycode key);

  // Whether a key is held now (none after the window loses focus).
  bool isHeld(SDL_Keycode key) const noexcept;

 private:
  enum Held { kLeft, kRight, kUp, kDown, kJump, kTiltLeft, kTiltRight, kTiltForward, kTiltBack, kHeldCount };
  static int heldSlot(SDL_Keycode key) noexcept;

  Vec2 toScreen(int x, int y) const noexcept;
  void mouseButton(const SDL_MouseButtonEvent& e);
  void mouseMotion(const SDL_MouseMotionEvent& e);
  void key(const SDL_KeyboardEvent& e);
  void padButton(const SDL_ControllerButtonEvent& e);
  void openPad(int deviceIndex);
  void closePad(SDL_JoystickID id);

  InputSink& input_;
  bool desktop_;
  float scaleX_ = 1, scaleY_ = 1;
  int screenHeight_ = 0;
  std::array<bool, kHeldCount> held_{};
  std::vector<SDL_Keycode> keysDown_;  // every key held, in the order pressed
  bool padJump_ = false;
  Vec2 stick_{0};
  SDL_GameController* pad_ = nullptr;
  // What was last written, so only changes are.
  Vec2 axes_{0};
  float jump_ = 0;
  Vec2 tilt_{0};
};

}  // namespace dc
