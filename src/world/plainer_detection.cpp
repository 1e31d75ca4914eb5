#include "world/plainer_detection.h"

#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/ui/ui.h"

namespace dc {

// The name is compared as well as logged: a still scene logs once, not once
// a frame. Equal names on different objects read the same, as they log the same.
void PlainerDetection::update() {
  const GameObject& g = gameObject();
  RaycastHit hit;
  const bool found = Physics::raycast(g.position(), -g.up(), hit);
  static const std::string kNone;
  const GameObject* other = found ? hit.gameObject() : nullptr;
  const std::string& name = other ? other->name() : kNone;
  if (looked_ && found == found_ && name == below_) return;
  if (found) Log::write("Hit object: " + name);
  below_ = name;
  found_ = found;
  looked_ = true;
  show(found ? name : kNone);
}

void PlainerDetection::show(const std::string& name) {
  if (TextMesh3D* text = readout.get()) text->setText("Below: " + (name.empty() ? std::string("nothing") : name));
}

DC_REGISTER(PlainerDetection, c) { c.field("readout", &PlainerDetection::readout); }

}  // namespace dc
