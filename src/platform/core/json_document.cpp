#include "platform/core/json_document.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace dc {

JsonDocumentError::JsonDocumentError(std::size_t b, std::string r)
    : std::runtime_error(b ? "byte " + std::to_string(b) + ": " + r : r), byte(b), reason(std::move(r)) {}

namespace {

// Depth of nesting, found by a scan that skips strings, so a too-deep document
// is refused before the parser builds it.
void checkDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth)
        throw JsonDocumentError(i + 1, "nested deeper than " + std::to_string(maxDepth) + " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

}  // namespace

Json parseJsonDocument(std::string_view text, int maxDepth) {
  checkDepth(text, maxDepth);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    throw JsonDocumentError(e.byte, std::string("not valid JSON: ") + e.what());
  } catch (const Json::exception& e) {
    // Numbers out of range and the like: the parser throws other kinds.
    throw JsonDocumentError(0, std::string("not usable JSON: ") + e.what());
  }
}

std::string jsonExcerpt(const Json& j, std::size_t maxChars) {
  std::string s;
  if (j.is_array() || j.is_object()) {
    // Containers: a shallow sketch, so a deep value costs nothing.
    const bool arr = j.is_array();
    s = arr ? "[" : "{";
    std::size_t n = 0;
    for (auto it = j.begin(); it != j.end() && s.size() < maxChars; ++it, ++n) {
      if (n) s += ", ";
      if (!arr) s += "\"" + it.key() + "\": ";
      s += it->is_array()    ? (it->empty() ? "[]" : "[...]")
           : it->is_object() ? (it->empty() ? "{}" : "{...}")
                             : it->dump();
    }
    s += arr ? "]" : "}";
  } else {
    s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  if (s.size() > maxChars) s = s.substr(0, maxChars) + "...";
  return s;
}

std::string quotedExcerpt(std::string_view text, std::size_t maxChars) {
  // Quoting only what can show: a huge key costs nothing to quote.
  return jsonExcerpt(Json(std::string(text.substr(0, 2 * maxChars))), maxChars);
}

}  // namespace dc
