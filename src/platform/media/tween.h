#pragma once
// Tweens: values eased over game time, advanced once a frame after
// lateUpdate. Scale tweens on objects, and the full-screen camera fade.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace dc {

class EngineServices;
class GameObject;

enum class Ease { Linear, ElasticOut };
// The eased fraction for t in [0, 1]: 0 at 0 and 1 at 1. ElasticOut
// overshoots and settles.
float easeValue(Ease ease, float t);

// The full-screen fade drawn over everything: colour with `alpha`.
class CameraFadeLayer : public Component {
 public:
  Vec4 color{0, 0, 0, 1};
  float alpha = 0;
  int depth = -1000;  // drawn over the other immediate-mode UI

  bool fading() const noexcept { return duration_ > 0; }
  void onGUI() override;

 private:
  friend class TweenSystem;
  float from_ = 0, to_ = 0, duration_ = 0, elapsed_ = 0;
};

class TweenSystem {
 public:
  TweenSystem();

  // Animates the object's local scale to `target` over `time` seconds, after
  // `delay`, starting from the scale the object has when it starts. A newer
  // scale tween on the same object replaces the running one.
  void scaleTo(GameObject& go, Vec3 target, float time, Ease ease = Ease::ElasticOut, float delay = 0);
  void cancel(const GameObject& go);
  bool isTweening(const GameObject& go) const;
  std::size_t activeCount() const noexcept { return tweens_.size(); }

  // ---- camera fade
  // The fade layer of the running scene: an object "CameraFade", made on first use.
  CameraFadeLayer& addLayer();
  void fadeFrom(float amount, float time);  // alpha jumps to `amount`, then falls to 0
  void fadeTo(float amount, float time);    // from the current alpha to `amount`
  float fadeAlpha() const;

  void advance(EngineServices& engine);

 private:
  struct ScaleTween {
    Ref<GameObject> target;
    Vec3 from{1}, to{1};
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::ElasticOut;
    bool started = false;
  };
  CameraFadeLayer* layer() const;
  void startFade(CameraFadeLayer& l, float from, float to, float time);

  std::vector<ScaleTween> tweens_;
  Ref<CameraFadeLayer> layer_;
};

// Facades over the running engine's tweens.
struct Tween {
  static void scaleTo(GameObject* go, Vec3 target, float time, Ease ease = Ease::ElasticOut, float delay = 0);
};

struct CameraFade {
  static void addLayer();
  static void fadeFrom(float amount, float time);
  static void fadeTo(float amount, float time);
  static float alpha();
};

}  // namespace dc
