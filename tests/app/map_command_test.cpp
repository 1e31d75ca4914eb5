// `dustcart map`: the picture of a real scene, read back from the PNG, and
// the command's refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli.h"
#include "app/map_command.h"
#include "app/map_picture.h"
#include "platform/runtime.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_SIMD  // its SIMD paths do not build unoptimised
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace dc::cli {
namespace {

namespace fs = std::filesystem;

// Runs the map command through the command line's main() and judges it by exit status, messages
// and the files it leaves. The fixture gives each test a folder of its own, and run() clears the
// captured streams before passing the arguments on with drawMap as the drawing step. Finished
// pictures are decoded into a Png and sampled at world points, which provingGroundFrame turns into
// pixels by repeating the map's own layout.
struct Png {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;
  // Truncates to the pixel containing the point; rows are stored top to bottom, so in a 1024-wide
  // picture (2.7, 3.2) reads index 3 * 1024 + 2 = 3074. The point must lie inside the picture, as
  // nothing is checked.
  Rgba at(Vec2 p) const {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

// A file that cannot be decoded comes back with no pixels, so callers check the size before
// sampling.
Png decode(const fs::path& file) {
  Png png;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, so the rows can be copied
  // straight into four-byte Rgba values.
  unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 4);
  if (!data) return png;
  png.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  std::memcpy(png.pixels.data(), data, png.pixels.size() * 4);
  stbi_image_free(data);
  return png;
}

// A missing file reads as an empty string, which also fails a comparison with the expected text.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int drawMap(const MapOptions& o, const std::vector<std::string>&, std::ostream& out, std::ostream& err) {
  return runMap(o, out, err);
}

struct MapCommand : ::testing::Test {
  fs::path dir;
  std::ostringstream out, err;
  void SetUp() override {
    // Process id and test name keep tests running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("dc_map_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same id may have left, since the tests count the
    // files here.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return main(args, out, err, nullptr, drawMap);
  }
  // Lists the top level only, folders included and in no fixed order, so it is good for counting.
  std::vector<fs::path> files() const {
    std::vector<fs::path> all;
    for (const auto& e : fs::directory_iterator(dir)) all.push_back(e.path().filename());
    return all;
  }
};

// Where the map puts the proving ground's points: its contents framed as the
// command frames them.
map::MapFrame provingGroundFrame(int size) {
  EngineConfig config;
  config.assetsDir = assetsDir();
  Engine engine(config);
  // Loading returns an error or nothing, so false means that it succeeded.
  EXPECT_FALSE(engine.loadSceneNow(7));
  return map::layoutMap(map::readScene(*engine.activeScene()), {}, size).frame;
}

TEST_F(MapCommand, ProvingGroundShowsItsRoadsBuildingsVehiclesAndLegend) {
  const fs::path file = dir / "proving.png";
  ASSERT_EQ(run({"map", "--scene", "7", "--out", file.string()}), kDone) << err.str();
  EXPECT_NE(out.str().find("ProvingGround"), std::string::npos) << out.str();
  const Png png = decode(file);
  ASSERT_EQ(png.width, 1024);
  ASSERT_EQ(png.height, 1024);

  const map::MapFrame frame = provingGroundFrame(1024);
  struct Sample {
    Vec2 world;
    Rgba colour;
    const char* what;
  } samples[] = {
      {{-10, -120}, map::kindColour(map::Kind::Building), "Block3"},
      {{-80, 200}, map::kindColour(map::Kind::Building), "Block2"},
      {{-100, 100}, map::kindColour(map::Kind::Road), "the ground slab, tagged road"},
      {{0, 0}, map::kindColour(map::Kind::Vehicle, true), "the parked (inactive) vehicles"},
  };
  // Colours must match exactly, so the points are chosen well inside their shapes, away from
  // blended edges.
  for (const Sample& s : samples) EXPECT_EQ(png.at(frame.toPixel(s.world)), s.colour) << s.what;
  // Framed on what stands on the 3 km slab, not on the slab and its walls:
  // the slab fills the whole map.
  EXPECT_LT(frame.metresPerPixel * 1024, 600);
  // Two pixels in from the edges at top left, bottom left and the bottom below world x = 0. The
  // top right is left out because the legend covers it.
  for (const Vec2 corner : {Vec2(2, 2), Vec2(2, 1021), Vec2(frame.toPixel(Vec2(0)).x, 1021)})
    EXPECT_EQ(png.at(corner), map::kindColour(map::Kind::Road)) << corner.x << ", " << corner.y;

  // The legend's box in the top-right corner, with text on it, beside the map.
  int paper = 0, ink = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 1024 - 160; x < 1024; ++x) {
      const Rgba c = png.at(Vec2(x, y));
      paper += c == map::kPaper;
      // Letter edges blend into the paper, so ink is matched within a summed channel difference of
      // 60, while paper must match exactly. The area searched is 160 by 120, or 19200 pixels.
      ink += std::abs(c.r - map::kInk.r) + std::abs(c.g - map::kInk.g) + std::abs(c.b - map::kInk.b) < 60;
    }
  EXPECT_GT(paper, 5000);
  EXPECT_GT(ink, 300);

  // Another size is framed the same way.
  ASSERT_EQ(run({"map", "--scene", "ProvingGround", "--out", file.string(), "--size", "300"}), kDone) << err.str();
  const Png small = decode(file);
  ASSERT_EQ(small.width, 300);
  ASSERT_EQ(small.height, 300);
  // The frame is worked out again for 300 pixels, as the same world point falls on another pixel
  // at each size.
  EXPECT_EQ(small.at(provingGroundFrame(300).toPixel(Vec2(-10, -120))), map::kindColour(map::Kind::Building));
}

TEST_F(MapCommand, RefusalsSayWhatAndLeaveTheOutputAlone) {
  const std::string old = (dir / "old.png").string();
  fs::create_directories(dir / "folder.png");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"map", "--out", old}, "--scene"},
      {{"map", "--scene", "7"}, "--out"},
      {{"map", "--scene", "Atlantis", "--out", old}, "--scene Atlantis: no such scene"},
      {{"map", "--scene", "99", "--out", old}, "no such scene"},
      {{"map", "--scene", "7", "--out", old, "--level", "0"}, "--level"},
      {{"map", "--scene", "7", "--out", old, "--level", "11"}, "--level"},
      {{"map", "--scene", "7", "--out", old, "--level", "two"}, "--level"},
      {{"map", "--scene", "7", "--out", old, "--size", "63"}, "--size"},
      {{"map", "--scene", "7", "--out", old, "--size", "8193"}, "--size"},
      {{"map", "--scene", "7", "--out", old, "--level", "3"},
       "--level 3: scene ProvingGround has no CareerModeManager"},
      {{"map", "--scene", "", "--out", old}, "--scene \"\": no such scene"},
      {{"map", "--scene", "7", "--out", old, "--size", "nan"}, "--size"},
      {{"map", "--scene", "7", "--out", old, "--size", "inf"}, "--size"},
      {{"map", "--scene", "7", "--out", old, "--size", "-64"}, "--size"},
      {{"map", "--scene", "7", "--out", old, "--size", "1e3"}, "--size"},
      {{"map", "--scene", "7", "--out", (dir / "no" / "such" / "dir.png").string()}, "cannot create"},
      {{"map", "--scene", "7", "--out", (dir / "folder.png").string()},
       "--out " + (dir / "folder.png").string() + ": a directory, not a regular file"},
  };
  for (const auto& c : cases) {
    // Rewritten for every case, so damage done by one cannot hide or cause a failure in the next.
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // command runs.
    std::ofstream(old) << "old";
    EXPECT_EQ(run(c.args), kBadInput) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    // The first newline must be the last character. Empty text would pass too, since npos equals 0
    // - 1 in size_t, but the search above has already ruled that out.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
    EXPECT_EQ(slurp(old), "old") << c.says;
    // The two entries are old.png and folder.png; a partial picture or a newly made "no" folder
    // would be a third.
    EXPECT_EQ(files().size(), 2u) << c.says << ": a file was left behind";
  }
}

// --out replaces the file a link names, in that file's folder, and the link
// stays a link; a FIFO or a folder there is refused before the scene loads.
TEST_F(MapCommand, TheOutputIsWrittenThroughLinksAndNeverOverWhatIsNoFile) {
  // Opening a FIFO for writing normally blocks until a reader comes, and there is none here, so
  // the command has to refuse it without opening it that way.
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  fs::create_directories(dir / "folder.png");
  fs::create_directories(dir / "made");
  std::ofstream(dir / "old.png") << "old";
  // A relative target is resolved from the link's own folder, so this names old.png beside it,
  // wherever the test runs.
  fs::create_symlink("old.png", dir / "to-old.png");
  fs::create_symlink("made/new.png", dir / "to-new.png");  // dangling until written
  struct Case {
    const char* name;
    int status;
    const char* says;
  } cases[] = {
      {"fifo.png", kBadInput, "a FIFO, not a regular file"},
      {"folder.png", kBadInput, "a directory, not a regular file"},
      {"to-old.png", kDone, ""},
      {"to-new.png", kDone, ""},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / c.name;
    // 64 is the smallest size accepted, as 63 is refused above; it keeps the drawing cheap and
    // gives the width looked for below.
    EXPECT_EQ(run({"map", "--scene", "7", "--size", "64", "--out", file.string()}), c.status) << c.name << err.str();
    // An empty says means success, which must print no error at all; otherwise the whole message
    // has to match.
    EXPECT_EQ(err.str(), *c.says ? "dustcart: --out " + file.string() + ": " + c.says + "\n" : "") << c.name;
  }
  EXPECT_EQ(fs::status(dir / "fifo.png").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_empty(dir / "folder.png"));
  for (const char* link : {"to-old.png", "to-new.png"}) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
  // The old file held plain text, so a decoded width of 64 proves that the picture replaced it
  // through the link.
  EXPECT_EQ(decode(dir / "old.png").width, 64);
  EXPECT_EQ(decode(dir / "made" / "new.png").width, 64);
}

TEST_F(MapCommand, ASceneThatFailsToLoadExitsWithThree) {
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  // A small assets tree whose one scene is listed properly but holds a component type that does
  // not exist, so the lookup succeeds and the load fails.
  std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": [{"name": "Broken", "file": "broken.json"}]})";
  std::ofstream(assets / "scenes" / "broken.json")
      << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  const fs::path file = dir / "broken.png";
  ::setenv("DUSTCART_ASSETS_DIR", assets.c_str(), 1);
  // The status is kept so that the variable can be unset before the checks; later tests in this
  // process then no longer see the broken assets.
  const int status = run({"map", "--scene", "Broken", "--out", file.string()});
  ::unsetenv("DUSTCART_ASSETS_DIR");
  EXPECT_EQ(status, kSceneFailed);
  EXPECT_NE(err.str().find("broken.json"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace dc::cli
