/*
 * Holds a scene's root objects in an owning list: adding takes ownership, removing hands it back,
 * and path lookup starts there.
 */
#include "platform/scene/scene.h"

#include "platform/core/game_object.h"

namespace dc {

// Defined here because destroying `roots_` needs the complete GameObject, which the header only
// declares.
Scene::~Scene() = default;

GameObject* Scene::addRoot(std::unique_ptr<GameObject> go) {
  go->parent_ = nullptr;
  go->markTransformStale();
  go->setSceneRecursive(this);
  roots_.push_back(std::move(go));
  return roots_.back().get();
}

std::unique_ptr<GameObject> Scene::removeRoot(GameObject* go) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == go) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  return nullptr;
}

GameObject* Scene::findPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name() != first || r->destroyQueued()) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name: if the first `A` has no `B`, `A/B` is tried under the next.
    if (auto* g = r->findChild(path.substr(slash + 1))) return g;
  }
  return nullptr;
}

}  // namespace dc
