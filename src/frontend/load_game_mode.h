#pragma once
// A second pair of play and more-games buttons that any screen may hold.
#include "platform/core/component.h"
#include "platform/media/audio.h"

namespace dc {

class LoadGameMode : public Component {
 public:
  Ref<AudioSource> buttonClick;

  // Opens the mode menu by build index.
  void hookLoadGameMode();
  void hookLoadMoreApps();
};

}  // namespace dc
