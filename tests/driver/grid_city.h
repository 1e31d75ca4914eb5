#pragma once
// A small town for the driver's tests, by the career city's conventions: a
// grid of streets (junction squares and the pieces between them, 16 m wide,
// thin "road" slabs with their top at y = 0.05) on a ground whose top is
// y = 0, and whatever else a test puts in (vehicle prefabs, boxes,
// triggers). Written as a scene file and loaded from the real assets, then
// run one physics step a frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "autoplay/drive_loop.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "state/game_constants.h"
#include "state/scene_ids.h"

namespace dc::test {

using nlohmann::json;

inline constexpr double kFrame = 0.02;  // the engine's fixed step: one step a frame
inline constexpr float kStreetWidth = 16;
inline constexpr float kRoadTop = 0.05f;
inline constexpr float kTruckRide = 0.65f;  // the trucks' wheel mounts over the surface at rest

inline json vec(float x, float y, float z) { return json::array({x, y, z}); }

inline json box(const std::string& name, const std::string& tag, json position, json size, bool trigger = false) {
  json fields{{"size", std::move(size)}};
  if (trigger) fields["isTrigger"] = true;
  return {{"name", name},
          {"tag", tag},
          {"position", std::move(position)},
          {"components", json::array({{{"type", "BoxCollider"}, {"fields", fields}}})}};
}

inline json slab(const std::string& name, float x, float z, float sx, float sz) {
  return box(name, "road", vec(x, 0, z), vec(sx, 2 * kRoadTop, sz));
}

// Junctions at x = i * spacing, z = j * spacing; a piece between every two
// neighbours, all under one root "Roads".
inline json streetGrid(int columns, int rows, float spacing) {
  json roads = json::array();
  const float piece = spacing - kStreetWidth;
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) {
      const float x = i * spacing, z = j * spacing;
      roads.push_back(slab("Junction", x, z, kStreetWidth, kStreetWidth));
      if (i + 1 < columns) roads.push_back(slab("Road", x + spacing / 2, z, piece, kStreetWidth));
      if (j + 1 < rows) roads.push_back(slab("Road", x, z + spacing / 2, kStreetWidth, piece));
    }
  return {{"name", "Roads"}, {"children", roads}};
}

inline json prefab(const std::string& name, json position, float yaw = 0) {
  return {{"prefab", name}, {"position", std::move(position)}, {"rotation", vec(0, yaw, 0)}};
}

class GridCity {
 public:
  // A 3 x 3 grid 100 m apart (x and z from 0 to 200), the ground, and `more`.
  explicit GridCity(json more = json::array(), json roads = streetGrid(3, 3, 100)) {
    GameConstants::resetToInitialValues();
    Log::clear();
    GameConstants::controls = ids::controls::Arrow;
    EngineConfig c = EngineConfig::codeOnly();
    c.assetsDir = DUSTCART_ASSETS_DIR;
    c.fixedDeltaTime = kFrame;
    engine_ = std::make_unique<Engine>(c);

    json objects = json::array({box("Ground", "Untagged", vec(100, -0.5f, 100), vec(800, 1, 800)), std::move(roads)});
    for (json& o : more) objects.push_back(std::move(o));
    static std::atomic<int> serial{0};
    const auto file = std::filesystem::temp_directory_path() /
                      ("dc_grid_city_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".json");
    std::ofstream(file) << json{{"objects", objects}}.dump();
    try {
      engine_->runScene(engine_->loader().loadSceneFile(file, "GridCity", 5));
    } catch (const SceneError& e) {
      ADD_FAILURE() << e.what();
    }
    std::filesystem::remove(file);
    loop_ = std::make_unique<driver::DriveLoop>(*engine_, kFrame);
  }
  ~GridCity() {
    loop_.reset();
    engine_.reset();
    GameConstants::resetToInitialValues();
  }

  Engine& engine() { return *engine_; }
  driver::DriveLoop& loop() { return *loop_; }
  GameObject* find(const std::string& path) const { return engine_->activeScene()->findPath(path); }

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<driver::DriveLoop> loop_;
};

}  // namespace dc::test
