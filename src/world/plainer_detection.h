#pragma once
// A diagnostic: looks straight down from the object every frame and logs what
// lies below it when that changes (the first hit, and every different one
// after it; a miss is not logged). The reading, the name of the object below,
// is also written on `readout` when one is set, so a probe riding under a
// vehicle shows on a sign the surface the vehicle stands on.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class TextMesh3D;

class PlainerDetection : public Component {
 public:
  Ref<TextMesh3D> readout;  // optional: shows "Below: <name>", or "Below: nothing"

  void update() override;

 private:
  void show(const std::string& name);

  std::string below_;  // the name the last look found; empty after a miss
  bool found_ = false;
  bool looked_ = false;  // a frame has looked: `below_` and `found_` are a reading
};

}  // namespace dc
