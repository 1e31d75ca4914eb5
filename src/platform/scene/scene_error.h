#pragma once
// The error of a scene, prefab or other asset file that cannot be used.
#include <stdexcept>
#include <string>

namespace dc {

// A scene or prefab file that cannot be used: which file, where in it, why.
struct SceneError : std::runtime_error {
  SceneError(std::string file, std::string where, std::string why);
  std::string file, where, why;
};

}  // namespace dc
