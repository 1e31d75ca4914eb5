#pragma once
// What the window benchmarks share: a hidden 1280x720 surface (under Xvfb,
// Mesa's software renderer), the game set up for the scene (the drum truck
// with the arrow controls; career level 3 in the career city) and the
// engine's configuration at the surface's size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/proving_ground_manager.h"
#include "platform/core/log.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/gl_surface.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::bench {

inline constexpr int kWindowWidth = 1280, kWindowHeight = 720;

inline void prepareGame(int scene) {
  GameConstants::resetToInitialValues();
  GameConstants::vehicle = ProvingGroundManager::DrumTruck;
  GameConstants::controls = std::string(ids::controls::Arrow);
  if (scene == ids::build::CareerMode) {
    GameConstants::gameMode = std::string(ids::mode::Career);
    GameConstants::loadedLevel = 2;
  } else {
    GameConstants::gameMode = std::string(ids::mode::Free);
  }
}

// Null, with the benchmark skipped, when no surface can be had.
inline std::unique_ptr<GlSurface> hiddenSurface(benchmark::State& state) {
  std::string error;
  SurfaceOptions options;
  options.width = kWindowWidth;
  options.height = kWindowHeight;
  options.hidden = true;
  auto surface = GlSurface::create(options, error);
  if (!surface) state.SkipWithError(("no GL surface: " + error).c_str());
  return surface;
}

inline EngineConfig windowEngineConfig() {
  EngineConfig config;
  config.assetsDir = DUSTCART_ASSETS_DIR;
  config.screenWidth = kWindowWidth;
  config.screenHeight = kWindowHeight;
  return config;
}

// The game prepared for `scene`, with the log's capture off, the scene
// loaded and `warmup` seconds of it played in steps of `frame`. Null, with
// the benchmark skipped, when the scene fails to load.
inline std::unique_ptr<Engine> startGame(benchmark::State& state, int scene, double warmup, double frame) {
  Log::setCapture(false);
  prepareGame(scene);
  auto engine = std::make_unique<Engine>(windowEngineConfig());
  if (auto err = engine->loadSceneNow(scene)) {
    state.SkipWithError(err->what());
    return nullptr;
  }
  for (double t = 0; t < warmup; t += frame) engine->step(frame);
  return engine;
}

// The world and UI renderers over the engine's catalogue, as play makes
// them; false, with the benchmark skipped, when either fails.
inline bool initRenderers(benchmark::State& state, const Engine& engine, SceneRenderer& world, UiRenderer& ui) {
  const auto assetsDir = windowEngineConfig().assetsDir;
  std::string error;
  if (world.init(engine.assets(), assetsDir, error) && ui.init(FontAtlas::kDefaultFont, error) &&
      ui.loadPictures(engine.assets(), assetsDir, error))
    return true;
  state.SkipWithError(error.c_str());
  return false;
}

}  // namespace dc::bench
