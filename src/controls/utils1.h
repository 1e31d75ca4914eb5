#pragma once
// Lengths on the 960 x 640 design layout, converted to the current screen,
// and two device queries.
#include "platform/core/math.h"

namespace dc {

class GameObject;

class Utils1 {
 public:
  static constexpr float kDesignWidth = 960;
  static constexpr float kDesignHeight = 640;

  // Design-width and design-height lengths in screen pixels: getX(960) is the
  // screen width, getY(640) the screen height.
  static float getX(float valX);
  static float getY(float valY);
  static float percX(float valX);
  static float percY(float valY);

  // The x of a design-layout point stretched to the screen's aspect ratio.
  static Vec3 getVector3(float x, float y, float z);
  // Stretches the object's local scale x, then its local position x, to the
  // screen's aspect ratio.
  static void makeMultiresObject(GameObject* obj);
  static float getMultiObjectX(const GameObject* obj);
  static float getMultiObjectY(const GameObject* obj);
  static float getMultiObjPosX(float x);

  // The device back key went down this frame.
  static bool isBackKeyPressed();
  // The internet is reachable over a local network or the carrier's data network.
  static bool isInternetConnected();

  Utils1() = delete;
};

}  // namespace dc
