#pragma once
// A counted dirty patch on a road: the sweeper's "dust" collider entering it
// counts it once in a counter shared by every patch; the patch vanishes 3 s
// later. The ninth counted patch sets the career task flag.
#include "platform/core/component.h"
#include "platform/core/coroutine.h"

namespace dc {

class DustyPlaneCollision : public Component {
 public:
  static constexpr double kRemoveDelay = 3;  // seconds of game time
  static constexpr int kTaskPatches = 9;

  static int counter;  // patches counted since the last patch started
  bool once = false;   // this patch has been counted

  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Coroutine remove();
};

}  // namespace dc
