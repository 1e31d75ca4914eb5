// The committed career scene is exactly what the city generator writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CityGenerator, TheCommittedSceneIsTheGeneratorsOutput) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("dc_citygen_" + std::to_string(::getpid()) + ".json");
  const std::string command = std::string("\"") + DUSTCART_CITYGEN + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string fresh = readAll(out),
                    committed = readAll(std::filesystem::path(DUSTCART_ASSETS_DIR) / "scenes/career_mode.json");
  std::filesystem::remove(out);
  ASSERT_FALSE(fresh.empty());
  EXPECT_TRUE(fresh == committed) << "assets/scenes/career_mode.json is not what tools/citygen writes; regenerate it "
                                     "with scripts/gen-scenes (or build/tools/citygen/citygen "
                                     "assets/scenes/career_mode.json) and commit the result";
}

TEST(CityGenerator, RefusesAMissingOrUnwritableOutput) {
  EXPECT_NE(std::system((std::string("\"") + DUSTCART_CITYGEN + "\" 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string("\"") + DUSTCART_CITYGEN + "\" /nonexistent/dir/x.json 2>/dev/null").c_str()), 0);
}

}  // namespace
