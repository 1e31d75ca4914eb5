// The game's sound files: every clip of the catalogue has one the audio
// reader takes, made as the game needs it (mono 16-bit at 22050 Hz, the
// clip's length, no clipping, a loop whose end leads into its start, a
// one-shot that starts and ends on silence), and they are exactly what
// tools/soundgen writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/audio_output.h"
#include "platform/scene/asset_catalogue.h"

namespace dc {
namespace {

const std::filesystem::path kAssets = DUSTCART_ASSETS_DIR;

// The clips the game's sources loop (the engines, the sweeper's brushes,
// the cockpit radio).
const std::set<std::string> kLoops = {"engine", "brushes", "heli_music", "rotor", "water_gun"};

// A file that can't be opened reads as an empty string, so a missing sound shows up later as a
// wrong format or as differing bytes.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads a little-endian number by starting at its last, highest byte: 0x22 0x56 gives 0x56, then
// 0x5622, which is 22050. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended. The caller makes sure that `at + bytes` lies within `b`.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return v;
}

// A canonical 16-bit PCM file's samples; its format in `format`.
std::vector<std::int16_t> pcm(const std::string& b, std::string& format) {
  // The length is tested first, since the fields below are read at fixed offsets in the 44-byte
  // header. `compare` returns 0 on a match, so any nonzero result rejects the file.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 8, "WAVEfmt ") || b.compare(36, 4, "data")) {
    format = "not a canonical WAV";
    return {};
  }
  format = std::to_string(le(b, 22, 2)) + " channel(s), " + std::to_string(le(b, 34, 2)) + " bits, " +
           std::to_string(le(b, 24, 4)) + " Hz";
  // The header's data size is capped at the bytes really there, so the copy can't run past the end
  // of `b`. Halving turns bytes into samples and drops an odd last byte.
  std::vector<std::int16_t> s(std::min<std::size_t>(le(b, 40, 4), b.size() - 44) / 2);
  std::memcpy(s.data(), b.data() + 44, s.size() * 2);
  return s;
}

TEST(SoundAssets, EveryClipHasASoundFileMadeForIt) {
  const AssetCatalogue catalogue = AssetCatalogue::load(kAssets / "assets.json");
  AudioOutput reader;
  std::string error;
  ASSERT_TRUE(reader.loadSounds(catalogue, kAssets, error)) << error;
  std::uintmax_t total = 0;
  for (const auto& [clip, length] : catalogue.audio) {
    SCOPED_TRACE(clip);
    EXPECT_TRUE(reader.hasSound(clip)) << "no " << AssetCatalogue::soundFile(clip) << ": it would be a tone";
    const std::string bytes = readAll(kAssets / AssetCatalogue::soundFile(clip));
    total += bytes.size();
    std::string format;
    const std::vector<std::int16_t> s = pcm(bytes, format);
    EXPECT_EQ(format, "1 channel(s), 16 bits, 22050 Hz");
    // Half a second needs 11025 samples. This has to be an ASSERT: a rejected file comes back with
    // no samples, and `front()` and `back()` below need at least one.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(length * 22050))) << "the clip's length";
    int peak = 0, step = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
      // `step` ends as the largest jump between neighbouring samples, the yardstick for the loop's
      // seam below: going from the last sample to the first may be no rougher than the clip
      // already is inside.
      if (i > 0) step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LT(peak, 32767) << "clips";
    EXPECT_GT(peak, 8000) << "nearly silent";
    if (kLoops.contains(clip)) {
      EXPECT_LE(std::abs(s.back() - s.front()), step) << "the loop's end does not lead into its start";
    } else {
      EXPECT_LE(std::abs(s.front()), 300) << "a one-shot starts on silence";
      EXPECT_LE(std::abs(s.back()), 300) << "a one-shot ends on silence";
    }
  }
  // The other direction: a file whose name without extension is no clip fails too.
  for (const auto& f : std::filesystem::directory_iterator(kAssets / "audio"))
    EXPECT_TRUE(catalogue.audio.contains(f.path().stem().string())) << f.path() << " is no clip of the catalogue";
  EXPECT_LT(total, 5u << 20) << "the sounds together stay small";
}

TEST(SoundAssets, TheCommittedSoundsAreTheGeneratorsOutput) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("dc_soundgen_" + std::to_string(::getpid()));
  std::filesystem::create_directories(out);
  const std::string command = std::string("\"") + DUSTCART_SOUNDGEN + "\" \"" + (kAssets / "assets.json").string() +
                              "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const auto& f : std::filesystem::directory_iterator(out)) {
    const std::string name = f.path().filename().string();
    // Compared inside EXPECT_TRUE so that a mismatch prints the advice below and not the binary
    // contents. A generated file with no committed counterpart compares against an empty string
    // and fails.
    EXPECT_TRUE(readAll(f.path()) == readAll(kAssets / "audio" / name))
        << "assets/audio/" << name << " is not what tools/soundgen writes; regenerate it with scripts/gen-sounds "
        << "and commit the result";
  }
  std::filesystem::remove_all(out);
  // Run without arguments, the generator must report failure through its exit status.
  EXPECT_NE(std::system((std::string("\"") + DUSTCART_SOUNDGEN + "\" 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace dc
