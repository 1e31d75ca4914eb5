// What the mixer makes of the scene's audio sources: a playing clip sounds
// at its note (or its file) times the pitch, silent sources and muted ones
// do not, a stopped one fades out, and one-shots play their own clips. No sound device is needed: the mixer is read
// directly.
#include "platform/desktop/audio_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {
namespace {

constexpr double kDt = 1.0 / 60;

struct Mixer : ::testing::Test {
  Engine engine{EngineConfig::codeOnly()};
  AudioOutput out;
  AudioSource* source = nullptr;

  void SetUp() override {
    auto scene = std::make_unique<Scene>("Test", 0);
    GameObject* g = scene->addRoot(std::make_unique<GameObject>("Truck"));
    source = g->addComponent<AudioSource>();
    source->clip = AudioClipRef{"engine", 2.0f};
    source->loop = true;
    engine.runScene(std::move(scene));
    engine.step(kDt);
  }
  // A tenth of a second of what plays now.
  std::vector<float> listen() {
    engine.step(kDt);
    out.update(engine);
    std::vector<float> s(AudioOutput::kRate / 10);
    out.mix(s);
    return s;
  }
  static float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
  }
  // Rising zero crossings a second.
  static double frequency(const std::vector<float>& s) {
    int rising = 0;
    for (std::size_t i = s.size() / 2 + 1; i < s.size(); ++i) rising += s[i - 1] < 0 && s[i] >= 0;
    return rising / (static_cast<double>(s.size() / 2) / AudioOutput::kRate);
  }
};

TEST_F(Mixer, APlayingClipSoundsAtItsNoteTimesThePitch) {
  EXPECT_EQ(peak(listen()), 0) << "nothing plays yet";
  source->play();
  const auto atOne = listen();
  EXPECT_GT(peak(atOne), 0.05f);
  const double note = AudioOutput::clipFrequency("engine");
  EXPECT_NEAR(frequency(atOne), note, note * 0.1);

  source->pitch = 2;
  EXPECT_NEAR(frequency(listen()), 2 * note, note * 0.2);
  EXPECT_NE(AudioOutput::clipFrequency("engine"), AudioOutput::clipFrequency("horn")) << "clips sound apart";
}

TEST_F(Mixer, MutedStoppedAndInactiveSourcesFallSilent) {
  source->play();
  ASSERT_GT(peak(listen()), 0.05f);
  source->mute = true;
  listen();  // fades out within the first samples
  EXPECT_EQ(peak(listen()), 0);
  source->mute = false;
  ASSERT_GT(peak(listen()), 0.05f);
  source->stop();
  listen();
  EXPECT_EQ(peak(listen()), 0);
  source->play();
  ASSERT_GT(peak(listen()), 0.05f);
  source->gameObject().setActive(false);
  listen();
  EXPECT_EQ(peak(listen()), 0);
  EXPECT_EQ(out.voiceCount(), 0);
}

TEST_F(Mixer, AOneShotIsAShortBlip) {
  source->playOneShot(AudioClipRef{"horn", 1.0f});
  EXPECT_GT(peak(listen()), 0.05f);
  listen();
  EXPECT_EQ(peak(listen()), 0) << "the blip is over within a fifth of a second";
}

// A 16-bit mono PCM WAV of `samples` at `rate`.
void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  std::ofstream out(file, std::ios::binary);
  const auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

struct SoundFiles : Mixer {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dc_audio_" + std::to_string(::getpid()));
  AssetCatalogue catalogue;

  void SetUp() override {
    Mixer::SetUp();
    std::filesystem::create_directories(dir / "audio");
    catalogue.audio["engine"] = 2.0f;
    catalogue.audio["horn"] = 1.0f;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes `clip`'s file: `seconds` of a sine at `hz`, at `rate`.
  void sine(const char* clip, double hz, double seconds, std::uint32_t rate) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<std::int16_t>(16000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    writeWav(dir / AssetCatalogue::soundFile(clip), s, rate);
  }
  void load() {
    std::string error;
    ASSERT_TRUE(out.loadSounds(catalogue, dir, error)) << error;
  }
};

// A clip with a sound file plays the file's samples, not its tone; a file
// that is no WAV is an error naming it.
TEST_F(SoundFiles, AClipWithASoundFilePlaysTheFile) {
  writeWav(dir / AssetCatalogue::soundFile("engine"), std::vector<std::int16_t>(AudioOutput::kRate, 16384),
           AudioOutput::kRate);
  load();
  EXPECT_TRUE(out.hasSound("engine"));
  EXPECT_FALSE(out.hasSound("horn")) << "no file: stays a tone";

  source->play();
  const auto s = listen();
  // A constant half-scale file: every sample the same, past the first.
  EXPECT_GT(s[100], 0.05f);
  EXPECT_FLOAT_EQ(s[100], s[s.size() - 1]);

  std::ofstream(dir / AssetCatalogue::soundFile("horn")) << "not a sound";
  std::string error;
  EXPECT_FALSE(out.loadSounds(catalogue, dir, error));
  EXPECT_NE(error.find("horn.wav"), std::string::npos) << error;
}

// A file at a rate of its own sounds at its own pitch, times the source's
// pitch (the engine's revs), and a looping source runs on past its end.
TEST_F(SoundFiles, AFilePlaysAtItsOwnRateTimesThePitchAndLoops) {
  sine("engine", 441, 0.2, 22050);  // a loop of whole cycles, far shorter than a tenth of a second of listening
  load();
  source->play();
  EXPECT_NEAR(frequency(listen()), 441, 441 * 0.05);
  source->pitch = 1.5f;
  for (int k = 0; k < 4; ++k) listen();  // well past the file's end
  const auto s = listen();
  EXPECT_NEAR(frequency(s), 1.5 * 441, 441 * 0.08);
  EXPECT_GT(peak(s), 0.05f) << "still sounding: it loops";
}

// A one-shot plays its own clip's file over the clip, to the file's end;
// a one-shot of a muted source is not heard.
TEST_F(SoundFiles, AOneShotPlaysItsClipsFile) {
  sine("horn", 882, 0.3, 22050);
  load();
  source->playOneShot(AudioClipRef{"horn", 0.3f});
  const auto first = listen();
  EXPECT_GT(peak(first), 0.05f);
  EXPECT_NEAR(frequency(first), 882, 882 * 0.05) << "the file, not the blip";
  listen();
  EXPECT_GT(peak(listen()), 0.05f) << "past the blip's length, the file plays on";
  for (int k = 0; k < 3; ++k) listen();
  EXPECT_EQ(peak(listen()), 0) << "over at the file's end";

  source->mute = true;
  source->playOneShot(AudioClipRef{"horn", 0.3f});
  EXPECT_EQ(peak(listen()), 0);
}

// A clip or one-shot started this frame plays from its file's first sample,
// though the source has run on by the frame: a click is all attack.
TEST_F(SoundFiles, AClipStartedThisFrameKeepsItsAttack) {
  std::vector<std::int16_t> click(4410, 0);
  std::fill(click.begin(), click.begin() + 110, std::int16_t{16000});  // 5 ms, less than a frame
  for (const char* clip : {"engine", "horn"}) writeWav(dir / AssetCatalogue::soundFile(clip), click, 22050);
  load();
  source->loop = false;
  source->play();
  EXPECT_GT(peak(listen()), 0.05f) << "a clip";
  source->stop();
  listen();
  source->playOneShot(AudioClipRef{"horn", 0.2f});
  EXPECT_GT(peak(listen()), 0.05f) << "a one-shot";
}

}  // namespace
}  // namespace dc
