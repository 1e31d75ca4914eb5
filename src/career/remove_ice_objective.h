#pragma once
// A volume into which a number of tagged blocks must be pushed; each block
// is destroyed as it arrives, and the last one completes the marker.
#include <string>

#include "career/level_object.h"
#include "platform/core/object.h"

namespace dc {

class RemoveIceObjective : public LevelObject {
 public:
  int NumberOFBlockToRemove = 0;  // blocks still to come
  std::string blockTagToRemove = "block";
  Ref<GameObject> next;  // activated when the last block has arrived

  void start() override {}
  // The count is tested after every entry, so a marker at 0 (set so in the
  // scene, or already completed) completes again on any entry.
  void onTriggerEnter(Collider& other) override;
};

}  // namespace dc
