/*
 * One table ties each sound's name to the function that renders it, with a flag and a number
 * beside them.
 */
#include "sounds.h"

namespace soundgen {

const std::vector<Design>& designs() {
  // Built on the first call and shared by later ones, so the returned reference stays good while
  // the program runs. Rows are in alphabetical order by name.
  static const std::vector<Design> all = {
      {"air_brake", false, 0.7, airBrake},
      {"brushes", true, 0.5, brushes},
      {"bucket_jack", false, 0.7, bucketJack},
      {"bus_start", false, 0.85, busStart},
      {"click", false, 0.6, click},
      {"crash", false, 0.95, crash},
      {"engine", true, 0.6, engine},
      {"garbage_drop", false, 0.8, garbageDrop},
      {"garbage_throw", false, 0.8, garbageThrow},
      {"heli_music", true, 0.7, heliMusic},
      {"horn", false, 0.85, horn},
      {"level_complete", false, 0.8, levelComplete},
      {"level_failed", false, 0.8, levelFailed},
      {"light_switch", false, 0.6, lightSwitch},
      {"rotor", true, 0.7, rotorChop},
      {"water_gun", true, 0.6, waterGun},
  };
  return all;
}

}  // namespace soundgen
