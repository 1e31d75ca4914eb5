/*
 * Layout lengths become pixels through separate width and height ratios, while the stretch
 * functions scale x by how far the screen's aspect ratio departs from 3:2. The screen size is read
 * on each call and nothing is cached, so results follow a change of resolution.
 */
#include "controls/utils1.h"

#include "platform/core/game_object.h"
#include "platform/services/application.h"
#include "platform/services/input.h"
#include "platform/services/screen.h"
#include "state/scene_ids.h"

namespace dc {

namespace {
float screenW() { return static_cast<float>(Screen::width()); }
float screenH() { return static_cast<float>(Screen::height()); }

// value x 640 / 960 x W / H, left to right in floats.
float stretchX(float value) { return value * Utils1::kDesignHeight / Utils1::kDesignWidth * screenW() / screenH(); }
}  // namespace

// On a screen 1920 pixels wide, 40 becomes 80.
float Utils1::getX(float valX) { return valX / kDesignWidth * 100.0f / 100.0f * screenW(); }
float Utils1::getY(float valY) { return valY / kDesignHeight * 100.0f / 100.0f * screenH(); }
float Utils1::percX(float valX) { return getX(valX); }
float Utils1::percY(float valY) { return getY(valY); }

Vec3 Utils1::getVector3(float x, float y, float z) { return Vec3(stretchX(x), y, z); }

// Each call stretches the object again, so it should run once per object: on a 1280 x 640 screen
// the factor is 4/3, and a scale of 3 becomes 4, then about 5.33.
void Utils1::makeMultiresObject(GameObject* obj) {
  if (!obj) return;
  Vec3 scale = obj->localScale();
  scale.x = stretchX(scale.x);
  obj->setLocalScale(scale);
  Vec3 position = obj->localPosition();
  position.x = stretchX(position.x);
  obj->setLocalPosition(position);
}

float Utils1::getMultiObjectX(const GameObject* obj) { return obj ? stretchX(obj->localScale().x) : 0.0f; }

float Utils1::getMultiObjectY(const GameObject* obj) {
  return obj ? obj->localScale().y * kDesignWidth / kDesignHeight * screenW() / screenH() : 0.0f;
}

float Utils1::getMultiObjPosX(float x) { return stretchX(x); }

bool Utils1::isBackKeyPressed() { return Input::getKeyDown(ids::key::Back); }

bool Utils1::isInternetConnected() {
  const Reachability r = Application::internetReachability();
  return r == Reachability::ReachableViaLocalAreaNetwork || r == Reachability::ReachableViaCarrierDataNetwork;
}

}  // namespace dc
