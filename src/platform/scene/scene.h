#pragma once
// A scene: the roots it owns, its name and build index.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dc {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const noexcept { return name_; }
  int buildIndex() const noexcept { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const noexcept { return roots_; }

  GameObject* addRoot(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> removeRoot(GameObject* go);
  // An object by path "Root/Child/..." (or a root's name), active or not.
  GameObject* findPath(std::string_view path) const;

 private:
  friend class Engine;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace dc
