/*
 * Keeps time for named clips and reports when they end. Scene data fills the clip list, and
 * syncStates() gives each clip name one state. Playing, fading and stopping only change those
 * states; update() then advances the enabled ones by the frame's delta time. A clip that reaches
 * its end is halted first and then passed to clipEnded(), which sends the configured messages to
 * the object. Those messages can run game code that changes or destroys this component, which
 * shapes the loops below.
 */
#include "platform/media/animation.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"

namespace dc {

void Codec<AnimationClipRef>::write(const AnimationClipRef& v, Json& out) { out = v.name; }

// Both checks come before the assignments, so a failed read leaves `o` as it was. Only the name is
// written out; the length is looked up afresh here.
void Codec<AnimationClipRef>::read(AnimationClipRef& o, const Json& j, FieldContext& ctx) {
  if (!j.is_string()) detail::fieldTypeError(j, "an animation clip name");
  const std::string name = j.get<std::string>();
  const auto length = ctx.asset("animation", name);
  if (!length) throw FieldError("unknown animation clip \"" + name + "\"");
  o.name = name;
  o.length = *length;
}

namespace {
// Leaves the time alone, since a clip that ends by itself rests at its end while a stopped one is
// rewound by the caller.
void halt(AnimationState& s) {
  s.enabled = false;
  s.weight = 0;
}
}  // namespace

void Animation::addClip(std::string name, float length) {
  for (auto& c : clips)
    if (c.name == name) {
      // A known name gets its new length in place, in the clip and in its state, so playback goes
      // on from the current time.
      c.length = length;
      if (AnimationState* s = state(name)) s->length = length;
      return;
    }
  clips.push_back(AnimationClipRef{std::move(name), length});
  syncStates();
}

// Matches by name, so clips that repeat a name share one state. States are only added, never
// removed.
void Animation::syncStates() {
  for (const auto& c : clips) {
    bool have = false;
    for (const auto& s : states_)
      if (s->name == c.name) {
        have = true;
        break;
      }
    if (have) continue;
    // Each state has its own allocation, so pointers to it survive growth of the list.
    auto s = std::make_unique<AnimationState>();
    s->name = c.name;
    s->length = c.length;
    states_.push_back(std::move(s));
  }
}

AnimationState* Animation::state(std::string_view name) {
  // Picks up clips appended to the public list since the last sync.
  if (states_.size() < clips.size()) syncStates();
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

AnimationState* Animation::findOrLog(std::string_view name) {
  AnimationState* s = state(name);
  if (!s) Log::write("animation: " + gameObject().path() + " has no clip \"" + std::string(name) + "\"");
  return s;
}

void Animation::startState(AnimationState& s) {
  // With length 2, a clip resting at 2 restarts at 0 when played forwards, and one at 0 starts at
  // 2 when its speed is negative. A time set in between is kept.
  if (!s.enabled) {
    // A clip that is not playing starts over from the end it plays away from.
    if (s.speed < 0 && s.time <= 0)
      s.time = s.length;
    else if (s.speed >= 0 && s.time >= s.length)
      s.time = 0;
    s.enabled = true;
  }
  // Also cancels a fade-out in progress, so a clip played again while fading returns to full
  // weight.
  s.weight = 1;
  s.fadeLength = s.fadeLeft = 0;
}

bool Animation::play() {
  if (defaultClip.empty()) {
    Log::write("animation: " + gameObject().path() + " has no default clip");
    return false;
  }
  return play(defaultClip);
}

bool Animation::play(std::string_view name) {
  AnimationState* s = findOrLog(name);
  if (!s) return false;
  for (auto& o : states_)
    if (o.get() != s && o->enabled) {
      halt(*o);
      o->time = 0;
    }
  startState(*s);
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
  AnimationState* s = findOrLog(name);
  if (!s) return false;
  for (auto& o : states_) {
    if (o.get() == s || !o->enabled) continue;
    if (fadeLength <= 0) {
      halt(*o);
      o->time = 0;
    } else if (o->fadeLength <= 0) {
      // A clip already fading keeps its own countdown, so repeated cross-fades do not prolong it.
      o->fadeLength = o->fadeLeft = fadeLength;
    }
  }
  startState(*s);
  return true;
}

void Animation::stop() {
  for (auto& s : states_) {
    halt(*s);
    s->time = 0;
    s->fadeLength = s->fadeLeft = 0;
  }
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = state(name)) {
    halt(*s);
    s->time = 0;
    s->fadeLength = s->fadeLeft = 0;
  }
}

bool Animation::isPlaying() const {
  for (const auto& s : states_)
    if (s->enabled) return true;
  return false;
}

// Being const, this does not sync, so a clip without a state yet counts as not playing. A clip
// that is fading out still counts as playing.
bool Animation::isPlaying(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name == name) return s->enabled;
  return false;
}

void Animation::awake() { syncStates(); }

void Animation::onEnable() {
  if (playAutomatically && !defaultClip.empty()) play();
}

void Animation::update() {
  const float dt = engine().deltaTime();
  // An end message may destroy this component; the Ref tells, and the loop must then leave without
  // touching members.
  Ref<Animation> self(this);
  // Walks by index because a message handler may add clips and grow the list.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = *states_[i];
    if (!s.enabled) continue;
    if (s.fadeLength > 0) {
      s.fadeLeft -= dt;
      if (s.fadeLeft <= 0) {
        // Faded out: stopped and rewound, as if stopped by hand.
        halt(s);
        s.time = 0;
        s.fadeLength = s.fadeLeft = 0;
        continue;
      }
      // With a fade of 0.4 s and 0.1 s left, the weight is 0.25. A clip that fades out fully sends
      // no end message.
      s.weight = s.fadeLeft / s.fadeLength;
    }
    s.time += dt * s.speed;
    if (s.wrapLoop) {
      if (s.length > 0) {
        s.time = std::fmod(s.time, s.length);
        // fmod keeps the sign: at length 2, a time of -0.5 played backwards becomes 1.5. Looping
        // clips never reach the end check.
        if (s.time < 0) s.time += s.length;
      }
      continue;
    }
    const bool ended = (s.speed > 0 && s.time >= s.length) || (s.speed < 0 && s.time <= 0);
    if (!ended) continue;
    s.time = s.speed > 0 ? s.length : 0;
    // Halted before the message goes out, so a handler can play the same clip again without its
    // new state being overwritten.
    halt(s);
    s.fadeLength = s.fadeLeft = 0;
    clipEnded(s);
    if (!self) return;
  }
}

void Animation::clipEnded(const AnimationState& s) {
  // The clip and method names are copied because a handler may edit the events or destroy the
  // component while they are in use.
  const std::string clip = s.name;
  Ref<Animation> self(this);
  for (std::size_t i = 0; self && i < events.size(); ++i) {
    if (events[i].clip != clip) continue;
    const std::string method = events[i].method;
    if (gameObject().sendMessage(method) == 0)
      Log::write("animation: " + gameObject().path() + ": no component takes \"" + method + "\" at the end of \"" +
                 clip + "\"");
  }
}

DC_REGISTER(Animation, c) {
  c.field("clips", &Animation::clips);
  c.field("defaultClip", &Animation::defaultClip);
  c.field("playAutomatically", &Animation::playAutomatically);
  c.field("events", &Animation::events);
  c.method("Play", &Animation::playByName);
  c.method("PlayDefault", &Animation::playDefault);
  // Called through the registry, the fade always takes the default 0.3 s.
  c.method("CrossFade", &Animation::crossFadeByName);
  c.method("Stop", &Animation::stopAll);
}

}  // namespace dc
