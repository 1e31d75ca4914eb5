#pragma once
// What the running scene's audio sources play, made audible. A source's
// clip sounds while the source plays it, at the source's pitch and volume.
// A clip of the catalogue with a sound file (audio/<name>.wav beside the
// catalogue) plays that file, sped up or slowed down by the pitch (so the
// engine's note rises with its revs); a looping source loops the file. A
// one-shot plays its own clip's file over the clip, to the file's end. A
// clip without a file is a tone of its own (its name picks the note), which
// lasts as long as the source plays it, and a one-shot without one is a
// short blip.
//
// The runtime never waits for sound: each frame queues the samples of that
// frame to the device (SDL's queue, no callback thread), and the mixer reads
// the sources and writes nothing back.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace dc {

class AudioSource;
class Engine;
struct AssetCatalogue;

class AudioOutput {
 public:
  static constexpr int kRate = 48000;  // samples a second, mono

  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default output device. False, with the reason, when there is
  // none: the game then plays silent.
  bool open(std::string& error);
  bool isOpen() const noexcept { return device_ != 0; }

  // Reads the sound files of the catalogue's clips (AssetCatalogue::soundFile
  // under `assetsDir`; a clip without one stays a tone). False, with `error`
  // naming the file, for a file that cannot be read as a WAV.
  bool loadSounds(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir, std::string& error);
  // The clip has a sound file, read by loadSounds.
  bool hasSound(std::string_view clip) const { return sounds_.find(clip) != sounds_.end(); }

  // Follows the sources of the engine's scenes: which play, at what pitch.
  void update(Engine& engine);
  // Mixes the next samples of what plays into `out` (-1 .. 1).
  void mix(std::span<float> out);
  // Mixes and queues what the device needs to stay a little ahead of the
  // frames, without letting its queue grow.
  void play();

  // The note a clip is played at, in Hz at pitch 1.
  static float clipFrequency(std::string_view clip) noexcept;
  int voiceCount() const noexcept;

 private:
  static constexpr int kShots = 8;  // one-shots at once on a source, as many as it keeps

  // A sound file's samples, mono, at the file's own rate: the mixer steps
  // through them at rate / kRate times the pitch.
  struct Sound {
    std::vector<float> samples;
    int rate = kRate;
  };
  // A one-shot playing its clip's sound.
  struct Shot {
    const Sound* sound = nullptr;  // null: the slot is free
    double position = 0;           // in the samples
  };
  struct Voice {
    Ref<AudioSource> source;
    float frequency = 0;  // Hz, with the pitch
    float gain = 0;       // wanted
    float level = 0;      // now, easing toward gain (no clicks)
    float phase = 0;      // 0 .. 1
    float blipLeft = 0;   // seconds of one-shot blip
    float blipPhase = 0;
    bool seen = false;
    const Sound* sound = nullptr;  // the clip's sound, or null for its tone
    double position = 0;           // in the samples
    float pitch = 1;
    bool loop = false;
    bool sounding = false;  // at the last update
    std::array<Shot, kShots> shots{};
    int shotsPlaying = 0;
    std::uint32_t shotSerial = 0;  // the source's last one-shot taken up here
    float shotGain = 0;            // wanted, for every one-shot of the voice
    float shotLevel = 0;           // now, easing toward shotGain
  };
  Voice& voiceFor(AudioSource& source);
  void follow(AudioSource& source);
  void startShot(Voice& v, const Sound& sound, double seconds);
  // The next sample of `sound` at `position`, which then moves on by
  // `step`: between samples, the line between them; a loop wraps round.
  static float read(const Sound& sound, double& position, double step, bool loop);
  static void mixShots(Voice& v, float& out);

  SDL_AudioDeviceID device_ = 0;
  std::vector<Voice> voices_;
  std::map<std::string, Sound, std::less<>> sounds_;  // by clip
  std::vector<float> buffer_;
  float frame_ = 0;  // seconds of game time the last frame ran
};

}  // namespace dc
