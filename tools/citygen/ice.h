#pragma once
// The ice pen in the garbage yard's south-west corner: three blocks of ice
// lie by a marked pen, and pushing all three in (each melts away as it
// arrives) clears the corner and puts the objective banner up.
#include "city.h"

namespace citygen {

Json iceSite();

}  // namespace citygen
