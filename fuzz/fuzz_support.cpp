/*
 * Backs the helpers that the fuzz targets share. The first scratchDir() call builds the directory
 * and also turns log capture off, so a target that needs only the quiet log still has to call it.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace dc::fuzz {

std::filesystem::path assetsDir() { return DUSTCART_ASSETS_DIR; }

EngineConfig engineConfig() {
  EngineConfig c = EngineConfig::codeOnly();
  c.assetsDir = assetsDir();
  return c;
}

namespace {
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    dir = std::filesystem::temp_directory_path() / ("dustcart-fuzz-" + std::to_string(::getpid()));
    // Process ids are reused, so a killed run may have left files under this name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Inputs log a line each; the capture buffer would grow for the whole run.
    Log::setCapture(false);
  }
  ~Scratch() {
    // With an error_code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
}  // namespace

const std::filesystem::path& scratchDir() {
  static const Scratch scratch;
  return scratch.dir;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
}

}  // namespace dc::fuzz
