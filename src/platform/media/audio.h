#pragma once
// Sound playback as data: an AudioSource keeps what it is playing and for how
// long, and logs each play and stop ("audio: play <clip> <object path>"),
// which is what a headless run can observe of sound.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace dc {

// A sound named in a scene file: the name, with its length from the catalogue.
struct AudioClipRef {
  std::string name;
  float length = 0;  // seconds

  bool empty() const noexcept { return name.empty(); }
};
template <>
struct Codec<AudioClipRef> {
  static void read(AudioClipRef& o, const Json& j, FieldContext& ctx);  // throws FieldError for unknown sounds
  static void write(const AudioClipRef& v, Json& out);
};

// Length of a sound by name: from the running engine's catalogue when it
// offers one, else from the sounds that scene fields have named so far.
std::optional<float> audioClipLength(std::string_view name);

class AudioSource : public Component {
 public:
  static constexpr int kMaxOneShots = 8;

  // A one-shot playing over the clip. `serial` counts the one-shots the
  // source has started, this one included, so a listener tells a new one
  // from one it has heard.
  struct OneShot {
    bool active = false;
    float left = 0;  // clip seconds still to play
    AudioClipRef clip;
    std::uint32_t serial = 0;
  };

  AudioClipRef clip;
  bool loop = false;
  float pitch = 1;
  float volume = 1;
  bool playOnAwake = false;  // plays the clip each time the source becomes enabled
  bool mute = false;

  // Plays the clip from its start.
  void play();
  // Plays a sound over whatever is playing, without replacing the clip. An
  // unknown sound is logged and not played; past kMaxOneShots at once, the
  // one closest to its end gives way.
  void playOneShot(std::string_view clipName);
  void playOneShot(const AudioClipRef& c);
  void stop();
  // The clip or a one-shot is playing.
  bool isPlaying() const noexcept;
  bool clipPlaying() const noexcept { return playing_; }
  int oneShotsPlaying() const noexcept;
  const std::array<OneShot, kMaxOneShots>& oneShots() const noexcept { return oneShots_; }
  float time() const noexcept { return time_; }  // seconds into the clip
  void setPitch(float p) noexcept { pitch = p; }
  void setClip(AudioClipRef c) { clip = std::move(c); }

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // For the registry.
  void playOneShotByName(std::string_view clipName) { playOneShot(clipName); }

 private:
  bool playing_ = false;
  float time_ = 0;
  std::uint32_t oneShotSerial_ = 0;
  std::array<OneShot, kMaxOneShots> oneShots_{};
};

}  // namespace dc
