/*
 * Forwards each call to the JSON library, adding type checks only in size, find and keys, which
 * answer 0, null or an empty list for the wrong kind of value. The other readers leave the check
 * to the caller.
 */
#include "platform/core/json_access.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_document.h"

namespace dc::json {

bool isNull(const Json& j) noexcept { return j.is_null(); }
bool isBool(const Json& j) noexcept { return j.is_boolean(); }
bool isNumber(const Json& j) noexcept { return j.is_number(); }
// Goes by how the number is stored: 1 is an integer, 1.0 is not.
bool isInteger(const Json& j) noexcept { return j.is_number_integer(); }
bool isString(const Json& j) noexcept { return j.is_string(); }
bool isArray(const Json& j) noexcept { return j.is_array(); }
bool isObject(const Json& j) noexcept { return j.is_object(); }
// The library counts a string or number as size 1; here it is 0.
std::size_t size(const Json& j) noexcept { return j.is_array() || j.is_object() ? j.size() : 0; }
// Throws when j is not an array or i is past its end.
const Json& at(const Json& j, std::size_t i) { return j.at(i); }

const Json* find(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::vector<std::string> keys(const Json& j) {
  std::vector<std::string> out;
  if (!j.is_object()) return out;
  out.reserve(j.size());
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

// Throws unless j is a string, so test isString first.
std::string getString(const Json& j) { return j.get<std::string>(); }
std::string excerpt(const Json& j) { return jsonExcerpt(j); }

void setNull(Json& out) { out = nullptr; }
void setBool(Json& out, bool v) { out = v; }
void setInt(Json& out, std::int64_t v) { out = v; }
void setNumber(Json& out, double v) { out = v; }
void setString(Json& out, std::string_view v) { out = std::string(v); }
void setArray(Json& out) { out = Json::array(); }
Json& push(Json& array) {
  // A null value becomes an array here. The returned reference holds only until the next push,
  // which may move the elements.
  array.push_back(nullptr);
  return array.back();
}
void setObject(Json& out) { out = Json::object(); }
// A null value becomes an object; another non-object kind throws.
Json& member(Json& object, std::string_view key) { return object[std::string(key)]; }

}  // namespace dc::json
