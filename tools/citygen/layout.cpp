// The plan of the town: which block is what, and the buildings on the blocks.
#include <cmath>
#include <stdexcept>

#include "city.h"

namespace citygen {

Rect Piece::area() const {
  const double c = kLine[line], h = width(line) / 2;
  return axis == Axis::EastWest ? Rect{start(), c - h, end(), c + h} : Rect{c - h, start(), c + h, end()};
}

// North-south pieces come first, then by line and segment. spawnCandidates collects in this order
// before its seeded shuffle, so a new order here moves the spawns.
std::vector<Piece> allPieces() {
  std::vector<Piece> out;
  for (Axis axis : {Axis::NorthSouth, Axis::EastWest})
    for (int line = 0; line < kLines; ++line)
      for (int seg = 0; seg + 1 < kLines; ++seg) out.push_back({axis, line, seg});
  return out;
}

// Traffic keeps to the right, and the sign of the offset picks both the side and the heading: on
// an east-west street a negative offset is the south side, heading 90 (east); on a north-south one
// a positive offset is the east side, heading 0 (north).
LaneSpot laneSpot(Axis axis, int line, double along, double offset, double y) {
  const double c = kLine[line];
  if (axis == Axis::EastWest) return {{along, y, c + offset}, offset < 0 ? 90.0 : 270.0};
  return {{c + offset, y, along}, offset > 0 ? 0.0 : 180.0};
}

// The reference points into the blocks vector, so it does not survive a later push_back there.
const Block& City::block(int ix, int iz) const {
  for (const Block& b : blocks)
    if (b.ix == ix && b.iz == iz) return b;
  throw std::out_of_range("no block there");
}

bool City::clear(const Rect& r) const {
  for (const Rect& k : keepClear)
    if (k.overlaps(r)) return false;
  return true;
}

namespace {

BlockKind kindOf(int ix, int iz) {
  struct Special {
    int ix, iz;
    BlockKind kind;
  };
  static constexpr Special kSpecial[] = {
      {5, 0, BlockKind::Yard},    {0, 0, BlockKind::Rail},    {1, 0, BlockKind::Rail}, {2, 2, BlockKind::Plaza},
      {4, 5, BlockKind::Plaza},   {1, 3, BlockKind::Park},    {3, 5, BlockKind::Park}, {5, 3, BlockKind::Park},
      {3, 1, BlockKind::CarPark}, {0, 5, BlockKind::CarPark},
  };
  // Tested before the table, so an entry in the river's row would have no effect.
  if (iz == kRiverRow) return BlockKind::River;
  for (const Special& s : kSpecial)
    if (s.ix == ix && s.iz == iz) return s.kind;
  return BlockKind::Buildings;
}

// A building of a set, in the lot's frame (a 76 m square around its centre).
struct Footprint {
  double x, z, w, d;
};
const std::vector<Footprint> kSets[] = {
    {{-19, -19, 30, 30}, {19, -19, 30, 30}, {-19, 19, 30, 30}, {19, 19, 30, 30}},                  // four quarters
    {{0, -20, 70, 26}, {0, 20, 70, 26}},                                                           // two slabs
    {{0, 0, 24, 24}, {-29, -29, 16, 16}, {29, -29, 16, 16}, {-29, 29, 16, 16}, {29, 29, 16, 16}},  // a tower
    {{-20, 0, 30, 70}, {17, -19, 36, 32}, {17, 23, 36, 24}},                                       // an L and a corner
};
// Beside the railway: two rows, the viaduct between them.
const std::vector<Footprint> kRailSet = {{-19, -24, 30, 22}, {19, -24, 30, 22}, {-19, 24, 30, 22}, {19, 24, 30, 22}};

// Each turn maps the centre (x, z) to (z, -x) and swaps width and depth: {-20, 0, 30, 70} becomes
// {0, 20, 70, 30}.
Footprint turned(Footprint f, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) f = {f.z, -f.x, f.d, f.w};
  return f;
}

void placeBuildings(const Block& b, const std::vector<Footprint>& set, int quarterTurns, Random& rng,
                    std::vector<Building>& out) {
  static const char* kFacades[] = {"BuildingBrick", "BuildingConcrete", "BuildingBrick", "BuildingStone"};
  for (const Footprint& raw : set) {
    const Footprint f = turned(raw, quarterTurns);
    Building bd;
    bd.footprint = {b.lot.cx() + f.x - f.w / 2, b.lot.cz() + f.z - f.d / 2, b.lot.cx() + f.x + f.w / 2,
                    b.lot.cz() + f.z + f.d / 2};
    bd.height = std::round(rng.between(9, 40));
    // Heights of 30 and over skip the facade draw, so moving that limit also shifts the draws for
    // later buildings. Brick is listed twice to come up twice as often.
    bd.prefab = bd.height >= 30 ? "BuildingGlass" : kFacades[rng.below(4)];
    out.push_back(bd);
  }
}

}  // namespace

City layOut() {
  City city;
  Random rng(kSeed);
  for (int iz = 0; iz + 1 < kLines; ++iz)
    for (int ix = 0; ix + 1 < kLines; ++ix) {
      Block b;
      b.ix = ix;
      b.iz = iz;
      b.kind = kindOf(ix, iz);
      b.area = {kLine[ix] + width(ix) / 2, kLine[iz] + width(iz) / 2, kLine[ix + 1] - width(ix + 1) / 2,
                kLine[iz + 1] - width(iz + 1) / 2};
      b.lot = b.area.shrunk(kPavementWidth);
      // Rail lots get no turn: their rows leave 26 m free between z -13 and 13 for the viaduct,
      // and a quarter turn would narrow that to 8 m.
      if (b.kind == BlockKind::Buildings)
        placeBuildings(b, kSets[rng.below(4)], rng.below(4), rng, city.buildings);
      else if (b.kind == BlockKind::Rail)
        placeBuildings(b, kRailSet, 0, rng, city.buildings);
      city.blocks.push_back(b);
    }
  // Must come last, since it looks up blocks, which throws if they are absent, and picks roofs
  // from the finished buildings.
  chooseSites(city);
  return city;
}

}  // namespace citygen
