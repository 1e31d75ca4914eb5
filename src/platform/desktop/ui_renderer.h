#pragma once
// Draws the running scene's UI over the current framebuffer: its canvases,
// the immediate-mode draw list and the camera fade, with text from one font.
// Reads the engine and never changes it. Needs a current GL 3.3 context for
// init and draw.
#include <filesystem>
#include <memory>
#include <string>

namespace dc {

struct AssetCatalogue;
class Engine;
class UiPainter;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Loads the font (FontAtlas::kDefaultFont is the packaged one) and builds
  // the GL objects. On failure returns false with `error` saying what and
  // which file.
  bool init(const std::filesystem::path& fontFile, std::string& error);
  // Packs the pictures of the catalogue's textures (SpriteAtlas) and uploads
  // them, after init. Without it images draw as filled rectangles. False
  // with `error` naming the texture and file that failed.
  bool loadPictures(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error);
  // One frame's UI into the bound framebuffer of width x height pixels.
  // Draws nothing until init has succeeded.
  void draw(const Engine& engine, int width, int height);

  // The painter, for the colours sprites and textures draw in.
  UiPainter& painter() noexcept;

 private:
  struct State;
  std::unique_ptr<State> state_;
  bool ready_ = false;
};

}  // namespace dc
