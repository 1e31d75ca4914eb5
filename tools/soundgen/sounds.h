#pragma once
// The game's sounds, one design a clip of the catalogue. Each makes the
// clip's whole length; a loop's every part repeats within it, so it joins
// its own start without a seam.
#include <string_view>
#include <vector>

#include "dsp.h"

namespace soundgen {

struct Design {
  std::string_view clip;  // the catalogue's name
  bool loop;              // played looping: its last sample leads into its first
  double peak;            // loudest sample, of full scale
  Samples (*make)(double seconds);
};

// Every clip's design, by name.
const std::vector<Design>& designs();

// Engines (engines.cpp).
Samples engine(double seconds);    // the idle note with its rumble, a loop; revs raise its pitch
Samples busStart(double seconds);  // the starter cranking, then the engine catching

// Machinery (machinery.cpp).
Samples airBrake(double seconds);      // the hiss of the air brake
Samples brushes(double seconds);       // the sweeper's brushes and water spray, a loop
Samples bucketJack(double seconds);    // the lifter's hydraulics: pump and whine
Samples garbageDrop(double seconds);   // a load sliding and falling out
Samples garbageThrow(double seconds);  // bags thrown into the drum, which churns
Samples horn(double seconds);          // two detuned reedy tones
Samples crash(double seconds);         // a thud, a crunch and ringing metal
Samples rotorChop(double seconds);     // the helicopter's blades and turbine, a loop
Samples waterGun(double seconds);      // the water gun's jet and pump, a loop

// Interface and music (music.cpp).
Samples click(double seconds);          // a short tick
Samples lightSwitch(double seconds);    // a switch's press and latch
Samples levelComplete(double seconds);  // a rising major jingle
Samples levelFailed(double seconds);    // a falling, sagging phrase
Samples heliMusic(double seconds);      // the cockpit radio's tune, a loop

}  // namespace soundgen
