/*
 * Reads a picture file through stb_image and copies its pixels into an ImageData. The output is
 * written only after decoding succeeds, so a failure leaves it as it was.
 */
#include "platform/render/image_file.h"

#include <fmt/core.h>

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

namespace dc {

bool readImageFile(const std::filesystem::path& file, bool bottomUp, ImageData& out, std::string& error) {
  // With an error code the check returns false where the other overload would throw, for example
  // on a folder that cannot be searched.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = fmt::format("image file {} not found", file.string());
    return false;
  }
  int width = 0, height = 0, channels = 0;
  // The reader's row order is a setting of its own, private to this file:
  // set for every read.
  stbi_set_flip_vertically_on_load(bottomUp ? 1 : 0);
  // The 4 makes stb_image expand pixels to RGBA, while channels still receives the file's own
  // count: a grey file gives 1.
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    error = fmt::format("image file {} cannot be read: {}", file.string(), stbi_failure_reason());
    return false;
  }
  out.width = width;
  out.height = height;
  out.channels = channels;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace dc
