// The scene renderer on the game's own scenes, into a hidden 1280x720
// surface (under Xvfb, Mesa's software renderer):
//  - frames a second of drawing the world, the frame finished each time
//    (what the software renderer can show);
//  - the renderer's CPU cost per frame (draw() returning, the GPU's work
//    queued) beside the game's own frame (one engine step);
//  - draw calls and instances per frame, and the heap allocations of a
//    steady frame's drawing (alloc_counter.h): the renderer makes none; the
//    few left are Mesa's own, in the shadow pass's switch of framebuffers.
//  - the world and the UI together beside the floor (gl_floor.h), a bare GL
//    program drawing the same scene's boxes, shading, shadow pass and UI
//    quads, frame for frame in the same run: frames a second of each and
//    their ratio, and the fragment-shader runs a frame of each (the
//    driver's pipeline statistics) and their ratio, and the samples the
//    world's views shade a pixel (the overdraw that costs);
//  - the world without shadows, as `play --quality low` draws it.
// With DUSTCART_RENDER_DUMP=DIR each benchmark writes its last frame there
// as a PNG, to look at.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "gl_floor.h"
#include "platform/bodies/box_collider.h"
#include "platform/bodies/capsule_collider.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/core/log.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/gl_surface.h"
#include "platform/desktop/material_library.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_painter.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/media/render.h"
#include "platform/media/render_world.h"
#include "platform/runtime.h"
#include "platform/scene/asset_catalogue.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"
#include "window_bench.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWidth = dc::bench::kWindowWidth, kHeight = dc::bench::kWindowHeight;

struct Setup {
  int scene;
  const char* name;
  double warmup;  // s of game before timing: the scene's start and its first moves
  bool shadows = true;
};

void dump(const dc::GlSurface& surface, const char* name) {
  const char* dir = std::getenv("DUSTCART_RENDER_DUMP");
  if (dir == nullptr) return;
  const auto rgba = surface.readPixels();
  const std::string file = (std::filesystem::path(dir) / (std::string(name) + ".png")).string();
  stbi_write_png(file.c_str(), surface.width(), surface.height(), 4, rgba.data(), surface.width() * 4);
}

void BM_RenderFrame(benchmark::State& state, Setup setup) {
  auto surface = dc::bench::hiddenSurface(state);
  if (!surface) return;
  const auto game = dc::bench::startGame(state, setup.scene, setup.warmup, kFrame);
  if (!game) return;
  dc::Engine& engine = *game;
  std::string error;
  dc::SceneRenderer renderer;
  if (!renderer.init(engine.assets(), dc::bench::windowEngineConfig().assetsDir, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.lighting().shadows = setup.shadows;
  // The buffers grow to the scene's size, and the driver builds its code for
  // the frame's states.
  for (int i = 0; i < 3; ++i) renderer.draw(engine, kWidth, kHeight);
  glFinish();

  using Clock = std::chrono::steady_clock;
  double drawSeconds = 0, stepSeconds = 0;
  long long drawAllocations = 0;
  for (auto _ : state) {
    const long long before = dc::bench::allocationCount();
    const auto t0 = Clock::now();
    renderer.draw(engine, kWidth, kHeight);
    const auto t1 = Clock::now();
    drawAllocations += dc::bench::allocationCount() - before;
    glFinish();
    state.PauseTiming();
    const auto t2 = Clock::now();
    engine.step(kFrame);
    stepSeconds += std::chrono::duration<double>(Clock::now() - t2).count();
    drawSeconds += std::chrono::duration<double>(t1 - t0).count();
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["draw_cpu_us"] = drawSeconds / frames * 1e6;
  state.counters["game_step_us"] = stepSeconds / frames * 1e6;
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["instances"] = renderer.stats().instances;
  state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations) / frames;
  dump(*surface, setup.name);
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}

// ---- beside the floor

// The colour a texture name draws in, as the world renderer finds it.
dc::Vec4 colourOf(const dc::AssetCatalogue& catalogue, const std::string& name) {
  if (auto it = catalogue.textureLooks.find(name); it != catalogue.textureLooks.end())
    return {it->second.color[0], it->second.color[1], it->second.color[2], it->second.color[3]};
  return dc::MaterialLibrary::colourFromName(name);
}

// The base camera the world is drawn from: the last of the lowest depth.
const dc::Camera* worldCamera(const dc::Engine& engine) {
  const dc::Camera* eye = nullptr;
  for (const dc::Camera* c : engine.renderWorld().cameras())
    if (eye == nullptr || c->depth <= eye->depth) eye = c;
  return eye;
}

glm::mat4 viewProjection(const dc::Camera& c) {
  const dc::GameObject& g = c.gameObject();
  const glm::mat4 eyeToWorld = glm::translate(glm::mat4(1), g.position()) * glm::mat4_cast(g.rotation());
  return glm::perspective(glm::radians(c.fieldOfView), static_cast<float>(kWidth) / kHeight, c.nearClip, c.farClip) *
         glm::scale(glm::mat4(1), dc::Vec3(1, 1, -1)) * glm::inverse(eyeToWorld);
}

// The scene as the floor draws it: every live renderer's shapes as boxes
// (its mesh's box, or its colliders'), those whose bounding sphere the
// camera sees; the frame's UI quads.
dc::bench::FloorScene floorScene(const dc::Engine& engine, const dc::Camera& camera) {
  dc::bench::FloorScene out;
  out.viewProjection = viewProjection(camera);
  out.eye = camera.gameObject().position();
  out.forward = camera.gameObject().forward();
  const dc::SceneRenderer::Lighting light;
  out.sunDirection = light.sunDirection;
  out.sunColour = light.sunColour;
  out.ambient = light.ambient;
  out.fogColour = light.fogColour;
  out.fogStart = light.fogStart;
  out.fogEnd = light.fogEnd;
  const glm::mat4 t = glm::transpose(out.viewProjection);
  const dc::Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  const auto seen = [&](const glm::mat4& m) {
    const dc::Vec3 c(m[3]);
    const float r = 0.5f * glm::length(dc::Vec3(glm::length(dc::Vec3(m[0])), glm::length(dc::Vec3(m[1])),
                                                glm::length(dc::Vec3(m[2]))));
    for (const auto& p : planes)
      if (glm::dot(dc::Vec3(p), c) + p.w < -r * glm::length(dc::Vec3(p))) return false;
    return true;
  };
  const dc::AssetCatalogue& catalogue = engine.assets();
  for (const dc::Renderer* r : engine.renderWorld().renderers()) {
    const dc::GameObject& g = r->gameObject();
    const std::string name = !r->mainTexture.empty() ? r->mainTexture : r->materials.empty() ? "" : r->materials[0];
    const dc::Vec4 colour = name.empty() ? dc::Vec4(0.8f, 0.8f, 0.8f, 1) : colourOf(catalogue, name);
    const auto add = [&](const glm::mat4& local) {
      const glm::mat4 m = g.localToWorld() * local;
      if (seen(m)) out.boxes.push_back({m, colour});
    };
    const glm::mat4 own = glm::translate(glm::mat4(1), r->meshCenter) *
                          glm::mat4_cast(dc::quatFromEuler(r->meshRotation)) * glm::scale(glm::mat4(1), r->meshSize);
    if (!r->mesh.empty()) {
      add(own);
      continue;
    }
    std::size_t shapes = 0;
    for (const auto& c : g.components()) {
      const auto at = [](const dc::Vec3& centre, const dc::Vec3& size) {
        return glm::scale(glm::translate(glm::mat4(1), centre), size);
      };
      if (const auto* box = dynamic_cast<const dc::BoxCollider*>(c.get())) {
        add(at(box->center(), box->size()));
      } else if (const auto* ball = dynamic_cast<const dc::SphereCollider*>(c.get())) {
        add(at(ball->center(), dc::Vec3(2 * ball->radius())));
      } else if (const auto* capsule = dynamic_cast<const dc::CapsuleCollider*>(c.get())) {
        const float d = 2 * capsule->radius(), h = std::max(capsule->height(), d);
        dc::Vec3 size(d);
        size[capsule->direction() % 3] = h;
        add(at(capsule->center(), size));
      } else {
        continue;
      }
      ++shapes;
    }
    if (shapes == 0) add(own);
  }
  return out;
}

void paintUi(const dc::Engine& engine, dc::bench::FloorScene& scene) {
  dc::FontAtlas font;
  std::string error;
  font.load(dc::FontAtlas::kDefaultFont, error);
  dc::UiPainter painter;
  dc::UiBatch batch;
  painter.paint(engine, kWidth, kHeight, font, batch);
  scene.uiVertices.assign(batch.vertices().begin(), batch.vertices().end());
  scene.uiIndices.assign(batch.indices().begin(), batch.indices().end());
}

// What a query of `kind` counts over one call of `frame`: fragment-shader
// runs (the driver counts every 4x4 block a triangle touches, shaded or
// not), or the samples that pass the depth test and are shaded.
template <class F>
double count(GLenum kind, F&& frame) {
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(kind, query);
  frame();
  glEndQuery(kind);
  GLuint64 n = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
  glDeleteQueries(1, &query);
  return static_cast<double>(n);
}

void BM_WorldAndUiBesideFloor(benchmark::State& state, Setup setup) {
  auto surface = dc::bench::hiddenSurface(state);
  if (!surface) return;
  const auto game = dc::bench::startGame(state, setup.scene, setup.warmup, kFrame);
  if (!game) return;
  dc::Engine& engine = *game;
  dc::SceneRenderer world;
  dc::UiRenderer ui;
  if (!dc::bench::initRenderers(state, engine, world, ui)) return;
  dc::bench::GlFloor floor;
  if (std::string error; !floor.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const dc::Camera* camera = worldCamera(engine);
  if (camera == nullptr) {
    state.SkipWithError("no camera");
    return;
  }
  dc::bench::FloorScene scene = floorScene(engine, *camera);
  paintUi(engine, scene);
  floor.load(scene);
  const GLuint target = surface->framebuffer();
  const auto ours = [&] {
    surface->bind();
    world.draw(engine, kWidth, kHeight);
    ui.draw(engine, kWidth, kHeight);
    glFinish();
  };
  const auto bare = [&] {
    floor.draw(target, kWidth, kHeight);
    glFinish();
  };
  for (int i = 0; i < 3; ++i) {
    ours();
    bare();
  }

  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    // Frame for frame, so both meet the machine in the same mood.
    const auto t0 = Clock::now();
    ours();
    const auto t1 = Clock::now();
    bare();
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    floorSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double frames = static_cast<double>(state.iterations());
  const double oursFragments = count(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, ours),
               floorFragments = count(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, bare);
  const dc::SceneRenderer::Stats stats = world.stats();
  // The world's views alone (no shadow pass, no UI): shaded samples a pixel.
  world.lighting().shadows = false;
  const double shaded = count(GL_SAMPLES_PASSED, [&] {
    surface->bind();
    world.draw(engine, kWidth, kHeight);
    glFinish();
  });
  world.lighting().shadows = true;
  state.counters["fps"] = frames / oursSeconds;
  state.counters["floor_fps"] = frames / floorSeconds;
  state.counters["of_floor"] = floorSeconds / oursSeconds;
  state.counters["fs_runs_M"] = oursFragments / 1e6;
  state.counters["floor_fs_runs_M"] = floorFragments / 1e6;
  state.counters["fs_of_floor"] = oursFragments / floorFragments;
  state.counters["shaded_per_pixel"] = shaded / (kWidth * kHeight);
  state.counters["floor_boxes"] = static_cast<double>(scene.boxes.size());
  state.counters["instances"] = stats.instances;
  state.counters["shadow_instances"] = stats.shadowInstances;
  if (std::getenv("DUSTCART_RENDER_DUMP") != nullptr) {
    ours();
    dump(*surface, (std::string(setup.name) + "_world_ui").c_str());
    bare();
    dump(*surface, (std::string(setup.name) + "_floor").c_str());
  }
  dc::Log::setCapture(true);
  dc::GameConstants::resetToInitialValues();
}

BENCHMARK_CAPTURE(BM_RenderFrame, MainMenu, Setup{dc::ids::build::MainMenu, "main_menu", 1})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, ProvingGround, Setup{dc::ids::build::ProvingGround, "proving_ground", 2})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, CareerCity, Setup{dc::ids::build::CareerMode, "career_city", 3})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, CareerCityLowQuality, Setup{dc::ids::build::CareerMode, "career_city_low", 3, false})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorldAndUiBesideFloor, ProvingGround, Setup{dc::ids::build::ProvingGround, "proving_ground", 2})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorldAndUiBesideFloor, CareerCity, Setup{dc::ids::build::CareerMode, "career_city", 3})
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
