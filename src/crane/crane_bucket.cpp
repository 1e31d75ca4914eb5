#include "crane/crane_bucket.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "crane/crane_objective.h"
#include "crane/truck_animator.h"
#include "platform/bodies/collider.h"
#include "platform/bodies/physics.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"

namespace dc {

namespace {
constexpr std::string_view kMudTag = "MudMud";
constexpr std::string_view kTrolleyTag = "trali";

const char* yesNo(bool b) { return b ? "True" : "False"; }

// A part's clip time as the animator holds it. The animator pulls a clip that
// ran past either end of its first second back in, at the next frame it is
// driven; read raw, that pull would look like the clip running backwards (a
// full forward curl, released, would scoop).
float heldTime(const AnimationState& s) { return std::clamp(s.time, 0.0f, TruckAnimator::kClipRange); }
}  // namespace

void CraneBucket::start() {
  mudObjectBucket = gameObject().findChild(kMudChild);
  arrMudBool.fill(false);
  isMudTrue1 = isMudTrue2 = false;
}

void CraneBucket::update() {
  readClips();
  if (arm2enable) lookBehind();
}

void CraneBucket::readClips() {
  const AnimationState* arm = defaultClipState(gameObject().parent());
  const AnimationState* own = defaultClipState(&gameObject());
  if (!arm || !own) return;
  const float armTime = heldTime(*arm);
  const float bucketTime = heldTime(*own);
  arm1enable = arm2Time > armTime;
  arm2Time = armTime;
  arm1pos = own->time > kScoopTime;
  arm2enable = arm1Time > bucketTime;
  arm1Time = bucketTime;
}

// While the bucket's clip runs backwards it scoops whatever heap lies behind
// it, and empties itself onto the trolley: once each time it comes over the
// trolley, however many frames it keeps tipping there.
void CraneBucket::lookBehind() {
  RaycastHit hit;
  GameObject* g = Physics::raycast(gameObject().position(), -gameObject().forward(), hit) ? hit.gameObject() : nullptr;
  const bool wasOverTrolley = overTrolley_;
  overTrolley_ = false;
  if (!g) return;
  Log::write("hit object:" + g->name());
  if (g->compareTag(kMudTag)) {
    logMud();
    if (!isMudLoaded) scoop(*g);
  }
  if (!g->compareTag(kTrolleyTag)) return;
  overTrolley_ = true;
  if (!wasOverTrolley) unload();
}

void CraneBucket::onTriggerEnter(Collider& other) {
  Log::write("OnTrigger crane bucket");
  if (!other.gameObject().compareTag(kMudTag)) return;
  logMud();
  if (arm1enable && arm1pos && !isMudLoaded) scoop(other.gameObject());
}

void CraneBucket::scoop(GameObject& heap) {
  heap.setActive(false);
  if (GameObject* mud = mudObjectBucket.get()) mud->setActive(true);
  isMudLoaded = true;
  overTrolley_ = false;
  if (auto free = std::find(arrMudBool.begin(), arrMudBool.end(), false); free != arrMudBool.end()) *free = true;
}

// An empty bucket at the trolley completes the objective as well.
void CraneBucket::unload() {
  Log::write("Mud Unloaded");
  if (GameObject* mud = mudObjectBucket.get()) mud->setActive(false);
  arm2enable = false;
  isMudLoaded = false;
  CraneObjective* objective = craneObjective.get();
  if (!objective) return;
  objective->ObjectiveCompleted();
  isMudTrue1 = isMudTrue2 = false;
}

void CraneBucket::logMud() const {
  Log::write(std::string("Mud Collided =============================================================== 11 ") +
             yesNo(arm1enable) + " " + yesNo(arm1pos) + " " + yesNo(isMudLoaded));
}

DC_REGISTER(CraneBucket, c) {
  c.field("craneObjective", &CraneBucket::craneObjective)
      .field("mudObjectBucket", &CraneBucket::mudObjectBucket)
      .field("isMudLoaded", &CraneBucket::isMudLoaded)
      .field("arm1enable", &CraneBucket::arm1enable)
      .field("arm2enable", &CraneBucket::arm2enable)
      .field("arm1pos", &CraneBucket::arm1pos)
      .field("arm1Time", &CraneBucket::arm1Time)
      .field("arm2Time", &CraneBucket::arm2Time)
      .field("arrMudBool", &CraneBucket::arrMudBool)
      .field("mud1", &CraneBucket::mud1)
      .field("mud2", &CraneBucket::mud2)
      .field("mud3", &CraneBucket::mud3)
      .field("mud4", &CraneBucket::mud4)
      .field("mud5", &CraneBucket::mud5)
      .field("isMudTrue1", &CraneBucket::isMudTrue1)
      .field("isMudTrue2", &CraneBucket::isMudTrue2);
}

}  // namespace dc
