// A structure-aware mutator shared by every target. Byte flips rarely turn a
// valid document into another valid one with a value of the wrong type in the
// right place, which is where readers go wrong, so most mutations parse the
// input, change one node of the tree (another type, an extreme number, a name
// the registry knows, a copy of another node, a deletion) and write it back.
// The rest are libFuzzer's own byte mutations, so syntax is fuzzed too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/core/json_document.h"
#include "platform/core/registry.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using dc::Json;
using Rng = std::minstd_rand;

// Names worth trying as keys and strings: every registered class, field and
// "Class.method", and the keys of the files the targets read.
const std::vector<std::string>& knownNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {
        "objects",  "name", "tag",     "active",  "position", "rotation",  "scale",      "components",
        "children", "type", "enabled", "fields",  "prefab",   "overrides", "path",       "component",
        "comment",  "ints", "floats",  "strings", "at",       "call",      "arg",        "object",
        "tap",      "hold", "for",     "key",     "touch",    "id",        "phase",      "x",
        "y",        "axis", "tilt",    "began",   "ended",    "",          ".",          "./",
        "../",      "..",   "/",       "Canvas",  "Escape",   "UIButton",  "LevelButton"};
    for (const dc::ClassInfo* c : dc::TypeRegistry::instance().all()) {
      n.push_back(c->name);
      for (const auto& f : c->fields) n.push_back(f.name);
      for (const auto& m : c->methods) n.push_back(c->name + "." + m.name);
    }
    return n;
  }();
  return names;
}

std::size_t pick(Rng& rng, std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

Json extremeScalar(Rng& rng) {
  static const Json values[] = {nullptr,
                                true,
                                false,
                                0,
                                -1,
                                1.5,
                                -0.0,
                                2147483647,
                                2147483648ll,
                                -2147483649ll,
                                4294967296ll,
                                9223372036854775807ll,
                                18446744073709551615ull,
                                3.4028235e38,
                                -3.4028235e38,
                                1.4e-45,  // the smallest float
                                1e39,
                                -1e39,
                                1e308,
                                5e-324,
                                "",
                                std::string(300, 'x'),
                                "\u00e9\u4e2d"};
  return values[pick(rng, std::size(values))];
}

const std::string& knownName(Rng& rng) { return knownNames()[pick(rng, knownNames().size())]; }

// Every node of the tree, parents before children (bounded, so a huge input
// costs little).
std::vector<Json*> nodes(Json& root) {
  std::vector<Json*> out{&root};
  for (std::size_t i = 0; i < out.size() && out.size() < 4096; ++i)
    if (out[i]->is_structured())
      for (auto& child : *out[i]) out.push_back(&child);
  return out;
}

void mutateTree(Json& root, Rng& rng) {
  auto all = nodes(root);
  Json& target = *all[pick(rng, all.size())];
  const Json& other = *all[pick(rng, all.size())];
  switch (pick(rng, 9)) {
    case 0:
      target = extremeScalar(rng);
      return;
    case 1:
      target = knownName(rng);
      return;
    case 2:
      target = pick(rng, 2) ? Json::array({target}) : Json{{knownName(rng), target}};
      return;
    case 3:
      target = Json(other);  // a copy: `other` may lie inside `target`
      return;
    case 4:  // drop a member
      if (target.is_array() && !target.empty())
        target.erase(pick(rng, target.size()));
      else if (target.is_object() && !target.empty())
        target.erase(std::next(target.begin(), static_cast<std::ptrdiff_t>(pick(rng, target.size()))));
      return;
    case 5:  // add a member
      if (target.is_array())
        target.push_back(Json(other));
      else if (target.is_object())
        target[knownName(rng)] = Json(other);
      return;
    case 6:  // rename a key
      if (target.is_object() && !target.empty()) {
        auto it = std::next(target.begin(), static_cast<std::ptrdiff_t>(pick(rng, target.size())));
        Json value = *it;
        target.erase(it);
        target[knownName(rng)] = std::move(value);
      }
      return;
    case 7:
      target = pick(rng, 2) ? Json::array() : Json::object();
      return;
    default:  // an extreme value for some member, keeping the shape around it
      if (target.is_structured() && !target.empty())
        *std::next(target.begin(), static_cast<std::ptrdiff_t>(pick(rng, target.size()))) = extremeScalar(rng);
      return;
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  Rng rng(seed);
  if (pick(rng, 4) == 0) return LLVMFuzzerMutate(data, size, maxSize);
  Json doc;
  try {
    doc = dc::parseJsonDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const dc::JsonDocumentError&) {
    return LLVMFuzzerMutate(data, size, maxSize);
  }
  const int rounds = 1 + static_cast<int>(pick(rng, 3));
  for (int i = 0; i < rounds; ++i) mutateTree(doc, rng);
  const std::string text = doc.dump(pick(rng, 2) ? -1 : 1);
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}
