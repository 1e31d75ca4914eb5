/*
 * Owns a scene's root objects in order. Removing a root leaves an empty slot, counted in holes_,
 * and each root stores its own slot index, so removal needs no search. Walks over the vector skip
 * empty slots, while roots() closes them first.
 */
#include "platform/core/scene.h"

#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"

namespace dc {

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), engine_(EngineServices::boundOrNull()) {}
Scene::~Scene() = default;

GameObject* Scene::addRoot(std::unique_ptr<GameObject> go) {
  GameObject::hierarchyChanged();
  go->parent_ = nullptr;
  go->markTransformStale();
  go->setSceneRecursive(this);
  go->rootIndex_ = roots_.size();
  roots_.push_back(std::move(go));
  return roots_.back().get();
}

std::unique_ptr<GameObject> Scene::removeRoot(GameObject* go) {
  // Refuses a child, or an object whose stored index does not lead back to it in this scene.
  if (!go || go->parent_ || go->rootIndex_ >= roots_.size() || roots_[go->rootIndex_].get() != go) return nullptr;
  GameObject::hierarchyChanged();
  auto owned = std::move(roots_[go->rootIndex_]);
  ++holes_;
  // Empty slots at the end go at once, so unloading from the back stays linear.
  while (!roots_.empty() && !roots_.back()) {
    roots_.pop_back();
    --holes_;
  }
  return owned;
}

GameObject* Scene::lastRoot() const {
  for (std::size_t i = roots_.size(); i-- > 0;)
    if (roots_[i]) return roots_[i].get();
  return nullptr;
}

const std::vector<std::unique_ptr<GameObject>>& Scene::roots() const {
  compact();
  return roots_;
}

void Scene::compact() const {
  if (holes_ == 0) return;
  std::erase(roots_, nullptr);
  // Erasing shifts later roots down, so their stored indices must follow.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootIndex_ = i;
  holes_ = 0;
}

void Scene::forEachRoot(const std::function<void(GameObject&)>& fn) const {
  // Indexing and rereading the size let fn add roots, which are then visited too.
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (GameObject* r = roots_[i].get()) fn(*r);
}

GameObject* Scene::findPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (!r || r->name() != first || r->destroyQueued()) continue;
    if (slash == std::string_view::npos) return r.get();
    // Without a match, the search goes on to the next root of the same name.
    if (auto* g = r->findChild(path.substr(slash + 1))) return g;
  }
  return nullptr;
}

}  // namespace dc
