/*
 * Reads the whole file, then parses it; a failure in either step becomes a SceneError carrying the
 * file's path.
 */
#include "platform/scene/json_file.h"

#include <nlohmann/json.hpp>

#include "platform/core/file_io.h"
#include "platform/core/json_document.h"
#include "platform/scene/scene_error.h"

namespace dc {

Json readJsonFile(const std::filesystem::path& file) {
  std::string text, why;
  if (readWholeFile(file, text, why) != FileRead::kRead)
    throw SceneError(file.string(), "", "cannot open the file: " + why);
  try {
    return parseJsonDocument(text);
  } catch (const JsonDocumentError& e) {
    // A zero byte gives an empty `where`, which SceneError leaves out of its message.
    throw SceneError(file.string(), e.byte ? "byte " + std::to_string(e.byte) : "", e.reason);
  }
}

}  // namespace dc
