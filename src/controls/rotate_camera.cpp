/*
 * Registers the component without exposing a field or a method.
 */
#include "controls/rotate_camera.h"

#include "platform/core/registration.h"

namespace dc {

DC_REGISTER(RotateCamera, c) {}

}  // namespace dc
