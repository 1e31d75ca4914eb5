// Files read and written whole: what the reader refuses before reading, and
// where the writer's bytes land. Every path is inside a fresh temporary
// folder (the one device read is /dev/zero, which reading cannot harm).
#include "platform/core/file_io.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace dc {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           fmt::format("dc_file_io_{}_{}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  fs::path fifo(const std::string& name) const {
    EXPECT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0);
    return dir_ / name;
  }
  // Everything in a folder, so a stray temporary file shows.
  static std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(folder)) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }

  fs::path dir_;
};

TEST_F(FileIo, ReadsOnlyARegularFileWithinTheLimitAndSaysWhyNot) {
  write("ten.txt", "0123456789");
  fs::create_directory_symlink(dir_, dir_ / "folder-link");
  fs::create_symlink("ten.txt", dir_ / "ten-link");
  const fs::path sparse = write("sparse.json", "");
  fs::resize_file(sparse, std::uintmax_t{2} << 30);  // 2 GiB of nothing: no disk used
  struct Case {
    fs::path file;
    std::size_t limit;
    FileRead result;
    const char* text;  // what was read, or the start of why not
  } cases[] = {
      {dir_ / "ten.txt", 10, FileRead::kRead, "0123456789"},
      {dir_ / "ten-link", 10, FileRead::kRead, "0123456789"},
      {dir_ / "ten.txt", 9, FileRead::kRefused, "10 bytes, over the limit of 9"},
      {sparse, kMaxFileBytes, FileRead::kRefused, "2147483648 bytes, over the 64 MiB limit"},
      {fifo("pipe"), kMaxFileBytes, FileRead::kRefused, "a FIFO, not a regular file"},
      {"/dev/zero", kMaxFileBytes, FileRead::kRefused, "a character device, not a regular file"},
      {dir_ / "folder-link", kMaxFileBytes, FileRead::kRefused, "a directory, not a regular file"},
      {dir_ / "absent.json", kMaxFileBytes, FileRead::kMissing, "No such file"},
      {dir_ / "ten.txt" / "x", kMaxFileBytes, FileRead::kMissing, "Not a directory"},
  };
  for (const auto& c : cases) {
    std::string out = "stale", why;
    EXPECT_EQ(readWholeFile(c.file, out, why, c.limit), c.result) << c.file;
    if (c.result == FileRead::kRead) {
      EXPECT_EQ(out, c.text);
      EXPECT_EQ(why, "");
    } else {
      EXPECT_EQ(out, "") << c.file;
      EXPECT_EQ(why.rfind(c.text, 0), 0u) << c.file << ": " << why;
    }
  }
}

// What a write through each kind of path does to the folder: a link is
// followed and stays a link, anything but a file is left as it was.
TEST_F(FileIo, WritesReplaceTheFileALinkNamesAndRefuseAnythingElse) {
  fs::create_directories(dir_ / "real");
  write("real/kept.txt", "old");
  ::chmod((dir_ / "real" / "kept.txt").c_str(), 0600);
  fs::create_symlink("real/kept.txt", dir_ / "to-kept");         // relative to the link's folder
  fs::create_symlink("../real/new.txt", dir_ / "real" / "hop");  // a second hop, from another folder
  fs::create_symlink("real/hop", dir_ / "to-new");               // dangling until written
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  fs::create_directories(dir_ / "folder");
  fs::create_symlink("folder", dir_ / "to-folder");
  const fs::path pipe = fifo("pipe");

  EXPECT_EQ(writeWholeFile(dir_ / "to-kept", "new"), "");
  EXPECT_EQ(readText(dir_ / "real" / "kept.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-kept"));
  EXPECT_EQ(fs::status(dir_ / "real" / "kept.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write)
      << "a replaced file keeps its permissions";

  EXPECT_EQ(writeWholeFile(dir_ / "to-new", "made"), "");
  EXPECT_EQ(readText(dir_ / "real" / "new.txt"), "made");
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "real" / "hop"));

  struct Refusal {
    fs::path file;
    const char* why;
  } refusals[] = {
      {pipe, "a FIFO, not a regular file"},
      {dir_ / "folder", "a directory, not a regular file"},
      {dir_ / "to-folder", "a link to"},
      {dir_ / "loop-a", "more than 40 symbolic links"},
      {dir_ / "real" / "kept.txt" / "x", "Not a directory"},
  };
  for (const auto& r : refusals) {
    std::string why;
    EXPECT_TRUE(writeTarget(r.file, why).empty()) << r.file;
    EXPECT_NE(why.find(r.why), std::string::npos) << r.file << ": " << why;
    EXPECT_NE(writeWholeFile(r.file, "x").find(r.why), std::string::npos) << r.file;
  }
  EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));

  EXPECT_NE(writeWholeFile(dir_ / "no" / "such" / "folder.txt", "x").find("cannot create a file in"),
            std::string::npos);
  // No temporary file is left anywhere.
  EXPECT_EQ(names(dir_),
            (std::vector<std::string>{"folder", "loop-a", "loop-b", "pipe", "real", "to-folder", "to-kept", "to-new"}));
  EXPECT_EQ(names(dir_ / "real"), (std::vector<std::string>{"hop", "kept.txt", "new.txt"}));
}

}  // namespace
}  // namespace dc
