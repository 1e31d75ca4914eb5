#include "career/level_stops.h"

namespace dc {

const char* levelStopKindName(LevelStop::Kind kind) {
  switch (kind) {
    case LevelStop::Kind::Start: return "start";
    case LevelStop::Kind::Bin: return "bin";
    case LevelStop::Kind::Bucket: return "bucket";
    case LevelStop::Kind::Patch: return "patch";
    case LevelStop::Kind::Yard: return "yard";
    case LevelStop::Kind::Container: return "container";
    case LevelStop::Kind::DropZone: return "drop zone";
  }
  return "?";
}

// Filled in with the level scripts.
std::vector<LevelStop> levelStops(const GameObject&) { return {}; }

}  // namespace dc
