// soundgen CATALOGUE.json OUT_DIR: writes OUT_DIR/<clip>.wav, mono 16-bit at
// 22050 Hz, for every audio clip of the catalogue, at the clip's length. A
// clip without a design, or a design whose sound fails its checks (clipping,
// silence, a loop that does not join its start), is an error.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "sounds.h"

namespace {

using soundgen::Samples;

// Maps -1..1 onto -32767..32767, rounding to nearest, so 0.5 becomes 16384. Anything beyond full
// scale is clamped to exactly 32767 or -32767, the value check() reports as clipping.
std::vector<std::int16_t> quantize(const Samples& s) {
  std::vector<std::int16_t> q(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    q[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
  return q;
}

// What is wrong with the sound, or empty.
std::string check(const std::vector<std::int16_t>& q, bool loop) {
  if (q.size() < 2) return "it is empty";
  // The largest jump between neighbouring samples becomes the yardstick for a loop: the jump from
  // last sample to first may be no bigger than one the sound already makes.
  int peak = 0, step = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(q[i])));
    if (i > 0) step = std::max(step, std::abs(q[i] - q[i - 1]));
  }
  if (peak >= 32767) return "it clips";
  // About 9% of full scale.
  if (peak < 3000) return "it is nearly silent";
  const int seam = std::abs(q.front() - q.back());
  if (loop && seam > step) return "its end does not lead into its start (a step of " + std::to_string(seam) + ")";
  if (!loop && (std::abs(q.front()) > 300 || std::abs(q.back()) > 300)) return "it does not start and end on silence";
  return {};
}

// Builds the whole file in memory, low byte first by shifting, so the output does not depend on
// the host's byte order.
bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& q) {
  std::string bytes;
  const auto u32 = [&bytes](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  const auto u16 = [&bytes](std::uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  };
  const auto data = static_cast<std::uint32_t>(q.size() * 2);
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. One second at 22050 Hz gives 44100 + 36 = 44136.
  u32(36 + data);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(soundgen::kRate);
  u32(soundgen::kRate * 2);
  u16(2);   // bytes a frame
  u16(16);  // bits a sample
  bytes += "data";
  u32(data);
  // The unsigned cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
  for (const std::int16_t v : q) u16(static_cast<std::uint16_t>(v));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so a late write error still shows in the returned state.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: soundgen CATALOGUE.json OUT_DIR (e.g. assets/assets.json assets/audio)\n";
    return 2;
  }
  nlohmann::json catalogue;
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error("cannot open it");
    catalogue = nlohmann::json::parse(in).at("audio");
    if (!catalogue.is_object()) throw std::runtime_error("\"audio\" is not an object");
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  const std::filesystem::path dir = argv[2];
  // A bad clip is counted and skipped, so one run reports the problems of the whole catalogue.
  int failed = 0;
  for (const auto& item : catalogue.items()) {
    const std::string& clip = item.key();
    const nlohmann::json& length = item.value();
    const auto& all = soundgen::designs();
    const auto d = std::find_if(all.begin(), all.end(), [&](const soundgen::Design& x) { return x.clip == clip; });
    if (d == all.end()) {
      std::cerr << "soundgen: clip \"" << clip << "\" of " << argv[1] << " has no design in tools/soundgen\n";
      ++failed;
      continue;
    }
    // The type test must come first: get<double>() throws on a string, and no handler encloses
    // this loop.
    if (!length.is_number() || length.get<double>() <= 0 || length.get<double>() > 600) {
      std::cerr << "soundgen: clip \"" << clip << "\" of " << argv[1] << ": its length is not 0 .. 600 seconds\n";
      ++failed;
      continue;
    }
    const double seconds = length.get<double>();
    Samples s = d->make(seconds);
    // Cuts or zero-pads to the exact length before normalizing, so the level is set on the samples
    // that are kept.
    s.resize(soundgen::samplesOf(seconds));
    soundgen::normalize(s, d->peak);
    const std::vector<std::int16_t> q = quantize(s);
    if (const std::string why = check(q, d->loop); !why.empty()) {
      std::cerr << "soundgen: clip \"" << clip << "\": " << why << "\n";
      ++failed;
      continue;
    }
    // Reached only after the checks pass, so a rejected clip leaves an earlier file untouched. The
    // stream does not create directories: OUT_DIR must already exist.
    const std::filesystem::path file = dir / (clip + ".wav");
    if (!writeWav(file, q)) {
      std::cerr << "soundgen: cannot write " << file.string() << "\n";
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
