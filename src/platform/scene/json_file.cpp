/*
 * Reads a whole file in binary mode, so the parser gets the bytes as they are on disk, and turns
 * open and parse failures into SceneError; a byte position of 0 leaves the location empty.
 */
#include "platform/scene/json_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_document.h"
#include "platform/scene/scene_error.h"

namespace dc {

Json readJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string(), "", "cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return parseJsonDocument(ss.str());
  } catch (const JsonDocumentError& e) {
    throw SceneError(file.string(), e.byte ? "byte " + std::to_string(e.byte) : "", e.reason);
  }
}

}  // namespace dc
