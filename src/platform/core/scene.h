#pragma once
// A scene: the roots it owns, its name and build index, and the engine that
// runs it (the engine bound when it was made, until an engine takes it in).
//
// Removing a root is constant time: its slot is emptied and the list is
// compacted when it is next read whole (at most once a frame in practice),
// so destroying many objects among many roots costs no search.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dc {

class EngineServices;
class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const noexcept { return name_; }
  int buildIndex() const noexcept { return buildIndex_; }
  // Null when no engine was alive when it was made.
  EngineServices* engine() const noexcept { return engine_; }
  void setEngine(EngineServices* e) noexcept { engine_ = e; }
  // The roots in order (compacts first).
  const std::vector<std::unique_ptr<GameObject>>& roots() const;
  std::size_t rootCount() const noexcept { return roots_.size() - holes_; }

  GameObject* addRoot(std::unique_ptr<GameObject> go);
  // Null when `go` is not a root of this scene.
  std::unique_ptr<GameObject> removeRoot(GameObject* go);
  // The last root, or null when there is none.
  GameObject* lastRoot() const;
  // Calls `fn` for each root in order; roots added during the walk are
  // visited too, removed ones skipped.
  void forEachRoot(const std::function<void(GameObject&)>& fn) const;
  // An object by path "Root/Child/..." (or a root's name), active or not.
  GameObject* findPath(std::string_view path) const;

 private:
  void compact() const;

  std::string name_;
  int buildIndex_;
  EngineServices* engine_;
  // Removed roots leave an empty slot until the next compaction.
  mutable std::vector<std::unique_ptr<GameObject>> roots_;
  mutable std::size_t holes_ = 0;
};

}  // namespace dc
