#pragma once
// Where a career level sends the player, in the order the level visits the
// places: the vehicle's start, then each job site (bin and bucket spawn
// points, dirty patches, the yard, containers, the drop zone). Read from the
// level script's own fields, for the map picture and for tools and tests.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace dc {

class GameObject;

struct LevelStop {
  enum class Kind { Start, Bin, Bucket, Patch, Yard, Container, DropZone };
  Kind kind;
  int vehicle;         // 0 first truck, 1 second truck, 2 helicopter
  Vec3 position;       // world position
  std::string object;  // path of the object behind the stop, "" for a start position
};

const char* levelStopKindName(LevelStop::Kind kind);

// The stops of the level script on `levelObject` (one of Level1..Level10), in
// visiting order. Empty when the object carries no level script.
std::vector<LevelStop> levelStops(const GameObject& levelObject);

}  // namespace dc
