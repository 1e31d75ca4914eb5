/*
 * Tracks sound playback as numbers: a position in the main clip and a fixed set of one-shot slots,
 * each counting down. Starting a sound needs an active, enabled source and a clip length, which
 * comes from the scene field or from audioClipLength(). update() then moves everything on by game
 * time scaled by pitch and ends what has run out. Disabling the source ends all of it.
 */
#include "platform/media/audio.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {

namespace {
// Sounds named by scene fields so far, for look-ups by name at run time.
std::map<std::string, float, std::less<>>& knownSounds() {
  // Shared by the whole process and built on first use. The transparent comparator allows look-ups
  // by string_view without building a string.
  static std::map<std::string, float, std::less<>> m;
  return m;
}

// The running engine's catalogue, on engines that expose it.
template <class E>
std::optional<float> catalogueLength(E& e, std::string_view name) {
  // Has to be a template: only then is the branch discarded, not rejected, for an engine type that
  // has no such catalogue.
  if constexpr (requires { e.assets().audio.find(name); }) {
    const auto& m = e.assets().audio;
    if (auto it = m.find(name); it != m.end()) return it->second;
  }
  return std::nullopt;
}
}  // namespace

// An empty clip is written as null, which read() turns back into an empty clip.
void Codec<AudioClipRef>::write(const AudioClipRef& v, Json& out) { out = v.empty() ? Json(nullptr) : Json(v.name); }

void Codec<AudioClipRef>::read(AudioClipRef& o, const Json& j, FieldContext& ctx) {
  if (j.is_null()) {
    o = AudioClipRef{};
    return;
  }
  if (!j.is_string()) detail::fieldTypeError(j, "an audio clip name");
  const std::string name = j.get<std::string>();
  const auto length = ctx.asset("audio", name);
  if (!length) throw FieldError("unknown audio clip \"" + name + "\"");
  // Recorded only once the look-up has succeeded, so audioClipLength() can find it later without a
  // catalogue.
  knownSounds()[name] = *length;
  o.name = name;
  o.length = *length;
}

std::optional<float> audioClipLength(std::string_view name) {
  if (EngineServices* e = EngineServices::boundOrNull())
    if (auto l = catalogueLength(*e, name)) return l;
  const auto& m = knownSounds();
  if (auto it = m.find(name); it != m.end()) return it->second;
  return std::nullopt;
}

void AudioSource::play() {
  if (clip.empty()) {
    Log::write("audio: play with no clip " + gameObject().path());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::write("audio: cannot play " + clip.name + " on the inactive " + gameObject().path());
    return;
  }
  // Playing again while the clip runs starts it over from 0.
  playing_ = true;
  time_ = 0;
  Log::write("audio: play " + clip.name + " " + gameObject().path());
}

void AudioSource::playOneShot(std::string_view clipName) {
  const auto length = audioClipLength(clipName);
  if (!length) {
    Log::write("audio: unknown clip \"" + std::string(clipName) + "\" for a one-shot on " + gameObject().path());
    return;
  }
  playOneShot(AudioClipRef{std::string(clipName), *length});
}

void AudioSource::playOneShot(const AudioClipRef& c) {
  if (c.empty()) return;
  if (!isActiveAndEnabled()) {
    Log::write("audio: cannot play " + c.name + " on the inactive " + gameObject().path());
    return;
  }
  // Takes the first free slot. With all busy, the one with the least time left is replaced: if
  // slot 5 has 0.2 s and the others more, slot 5 goes. On a tie the lower slot gives way.
  OneShot* slot = &oneShots_[0];
  for (auto& s : oneShots_) {
    if (!s.active) {
      slot = &s;
      break;
    }
    if (s.left < slot->left) slot = &s;
  }
  *slot = OneShot{true, c.length, c, ++oneShotSerial_};
  Log::write("audio: oneshot " + c.name + " " + gameObject().path());
}

// Stops only the main clip; one-shots play on. Nothing is logged if the clip was not playing.
void AudioSource::stop() {
  const bool was = playing_;
  playing_ = false;
  time_ = 0;
  if (was) Log::write("audio: stop " + clip.name + " " + gameObject().path());
}

bool AudioSource::isPlaying() const noexcept { return playing_ || oneShotsPlaying() > 0; }

int AudioSource::oneShotsPlaying() const noexcept {
  int n = 0;
  for (const auto& s : oneShots_) n += s.active ? 1 : 0;
  return n;
}

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) play();
}

// Ends one-shots too, and logs nothing. On enabling, only playOnAwake starts the clip again, from
// 0.
void AudioSource::onDisable() {
  playing_ = false;
  time_ = 0;
  for (auto& s : oneShots_) s.active = false;
}

// Only the size of the pitch counts: at -2, a 0.1 s frame advances 0.2 s. A natural end is not
// logged, unlike stop().
void AudioSource::update() {
  // Sound runs at its pitch on game time; pitch 0 holds it.
  const float step = engine().deltaTime() * std::abs(pitch);
  if (playing_) {
    time_ += step;
    if (time_ >= clip.length) {
      if (!loop) {
        playing_ = false;
        time_ = 0;
      } else if (clip.length > 0) {
        // Carries the overshoot into the next round: at length 2, 2.3 becomes 0.3. A zero length
        // is kept out because fmod would give NaN.
        time_ = std::fmod(time_, clip.length);
      }
    }
  }
  // At pitch 0 a one-shot keeps its remaining time, except that one of zero length still ends at
  // the next update.
  for (auto& s : oneShots_)
    if (s.active && (s.left -= step) <= 0) s.active = false;
}

DC_REGISTER(AudioSource, c) {
  c.field("clip", &AudioSource::clip);
  c.field("loop", &AudioSource::loop);
  c.field("pitch", &AudioSource::pitch);
  c.field("volume", &AudioSource::volume);
  c.field("playOnAwake", &AudioSource::playOnAwake);
  c.field("mute", &AudioSource::mute);
  c.method("Play", &AudioSource::play);
  c.method("Stop", &AudioSource::stop);
  c.method("PlayOneShot", &AudioSource::playOneShotByName);
  c.method("setPitch", &AudioSource::setPitch);
}

}  // namespace dc
