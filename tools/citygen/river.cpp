// The river between the streets z = 100 and z = 200: water, the south quay
// with its slipway, and railings along the quays and the bridges.
#include <cmath>
#include <numbers>

#include "city.h"

namespace citygen {

namespace {

constexpr double kQuayStreetSide = 100 + kStreetWidth / 2 + kPavementWidth;  // z 111
constexpr double kRailingInset = 0.2;                                        // from the edge it guards

Json quay(const std::string& name, double x0, double x1) {
  const Rect r{x0, kQuayStreetSide, x1, kRiverSouth};
  return instance("Quay", name, {r.cx(), 0, r.cz()}, Vec3{r.width(), -kRiverBed, r.depth()});
}

// A ramp from the quay's street side down into the water, straight north.
Json slipway() {
  constexpr double drop = 3, run = 30, thickness = 0.5;
  const double angle = std::atan2(drop, run);
  const double midZ = kQuayStreetSide + run / 2, midY = -drop / 2;
  const Vec3 at{kSlipwayX, midY - thickness / 2 * std::cos(angle), midZ - thickness / 2 * std::sin(angle)};
  Json j = instance("Slipway", "Slipway", at, Vec3{kSlipwayWidth, thickness, std::hypot(drop, run)});
  j["rotation"] = vec(angle * 180 / std::numbers::pi, 0, 0);
  return j;
}

Json railingAlongX(double x0, double x1, double z) {
  return instance("Railing", "Railing", {(x0 + x1) / 2, 0, z}, Vec3{x1 - x0, 1, 0.2});
}

// Railings on the quay edges, broken where an avenue crosses and at the slipway.
std::vector<Json> quayRailings() {
  std::vector<Json> out;
  for (int i = 0; i + 1 < kLines; ++i) {
    const double x0 = kLine[i] + width(i) / 2 + kPavementWidth, x1 = kLine[i + 1] - width(i + 1) / 2 - kPavementWidth;
    for (double z : {kRiverSouth - kRailingInset, kRiverNorth + kRailingInset}) {
      if (z < 150 && x0 < kSlipwayX && kSlipwayX < x1) {
        out.push_back(railingAlongX(x0, kSlipwayX - kSlipwayWidth / 2, z));
        out.push_back(railingAlongX(kSlipwayX + kSlipwayWidth / 2, x1, z));
      } else {
        out.push_back(railingAlongX(x0, x1, z));
      }
    }
  }
  return out;
}

// Railings on the outer edge of each bridge's footways, over the water.
std::vector<Json> bridgeRailings() {
  std::vector<Json> out;
  const double z0 = kRiverSouth - 4, z1 = kRiverNorth + 4;
  for (int i = 0; i < kLines; ++i) {
    const double edge = width(i) / 2 + kPavementWidth - kRailingInset;
    for (double side : {-1.0, 1.0})
      out.push_back(
          instance("Railing", "Railing", {kLine[i] + side * edge, kPavementTop, (z0 + z1) / 2}, Vec3{0.2, 1, z1 - z0}));
  }
  return out;
}

}  // namespace

Json river(const City&) {
  std::vector<Json> out;
  const Rect water{-kWorldHalf, kRiverSouth, kWorldHalf, kRiverNorth};
  out.push_back(instance("Water", "Water", {water.cx(), kWaterTop, water.cz()},
                         Vec3{water.width(), kWaterTop - kRiverBed, water.depth()}));
  out.push_back(quay("QuayWest", -kWorldHalf, kSlipwayX - kSlipwayWidth / 2));
  out.push_back(quay("QuayEast", kSlipwayX + kSlipwayWidth / 2, kWorldHalf));
  out.push_back(slipway());
  out.push_back(group("QuayRailings", quayRailings()));
  out.push_back(group("BridgeRailings", bridgeRailings()));
  return group("River", std::move(out));
}

// The railway crosses the avenue x = kRailX on a viaduct (piers on the lots
// either side), with an "overHead" zone on each lane below it.
Json railway(const City&) {
  return group("Railway", {instance("RailwayBridge", "RailwayBridge", {kRailX, 0, kRailZ})});
}

// The garbage yard's block: the marker the yard is placed on later (its local
// -z, where the gate is, turned toward the street z = -200) and the apron
// from that street to the gate.
Json yardSite(const City& city) {
  const Block& b = city.block(5, 0);
  std::vector<Json> out;
  out.push_back(marker("YardSite", {kYardX, 0, kYardZ}, 180));
  const double gateZ = kYardZ + kYardSize / 2, kerbZ = b.area.z1;
  // A road surface, so routes run on from the street through the gate.
  Json driveway = instance("Driveway", "YardDriveway", {kYardX, kRoadTop, (gateZ + kerbZ) / 2 - 1},
                           Vec3{kGateWidth, 1, kerbZ - gateZ + 2});
  driveway["tag"] = "road";
  out.push_back(std::move(driveway));
  return group("Yard", std::move(out));
}

}  // namespace citygen
