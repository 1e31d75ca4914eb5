/*
 * Converts points between world and screen for a camera, picks the camera that counts as main, and
 * keeps the render world's lists in step with components being enabled and disabled. Both
 * conversions read the object's position and rotation and the engine's screen size on each call,
 * so no cached matrix can go stale. An onEnable hook appends its component to the list for its
 * kind, and the matching onDisable takes it out through the index the component carries. The
 * registrations at the end tie field and method names to members.
 */
#include "platform/media/render.h"

#include <cmath>

#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/core/scene.h"

namespace dc {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// An object without an engine gives (0, 0), so the conversions below work with a half height of 0
// and must not divide by it.
Vec2 screenSize(const GameObject& go) {
  const EngineServices* e = go.engineOrNull();
  return e ? Vec2(static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())) : Vec2(0);
}

// Depth first in hierarchy order, over active objects; stops when fn returns true.
template <class F>
bool walkActive(GameObject& g, F& fn) {
  // Returning here prunes the whole subtree: the children of an inactive or dying object are not
  // visited either.
  if (!g.activeInHierarchy() || g.destroyQueued()) return false;
  if (fn(g)) return true;
  for (std::size_t i = 0; i < g.childCount(); ++i)
    if (walkActive(*g.child(i), fn)) return true;
  return false;
}
}  // namespace

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const GameObject& go = gameObject();
  // Only rotation and position are undone; the object's scale plays no part in the view.
  const Vec3 p = glm::inverse(go.rotation()) * (world - go.position());
  const Vec2 size = screenSize(go);
  const float halfH = size.y * 0.5f;
  Vec2 view;  // in units of half the view height
  if (orthographic) {
    view = orthographicSize > 0 ? Vec2(p.x, p.y) / orthographicSize : Vec2(0);
  } else {
    const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    // A depth of exactly 0 would divide by zero, so such a point lands on the screen centre. With
    // a field of view of 60 and p = (0, 1, 2), t is 0.577 and view.y is 1 / (2 * 0.577) = 0.866;
    // on a screen 600 pixels high that is y = 300 + 0.866 * 300, about 560.
    view = p.z != 0 && t > 0 ? Vec2(p.x, p.y) / (p.z * t) : Vec2(0);
  }
  // x is scaled by half the height as well, which keeps pixels square: a wider window shows more
  // at the sides.
  return Vec3(size.x * 0.5f + view.x * halfH, halfH + view.y * halfH, p.z);
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  const GameObject& go = gameObject();
  const Quat q = go.rotation();
  const Vec2 size = screenSize(go);
  const float halfH = size.y * 0.5f;
  // Undoes the last step of worldToScreenPoint, giving units of half the view height again.
  const Vec2 view = halfH > 0 ? (screen - size * 0.5f) / halfH : Vec2(0);
  Ray r;
  if (orthographic) {
    r.origin = go.position() + q * Vec3(view * orthographicSize, nearClip);
    r.direction = q * Vec3(0, 0, 1);
  } else {
    const float t = std::tan(fieldOfView * 0.5f * kDegToRad);
    const Vec3 d(view * t, 1);  // at distance 1
    // d still has a z of 1 here, so d * nearClip lies on the near plane at each angle. Normalising
    // d first would put the origins on a sphere instead.
    r.origin = go.position() + q * (d * nearClip);
    r.direction = glm::normalize(q * d);
  }
  return r;
}

Camera* Camera::main() {
  EngineServices* e = EngineServices::boundOrNull();
  if (!e) return nullptr;
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  auto visit = [&](GameObject& g) {
    Camera* c = g.getComponent<Camera>();
    if (!c || !c->isActiveAndEnabled()) return false;
    if (!first) first = c;
    if (g.compareTag("MainCamera")) {
      tagged = c;
      return true;
    }
    return false;
  };
  // The walk stops only at a tagged camera, so a tagged one in the persistent scene wins over an
  // untagged one in the active scene. Among untagged cameras the active scene's come first.
  for (Scene* s : {e->activeScene(), &e->persistentScene()}) {
    if (!s) continue;
    for (std::size_t i = 0; i < s->roots().size(); ++i)
      if (walkActive(*s->roots()[i], visit)) return tagged;
  }
  return first;
}

// Repeating an add or a remove does nothing: join returns when the slot already has an index,
// leave when it is -1.
void RenderWorld::add(Renderer& r) { join(renderers_, r); }
void RenderWorld::remove(Renderer& r) { leave(renderers_, r); }
void RenderWorld::add(LineRenderer& l) { join(lines_, l); }
void RenderWorld::remove(LineRenderer& l) { leave(lines_, l); }
void RenderWorld::add(Camera& c) { join(cameras_, c); }
void RenderWorld::remove(Camera& c) { leave(cameras_, c); }
void RenderWorld::add(ParticleSystem& p) { join(particles_, p); }
void RenderWorld::remove(ParticleSystem& p) { leave(particles_, p); }

void Renderer::onEnable() { engine().renderWorld().add(*this); }
void Renderer::onDisable() { engine().renderWorld().remove(*this); }
void Camera::onEnable() { engine().renderWorld().add(*this); }
void Camera::onDisable() { engine().renderWorld().remove(*this); }
void LineRenderer::onEnable() { engine().renderWorld().add(*this); }
void LineRenderer::onDisable() { engine().renderWorld().remove(*this); }
void ParticleSystem::onEnable() { engine().renderWorld().add(*this); }
void ParticleSystem::onDisable() { engine().renderWorld().remove(*this); }

DC_REGISTER(Renderer, c) {
  c.field("materials", &Renderer::materials);
  c.field("mainTexture", &Renderer::mainTexture);
  c.field("mainTextureOffset", &Renderer::mainTextureOffset);
  c.field("mesh", &Renderer::mesh);
  c.field("meshSize", &Renderer::meshSize);
  c.field("meshRotation", &Renderer::meshRotation);
  c.field("meshCenter", &Renderer::meshCenter);
  // An empty result accepts the renderer, and a renderer that names no mesh is accepted. The
  // primitives in the message are written out by hand, so they must be changed together with
  // kPrimitives.
  c.validate([](const Renderer& r, FieldContext& ctx) -> std::string {
    if (r.mesh.empty() || ctx.asset("mesh", r.mesh)) return {};
    for (std::string_view p : Renderer::kPrimitives)
      if (r.mesh == p) return {};
    return "no mesh \"" + r.mesh + "\" in the asset catalogue, nor a primitive (box, plane, sphere, cylinder, capsule)";
  });
}

DC_REGISTER(Camera, c) {
  c.field("fieldOfView", &Camera::fieldOfView);
  c.field("nearClip", &Camera::nearClip);
  c.field("farClip", &Camera::farClip);
  c.field("orthographic", &Camera::orthographic);
  c.field("orthographicSize", &Camera::orthographicSize);
  c.field("depth", &Camera::depth);
  c.field("rect", &Camera::rect);
}

DC_REGISTER(LineRenderer, c) {
  c.field("startWidth", &LineRenderer::startWidth);
  c.field("endWidth", &LineRenderer::endWidth);
  c.field("positions", &LineRenderer::positions);
}

DC_REGISTER(ParticleSystem, c) {
  c.field("emissionRate", &ParticleSystem::emissionRate);
  c.field("playing", &ParticleSystem::playing);
  c.field("startColor", &ParticleSystem::startColor);
  c.method("Play", &ParticleSystem::play);
  c.method("Stop", &ParticleSystem::stop);
}

}  // namespace dc
