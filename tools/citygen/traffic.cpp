// Parked cars in the parking lanes, never where a site, the yard's gate or
// the slipway needs the kerb, nor on a bridge.
#include "city.h"

namespace citygen {

namespace {

constexpr double kCarLength = 4.5, kCarWidth = 2, kSlot = 12;

// Whether the kerb on that side of the piece has a pavement (the yard's block has none).
bool kerbHasPavement(const City& city, const Piece& p, double side) {
  const int cell = side > 0 ? p.line : p.line - 1;  // the block row or column on that side
  if (cell < 0 || cell >= kLines - 1) return true;  // outside the ring: the outer footway
  const Block& b = p.axis == Axis::EastWest ? city.block(p.seg, cell) : city.block(cell, p.seg);
  return b.hasPavement();
}

Rect carArea(Axis axis, const Vec3& at) {
  const double hl = kCarLength / 2, hw = kCarWidth / 2;
  return axis == Axis::EastWest ? Rect{at.x - hl, at.z - hw, at.x + hl, at.z + hw}
                                : Rect{at.x - hw, at.z - hl, at.x + hw, at.z + hl};
}

}  // namespace

Json traffic(const City& city) {
  Random rng(kSeed + 7);
  std::vector<Json> cars;
  for (const Piece& p : allPieces()) {
    if (p.bridge()) continue;
    for (double side : {-1.0, 1.0}) {
      if (!kerbHasPavement(city, p, side)) continue;
      for (double along = p.start() + 10; along <= p.end() - 10; along += kSlot) {
        if (rng.below(100) >= 30) continue;
        const LaneSpot s = laneSpot(p.axis, p.line, along, side * kParkingOffset, 0);
        if (!city.clear(carArea(p.axis, s.position))) continue;
        cars.push_back(instance("TrafficCar", "ParkedCar", s.position, std::nullopt, s.heading));
      }
    }
  }
  return group("Traffic", std::move(cars));
}

}  // namespace citygen
