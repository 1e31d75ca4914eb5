#include "platform/desktop/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/file_io.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/media/audio.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {

namespace {

constexpr float kBaseNote = 110.0f;    // A2: the lowest a clip sounds at
constexpr int kNotes = 24;             // two octaves of semitones above it
constexpr float kMasterGain = 0.2f;    // room for a few voices without clipping
constexpr float kEaseSeconds = 0.01f;  // a level change takes about this long
constexpr float kBlipSeconds = 0.12f;  // a one-shot
constexpr float kBlipFrequency = 1320.0f;
constexpr double kAheadSeconds = 0.1;  // the device's queue holds at most this much

// A soft square: the fundamental with a little of the third harmonic, so low
// notes are heard on small speakers.
float wave(float phase) {
  constexpr float tau = 2.0f * std::numbers::pi_v<float>;
  return std::sin(tau * phase) + 0.3f * std::sin(3.0f * tau * phase);
}

void walk(GameObject& g, AudioOutput& out, void (*visit)(AudioOutput&, AudioSource&)) {
  if (!g.activeInHierarchy()) return;
  for (const auto& c : g.components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get())) visit(out, *s);
  for (std::size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i), out, visit);
}

}  // namespace

AudioOutput::~AudioOutput() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open(std::string& error) {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

namespace {

// A WAV file as mono float samples at its own rate, or the reason not.
std::string readWav(const std::filesystem::path& file, std::vector<float>& out, int& rate) {
  std::string contents, why;
  if (readWholeFile(file, contents, why) != FileRead::kRead) return why;
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* in = SDL_RWFromConstMem(contents.data(), static_cast<int>(contents.size()));
  if (!in || !SDL_LoadWAV_RW(in, 1, &wav, &data, &length)) return SDL_GetError();
  SDL_AudioCVT cvt{};
  if (wav.freq < 1000 || wav.freq > 192000) {
    SDL_FreeWAV(data);
    return "its rate of " + std::to_string(wav.freq) + " Hz is not 1000 .. 192000";
  }
  rate = wav.freq;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, wav.freq) < 0) {
    SDL_FreeWAV(data);
    return SDL_GetError();
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::copy(data, data + length, buffer.begin());
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return SDL_GetError();
  const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  out.resize(bytes / sizeof(float));
  std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
  return {};
}

}  // namespace

bool AudioOutput::loadSounds(const AssetCatalogue& catalogue, const std::filesystem::path& assetsDir,
                             std::string& error) {
  sounds_.clear();
  for (const auto& [name, length] : catalogue.audio) {
    const std::filesystem::path file = assetsDir / AssetCatalogue::soundFile(name);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    Sound sound;
    if (const std::string why = readWav(file, sound.samples, sound.rate); !why.empty()) {
      error = "sound '" + name + "': cannot read " + file.string() + ": " + why;
      return false;
    }
    sounds_.emplace(name, std::move(sound));
  }
  return true;
}

float AudioOutput::clipFrequency(std::string_view clip) noexcept {
  // FNV-1a of the name picks the note, the same on every run.
  std::uint32_t h = 2166136261u;
  for (const char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return kBaseNote * std::exp2(static_cast<float>(h % kNotes) / 12.0f);
}

int AudioOutput::voiceCount() const noexcept {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.seen; }));
}

AudioOutput::Voice& AudioOutput::voiceFor(AudioSource& source) {
  for (Voice& v : voices_)
    if (v.source == &source) return v;
  for (Voice& v : voices_)
    if (!v.source.get()) {
      v = Voice{};
      v.source = Ref<AudioSource>(&source);
      return v;
    }
  Voice& v = voices_.emplace_back();
  v.source = Ref<AudioSource>(&source);
  return v;
}

void AudioOutput::follow(AudioSource& source) {
  if (!source.isActiveAndEnabled()) return;
  const bool sounding = source.clipPlaying() && !source.clip.empty() && !source.mute;
  if (!sounding && source.oneShotsPlaying() == 0) {
    // Fades out if it was sounding; one-shots play on to their ends.
    for (Voice& v : voices_)
      if (v.source == &source) {
        v.gain = 0;
        v.sounding = false;
        v.seen = true;
      }
    return;
  }
  Voice& v = voiceFor(source);
  v.seen = true;
  const float pitch = std::clamp(source.pitch, 0.05f, 8.0f);
  const float volume = std::clamp(source.volume, 0.0f, 1.0f);
  v.frequency = clipFrequency(source.clip.name) * pitch;
  v.gain = sounding ? volume : 0.0f;
  v.pitch = pitch;
  v.loop = source.loop;
  const auto file = sounds_.find(source.clip.name);
  const Sound* sound = file != sounds_.end() ? &file->second : nullptr;
  // The source has run on by a frame since it started: a clip or one-shot
  // started this frame plays from its start, with its attack.
  const double lead = static_cast<double>(frame_) * pitch;
  // A clip that starts (or changes) plays its file from where the source is.
  if (sounding && (!v.sounding || sound != v.sound)) {
    v.position = sound ? std::max(0.0, static_cast<double>(source.time()) - lead) * sound->rate : 0;
    if (sound) v.level = v.gain;  // a file starts at once: it has its own attack
  }
  v.sound = sound;
  v.sounding = sounding;
  v.shotGain = source.mute ? 0.0f : volume;
  // One-shots the source started since the last update: each plays its
  // clip's file from where the source is in it, or blips without one.
  for (const AudioSource::OneShot& shot : source.oneShots()) {
    if (!shot.active || shot.serial <= v.shotSerial) continue;
    if (source.mute) continue;
    const auto found = sounds_.find(shot.clip.name);
    if (found == sounds_.end())
      v.blipLeft = kBlipSeconds;
    else
      startShot(v, found->second, static_cast<double>(shot.clip.length - shot.left) - lead);
  }
  for (const AudioSource::OneShot& shot : source.oneShots()) v.shotSerial = std::max(v.shotSerial, shot.serial);
}

void AudioOutput::startShot(Voice& v, const Sound& sound, double seconds) {
  // A free slot, else the one furthest through its sound gives way.
  Shot* slot = &v.shots[0];
  double furthest = -1;
  for (Shot& s : v.shots) {
    if (!s.sound) {
      slot = &s;
      break;
    }
    const double through = s.position / static_cast<double>(std::max<std::size_t>(1, s.sound->samples.size()));
    if (through > furthest) {
      furthest = through;
      slot = &s;
    }
  }
  if (!slot->sound) ++v.shotsPlaying;
  slot->sound = &sound;
  slot->position = std::max(0.0, seconds) * sound.rate;
  if (v.shotLevel == 0) v.shotLevel = v.shotGain;  // a file has its own attack
}

void AudioOutput::update(Engine& engine) {
  for (Voice& v : voices_) v.seen = false;
  static_assert(kShots == AudioSource::kMaxOneShots);
  frame_ = engine.deltaTime();
  const auto visit = [](AudioOutput& out, AudioSource& s) { out.follow(s); };
  for (Scene* scene : {engine.activeScene(), &engine.persistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->roots())
      if (root) walk(*root, *this, visit);
  }
  // A source gone or silent since: its voice fades out.
  for (Voice& v : voices_)
    if (!v.seen) {
      v.gain = 0;
      v.shotGain = 0;
      v.blipLeft = 0;
    }
}

float AudioOutput::read(const Sound& sound, double& position, double step, bool loop) {
  const std::vector<float>& x = sound.samples;
  if (x.empty()) return 0;
  const auto n = static_cast<double>(x.size());
  if (position >= n) {
    if (!loop) return 0;
    position = std::fmod(position, n);
  }
  const auto i = static_cast<std::size_t>(position);
  const auto frac = static_cast<float>(position - static_cast<double>(i));
  const float next = i + 1 < x.size() ? x[i + 1] : loop ? x[0] : 0.0f;
  position += step;
  return x[i] + (next - x[i]) * frac;
}

void AudioOutput::mixShots(Voice& v, float& out) {
  constexpr float ease = 1.0f / (kRate * kEaseSeconds);
  v.shotLevel += std::clamp(v.shotGain - v.shotLevel, -ease, ease);
  for (Shot& shot : v.shots) {
    if (!shot.sound) continue;
    const double step = v.pitch * static_cast<double>(shot.sound->rate) / kRate;
    out += v.shotLevel * read(*shot.sound, shot.position, step, false);
    // Done at its end, or once faded out for good.
    if (shot.position >= static_cast<double>(shot.sound->samples.size()) || (v.shotLevel == 0 && v.shotGain == 0)) {
      shot = Shot{};
      --v.shotsPlaying;
    }
  }
}

void AudioOutput::mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  constexpr float dt = 1.0f / kRate;
  constexpr float ease = dt / kEaseSeconds;
  for (Voice& v : voices_) {
    if (v.level == 0 && v.gain == 0 && v.blipLeft <= 0 && v.shotsPlaying == 0) continue;
    const float step = v.frequency * dt;
    const double soundStep = v.sound ? v.pitch * static_cast<double>(v.sound->rate) / kRate : 0;
    for (float& s : out) {
      v.level += std::clamp(v.gain - v.level, -ease, ease);
      if (v.level != 0 && v.sound) {
        s += v.level * read(*v.sound, v.position, soundStep, v.loop);
      } else if (v.level != 0) {
        s += v.level * wave(v.phase);
        v.phase += step;
        v.phase -= std::floor(v.phase);
      }
      if (v.shotsPlaying > 0) mixShots(v, s);
      if (v.blipLeft > 0) {
        s += 0.5f * (v.blipLeft / kBlipSeconds) * wave(v.blipPhase);
        v.blipPhase += kBlipFrequency * dt;
        v.blipPhase -= std::floor(v.blipPhase);
        v.blipLeft -= dt;
      }
    }
    // A voice whose source is gone and that has faded out frees its slot.
    if (v.level == 0 && v.blipLeft <= 0 && v.shotsPlaying == 0 && !v.seen) v.source = {};
  }
  for (float& s : out) s = std::clamp(s * kMasterGain, -1.0f, 1.0f);
}

void AudioOutput::play() {
  if (!device_) return;
  const double queued =
      static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float) / static_cast<double>(kRate);
  const double wanted = std::max(0.0, kAheadSeconds - queued);
  const auto n = static_cast<std::size_t>(wanted * kRate);
  if (n == 0) return;
  if (buffer_.size() < n) buffer_.resize(n);
  const std::span<float> out(buffer_.data(), n);
  mix(out);
  SDL_QueueAudio(device_, out.data(), static_cast<Uint32>(n * sizeof(float)));
}

}  // namespace dc
