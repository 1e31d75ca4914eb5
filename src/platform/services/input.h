#pragma once
// Per-frame input state: touches, mouse, keys (the device back key arrives as
// "Escape"), named axes and device acceleration. Sources (the command line's
// input timeline, tests, a desktop window) queue events between frames; the
// engine applies them at the start of the next frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace dc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* touchPhaseName(TouchPhase p);

template <>
struct EnumNames<TouchPhase> {
  static constexpr std::pair<TouchPhase, const char*> values[] = {{TouchPhase::Began, "began"},
                                                                  {TouchPhase::Moved, "moved"},
                                                                  {TouchPhase::Stationary, "stationary"},
                                                                  {TouchPhase::Ended, "ended"},
                                                                  {TouchPhase::Canceled, "canceled"}};
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0};  // pixels, y up from the bottom-left corner
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

// Where an input source sends what it reads: the input state itself, or
// something standing in front of it (the window's session, which holds live
// input until the step it takes effect on and can write it down).
class InputSink {
 public:
  virtual void queueTouch(int fingerId, TouchPhase phase, Vec2 position) = 0;
  // Down in the next frame; up in the frame after unless `hold`.
  virtual void queueKeyDown(std::string key, bool hold) = 0;
  virtual void queueKeyUp(std::string key) = 0;
  virtual void setAxis(std::string name, float value) = 0;
  virtual void setAcceleration(Vec3 a) = 0;
  virtual void queueMouse(int button, bool down, Vec2 position) = 0;
  virtual void queueMouseMove(Vec2 position) = 0;
  // A device reports its touches as the mouse too; the UI then follows the
  // touches only, so a press is not taken twice.
  virtual void setMouseMirrorsTouches(bool on) = 0;

 protected:
  InputSink() = default;
  ~InputSink() = default;
  InputSink(const InputSink&) = default;
  InputSink& operator=(const InputSink&) = default;
};

class InputState final : public InputSink {
 public:
  // ---- sources: queued for the next frame
  void queueTouch(int fingerId, TouchPhase phase, Vec2 position) override;
  void queueKeyDown(std::string key, bool hold = false) override;
  void queueKeyUp(std::string key) override;
  void setAxis(std::string name, float value) override { axes_[std::move(name)] = value; }
  void setAcceleration(Vec3 a) override { acceleration_ = a; }
  void queueMouse(int button, bool down, Vec2 position) override;
  void queueMouseMove(Vec2 position) override;
  void setMouseMirrorsTouches(bool on) noexcept override { mouseMirrorsTouches_ = on; }
  bool mouseMirrorsTouches() const noexcept { return mouseMirrorsTouches_; }

  // ---- the engine
  void beginFrame();

  // ---- readers
  int touchCount() const noexcept { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
  const std::vector<Touch>& touches() const noexcept { return touches_; }
  bool getKey(std::string_view key) const;
  bool getKeyDown(std::string_view key) const;
  bool getKeyUp(std::string_view key) const;
  float axis(std::string_view name) const;
  Vec3 acceleration() const noexcept { return acceleration_; }
  bool mouseButton(int b) const noexcept { return b >= 0 && b < 3 && mouseHeld_[b]; }
  bool mouseButtonDown(int b) const noexcept { return b >= 0 && b < 3 && mouseDown_[b]; }
  bool mouseButtonUp(int b) const noexcept { return b >= 0 && b < 3 && mouseUp_[b]; }
  Vec2 mousePosition() const noexcept { return mousePos_; }

 private:
  struct QueuedTouch {
    int id;
    TouchPhase phase;
    Vec2 pos;
  };
  struct QueuedKey {
    std::string key;
    bool down;
    bool hold;
  };
  struct QueuedMouse {
    int button;  // -1: move only
    bool down;
    Vec2 pos;
  };
  std::vector<QueuedTouch> touchQueue_;
  std::vector<QueuedKey> keyQueue_;
  std::vector<QueuedMouse> mouseQueue_;
  std::vector<std::string> autoRelease_;

  std::vector<Touch> touches_;
  std::vector<std::string> held_, down_, up_;
  std::map<std::string, float, std::less<>> axes_;
  Vec3 acceleration_{0, 0, -1};  // a device lying flat, face up
  bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
  Vec2 mousePos_{0};
  bool mouseMirrorsTouches_ = false;
};

// The running engine's input state, for game code.
struct Input {
  static InputState& state();
  static bool getKeyDown(std::string_view k);
  static bool getKey(std::string_view k);
  static bool getKeyUp(std::string_view k);
  static float getAxis(std::string_view n);
  static int touchCount();
  static const Touch& getTouch(int i);
  static Vec3 acceleration();
  static bool getMouseButton(int b);
  static bool getMouseButtonDown(int b);
  static bool getMouseButtonUp(int b);
  static Vec2 mousePosition();
};

}  // namespace dc
