/*
 * Logs the start and registers the component without fields or methods.
 */
#include "controls/camera_rotation.h"

#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void CameraRotation::start() { Log::write("CameraRotation start"); }

DC_REGISTER(CameraRotation, c) {}

}  // namespace dc
