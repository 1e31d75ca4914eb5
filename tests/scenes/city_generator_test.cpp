// The committed career and free-mode scenes are exactly what the city generator writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

// Read in binary, so the later comparison is byte for byte. A file that cannot be opened gives an
// empty string and no error.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CityGenerator, TheCommittedScenesAreTheGeneratorsOutput) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  // The process id keeps test processes running at the same time from writing to each other's
  // files.
  const std::string stem = "dc_citygen_" + std::to_string(::getpid());
  const std::filesystem::path career = tmp / (stem + "_career.json"), free = tmp / (stem + "_free.json");
  // Each path is quoted for the shell, so one with spaces stays a single argument. The career path
  // goes first, the free-mode path second.
  const std::string command =
      std::string("\"") + DUSTCART_CITYGEN + "\" \"" + career.string() + "\" \"" + free.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const auto& [out, file] : {std::pair{career, "career_mode.json"}, std::pair{free, "free_mode.json"}}) {
    const std::string fresh = readAll(out),
                      committed = readAll(std::filesystem::path(DUSTCART_ASSETS_DIR) / "scenes" / file);
    // Removed before the checks, so a failed comparison leaves no file behind.
    std::filesystem::remove(out);
    // Two unreadable files would both be empty and compare equal; this check catches that.
    EXPECT_FALSE(fresh.empty()) << file;
    EXPECT_TRUE(fresh == committed) << "assets/scenes/" << file
                                    << " is not what tools/citygen writes; regenerate it with scripts/gen-scenes "
                                       "and commit the result";
  }
}

TEST(CityGenerator, RefusesAMissingOrUnwritableOutput) {
  EXPECT_NE(std::system((std::string("\"") + DUSTCART_CITYGEN + "\" 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string("\"") + DUSTCART_CITYGEN + "\" /nonexistent/dir/x.json 2>/dev/null").c_str()), 0);
}

}  // namespace
