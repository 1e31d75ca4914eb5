#pragma once
// The helicopter's job in the career scene, one step at a time: fly from
// wherever the helicopter is to a container, hover into its pick-up
// trigger until the attach button shows, press it, fly the hanging
// container to a drop zone, hover in until the dump button shows, press
// it. The pilot given flies through the helicopter's own sticks or keys. A
// step that cannot go through throws PlayStopped.
#include <string>

namespace dc::driver {
class HeliPilot;
}

namespace dc::autoplay {

class Screen;

class HeliJobs {
 public:
  static constexpr const char* kAttachButton = "Vehicles/Helicopter/Hud/AttachButton";
  static constexpr const char* kDumpButton = "Vehicles/Helicopter/Hud/DumpButton";
  static constexpr const char* kHanging = "Vehicles/Helicopter/Body/HangingContainer";
  static constexpr const char* kExplosion = "Vehicles/Helicopter/Body/Explosion";
  static constexpr double kFlightLimit = 300;  // s of game time for one leg across the town

  HeliJobs(Screen& screen, driver::HeliPilot& pilot);

  // Over the container at `path` and down into its pick-up trigger, which
  // holds the helicopter still and shows the attach button.
  void flyToContainer(const std::string& path);
  // The attach acts a frame after the press; the container then hangs.
  void attachContainer();
  // The hanging container over the drop zone at `path` (which a level may
  // bring out in the frame after the pick-up) and down into its trigger.
  void flyToDropZone(const std::string& path);
  // The drop acts a frame after the press: the container stands in the zone.
  void dropContainer(const std::string& path);
  // One whole delivery, from wherever the helicopter is.
  void deliver(const std::string& container, const std::string& zone);

 private:
  Screen& screen_;
  driver::HeliPilot& pilot_;
};

}  // namespace dc::autoplay
