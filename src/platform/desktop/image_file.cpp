/*
 * Loads a picture file whole into memory and has stb_image decode it to four channels in the row
 * order asked for. The result is written only after decoding succeeds, so a failure leaves the
 * caller's image as it was. stb_image is compiled into this source file with static functions.
 */
#include "platform/desktop/image_file.h"

#include <fmt/core.h>

#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/core/file_io.h"

namespace dc {

// stb_image takes the length as an int; raising the limit past that range stops the build here
// instead of cutting the length short.
static_assert(kMaxFileBytes <= static_cast<std::size_t>(INT_MAX));

bool readImageFile(const std::filesystem::path& file, bool bottomUp, ImageData& out, std::string& error) {
  std::string bytes, why;
  if (const FileRead r = readWholeFile(file, bytes, why); r != FileRead::kRead) {
    error = r == FileRead::kMissing ? fmt::format("image file {} not found", file.string())
                                    : fmt::format("image file {} cannot be read: {}", file.string(), why);
    return false;
  }
  int width = 0, height = 0, channels = 0;
  // The reader's row order is a setting of its own, private to this file:
  // set for every read.
  stbi_set_flip_vertically_on_load(bottomUp ? 1 : 0);
  // The size limit keeps the length within an int.
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    error = fmt::format("image file {} cannot be read: {}", file.string(), stbi_failure_reason());
    return false;
  }
  out.width = width;
  out.height = height;
  // The file's own count, not that of the decoded pixels: a 2x2 RGB picture gives 3 here and 16
  // bytes in rgba.
  out.channels = channels;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace dc
