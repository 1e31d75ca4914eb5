#pragma once
// The tow vehicle's hitch: when the scene starts it brings out the road
// vehicle the saved level tows and hangs it on the hitch's hinge. Aeroplane
// levels and unknown levels couple nothing here.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace dc {

class Rigidbody;

class TowObject : public Component {
 public:
  Ref<GameObject> car;
  Ref<GameObject> Bus;
  Ref<GameObject> jeep;
  Ref<Rigidbody> car_rigid;
  Ref<Rigidbody> Bus_rigid;
  Ref<Rigidbody> jeep_rigid;

  enum class Towed { None, Car, Bus, Jeep };
  // Which road vehicle a saved level number tows.
  static Towed towedFor(int level) noexcept;

  void start() override;

 private:
  void couple(const Ref<GameObject>& vehicle, const Ref<Rigidbody>& body);
};

}  // namespace dc
