#pragma once
// The wheel spinners' turn: a step of degrees about one of the object's own axes.
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace dc {
class CarController;
}

namespace dc::towing {

inline const Vec3 kX{1, 0, 0};
inline const Vec3 kZ{0, 0, 1};

inline void spin(GameObject& wheel, const Vec3& localAxis, float degrees) {
  wheel.setLocalRotation(wheel.localRotation() * glm::angleAxis(glm::radians(degrees), localAxis));
}

// Whether the controller's throttle from the on-screen controls is exactly full.
bool fullThrottle(const CarController* controller);

}  // namespace dc::towing
