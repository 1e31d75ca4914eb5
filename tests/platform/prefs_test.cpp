/*
 * Exercises PrefsStore, a key-value store kept in a JSON file, by what it leaves on disk, what a
 * second store then loads, and what it logs. Loading takes place in the constructor, so a test
 * first puts its files in place, then clears the log, then opens the store. Most tests share a
 * fixture that gives each its own directory, while the log is shared by the whole process and has
 * to be cleared. Unreadable contents go through one parameterised test that runs every broken
 * input with and without a backup. The last test needs no files and only changes environment
 * variables.
 */
#include "platform/services/prefs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/core/log.h"

namespace dc {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes by length, so text with embedded NUL bytes arrives whole. The stream closes on return, so
// a store opened next sees all of it. The parent directory must already exist.
void writeText(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Appends to the path text without a separator: "prefs.json" plus ".bak" gives "prefs.json.bak",
// where operator/ would name a child of the file.
fs::path plus(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Joins the log lines for failure messages, so a wrong line count also shows what was logged.
std::string allLog() {
  std::string s;
  for (const auto& l : Log::lines()) s += l.text + "\n";
  return s;
}

// A fresh directory per test, removed afterwards.
class PrefsTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test processes apart and the serial number keeps tests within
  // one process apart. The directory is removed first because an earlier process with the same id
  // may have left one behind.
  void SetUp() override {
    static int serial = 0;
    dir_ = fs::temp_directory_path() / fmt::format("dc_prefs_test_{}_{}", ::getpid(), serial++);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Only the path is set, no file is created, so a store opened on it sees a first run unless
    // the test writes something there.
    file_ = dir_ / "prefs.json";
    Log::clear();
  }
  void TearDown() override {
    // The error_code overload reports failure without throwing, so a cleanup problem cannot turn
    // into a test failure.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path bak() const { return plus(file_, ".bak"); }
  fs::path damaged() const { return plus(file_, ".damaged"); }

  fs::path dir_;
  fs::path file_;
};

// The first store goes out of scope before the second opens the same file, so every value read
// from q has come through the disk.
TEST_F(PrefsTest, RoundTripsAllKindsThroughTheFile) {
  {
    PrefsStore p(file_);
    p.setInt("lives", 3);
    p.setInt("min", INT_MIN);
    p.setInt("max", INT_MAX);
    p.setFloat("volume", 0.1f);
    // The smallest subnormal and the largest finite float are the ends of the range, where a lossy
    // text form or a careless range check would show first.
    p.setFloat("tiny", FLT_TRUE_MIN);
    p.setFloat("huge", FLT_MAX);
    p.setFloat("negzero", -0.0f);
    // A two-byte UTF-8 character, quotes and a newline: the last two must be escaped in JSON and
    // come back unescaped.
    p.setString("name", "Zo\xc3\xab \"the\" driver\n");
    p.setString("empty", "");
    p.setString("key with spaces", "x");
    // One kind per key: the last set wins and the others are forgotten.
    p.setInt("k", 1);
    p.setFloat("k", 2.5f);
    p.setString("k", "three");
    p.setString("k2", "s");
    p.setInt("k2", 7);
    EXPECT_TRUE(p.dirty());
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(p.dirty());
  }
  PrefsStore q(file_);
  EXPECT_EQ(q.getInt("lives"), 3);
  EXPECT_EQ(q.getInt("min"), INT_MIN);
  EXPECT_EQ(q.getInt("max"), INT_MAX);
  EXPECT_EQ(q.getFloat("volume"), 0.1f);
  EXPECT_EQ(q.getFloat("tiny"), FLT_TRUE_MIN);
  EXPECT_EQ(q.getFloat("huge"), FLT_MAX);
  // Negative zero compares equal to zero, so only the sign bit can show that it survived.
  EXPECT_TRUE(std::signbit(q.getFloat("negzero", 1.f)));
  EXPECT_EQ(q.getString("name"), "Zo\xc3\xab \"the\" driver\n");
  EXPECT_TRUE(q.hasKey("empty"));
  // The default differs from the stored value, which tells a stored empty string from an absent
  // key.
  EXPECT_EQ(q.getString("empty", "dflt"), "");
  EXPECT_EQ(q.getString("key with spaces"), "x");

  EXPECT_EQ(q.getString("k"), "three");
  // The default -1 was never stored under this key, so getting it back shows that the earlier int
  // 1 is gone and that a string is not converted.
  EXPECT_EQ(q.getInt("k", -1), -1);
  EXPECT_EQ(q.getFloat("k", -1.f), -1.f);
  EXPECT_EQ(q.getInt("k2"), 7);
  EXPECT_EQ(q.getString("k2", "dflt"), "dflt");

  // Absent keys give the defaults.
  EXPECT_FALSE(q.hasKey("absent"));
  EXPECT_EQ(q.getInt("absent"), 0);
  EXPECT_EQ(q.getInt("absent", 42), 42);
  EXPECT_EQ(q.getFloat("absent"), 0.f);
  EXPECT_EQ(q.getFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(q.getString("absent"), "");
  EXPECT_EQ(q.getString("absent", "dflt"), "dflt");
  // Asking for absent keys must not create them or mark the store as changed.
  EXPECT_FALSE(q.dirty());

  // The file is the plain three-section object.
  json j = json::parse(readText(file_));
  EXPECT_EQ(j.size(), 3u);
  EXPECT_EQ(j["ints"]["k2"], 7);
  // The float 0.1f widened to a double would print as 0.10000000149011612, so this holds only if
  // the short decimal form of the float is written.
  EXPECT_EQ(j["floats"]["volume"].dump(), "0.1");  // readable, and still exact on reload
  EXPECT_EQ(j["strings"]["k"], "three");
  EXPECT_FALSE(j["ints"].contains("k"));
  EXPECT_FALSE(j["floats"].contains("k"));
  EXPECT_TRUE(Log::lines().empty()) << allLog();
}

// Both stores get the same five entries in different orders, so equal bytes mean that the order of
// the set calls leaves no trace in the file.
TEST_F(PrefsTest, EqualContentsGiveEqualBytesWithSortedKeys) {
  const fs::path other = dir_ / "other.json";
  {
    PrefsStore a(file_);
    a.setInt("zeta", 1);
    a.setInt("alpha", 2);
    a.setInt("Mid", 3);
    a.setString("b", "x");
    a.setString("a", "y");
    ASSERT_TRUE(a.save());
    PrefsStore b(other);
    b.setString("a", "y");
    b.setInt("Mid", 3);
    b.setString("b", "x");
    b.setInt("alpha", 2);
    b.setInt("zeta", 1);
    ASSERT_TRUE(b.save());
  }
  EXPECT_EQ(readText(file_), readText(other));
  // ordered_json keeps the order found in the file. The plain json type sorts its keys itself and
  // would hide an unsorted file.
  auto j = nlohmann::ordered_json::parse(readText(file_));
  std::vector<std::string> keys;
  for (auto& [k, v] : j["ints"].items()) keys.push_back(k);
  // Keys sort by byte value, so the capital M (0x4d) comes before the small a (0x61).
  EXPECT_EQ(keys, (std::vector<std::string>{"Mid", "alpha", "zeta"}));
}

TEST_F(PrefsTest, FirstRunStartsEmptyQuietlyAndCreatesTheDirectoryOnSave) {
  const fs::path nested = dir_ / "a" / "b" / "prefs.json";
  PrefsStore p(nested);
  EXPECT_EQ(p.file(), nested);
  EXPECT_FALSE(p.hasKey("anything"));
  EXPECT_FALSE(p.dirty());
  // With nothing to write, a flush counts as a success and does not even create the directories,
  // as the next check shows.
  EXPECT_TRUE(p.flushIfDirty());
  EXPECT_FALSE(fs::exists(dir_ / "a"));
  EXPECT_TRUE(Log::lines().empty()) << allLog();

  p.setInt("x", 1);
  ASSERT_TRUE(p.save());
  EXPECT_EQ(PrefsStore(nested).getInt("x"), 1);
  // The temporary file must not outlive a successful save.
  EXPECT_FALSE(fs::exists(plus(nested, ".tmp")));
  EXPECT_FALSE(fs::exists(plus(nested, ".bak")));  // nothing to keep on the first save
}

TEST_F(PrefsTest, InMemoryStoreNeverTouchesTheDisk) {
  const fs::path cwd = fs::current_path();
  // An empty path given to the file system would resolve against the working directory, so the
  // test moves into its own empty directory, where a stray file would be seen.
  fs::current_path(dir_);
  {
    PrefsStore p{fs::path()};
    p.setInt("a", 1);
    p.setString("b", "c");
    // Without a file, a save still succeeds and clears the dirty flag, so callers need no special
    // case.
    EXPECT_TRUE(p.save());
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(p.getInt("a"), 1);
  }
  // Restored before the fixture deletes the directory, as the process would otherwise be left in
  // one that no longer exists.
  fs::current_path(cwd);
  EXPECT_TRUE(fs::is_empty(dir_));
}

// Loading is tolerant of form but not of meaning: sections may be missing, unknown ones are
// ignored, and each file must load without a log line or a damaged copy.
TEST_F(PrefsTest, AcceptsHandWrittenFiles) {
  struct Case {
    const char* text;
    std::function<void(const PrefsStore&)> check;
  };
  // Whole numbers count as ints however they are written, so 3.0 gives 3 and 1e2 gives 100, and a
  // float may be written as the integer 2. A fraction in "ints" is treated as damage, as the
  // IntNotIntegral case further down shows.
  const Case cases[] = {
      {"{}", [](const PrefsStore& p) { EXPECT_FALSE(p.hasKey("a")); }},
      {R"({"strings": {"name": "Ann"}})", [](const PrefsStore& p) { EXPECT_EQ(p.getString("name"), "Ann"); }},
      {R"({"ints": {"a": 3.0, "b": -2, "c": 1e2}})",
       [](const PrefsStore& p) {
         EXPECT_EQ(p.getInt("a"), 3);
         EXPECT_EQ(p.getInt("b"), -2);
         EXPECT_EQ(p.getInt("c"), 100);
       }},
      {R"({"floats": {"f": 2, "g": -1.5}})",
       [](const PrefsStore& p) {
         EXPECT_EQ(p.getFloat("f"), 2.f);
         EXPECT_EQ(p.getFloat("g"), -1.5f);
       }},
      {R"({"ints": {"a": 1}, "notes": [1, 2]})", [](const PrefsStore& p) { EXPECT_EQ(p.getInt("a"), 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeText(file_, c.text);
    Log::clear();
    PrefsStore p(file_);
    c.check(p);
    EXPECT_TRUE(Log::lines().empty()) << allLog();
    EXPECT_FALSE(fs::exists(damaged()));
  }
}

// The backup trails the file by one save: after the second save they hold 2 and 1, after the third
// 3 and 2. That is why recovery below yields 2 and not 3.
TEST_F(PrefsTest, SaveKeepsThePreviousCopyAsBak) {
  PrefsStore p(file_);
  p.setInt("v", 1);
  ASSERT_TRUE(p.save());
  p.setInt("v", 2);
  ASSERT_TRUE(p.save());
  p.setInt("v", 3);
  ASSERT_TRUE(p.save());
  EXPECT_EQ(PrefsStore(file_).getInt("v"), 3);
  EXPECT_EQ(PrefsStore(bak()).getInt("v"), 2);
  EXPECT_FALSE(fs::exists(plus(file_, ".tmp")));

  // With the main file gone, the previous copy is used.
  fs::remove(file_);
  Log::clear();
  PrefsStore q(file_);
  EXPECT_EQ(q.getInt("v"), 2);
  EXPECT_TRUE(Log::contains(fmt::format("{} is missing; recovered from {}", file_.string(), bak().string())))
      << allLog();
}

// A prefs path that is a link: the file it names is saved, with its backup
// beside it, and the link stays a link; nothing lands beside the link.
TEST_F(PrefsTest, ALinkedFileIsSavedWhereItPointsAndStaysALink) {
  fs::create_directories(dir_ / "real");
  const fs::path target = dir_ / "real" / "prefs.json";
  writeText(target, R"({"ints": {"v": 1}})");
  // A relative link target is resolved from the directory of the link, so this points to
  // real/prefs.json under dir_.
  fs::create_symlink("real/prefs.json", file_);
  PrefsStore p(file_);
  EXPECT_EQ(p.getInt("v"), 1);
  p.setInt("v", 2);
  ASSERT_TRUE(p.save()) << allLog();
  p.setInt("v", 3);
  ASSERT_TRUE(p.save()) << allLog();
  // Renaming a new file over the link's own path would replace the link with a regular file. The
  // path has to be resolved before saving.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(PrefsStore(target).getInt("v"), 3);
  EXPECT_EQ(PrefsStore(plus(target, ".bak")).getInt("v"), 2);
  std::vector<fs::path> beside;
  for (const auto& e : fs::directory_iterator(dir_)) beside.push_back(e.path().filename());
  EXPECT_EQ(beside.size(), 2u) << "only the link and the real folder";

  // Recovery reads the backup beside the target too.
  fs::remove(target);
  // The link now points at nothing, yet the store must still work out the target's name to find
  // the backup beside it.
  EXPECT_EQ(PrefsStore(file_).getInt("v"), 2);
}

// A file over the size limit is not read, and not lost: it is moved aside
// whole before the next save takes its place.
TEST_F(PrefsTest, AFileTooLargeToReadIsMovedAsideWhole) {
  writeText(file_, "");
  fs::resize_file(file_, std::uintmax_t{2} << 30);  // sparse: no disk used
  PrefsStore p(file_);
  EXPECT_TRUE(
      Log::contains(fmt::format("prefs: cannot read {} (2147483648 bytes, over the 64 MiB limit); moved it to {}",
                                file_.string(), damaged().string())))
      << allLog();
  // The file has already been moved when the constructor returns. Nothing is left at the old path,
  // so the save below has no previous copy to rotate into .bak.
  EXPECT_EQ(fs::file_size(damaged()), std::uintmax_t{2} << 30);
  p.setInt("v", 1);
  ASSERT_TRUE(p.save()) << allLog();
  EXPECT_EQ(PrefsStore(file_).getInt("v"), 1);
  EXPECT_FALSE(fs::exists(bak())) << "what could not be read is no backup";
}

// A FIFO or a folder where the file should be is neither read (nothing
// waits for a writer) nor replaced.
TEST_F(PrefsTest, APathThatIsNoFileIsNeverReadNorReplaced) {
  const fs::path fifo = dir_ / "fifo.json", folder = dir_ / "folder.json";
  // Opening a FIFO for reading normally blocks until a writer appears, so a store that skipped the
  // type check would hang here and not merely fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder);
  for (const fs::path& file : {fifo, folder}) {
    Log::clear();
    PrefsStore p(file);
    EXPECT_TRUE(Log::contains("not a regular file")) << allLog();
    p.setInt("v", 1);
    // Saving must be refused too: renaming a temporary file over the FIFO would destroy it without
    // any error.
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(Log::contains("cannot save " + file.string() + ": ")) << allLog();
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  // An empty folder shows that no prefs file or temporary file was put inside it.
  EXPECT_TRUE(fs::is_empty(folder));
}
TEST_F(PrefsTest, MissingFileWithDamagedBakStartsEmpty) {
  writeText(bak(), "{\"ints\": ");
  PrefsStore p(file_);
  EXPECT_FALSE(p.hasKey("v"));
  // The missing file, the damaged backup and the empty start are all told in one line, which the
  // checks below take apart.
  ASSERT_EQ(Log::lines().size(), 1u);
  const std::string& line = Log::lines()[0].text;
  EXPECT_NE(line.find(file_.string() + " is missing"), std::string::npos) << line;
  EXPECT_NE(line.find(bak().string() + " is damaged"), std::string::npos) << line;
  EXPECT_NE(line.find("starting empty"), std::string::npos) << line;
}

// Builds the long array of the HugeValue case: the leading 1 and 100000 copies of ", 1" make
// 100001 elements.
std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// One unreadable file. The bytes are a std::string because the Garbage case contains a NUL, and
// the name becomes part of the test name, so it may hold only letters, digits and underscores.
struct Broken {
  const char* name;
  std::string bytes;
  const char* reason;  // part of the reason the log line must give
};
// GoogleTest finds this by argument-dependent lookup and prints the name, not the contents, which
// reach a megabyte in some cases.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class PrefsDamagedTest : public PrefsTest, public ::testing::WithParamInterface<Broken> {};

// Each input runs twice, with a backup to recover from and without one. Both passes check the load
// first, then that a later save keeps the evidence and the backup intact.
TEST_P(PrefsDamagedTest, RecoversFromBakOrStartsEmptyAndKeepsTheDamagedCopy) {
  const Broken& c = GetParam();
  const std::string goodBak = R"({"ints": {"level": 4}, "strings": {"car": "red"}})";
  for (bool withBak : {true, false}) {
    SCOPED_TRACE(withBak ? "with a valid .bak" : "without .bak");
    // The first pass leaves a backup and a damaged copy behind. Either would make the second pass
    // meaningless.
    fs::remove(bak());
    fs::remove(damaged());
    if (withBak) writeText(bak(), goodBak);
    writeText(file_, c.bytes);
    Log::clear();

    PrefsStore p(file_);
    ASSERT_EQ(Log::lines().size(), 1u) << allLog();
    const std::string& line = Log::lines()[0].text;
    EXPECT_NE(line.find(file_.string() + " is damaged ("), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // However big or strange the file, the line quotes only a short excerpt of it.
    EXPECT_LT(line.size(), 400 + 3 * file_.string().size()) << line.substr(0, 1000);
    // Only printable ASCII may appear, so neither line breaks nor raw bytes from the file can
    // split or garble the log line.
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](unsigned char ch) { return ch >= 0x20 && ch < 0x7f; }))
        << line;
    if (withBak) {
      EXPECT_NE(line.find("recovered from " + bak().string()), std::string::npos) << line;
      EXPECT_EQ(p.getInt("level"), 4);
      EXPECT_EQ(p.getString("car"), "red");
    } else {
      EXPECT_NE(line.find("starting empty"), std::string::npos) << line;
      EXPECT_FALSE(p.hasKey("level"));
    }
    // Values taken from the backup do not count as unsaved changes, so a flush right after loading
    // would write nothing.
    EXPECT_FALSE(p.dirty());
    // Loading rewrites nothing; the damaged bytes are kept aside.
    EXPECT_EQ(readText(file_), c.bytes);
    EXPECT_EQ(readText(damaged()), c.bytes);

    // A save replaces the damaged file but never rotates it into .bak.
    p.setInt("level", 5);
    // Rotating as usual here would overwrite the good backup with damaged bytes, and the last good
    // copy would be lost.
    ASSERT_TRUE(p.save());
    EXPECT_EQ(PrefsStore(file_).getInt("level"), 5);
    if (withBak)
      EXPECT_EQ(readText(bak()), goodBak);
    else
      EXPECT_FALSE(fs::exists(bak()));
    EXPECT_EQ(readText(damaged()), c.bytes);
  }
}

// Each entry becomes its own test, named by the lambda at the end. The literal in Garbage is split
// because E is a hex digit and would extend the \x7f escape; its length, 12, is given so that the
// NUL does not end it. The two kinds of overflow differ: 3.5e38 fits a double but exceeds the
// largest float, about 3.4e38, while 1e400 exceeds even a double.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamagedTest,
    ::testing::Values(
        Broken{"Empty", "", "empty"}, Broken{"Blank", " \n", "empty"},
        Broken{"Truncated", R"({"ints": {"a": 1, "b": 2)", "unexpected end of input"},
        Broken{"Garbage",
               std::string("\x7f"
                           "ELF\0\xff\xfe junk",
                           12),
               "syntax error"},
        Broken{"TopLevelArray", "[1, 2, 3]", "top level is array"},
        Broken{"SectionNotObject", R"({"floats": [0.5]})", R"("floats" is array)"},
        Broken{"IntHoldsString", R"({"ints": {"lives": "three"}})", R"("ints"."lives" is string)"},
        Broken{"IntNotIntegral", R"({"ints": {"a": 1.5}})", "not an integer"},
        Broken{"IntOutOfRange", R"({"ints": {"a": 4294967296}})", "int range"},
        Broken{"FloatOutOfRange", R"({"floats": {"f": 3.5e38}})", "float range"},
        Broken{"FloatHoldsBool", R"({"floats": {"f": true}})", R"("floats"."f" is boolean)"},
        Broken{"StringHoldsNull", R"({"strings": {"s": null}})", R"("strings"."s" is null)"},
        Broken{"KeyInTwoSections", R"({"ints": {"k": 1}, "strings": {"k": "x"}})", "in both"},
        // Shapes that once crashed the game at every launch or flooded the log.
        Broken{"DeepTopLevel", std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
        Broken{"DeepValue", R"({"ints": {"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
               "nested deeper"},
        Broken{"DeepUnclosed", std::string(100000, '{'), "nested deeper"},
        Broken{"NumberOverflow", R"({"floats": {"f": 1e400}})", "number overflow"},
        Broken{"NegativeOverflow", R"({"ints": {"a": -1e400}})", "number overflow"},
        Broken{"HugeKey", R"({"ints": {")" + std::string(1000000, 'k') + R"(": "x"}})", R"("ints"."kkkk)"},
        Broken{"HugeValue", R"({"strings": {"s": [1)" + repeat(", 1", 100000) + "]}}", R"("strings"."s" is array)"},
        Broken{"NonUtf8Value", "{\"strings\": {\"s\": \"\xff\xfe\"}}", "ill-formed UTF-8"},
        Broken{"NonUtf8Key", "{\"ints\": {\"\xc3\x28\": 1}}", "ill-formed UTF-8"},
        Broken{"TruncatedInString", R"({"strings": {"s": "abc)", "missing closing quote"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, FlushWritesOncePerDirtyFrame) {
  PrefsStore p(file_);
  // A frame that sets several keys: nothing is written until the flush.
  p.setInt("a", 1);
  p.setFloat("b", 2.f);
  p.setString("c", "3");
  EXPECT_TRUE(p.dirty());
  EXPECT_FALSE(fs::exists(file_));
  ASSERT_TRUE(p.flushIfDirty());
  EXPECT_FALSE(p.dirty());
  {
    PrefsStore q(file_);
    EXPECT_EQ(q.getInt("a"), 1);
    EXPECT_EQ(q.getFloat("b"), 2.f);
    EXPECT_EQ(q.getString("c"), "3");
  }

  // Removing the files reveals whether a later flush writes again.
  auto wrote = [&] {
    bool w = fs::exists(file_);
    // Answering also resets: both files go, so a file found after the next frame can only have
    // been written by that frame.
    fs::remove(file_);
    fs::remove(bak());
    return w;
  };
  // Uses up the file from the first flush, so the frames below start with nothing on disk. The
  // store keeps its values in memory and does not notice.
  EXPECT_TRUE(wrote());
  struct Frame {
    const char* what;
    std::function<void()> change;
    bool writes;
  };
  // The frames run in order on one store, each building on the last: b goes from 2 to 0 and then
  // to negative zero. That step must count as a change although the two zeros compare equal, so a
  // plain == on floats would not do. Likewise a holds the int 2 before it becomes the float 2.
  const Frame frames[] = {
      {"nothing set", [] {}, false},
      {"same int", [&] { p.setInt("a", 1); }, false},
      {"same float", [&] { p.setFloat("b", 2.f); }, false},
      {"same string", [&] { p.setString("c", "3"); }, false},
      {"new int value", [&] { p.setInt("a", 2); }, true},
      {"new float value", [&] { p.setFloat("b", 0.f); }, true},
      {"zero to negative zero", [&] { p.setFloat("b", -0.f); }, true},
      {"same value as another kind", [&] { p.setFloat("a", 2.f); }, true},
      {"new key", [&] { p.setString("d", ""); }, true},
      {"delete all", [&] { p.deleteAll(); }, true},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.what);
    f.change();
    EXPECT_EQ(p.dirty(), f.writes);
    // A flush reports success whether or not it had anything to write, so the result alone cannot
    // tell the two apart.
    EXPECT_TRUE(p.flushIfDirty());
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(wrote(), f.writes);
  }
}

// JSON has no form for NaN or infinity, so the setter refuses them: an existing key keeps its
// value, a new key is not created, and the store stays clean.
TEST_F(PrefsTest, NonFiniteFloatsAreRefused) {
  PrefsStore p(file_);
  p.setFloat("f", 1.5f);
  ASSERT_TRUE(p.save());
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    Log::clear();
    p.setFloat("f", bad);
    p.setFloat("g", bad);
    EXPECT_EQ(p.getFloat("f"), 1.5f);
    EXPECT_FALSE(p.hasKey("g"));
    EXPECT_FALSE(p.dirty());
    // Two refused calls per pass, one for each key, with the log cleared at the start of the pass.
    EXPECT_EQ(Log::count("non-finite"), 2) << allLog();
  }
}

// Such bytes written as they are would make the file count as damaged on the next load, as the
// NonUtf8Value case shows. They have to be replaced or dropped on the way to disk.
TEST_F(PrefsTest, InvalidUtf8StringStillSavesAValidFile) {
  PrefsStore p(file_);
  p.setString("s", "ok\xff\xfe");
  ASSERT_TRUE(p.save());
  Log::clear();
  PrefsStore q(file_);
  EXPECT_TRUE(q.hasKey("s"));
  // Only the valid start of the string is fixed here. What becomes of the two bad bytes is left
  // open.
  EXPECT_EQ(q.getString("s").substr(0, 2), "ok");
  EXPECT_TRUE(Log::lines().empty()) << allLog();
}

TEST_F(PrefsTest, SaveFailureReturnsFalseLogsOnceAndRecovers) {
  struct Case {
    const char* name;
    fs::path file;
    fs::path obstacle;  // made a regular file or a directory, in the way
    bool obstacleIsDir;
    const char* reason;
  };
  // The reasons are the system's own error texts. In the first case the parent directory cannot
  // exist because a file has its name; in the second the temporary file cannot be opened because a
  // directory has its name.
  const Case cases[] = {
      {"parent is a regular file", dir_ / "blocker" / "prefs.json", dir_ / "blocker", false, "Not a directory"},
      {"temp file is a directory", dir_ / "p.json", dir_ / "p.json.tmp", true, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.obstacleIsDir)
      fs::create_directories(c.obstacle);
    else
      writeText(c.obstacle, "not a directory");
    Log::clear();

    PrefsStore p(c.file);
    // The obstacle does not matter for loading: the prefs file is simply absent, which is a quiet
    // first run.
    EXPECT_TRUE(Log::lines().empty()) << allLog();
    p.setInt("score", 10);
    EXPECT_FALSE(p.save());
    // The flag must survive a failed save, or the retries below would find nothing to do and the
    // value would be lost.
    EXPECT_TRUE(p.dirty());
    ASSERT_EQ(Log::lines().size(), 1u) << allLog();
    const std::string& line = Log::lines()[0].text;
    EXPECT_NE(line.find("cannot save " + c.file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;

    // The engine retries every frame; the same failure is not logged again.
    EXPECT_FALSE(p.flushIfDirty());
    EXPECT_FALSE(p.flushIfDirty());
    EXPECT_EQ(Log::lines().size(), 1u) << allLog();

    fs::remove_all(c.obstacle);
    // Nothing has been set since the failure, so this flush writes only because the store is still
    // dirty.
    EXPECT_TRUE(p.flushIfDirty());
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(PrefsStore(c.file).getInt("score"), 10);
  }
}

TEST(PrefsDefaultFile, FollowsXdgThenHome) {
  struct Env {
    const char* name;
    // No value means the variable was unset, which must be restored differently from one that was
    // set but empty.
    std::optional<std::string> saved;
  };
  Env env[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
  for (auto& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v;

  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    fs::path want;
  };
  // An empty or relative XDG_DATA_HOME is ignored as if unset, and an empty HOME likewise. With
  // neither usable, the file falls back to the working directory under a longer name.
  const Case cases[] = {
      {"/data", "/home/u", "/data/dustcart/prefs.json"},
      {nullptr, "/home/u", "/home/u/.local/share/dustcart/prefs.json"},
      {"", "/home/u", "/home/u/.local/share/dustcart/prefs.json"},
      {"relative/dir", "/home/u", "/home/u/.local/share/dustcart/prefs.json"},
      {nullptr, nullptr, "./dustcart-prefs.json"},
      {nullptr, "", "./dustcart-prefs.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("XDG_DATA_HOME={} HOME={}", c.xdg ? c.xdg : "(unset)", c.home ? c.home : "(unset)"));
    c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(PrefsStore::defaultFile(), c.want);
  }
  // The environment belongs to the whole process, so later tests would see these values. The loop
  // above uses EXPECT and not ASSERT, so a mismatch cannot skip this step.
  for (auto& e : env) e.saved ? ::setenv(e.name, e.saved->c_str(), 1) : ::unsetenv(e.name);
}

}  // namespace
}  // namespace dc
