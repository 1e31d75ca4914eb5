// The blocks between the streets: a pavement round each (its outer edge the
// kerb), and on it buildings, a park, a car park or a plaza. Footways by the
// river reach down to the water.
#include "city.h"

namespace citygen {

namespace {

constexpr double kFootwayBottom = -0.55;  // a footway over the water

Json pavement(const Rect& r, bool overWater) {
  const double bottom = overWater ? kFootwayBottom : 0;
  return instance("Pavement", "Pavement", {r.cx(), bottom, r.cz()}, Vec3{r.width(), kPavementTop - bottom, r.depth()});
}

// The strip along the south side, split where the slipway leaves the street.
void southStrip(const Block& b, std::vector<Json>& out) {
  const Rect s{b.area.x0, b.area.z0, b.area.x1, b.area.z0 + kPavementWidth};
  const double gap0 = kSlipwayX - kSlipwayWidth / 2, gap1 = kSlipwayX + kSlipwayWidth / 2;
  if (b.kind == BlockKind::River && s.x0 < gap0 && gap1 < s.x1) {
    out.push_back(pavement({s.x0, s.z0, gap0, s.z1}, false));
    out.push_back(pavement({gap1, s.z0, s.x1, s.z1}, false));
  } else {
    out.push_back(pavement(s, false));
  }
}

std::vector<Json> pavementRing(const Block& b) {
  std::vector<Json> out;
  const Rect& a = b.area;
  const bool river = b.kind == BlockKind::River;
  southStrip(b, out);
  out.push_back(pavement({a.x0, a.z1 - kPavementWidth, a.x1, a.z1}, false));
  const double z0 = a.z0 + kPavementWidth, z1 = a.z1 - kPavementWidth;
  out.push_back(pavement({a.x0, z0, a.x0 + kPavementWidth, z1}, river));
  out.push_back(pavement({a.x1 - kPavementWidth, z0, a.x1, z1}, river));
  return out;
}

const char* lotPrefab(BlockKind k) {
  switch (k) {
    case BlockKind::Park:
      return "Park";
    case BlockKind::CarPark:
      return "CarPark";
    case BlockKind::Plaza:
      return "Plaza";
    default:
      return nullptr;
  }
}

Json blockObject(const City& city, const Block& b) {
  std::vector<Json> parts;
  if (b.hasPavement()) parts.push_back(group("Pavements", pavementRing(b)));
  if (const char* lot = lotPrefab(b.kind)) parts.push_back(instance(lot, lot, {b.lot.cx(), 0, b.lot.cz()}));
  std::vector<Json> houses;
  for (const Building& h : city.buildings)
    if (b.lot.contains(h.footprint.cx(), h.footprint.cz()))
      houses.push_back(instance(h.prefab, "Building", {h.footprint.cx(), 0, h.footprint.cz()},
                                Vec3{h.footprint.width(), h.height, h.footprint.depth()}));
  if (!houses.empty()) parts.push_back(group("Buildings", std::move(houses)));
  return group("Block" + std::to_string(b.ix) + std::to_string(b.iz), std::move(parts));
}

// The footway along the outer side of the ring road, deep where it crosses the river.
std::vector<Json> outerFootway() {
  const double in = kLine[kLines - 1] + kRingWidth / 2, out = in + kPavementWidth;
  const double riverS = kLine[kRiverRow] + kStreetWidth / 2, riverN = kLine[kRiverRow + 1] - kStreetWidth / 2;
  std::vector<Json> strips;
  strips.push_back(pavement({-out, -out, out, -in}, false));
  strips.push_back(pavement({-out, in, out, out}, false));
  for (double side : {-1.0, 1.0}) {
    const double x0 = side < 0 ? -out : in, x1 = side < 0 ? -in : out;
    strips.push_back(pavement({x0, -in, x1, riverS}, false));
    strips.push_back(pavement({x0, riverS, x1, riverN}, true));
    strips.push_back(pavement({x0, riverN, x1, in}, false));
  }
  return strips;
}

}  // namespace

Json blocks(const City& city) {
  std::vector<Json> out;
  for (const Block& b : city.blocks) out.push_back(blockObject(city, b));
  out.push_back(group("OuterFootway", outerFootway()));
  return group("Blocks", std::move(out));
}

}  // namespace citygen
