#pragma once
// The crane site's two jobs: the truck driven from its place onto the job's
// pad, the instructions' OK, then the crane worked by fingers on its
// knobs (the cab's knob, the boom's slider), each dragged off its rest
// toward where the crane should go and held there: the digger scoops mud
// at the heap and tips it onto the trolley; the lifter swings the pipes
// over the trolley until they land. A step that cannot go through throws
// PlayStopped.
#include <functional>
#include <string>

#include "platform/core/math.h"

namespace dc::driver {
class TruckDriver;
}

namespace dc::autoplay {

class Screen;

class CraneJobs {
 public:
  static constexpr const char* kTruck = "CraneTruck";
  static constexpr const char* kKnob = "CraneHud/Knob";
  static constexpr const char* kSlider = "CraneHud/SliderTrack/SliderKnob";

  CraneJobs(Screen& screen, driver::TruckDriver& driver);

  // Onto the pad of `job` ("DiggerJob", "LifterJob") until the job takes
  // over, and its instructions put away.
  void driveOntoPad(const std::string& job, const std::string& pad);
  // The digger: the mud from the heap onto the trolley.
  void dig();
  // The lifter: the pipes onto the trolley.
  void lift();

 private:
  // The bucket curled down until `done`, retried a few times; stuck saying
  // it `failed` after the last.
  void bucketDown(const std::function<bool()>& done, const std::string& failed);
  // A finger on a knob (once it stands at rest), dragged `deflection`
  // (world units) off its rest and held `seconds`, or until `done` within
  // `limit` seconds (whether it came: dragFor; dragUntil throws when not);
  // then lifted.
  void drag(int finger, const std::string& knob, Vec3 deflection, double seconds);
  bool dragFor(int finger, const std::string& knob, Vec3 deflection, const std::function<bool()>& done, double limit);
  void dragUntil(int finger, const std::string& knob, Vec3 deflection, const std::function<bool()>& done, double limit,
                 const std::string& what);

  Screen& screen_;
  driver::TruckDriver& driver_;
};

}  // namespace dc::autoplay
