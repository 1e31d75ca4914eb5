#pragma once
// Reading JSON that comes from outside the program (scene and prefab files,
// the build list, the asset catalogue, timelines, `--set` values, the prefs
// file). A bad document of any shape is refused with a JsonDocumentError:
// never another exception type, never a deep recursion.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/json_fwd.h"

namespace dc {

// Arrays and objects nested deeper than this are refused before anything
// walks them. A scene object nested in another costs three levels
// ({"children": [{...}]}), so this allows about eighty levels of objects.
inline constexpr int kMaxJsonDepth = 256;

struct JsonDocumentError : std::runtime_error {
  JsonDocumentError(std::size_t byte, std::string reason);
  std::size_t byte;    // offset of the fault in the text (0 when unknown)
  std::string reason;  // what is wrong, without the offset
};

// Parses a whole document; throws JsonDocumentError.
Json parseJsonDocument(std::string_view text, int maxDepth = kMaxJsonDepth);

// A short excerpt of a value for error messages: at most `maxChars`
// characters, never recursing deeper than a few levels.
std::string jsonExcerpt(const Json& j, std::size_t maxChars = 60);
// A text (a key, a name) quoted as JSON, cut to an excerpt the same way.
std::string quotedExcerpt(std::string_view text, std::size_t maxChars = 60);

}  // namespace dc
