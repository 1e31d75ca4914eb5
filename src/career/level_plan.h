#pragma once
// Where each career level sends the player, in the order it visits the
// places: the one table the level scripts (how many bins, which spawn points),
// the level stops, the city generator (which levels need patches, containers
// and a second drop zone) and the tests read. Standard headers only, so that
// tools outside the game can include it.
#include <array>
#include <cstddef>
#include <initializer_list>

namespace dc::levels {

inline constexpr int kTruck1 = 0, kTruck2 = 1, kHeli = 2;  // GameConstants::vehicle

enum class Job : unsigned char {
  Start,           // a truck's start position
  Bins,            // spawn points [first, first + count): a drum for the first truck, a bucket for the second
  Patches,         // the level's dirty patches, every one
  Yard,            // the dump at the garbage yard
  Delivery,        // the helicopter's start, a container and the drop zone
  SecondDelivery,  // a second container, placed by the level, and its drop zone
};

struct Visit {
  Job job;
  int vehicle;
  int first = 0;  // Bins: the first spawn point
  int count = 0;  // Bins: how many
};

struct Plan {
  static constexpr std::size_t kMaxVisits = 8;

  constexpr Plan(std::initializer_list<Visit> list) {
    for (const Visit& v : list) visits[size++] = v;
  }
  constexpr const Visit* begin() const { return visits.data(); }
  constexpr const Visit* end() const { return visits.data() + size; }

  constexpr bool has(Job job) const {
    for (const Visit& v : *this)
      if (v.job == job) return true;
    return false;
  }
  // Bins or buckets loaded by `vehicle`, and the first spawn point it uses.
  constexpr int bins(int vehicle) const {
    int n = 0;
    for (const Visit& v : *this)
      if (v.job == Job::Bins && v.vehicle == vehicle) n += v.count;
    return n;
  }
  // The vehicle of the first bins, -1 for none.
  constexpr int binVehicle() const {
    for (const Visit& v : *this)
      if (v.job == Job::Bins) return v.vehicle;
    return -1;
  }
  constexpr int firstSpawn(int vehicle) const {
    for (const Visit& v : *this)
      if (v.job == Job::Bins && v.vehicle == vehicle) return v.first;
    return 0;
  }

  std::array<Visit, kMaxVisits> visits{};
  std::size_t size = 0;
};

inline constexpr int kLevels = 10;

// Level 1 played from the level list is its first stage; started at the
// second or third place of the career manager's list it is that stage alone.
inline constexpr Plan kLevel1Stages[] = {
    {{Job::Start, kTruck1}, {Job::Bins, kTruck1, 0, 1}, {Job::Yard, kTruck1}},
    {{Job::Start, kTruck2}, {Job::Bins, kTruck2, 1, 1}, {Job::Yard, kTruck2}},
    {{Job::Delivery, kHeli}},
};

// Levels 1..10 at [0..9]. The sweeping levels' bucket shows up once patches
// are swept (4, 6); level 9 sweeps after its buckets.
inline constexpr Plan kPlans[kLevels] = {
    kLevel1Stages[0],
    {{Job::Start, kTruck2}, {Job::Patches, kTruck2}},
    {{Job::Start, kTruck1}, {Job::Bins, kTruck1, 0, 4}},
    {{Job::Start, kTruck2}, {Job::Patches, kTruck2}, {Job::Bins, kTruck2, 0, 4}},
    {{Job::Start, kTruck1}, {Job::Bins, kTruck1, 0, 2}, {Job::Yard, kTruck1}},
    {{Job::Start, kTruck2}, {Job::Patches, kTruck2}, {Job::Bins, kTruck2, 0, 2}, {Job::Yard, kTruck2}},
    {{Job::Delivery, kHeli}, {Job::SecondDelivery, kHeli}},
    {{Job::Start, kTruck1}, {Job::Bins, kTruck1, 0, 2}, {Job::Yard, kTruck1}, {Job::Delivery, kHeli}},
    {{Job::Start, kTruck2},
     {Job::Bins, kTruck2, 0, 2},
     {Job::Patches, kTruck2},
     {Job::Yard, kTruck2},
     {Job::Delivery, kHeli}},
    {{Job::Start, kTruck1},
     {Job::Bins, kTruck1, 0, 2},
     {Job::Yard, kTruck1},
     {Job::Start, kTruck2},
     {Job::Bins, kTruck2, 2, 2},
     {Job::Patches, kTruck2},
     {Job::Yard, kTruck2},
     {Job::Delivery, kHeli}},
};

// Level `number` (1..10).
constexpr const Plan& planOf(int number) { return kPlans[number - 1]; }

// Whether any stage level `number` can be played at has the job: level 1's
// three, one plan for each other level.
constexpr bool levelHas(int number, Job job) {
  if (number != 1) return planOf(number).has(job);
  for (const Plan& p : kLevel1Stages)
    if (p.has(job)) return true;
  return false;
}

}  // namespace dc::levels
