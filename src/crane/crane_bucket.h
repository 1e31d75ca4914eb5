#pragma once
// The digger's bucket. It scoops mud from a heap ("MudMud") when it sweeps
// through it running backwards, and empties it onto the trolley ("trali"),
// which completes the crane objective each time it comes over the trolley
// (an empty bucket included).
#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace dc {

class CraneObjective;

class CraneBucket : public Component {
 public:
  Ref<CraneObjective> craneObjective;  // completed at each unloading
  Ref<GameObject> mudObjectBucket;     // the child "Mud_small": mud in the bucket
  bool isMudLoaded = false;
  bool arm1enable = false;           // the parent arm's clip time went down since the last frame
  bool arm2enable = false;           // the bucket's own clip time went down since the last frame
  bool arm1pos = false;              // the bucket's clip is past kScoopTime
  float arm1Time = 0;                // last frame's clip time of the bucket
  float arm2Time = 0;                // last frame's clip time of the arm
  std::array<bool, 5> arrMudBool{};  // one entry a scoop
  // Kept for the scenes; nothing reads them.
  Ref<GameObject> mud1, mud2, mud3, mud4, mud5;
  bool isMudTrue1 = false, isMudTrue2 = false;
  Ray myRay;

  static constexpr const char* kMudChild = "Mud_small";
  static constexpr float kScoopTime = 0.2f;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void readClips();
  void lookBehind();
  void scoop(GameObject& heap);
  void unload();
  void logMud() const;

  bool overTrolley_ = false;  // the last backward look found the trolley: unloaded there already
};

}  // namespace dc
