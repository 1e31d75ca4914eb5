/*
 * Holds the sweeper's brushes, water and sound in the state that `cleaningAnimation` names. The
 * button just flips that flag; update reads it and applies the whole lowered or raised state each
 * frame, so a change shows at the next update. The back door is separate and reacts to its own
 * call.
 */
#include "controls/slider_script.h"

#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {

// Plays the default clip of the object's first child.
void playFirstChild(const GameObject& g) {
  // The clip sits on the child while the code above it moves the parent, so placing a brush and
  // playing its clip do not write to the same object.
  const GameObject* child = g.child(0);
  if (Animation* a = child ? child->getComponent<Animation>() : nullptr) a->play();
}

// An unset reference is skipped, so a scene may lack the sound, the water or the jack.
void setActive(const Ref<GameObject>& ref, bool on) {
  if (GameObject* g = ref.get()) g->setActive(on);
}

}  // namespace

void SliderScript::start() { WaterOnOff = true; }

// Because the state is applied every frame, a position or active flag set elsewhere on these parts
// is overwritten at the next update.
void SliderScript::update() {
  if (cleaningAnimation)
    brushesDown();
  else
    brushesUp();
}

// With the default positions the two side brushes sink from y 0.002 to -0.1, about 0.1 units,
// while x and z stay. Positions are local, so the brushes keep their place on the moving vehicle.
void SliderScript::brushesDown() {
  if (GameObject* b = Brush1.get()) {
    b->setLocalPosition(FinalPosition);
    playFirstChild(*b);
  }
  if (GameObject* b = Brush2.get()) {
    b->setLocalPosition(FinalPosition_Brush2);
    playFirstChild(*b);
  }
  if (GameObject* b = FrontBrush.get()) {
    // The front brush is lowered by turning, not moving: from 330 to 345 degrees about x, a
    // difference of 15.
    b->setLocalEulerAngles(Vec3(kFrontBrushDown, 0, 0));
    playFirstChild(*b);
  }
  setActive(BrushesSound, true);
  setActive(WaterParticles, true);
}

// Mirrors brushesDown part by part; a part added there needs its raised state here, or it stays
// down after the switch.
void SliderScript::brushesUp() {
  if (GameObject* b = Brush1.get()) b->setLocalPosition(OldPosition);
  if (GameObject* b = Brush2.get()) b->setLocalPosition(OldPosition_Brush2);
  if (GameObject* b = FrontBrush.get()) b->setLocalEulerAngles(Vec3(kFrontBrushUp, 0, 0));
  setActive(BrushesSound, false);
  setActive(WaterParticles, false);
}

// Does not depend on the cleaning flag. The jack is switched on here and stays on, as update does
// not touch it.
void SliderScript::playBackDoorAnimation() {
  if (const GameObject* door = BackDoor.get()) playFirstChild(*door);
  setActive(BackJack, true);
}

DC_REGISTER(SliderScript, c) {
  c.field("Brush1", &SliderScript::Brush1)
      .field("Brush2", &SliderScript::Brush2)
      .field("FrontBrush", &SliderScript::FrontBrush)
      .field("WaterParticles", &SliderScript::WaterParticles)
      .field("BackDoor", &SliderScript::BackDoor)
      .field("BackJack", &SliderScript::BackJack)
      .field("BrushesSound", &SliderScript::BrushesSound)
      .field("cleaningAnimation", &SliderScript::cleaningAnimation)
      .field("WaterOnOff", &SliderScript::WaterOnOff)
      .field("OldPosition", &SliderScript::OldPosition)
      .field("FinalPosition", &SliderScript::FinalPosition)
      .field("OldPosition_Brush2", &SliderScript::OldPosition_Brush2)
      .field("FinalPosition_Brush2", &SliderScript::FinalPosition_Brush2)
      .field("Slidervalue", &SliderScript::Slidervalue)
      .field("temp", &SliderScript::temp)
      .field("temp2", &SliderScript::temp2)
      .field("FrontBrushPosition", &SliderScript::FrontBrushPosition)
      .field("OldRotation", &SliderScript::OldRotation)
      .field("FinalRotation", &SliderScript::FinalRotation)
      .field("previousValue", &SliderScript::previousValue)
      .field("currentValue", &SliderScript::currentValue)
      .method("onOffCleaningAnimation", &SliderScript::onOffCleaningAnimation)
      .method("playBackDoorAnimation", &SliderScript::playBackDoorAnimation)
      .method("ChangeValue", &SliderScript::ChangeValue)
      .method("Drag", &SliderScript::Drag);
}

}  // namespace dc
