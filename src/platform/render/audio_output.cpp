#include "platform/render/audio_output.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/media/audio.h"
#include "platform/scene/scene.h"

namespace dc {

namespace {

constexpr float kBaseNote = 110.0f;    // A2: the lowest a clip sounds at
constexpr int kNotes = 24;             // two octaves of semitones above it
// Five voices at full level, each peaking at 1, add up to 5 * 0.2 = 1, the point where mix starts
// to clamp.
constexpr float kMasterGain = 0.2f;    // room for a few voices without clipping
constexpr float kEaseSeconds = 0.01f;  // a level change takes about this long
constexpr float kBlipSeconds = 0.12f;  // a one-shot
constexpr float kBlipFrequency = 1320.0f;
constexpr double kAheadSeconds = 0.1;  // the device's queue holds at most this much

// A soft square: the fundamental with a little of the third harmonic, so low
// notes are heard on small speakers.
float wave(float phase) {
  constexpr float tau = 2.0f * std::numbers::pi_v<float>;
  // The two sines don't peak together, so the sum stays within about 0.92 and needs no scaling of
  // its own.
  return std::sin(tau * phase) + 0.3f * std::sin(3.0f * tau * phase);
}

void walk(GameObject& g, AudioOutput& out, void (*visit)(AudioOutput&, AudioSource&)) {
  // An inactive object cuts off its whole subtree, so sources below it go unseen and fade out.
  if (!g.activeInHierarchy()) return;
  for (const auto& c : g.components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get())) visit(out, *s);
  for (std::size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i), out, visit);
}

}  // namespace

AudioOutput::~AudioOutput() {
  if (!device_) return;
  // The device goes before the subsystem it belongs to. The quit balances the one successful init
  // in open, as SDL counts them.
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
  // Passing no callback in `want` selects SDL's queue, and passing null for the obtained format
  // makes SDL convert from ours if the hardware differs.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused, so without this the queue would never drain.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

float AudioOutput::clipFrequency(std::string_view clip) noexcept {
  // FNV-1a of the name picks the note, the same on every run.
  std::uint32_t h = 2166136261u;
  for (const char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // The remainder is 0 to 23 semitones: 0 gives 110 Hz, 12 gives 220 Hz and 23 gives about 415 Hz.
  return kBaseNote * std::exp2(static_cast<float>(h % kNotes) / 12.0f);
}

int AudioOutput::voiceCount() const noexcept {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.seen; }));
}

// Finds the source's own voice first, then reuses one whose source is gone, and grows the list
// last. The own voice must win, or a source could end up with two. The returned reference holds
// only until the list grows again.
AudioOutput::Voice& AudioOutput::voiceFor(AudioSource& source) {
  for (Voice& v : voices_)
    if (v.source == &source) return v;
  for (Voice& v : voices_)
    if (!v.source.get()) {
      // Clears the former owner's level, phase and one-shot count, so the new source starts from
      // silence.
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
  const int oneShots = source.oneShotsPlaying();
  if (!sounding && oneShots == 0) {
    // Fades out if it was sounding; otherwise there is nothing to keep.
    for (Voice& v : voices_)
      if (v.source == &source) {
        v.gain = 0;
        v.oneShots = 0;
        v.seen = true;
      }
    return;
  }
  Voice& v = voiceFor(source);
  v.seen = true;
  v.frequency = clipFrequency(source.clip.name) * std::clamp(source.pitch, 0.05f, 8.0f);
  v.gain = sounding ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
  if (oneShots > v.oneShots && !source.mute) v.blipLeft = kBlipSeconds;
  v.oneShots = oneShots;
}

void AudioOutput::update(Engine& engine) {
  for (Voice& v : voices_) v.seen = false;
  const auto visit = [](AudioOutput& out, AudioSource& s) { out.follow(s); };
  for (Scene* scene : {engine.activeScene(), &engine.persistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->roots())
      if (root) walk(*root, *this, visit);
  }
  // A source gone or silent since: its voice fades out.
  for (Voice& v : voices_)
    if (!v.seen) {
      // The clip eases out from here over the next mixes, while a blip stops at once.
      v.gain = 0;
      v.blipLeft = 0;
    }
}

void AudioOutput::mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  constexpr float dt = 1.0f / kRate;
  constexpr float ease = dt / kEaseSeconds;
  for (Voice& v : voices_) {
    if (v.level == 0 && v.gain == 0 && v.blipLeft <= 0) continue;
    const float step = v.frequency * dt;
    for (float& s : out) {
      v.level += std::clamp(v.gain - v.level, -ease, ease);
      if (v.level != 0) {
        s += v.level * wave(v.phase);
        v.phase += step;
        v.phase -= std::floor(v.phase);
      }
      if (v.blipLeft > 0) {
        s += 0.5f * (v.blipLeft / kBlipSeconds) * wave(v.blipPhase);
        v.blipPhase += kBlipFrequency * dt;
        v.blipPhase -= std::floor(v.blipPhase);
        v.blipLeft -= dt;
      }
    }
    // A voice whose source is gone and that has faded out frees its slot.
    if (v.level == 0 && v.blipLeft <= 0 && !v.seen) v.source = {};
  }
  for (float& s : out) s = std::clamp(s * kMasterGain, -1.0f, 1.0f);
}

void AudioOutput::play() {
  if (!device_) return;
  const double queued =
      static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float) / static_cast<double>(kRate);
  // With 0.06 s still queued, 0.04 s is missing and 1920 samples are mixed. A full queue gives 0,
  // and the voices don't advance.
  const double wanted = std::max(0.0, kAheadSeconds - queued);
  const auto n = static_cast<std::size_t>(wanted * kRate);
  if (n == 0) return;
  if (buffer_.size() < n) buffer_.resize(n);
  const std::span<float> out(buffer_.data(), n);
  mix(out);
  // SDL copies the samples, so buffer_ can be reused on the next call.
  SDL_QueueAudio(device_, out.data(), static_cast<Uint32>(n * sizeof(float)));
}

}  // namespace dc
