#include "ice.h"

#include <string>

#include "game_parts.h"

namespace citygen {

namespace {

// In the south-east corner of the plaza south-west of the centre (its
// middle at -50, -50), clear of its planters and lamps and of the container
// the helicopter levels stand at the plaza's middle; the yard itself stays
// free of solids.
constexpr double kPenX = -23, kPenZ = -77, kPenSize = 9;
constexpr double kBlockSize = 1.6;
const std::string kSite = "IceSite";

Json box(const std::string& name, const Vec3& at, const Vec3& size, const std::string& material) {
  return Json{{"name", name},
              {"position", vec(at)},
              {"components", Json::array({component("Renderer", {{"mesh", "box"},
                                                                 {"meshSize", vec(size)},
                                                                 {"materials", {material}}})})}};
}

// The pen's marked rim: four low kerbs the blocks are pushed over.
Json rim() {
  const double h = kPenSize / 2;
  return group("Rim", {box("North", {0, 0.05, h}, {kPenSize, 0.1, 0.3}, "light_orange"),
                       box("South", {0, 0.05, -h}, {kPenSize, 0.1, 0.3}, "light_orange"),
                       box("East", {h, 0.05, 0}, {0.3, 0.1, kPenSize}, "light_orange"),
                       box("West", {-h, 0.05, 0}, {0.3, 0.1, kPenSize}, "light_orange")});
}

Json pen() {
  return Json{{"name", "Pen"},
              {"position", vec(kPenX, kRoadTop, kPenZ)},
              {"components", Json::array({component("BoxCollider", {{"isTrigger", true},
                                                                    {"size", vec(kPenSize, 4, kPenSize)},
                                                                    {"center", vec(0, 2, 0)}}),
                                          component("RemoveIceObjective", {{"NumberOFBlockToRemove", 3},
                                                                           {"blockTagToRemove", "block"},
                                                                           {"ObjectiveText", "Ice cleared from the plaza"},
                                                                           {"next", kSite + "/Cleared"}})})},
              {"children", Json::array({rim()})}};
}

// Blocks east and south of the pen, a short push from it.
Json blocks() {
  std::vector<Json> out;
  const Vec3 at[] = {{kPenX + 6, 0, kPenZ + 2}, {kPenX + 2, 0, kPenZ - 6}, {kPenX + 6, 0, kPenZ - 6}};
  for (int i = 0; i < 3; ++i) {
    Json b = box("Block" + std::to_string(i), {at[i].x, kRoadTop + kBlockSize / 2, at[i].z},
                 {kBlockSize, kBlockSize, kBlockSize}, "glass");
    b["tag"] = "block";
    b["components"].push_back(component("Rigidbody", {{"mass", 300}}));
    b["components"].push_back(component("BoxCollider", {{"size", vec(kBlockSize, kBlockSize, kBlockSize)}}));
    out.push_back(std::move(b));
  }
  return group("Blocks", std::move(out));
}

// Shown when the last block is in: a green lamp over the pen.
Json cleared() {
  Json c = box("Cleared", {kPenX, kRoadTop + 3, kPenZ}, {0.8, 0.8, 0.8}, "lamp_green_on");
  c["active"] = false;
  return c;
}

}  // namespace

Json iceSite() { return group(kSite, {pen(), blocks(), cleared()}); }

}  // namespace citygen
