#include "platform/media/render_world.h"

#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"

namespace dc {

RenderWorld::RenderWorld() {
  renderers_.reserve(1024);
  lines_.reserve(16);
  cameras_.reserve(8);
  texts_.reserve(16);
  particles_.reserve(32);
}

RenderWorld& RenderWorld::current() { return Engine::current().renderWorld(); }

template <class T>
void RenderWorld::join(std::vector<T*>& list, T& c) {
  if (c.renderSlot_.index >= 0) return;
  c.renderSlot_.index = static_cast<std::int32_t>(list.size());
  list.push_back(&c);
}

template <class T>
void RenderWorld::leave(std::vector<T*>& list, T& c) {
  const std::int32_t i = c.renderSlot_.index;
  if (i < 0) return;
  T* last = list.back();
  list[static_cast<std::size_t>(i)] = last;
  last->renderSlot_.index = i;
  list.pop_back();
  c.renderSlot_.index = -1;
}

template void RenderWorld::join(std::vector<Renderer*>&, Renderer&);
template void RenderWorld::leave(std::vector<Renderer*>&, Renderer&);
template void RenderWorld::join(std::vector<LineRenderer*>&, LineRenderer&);
template void RenderWorld::leave(std::vector<LineRenderer*>&, LineRenderer&);
template void RenderWorld::join(std::vector<Camera*>&, Camera&);
template void RenderWorld::leave(std::vector<Camera*>&, Camera&);
template void RenderWorld::join(std::vector<TextMesh3D*>&, TextMesh3D&);
template void RenderWorld::leave(std::vector<TextMesh3D*>&, TextMesh3D&);
template void RenderWorld::join(std::vector<ParticleSystem*>&, ParticleSystem&);
template void RenderWorld::leave(std::vector<ParticleSystem*>&, ParticleSystem&);

}  // namespace dc
