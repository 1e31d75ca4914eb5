#include "machinery/dusty_plane_collision.h"

namespace dc {

int DustyPlaneCollision::counter = 0;

}  // namespace dc
