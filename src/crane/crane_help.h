#pragma once
// The instructions of a crane job: a panel saying what to do and which knob
// does what, shown each time the job's object becomes active (the job
// starts) and put away by its OK button. The crane works while it is up.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/media/audio.h"

namespace dc {

class CraneHelp : public Component {
 public:
  Ref<GameObject> panel;         // shown at each start of the job
  Ref<AudioSource> buttonClick;  // played when the panel is closed

  void onEnable() override;

  void hookClose();
};

}  // namespace dc
