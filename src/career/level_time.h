#pragma once
// The time allowed for a level, counting down on game time and shown as
// "h:m:s" on the label of its own object. When it runs out the attempt is
// stored as failed and the game-over scene is requested, every frame until
// the scene changes.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class LevelTime : public Component {
 public:
  float levelTime = 0;  // seconds left; the scene's value for levels without an entry of their own
  float minutes = 0;    // levelTime / 60, not reduced modulo 60
  float seconds = 0;    // remainder of levelTime / 60
  float hours = 0;      // levelTime / 3600
  Ref<Text> textMesh;   // the label on this object, found at start

  // Seconds allowed for a saved level number, or a negative value for
  // numbers without an entry (the scene's levelTime then stays).
  static float allowedFor(int level) noexcept;

  void start() override;
  void update() override;

  // Takes the limit of the saved level and stores it, whole, as "Time".
  void setLevelTime();
  // minutes, hours and seconds from levelTime.
  void calculateTimeValeus();

  // The label's text for the current minutes, hours and seconds, written
  // into `buf`; the view points into it.
  static constexpr int kTextCapacity = 80;
  std::string_view formatText(char (&buf)[kTextCapacity]) const;
};

}  // namespace dc
