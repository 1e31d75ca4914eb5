// What the mixer makes of the scene's audio sources: a playing clip sounds
// at its note times the pitch, silent sources and muted ones do not, and a
// stopped one fades out. No sound device is needed: the mixer is read
// directly.
#include "platform/render/audio_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/media/audio.h"
#include "platform/runtime.h"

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

}  // namespace
}  // namespace dc
