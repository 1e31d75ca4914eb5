#pragma once
// The ice pen on the plaza south-west of the town's centre: three blocks of ice
// lie by a marked pen, and pushing all three in (each melts away as it
// arrives) clears the corner and puts the objective banner up.
#include "city.h"

namespace citygen {

Json iceSite();

}  // namespace citygen
