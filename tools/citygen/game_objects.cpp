// The game's own objects in the career scene: the career manager, the
// vehicles and the level objects go here, built on the city's markers.
#include "city.h"

namespace citygen {

std::vector<Json> gameObjects(const City&) { return {}; }

}  // namespace citygen
