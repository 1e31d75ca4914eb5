#pragma once
// The render world: the render-state components that are live (active and
// enabled), by kind, so the window's renderer walks what it draws rather than
// every object and component. The engine owns it; the components join in
// their onEnable and leave in their onDisable (which also runs before they
// are destroyed), each keeping its index here, so both are O(1). A leaving
// entry's place goes to the last one of its list, so a list's order is the
// order of joining, changed only by removals: the same frames give the same
// order. Nothing here draws, and `run` never reads it.
#include <cstdint>
#include <span>
#include <vector>

namespace dc {

class Camera;
class Component;
class LineRenderer;
class ParticleSystem;
class Renderer;
class TextMesh3D;

// Where a component stands in its list of the render world; -1 when it is
// in none.
struct RenderWorldSlot {
  std::int32_t index = -1;
};

class RenderWorld {
 public:
  RenderWorld();
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  // The bound engine's (EngineServices::bound).
  static RenderWorld& current();

  // Defined beside each kind (the text meshes' in the UI, which sits above).
  void add(Renderer& r);
  void remove(Renderer& r);
  void add(LineRenderer& l);
  void remove(LineRenderer& l);
  void add(Camera& c);
  void remove(Camera& c);
  void add(TextMesh3D& t);
  void remove(TextMesh3D& t);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);

  std::span<Renderer* const> renderers() const noexcept { return renderers_; }
  std::span<LineRenderer* const> lines() const noexcept { return lines_; }
  std::span<Camera* const> cameras() const noexcept { return cameras_; }
  std::span<TextMesh3D* const> texts() const noexcept { return texts_; }
  std::span<ParticleSystem* const> particles() const noexcept { return particles_; }

 private:
  // Only where T is complete.
  template <class T>
  static void join(std::vector<T*>& list, T& c) {
    if (c.renderSlot_.index >= 0) return;
    c.renderSlot_.index = static_cast<std::int32_t>(list.size());
    list.push_back(&c);
  }
  template <class T>
  static void leave(std::vector<T*>& list, T& c) {
    const std::int32_t i = c.renderSlot_.index;
    if (i < 0) return;
    T* last = list.back();
    list[static_cast<std::size_t>(i)] = last;
    last->renderSlot_.index = i;
    list.pop_back();
    c.renderSlot_.index = -1;
  }

  std::vector<Renderer*> renderers_;
  std::vector<LineRenderer*> lines_;
  std::vector<Camera*> cameras_;
  std::vector<TextMesh3D*> texts_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace dc
