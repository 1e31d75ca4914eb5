#pragma once
// What the running scene's audio sources play, made audible. A source's
// clip sounds while the source plays it, at the source's pitch and volume.
// A clip of the catalogue with a sound file (audio/<name>.wav beside the
// catalogue) plays that file; one without is a tone of its own (its name
// picks the note), which lasts as long as the source plays it: the engine's
// pitch and the horn can be heard. A one-shot is a short blip over it.
//
// The runtime never waits for sound: each frame queues the samples of that
// frame to the device (SDL's queue, no callback thread), and the mixer reads
// the sources and writes nothing back.
#include <SDL.h>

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
  struct Voice {
    Ref<AudioSource> source;
    float frequency = 0;  // Hz, with the pitch
    float gain = 0;       // wanted
    float level = 0;      // now, easing toward gain (no clicks)
    float phase = 0;      // 0 .. 1
    float blipLeft = 0;   // seconds of one-shot blip
    float blipPhase = 0;
    int oneShots = 0;  // one-shots playing at the last update
    bool seen = false;
    const std::vector<float>* sound = nullptr;  // the clip's samples, or null for its tone
    double position = 0;                        // in the samples
    float rate = 1;                             // samples a sample: the pitch
    bool loop = false;
    bool sounding = false;  // at the last update
  };
  Voice& voiceFor(AudioSource& source);
  static float sample(Voice& v);  // the next sample of a voice's sound file
  void follow(AudioSource& source);

  SDL_AudioDeviceID device_ = 0;
  std::vector<Voice> voices_;
  std::map<std::string, std::vector<float>, std::less<>> sounds_;  // clip -> mono samples at kRate
  std::vector<float> buffer_;
};

}  // namespace dc
