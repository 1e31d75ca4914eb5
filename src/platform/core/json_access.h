#pragma once
// Access to JSON values through out-of-line functions, so that the field
// codecs (templates instantiated in every .cpp that registers a class) never
// need the JSON library itself. Each call is a plain function call into
// json_access.cpp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_fwd.h"

namespace dc::json {

// ---- reading
bool isNull(const Json& j) noexcept;
bool isBool(const Json& j) noexcept;
bool isNumber(const Json& j) noexcept;
bool isInteger(const Json& j) noexcept;
bool isString(const Json& j) noexcept;
bool isArray(const Json& j) noexcept;
bool isObject(const Json& j) noexcept;
std::size_t size(const Json& j) noexcept;               // elements of an array or members of an object
const Json& at(const Json& j, std::size_t i);           // an array's element
const Json* find(const Json& j, std::string_view key);  // an object's member, or null
std::vector<std::string> keys(const Json& j);           // an object's member names, in order
std::string getString(const Json& j);                   // a string's text
// A short excerpt of the value for messages (see jsonExcerpt).
std::string excerpt(const Json& j);

// ---- writing: each sets `out` to a new value
void setNull(Json& out);
void setBool(Json& out, bool v);
void setInt(Json& out, std::int64_t v);
void setNumber(Json& out, double v);
void setString(Json& out, std::string_view v);
void setArray(Json& out);
Json& push(Json& array);  // appends null and returns it
void setObject(Json& out);
Json& member(Json& object, std::string_view key);  // the member, created null if absent

}  // namespace dc::json
