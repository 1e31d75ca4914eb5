#pragma once
// Rendering state as data: what the window's renderer (src/platform/desktop)
// draws with, kept so that game code can set it and state dumps and tests can
// read it. Nothing here draws; the live components are listed in the
// engine's render world (render_world.h).
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/media/render_world.h"

namespace dc {

// What a renderer draws: `mesh` names a primitive ("box", "cylinder",
// "sphere", "capsule", "plane") or a mesh of the asset catalogue, scaled to
// `meshSize`, turned by `meshRotation` (degrees) and centred at `meshCenter`
// in the object's space.
// With no mesh named it draws the object's own collider shapes at their
// sizes, or a box of `meshSize` when the object has none.
class Renderer : public Component {
 public:
  static constexpr std::array<std::string_view, 5> kPrimitives{"box", "plane", "sphere", "cylinder", "capsule"};

  std::vector<std::string> materials;  // texture names, one per material slot
  std::string mainTexture;
  Vec2 mainTextureOffset{0};
  std::string mesh;
  Vec3 meshSize{1};
  Vec3 meshRotation{0};
  Vec3 meshCenter{0};

  // Join and leave the render world.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  RenderWorldSlot renderSlot_;
};

// A camera at its object's world position, looking down the object's +z,
// with +y up; screen points in pixels from the bottom-left corner.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  int depth = 0;
  // The part of the window drawn into: x, y, width, height as fractions of
  // it from the bottom-left corner. Only the window's drawing reads it.
  Vec4 rect{0, 0, 1, 1};

  // Screen x and y of a world point; z is its distance in front of the camera
  // (negative behind it).
  Vec3 worldToScreenPoint(const Vec3& world) const;
  // The ray from the near plane through a screen point.
  Ray screenPointToRay(Vec2 screen) const;

  // The first active camera on an object tagged "MainCamera", else the first
  // active camera, in hierarchy order; null when there is none.
  static Camera* main();

  // Join and leave the render world.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  RenderWorldSlot renderSlot_;
};

class LineRenderer : public Component {
 public:
  float startWidth = 1;
  float endWidth = 1;
  std::vector<Vec3> positions;

  void setPositions(std::span<const Vec3> p) { positions.assign(p.begin(), p.end()); }
  void setPosition(std::size_t i, const Vec3& p) {
    if (i < positions.size()) positions[i] = p;
  }
  void setPositionCount(std::size_t n) { positions.resize(n, Vec3(0)); }
  std::size_t positionCount() const noexcept { return positions.size(); }
  // A two-point line from `from` to `to`, set in place: once the line holds
  // two points, nothing is allocated.
  void setSegment(const Vec3& from, const Vec3& to, float widthAtStart, float widthAtEnd) {
    positions.resize(2);
    positions[0] = from;
    positions[1] = to;
    startWidth = widthAtStart;
    endWidth = widthAtEnd;
  }

  // Join and leave the render world.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  RenderWorldSlot renderSlot_;
};

class ParticleSystem : public Component {
 public:
  float emissionRate = 10;  // particles a second
  bool playing = true;
  Vec4 startColor{0.6f, 0.55f, 0.5f, 1};  // the particles' colour in the window

  void play() noexcept { playing = true; }
  void stop() noexcept { playing = false; }
  bool isPlaying() const noexcept { return playing && isActiveAndEnabled(); }

  // Join and leave the render world.
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  RenderWorldSlot renderSlot_;
};

}  // namespace dc
