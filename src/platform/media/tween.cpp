/*
 * Eases object scales and the full-screen fade over game time. A request with no time to run takes
 * effect at once; any other is recorded with its target and length, and advance moves it on by the
 * engine's delta time. The fade's alpha lives on a layer component, which the system writes and
 * the layer's onGUI draws. The static facades forward to an engine's system: scale tweens through
 * the object's own engine, fades through the bound one.
 */
#include "platform/media/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/registration.h"
#include "platform/media/gui.h"

namespace dc {

// The ends are returned exactly, because the elastic formula itself gives about 1.0005 at t = 1.
float easeValue(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::ElasticOut: {
      // A decaying sine about 1: a period of 0.3, starting from 0.
      constexpr float kPeriod = 0.3f;
      constexpr float kTwoPi = 6.28318530717958647692f;
      // At t = 0 the sine is a quarter period back, at -1, so the value is 0. At t = 0.15 it is at
      // +1 and the value is 2^-1.5 + 1, about 1.35, the first overshoot.
      return std::pow(2.0f, -10.0f * t) * std::sin((t - kPeriod / 4) * kTwoPi / kPeriod) + 1;
    }
  }
  return t;
}

// ---- scale tweens -----------------------------------------------------------------

TweenSystem::TweenSystem() { tweens_.reserve(64); }

void TweenSystem::scaleTo(GameObject& go, Vec3 target, float time, Ease ease, float delay) {
  // Keeps at most one tween per object. It comes before the immediate case too, or an older tween
  // would overwrite the new scale on the next advance.
  cancel(go);
  // No time but a positive delay is still queued: the scale then jumps in the frame the delay runs
  // out.
  if (time <= 0 && delay <= 0) {
    go.setLocalScale(target);
    return;
  }
  ScaleTween t;
  t.target = &go;
  t.to = target;
  t.duration = std::max(0.0f, time);
  t.delay = std::max(0.0f, delay);
  t.ease = ease;
  tweens_.push_back(t);
}

void TweenSystem::cancel(const GameObject& go) {
  std::erase_if(tweens_, [&](const ScaleTween& t) { return t.target.get() == &go; });
}

bool TweenSystem::isTweening(const GameObject& go) const {
  for (const auto& t : tweens_)
    if (t.target.get() == &go) return true;
  return false;
}

// ---- camera fade ------------------------------------------------------------------

CameraFadeLayer* TweenSystem::layer() const {
  // A layer whose object is queued for destruction counts as gone, so a new fade does not start on
  // it.
  CameraFadeLayer* l = layer_.get();
  return l && !l->gameObject().destroyQueued() ? l : nullptr;
}

CameraFadeLayer& TweenSystem::addLayer() {
  if (CameraFadeLayer* l = layer()) return *l;
  CameraFadeLayer* l = GameObject::findObjectOfType<CameraFadeLayer>();
  if (!l) l = GameObject::create("CameraFade")->addComponent<CameraFadeLayer>();
  layer_ = l;
  return *l;
}

void TweenSystem::startFade(CameraFadeLayer& l, float from, float to, float time) {
  l.from_ = std::clamp(from, 0.0f, 1.0f);
  l.to_ = std::clamp(to, 0.0f, 1.0f);
  l.elapsed_ = 0;
  // A duration of 0 marks a fade at rest: advance skips it and fading() is false.
  if (time > 0) {
    l.alpha = l.from_;
    l.duration_ = time;
  } else {
    l.alpha = l.to_;
    l.duration_ = 0;
  }
}

void TweenSystem::fadeFrom(float amount, float time) {
  CameraFadeLayer& l = addLayer();
  startFade(l, amount, 0, time);
}

void TweenSystem::fadeTo(float amount, float time) {
  CameraFadeLayer& l = addLayer();
  startFade(l, l.alpha, amount, time);
}

float TweenSystem::fadeAlpha() const {
  const CameraFadeLayer* l = layer();
  return l ? l->alpha : 0.0f;
}

void CameraFadeLayer::onGUI() {
  if (alpha <= 0) return;
  EngineServices& e = engine();
  GuiDrawList& g = e.gui();
  // Colour and depth carry over to whatever is recorded next in the shared list, so they are saved
  // here and put back after drawing.
  const Vec4 c = g.color();
  const int d = g.depth();
  g.setColor(Vec4(color.r, color.g, color.b, color.a * alpha));
  g.setDepth(depth);
  g.drawTexture(Rect{0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())}, "fade");
  g.setColor(c);
  g.setDepth(d);
}

// ---- the frame ----------------------------------------------------------------------

void TweenSystem::advance(EngineServices& engine) {
  const float dt = engine.deltaTime();
  bool anyDone = false;
  for (auto& t : tweens_) {
    GameObject* g = t.target.get();
    if (!g || g->destroyQueued()) {
      // A cleared target marks the entry for the erase after the loop; erasing here would
      // invalidate the iteration.
      t.target.reset();
      anyDone = true;
      continue;
    }
    if (!t.started) {
      t.delay -= dt;
      if (t.delay > 0) continue;
      t.started = true;
      t.from = g->localScale();
      // With 0.05 s of delay left and a frame of 0.08 s, delay becomes -0.03 and the tween starts
      // 0.03 s in, so delays do not round up to whole frames.
      t.elapsed = -t.delay;  // the part of this frame after the delay
    } else {
      t.elapsed += dt;
    }
    const float f = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
    if (f >= 1) {
      // Sets the target itself rather than an eased value, so no rounding error is left in the
      // final scale.
      g->setLocalScale(t.to);
      t.target.reset();
      anyDone = true;
    } else {
      g->setLocalScale(t.from + (t.to - t.from) * easeValue(t.ease, f));
    }
  }
  if (anyDone) std::erase_if(tweens_, [](const ScaleTween& t) { return !t.target; });

  if (CameraFadeLayer* l = layer(); l && l->duration_ > 0) {
    l->elapsed_ += dt;
    const float f = std::min(1.0f, l->elapsed_ / l->duration_);
    l->alpha = l->from_ + (l->to_ - l->from_) * f;
    if (f >= 1) l->duration_ = 0;
  }
}

// ---- facades --------------------------------------------------------------------------

void Tween::scaleTo(GameObject* go, Vec3 target, float time, Ease ease, float delay) {
  // A null object is ignored.
  if (go) go->engine().tweens().scaleTo(*go, target, time, ease, delay);
}

void CameraFade::addLayer() { EngineServices::bound().tweens().addLayer(); }
void CameraFade::fadeFrom(float amount, float time) { EngineServices::bound().tweens().fadeFrom(amount, time); }
void CameraFade::fadeTo(float amount, float time) { EngineServices::bound().tweens().fadeTo(amount, time); }
float CameraFade::alpha() { return EngineServices::bound().tweens().fadeAlpha(); }

DC_REGISTER(CameraFadeLayer, c) {
  c.field("color", &CameraFadeLayer::color);
  c.field("alpha", &CameraFadeLayer::alpha);
  c.field("depth", &CameraFadeLayer::depth);
}

}  // namespace dc
