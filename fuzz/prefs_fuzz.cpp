// Bytes as a prefs file, then as the backup of a missing file. Loading never
// throws; a damaged file is kept byte for byte as <file>.damaged; and what a
// store saves, a new store loads back exactly.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "platform/services/prefs.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "prefs_fuzz: %s\n", what);
  std::abort();
}

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path plus(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

bool sameContents(const dc::PrefsStore::Contents& a, const dc::PrefsStore::Contents& b) {
  if (a.ints != b.ints || a.strings != b.strings || a.floats.size() != b.floats.size()) return false;
  for (auto i = a.floats.begin(), j = b.floats.begin(); i != a.floats.end(); ++i, ++j)
    if (i->first != j->first || std::bit_cast<std::uint32_t>(i->second) != std::bit_cast<std::uint32_t>(j->second))
      return false;
  return true;
}

// Loads, checks the damaged copy, writes a key, saves and loads again.
void roundTrip(const fs::path& file, std::string_view bytes, bool bytesAreTheFile) {
  dc::PrefsStore store(file);
  const fs::path damaged = plus(file, ".damaged");
  if (bytesAreTheFile && fs::exists(damaged) && readText(damaged) != bytes) fail("the damaged copy differs");
  store.setInt("fuzz", 1);
  if (!store.save()) fail("save failed");
  const dc::PrefsStore reloaded(file);
  if (!sameContents(store.contents(), reloaded.contents())) fail("what was saved does not load back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = dc::fuzz::scratchDir() / "prefs";
  const std::string_view bytes = dc::fuzz::asText(data, size);
  const fs::path file = dir / "prefs.json";

  fs::remove_all(dir);
  fs::create_directories(dir);
  dc::fuzz::writeFile(file, bytes);
  roundTrip(file, bytes, true);

  fs::remove_all(dir);
  fs::create_directories(dir);
  dc::fuzz::writeFile(plus(file, ".bak"), bytes);
  roundTrip(file, bytes, false);
  return 0;
}
