#pragma once
// A picture button in front of the HUD camera. It follows the touches itself:
// each frame it casts a ray from the HUD camera through every touch and
// reports press, drag-off and click through its four events, with a springy
// pressed and released look.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/media/gui.h"
#include "platform/media/render.h"

namespace dc {

class DialogButton : public Component {
 public:
  // A 2D picture: a texture and the size in pixels of the picture's rectangle
  // inside it.
  struct Sprite {
    std::string texture;
    Vec2 size{0};

    template <class V>
    void visitFields(V&& v) {
      v("texture", texture);
      v("size", size);
    }
  };
  // Handlers receive the button's own object.
  using ClickEvent = Event<GameObject*>;

  static constexpr float kRayLength = 100;  // world units
  static constexpr float kLookTime = 0.4f;  // seconds of the pressed and released looks

  Sprite texture1;                     // normal look
  Sprite texture2;                     // pressed look
  ClickEvent TouchDown_Click_Event;    // a press ended over the button: the click
  ClickEvent TouchCancel_Click_Event;  // raised right after the click
  ClickEvent TouchDrag_Click_Event;    // a held press is dragged off every collider
  ClickEvent TouchBegin_Click_Event;   // a press began on the button
  bool isTouchDown = false;
  bool hasTexture = false;
  bool isActive = true;   // false: all input is ignored
  bool disabled = false;  // true: no feedback and no TouchBegin_Click_Event
  Ref<Renderer> render;
  Ref<Camera> cam;
  Ref<GameObject> selected;  // this button while it holds a press
  Vec3 oldPosition{0};
  Vec3 oldScale{1};
  float px = 0, py = 0;  // released scale after layout
  float offsetX = 0.5f, offsetY = 0.5f;
  int Tagging = 0;
  bool MultiresPosition = true;
  bool MultiresScale = true;
  int DefaultScreenHeight = 480;
  int DefaultScreenWidth = 800;
  bool maintainAspectRation = false;

  void start() override;
  void update() override;

  // Stretches the x scale (and the y scale too when maintainAspectRation)
  // and/or the x position by DefaultScreenHeight / DefaultScreenWidth x W / H.
  void makeMultiresolution(bool scale, bool position);
  void Reset();
  void SetActive(bool on) { isActive = on; }
  bool GetActive() const { return isActive; }
  void SetDisable(bool on) { disabled = on; }
  bool isDisabled() const { return disabled; }
  void Normal();
  void Selected();
  // The button's screen rectangle from the top-left, for immediate-mode drawing.
  Rect createRect() const;

 private:
  bool selfHit(Vec2 screen) const { return hitAt(screen) == &gameObject(); }
  // The object whose collider a HUD-camera ray through the screen point hits
  // first, or null.
  GameObject* hitAt(Vec2 screen) const;
  void trackTouches();
  void trackMouse();
  void pressBegan(Vec2 screen);
  void pressMoved(Vec2 screen);
  void overButtonWhileHeld();
  void pressEnded(Vec2 screen);
  void dragOff();
  void pressedLook();
  void releasedLook();
};

}  // namespace dc
