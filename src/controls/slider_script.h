#pragma once
// The road sweeper's HUD control on the second garbage truck: a button
// switches the brushes on and off; while on, the brushes are lowered and
// turn, water sprays and the brush sound plays.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class SliderScript : public Component {
 public:
  static constexpr float kFrontBrushDown = 345, kFrontBrushUp = 330;  // degrees about x

  Ref<GameObject> Brush1;
  Ref<GameObject> Brush2;
  Ref<GameObject> FrontBrush;
  Ref<GameObject> WaterParticles;
  Ref<GameObject> BackDoor;
  Ref<GameObject> BackJack;
  Ref<GameObject> BrushesSound;
  bool cleaningAnimation = false;
  bool WaterOnOff = false;  // true from the first frame; not read
  Vec3 OldPosition{-0.627f, 0.002f, -0.326f};
  Vec3 FinalPosition{-0.627f, -0.1f, -0.326f};
  Vec3 OldPosition_Brush2{0.695f, 0.002f, -0.207f};
  Vec3 FinalPosition_Brush2{0.695f, -0.1f, -0.207f};
  // Kept for the scene; not read.
  float Slidervalue = 0;
  Vec3 temp{0, -0.003f, 0};
  Vec3 temp2{0.5f, 0, 0};
  Vec3 FrontBrushPosition{-0.003f, -0.229f, 1.452f};
  Vec3 OldRotation{335, 0, 0};
  Vec3 FinalRotation{350, 0, 0};
  float previousValue = 0;
  float currentValue = 0;

  void start() override;
  void update() override;

  void onOffCleaningAnimation() { cleaningAnimation = !cleaningAnimation; }
  void playBackDoorAnimation();
  void ChangeValue() {}
  void Drag() {}

 private:
  void brushesDown();
  void brushesUp();
};

}  // namespace dc
