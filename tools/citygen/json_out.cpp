/*
 * Builds the basic scene nodes and turns a finished scene into text. Positions, rotations and
 * scales go through vec, which rounds them; sceneText then walks the tree with writeNode and
 * writeList, which call each other so that nesting becomes indentation. Random stands apart: its
 * series depends only on its state, so a fixed seed repeats the same draws.
 */
#include <cmath>

#include "city.h"

namespace citygen {

namespace {

// Millimetres are plenty, and rounding keeps the text free of float noise.
double mm(double v) {
  const double r = std::round(v * 1000) / 1000;
  // Rounding -0.0004 gives -0.0, which compares equal to 0 and so is replaced by a plain 0.
  return r == 0 ? 0 : r;  // no "-0.0"
}

Json number(double v) {
  const double r = mm(v);
  // Whole values become integers, so 2.0 is written as 2. The 1e9 limit keeps the cast well within
  // the range of long long.
  if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<long long>(r);
  return r;
}

void writeNode(const Json& node, int indent, std::string& out);

void writeList(const Json& list, int indent, std::string& out) {
  if (list.empty()) {
    out += "[]";
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  out += "[\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    out += pad;
    writeNode(list[i], indent + 2, out);
    out += i + 1 < list.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
}

// An object's own keys on one line, its children one a line below it.
void writeNode(const Json& node, int indent, std::string& out) {
  if (!node.is_object()) {
    out += node.dump();
    return;
  }
  out += "{";
  bool first = true;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    // Dumping the key as a JSON string adds the quotes and any escapes it needs.
    out += Json(it.key()).dump() + ": ";
    // Only these two keys are spread over lines, and their values must be arrays; any other value,
    // however deep, stays on its parent's line.
    if (it.key() == "children" || it.key() == "objects")
      writeList(*it, indent, out);
    else
      out += it->dump();
  }
  out += "}";
}

}  // namespace

Json vec(double x, double y, double z) { return Json::array({number(x), number(y), number(z)}); }
Json vec(const Vec3& v) { return vec(v.x, v.y, v.z); }

Json instance(const std::string& prefab, const std::string& name, const Vec3& at, std::optional<Vec3> scale,
              double yaw) {
  Json j{{"prefab", prefab}, {"name", name}, {"position", vec(at)}};
  if (yaw != 0) j["rotation"] = vec(0, yaw, 0);
  if (scale) j["scale"] = vec(*scale);
  return j;
}

Json marker(const std::string& name, const Vec3& at, double yaw) {
  Json j{{"name", name}, {"position", vec(at)}};
  if (yaw != 0) j["rotation"] = vec(0, yaw, 0);
  return j;
}

Json group(const std::string& name, std::vector<Json> children) {
  Json list = Json::array();
  for (auto& c : children) list.push_back(std::move(c));
  return Json{{"name", name}, {"children", std::move(list)}};
}

std::string sceneText(const Json& scene) {
  std::string out;
  writeNode(scene, 0, out);
  out += "\n";
  return out;
}

std::uint64_t Random::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace citygen
