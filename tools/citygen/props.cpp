// Street furniture on the pavements: lamps along each side of a block and a
// bollard at each corner, all near the kerb and off the carriageway.
#include <cmath>

#include "city.h"

namespace citygen {

namespace {

constexpr double kFromKerb = 0.6;

// The z range starts at the street's centre line, so only the north kerb is affected; lamps on the
// south kerb stay. The 3 m widen the gap on both sides of the slipway.
bool inSlipwayGap(double x, double z) {
  return std::abs(x - kSlipwayX) < kSlipwayWidth / 2 + 3 && z > 100 && z < 100 + kStreetWidth;
}

// Places two lamps on each side, a quarter and three quarters of the way along, so eight a block
// before the slipway gap is taken out.
void blockProps(const Block& b, std::vector<Json>& lamps, std::vector<Json>& bollards) {
  const Rect k = b.area.shrunk(kFromKerb);
  for (double f : {0.25, 0.75}) {
    const double x = k.x0 + f * k.width(), z = k.z0 + f * k.depth();
    const Vec3 spots[] = {
        {x, kPavementTop, k.z0}, {x, kPavementTop, k.z1}, {k.x0, kPavementTop, z}, {k.x1, kPavementTop, z}};
    for (const Vec3& s : spots)
      if (!inSlipwayGap(s.x, s.z)) lamps.push_back(instance("Lamp", "Lamp", s));
  }
  const Rect c = b.area.shrunk(1);
  for (const Vec3& s : {Vec3{c.x0, kPavementTop, c.z0}, Vec3{c.x1, kPavementTop, c.z0}, Vec3{c.x0, kPavementTop, c.z1},
                        Vec3{c.x1, kPavementTop, c.z1}})
    bollards.push_back(instance("Bollard", "Bollard", s));
}

}  // namespace

Json props(const City& city) {
  std::vector<Json> lamps, bollards;
  for (const Block& b : city.blocks)
    if (b.hasPavement()) blockProps(b, lamps, bollards);
  return group("Props", {group("Lamps", std::move(lamps)), group("Bollards", std::move(bollards))});
}

Json junkyards(const City&) {
  std::vector<Json> out;
  // Index 0 is the west yard and any other index gets the east name, so names are distinct for two
  // entries at most.
  for (std::size_t i = 0; i < kJunkyards.size(); ++i)
    out.push_back(instance("Junkyard", i == 0 ? "JunkyardWest" : "JunkyardEast", kJunkyards[i]));
  return group("Junkyards", std::move(out));
}

}  // namespace citygen
