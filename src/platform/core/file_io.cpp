#include "platform/core/file_io.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace dc {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Closes a descriptor on every path out of a scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; close can report a write that failed late.
  bool close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
  }

 private:
  int fd_;
};

// What a path that is not a regular file names, for messages.
std::string notRegular(mode_t mode) {
  const char* kind = S_ISDIR(mode)    ? "a directory"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "something";
  return std::string(kind) + ", not a regular file";
}

std::string tooLarge(std::uintmax_t size, std::size_t limit) {
  return limit % (std::size_t{1} << 20) == 0 ? fmt::format("{} bytes, over the {} MiB limit", size, limit >> 20)
                                             : fmt::format("{} bytes, over the limit of {}", size, limit);
}

// The refusal of what `st` describes, or empty when it is a file to read.
std::string refusal(const struct stat& st, std::size_t limit) {
  if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return tooLarge(static_cast<std::uintmax_t>(st.st_size), limit);
  return {};
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A new file beside `target`, created for this write alone (never an
// existing name, never through a link); -1 when none can be made.
int createTemporary(const fs::path& target, fs::path& temporary) {
  static std::atomic<unsigned> serial{0};
  const fs::path dir = target.parent_path();
  const std::string name = target.filename().string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = dir / fmt::format(".{}.{}.{}.tmp", name, ::getpid(), serial++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

FileRead readWholeFile(const fs::path& file, std::string& out, std::string& why, std::size_t limit) {
  out.clear();
  why.clear();
  // Looked at before it is opened: opening a device or a FIFO can itself do
  // something (wait for a writer, for one).
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    const int err = errno;
    why = errnoText(err);
    return err == ENOENT || err == ENOTDIR ? FileRead::kMissing : FileRead::kRefused;
  }
  if (why = refusal(st, limit); !why.empty()) return FileRead::kRefused;
  // Non-blocking, in case the path was swapped for a FIFO meanwhile; what was
  // opened is checked again.
  Fd f(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (f.get() < 0) {
    const int err = errno;
    why = errnoText(err);
    return err == ENOENT || err == ENOTDIR ? FileRead::kMissing : FileRead::kRefused;
  }
  if (::fstat(f.get(), &st) != 0) {
    why = errnoText(errno);
    return FileRead::kRefused;
  }
  if (why = refusal(st, limit); !why.empty()) return FileRead::kRefused;
  // One byte more than the size seen, so that a file that grew is noticed.
  out.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == out.size()) {
      if (have > limit) {
        out.clear();
        why = tooLarge(have, limit) + " (it grew while read)";
        return FileRead::kRefused;
      }
      out.resize(std::min(limit + 1, out.size() * 2));
    }
    const ssize_t n = ::read(f.get(), out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = errnoText(errno);
      out.clear();
      return FileRead::kRefused;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  out.resize(have);
  return FileRead::kRead;
}

fs::path writeTarget(const fs::path& file, std::string& why) {
  why.clear();
  if (file.empty()) {
    why = "no file named";
    return {};
  }
  fs::path p = file;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) return p;  // a new file
      why = errnoText(errno);
      return {};
    }
    if (S_ISREG(st.st_mode)) return p;
    if (!S_ISLNK(st.st_mode)) {
      why = p == file ? notRegular(st.st_mode) : fmt::format("a link to {}, {}", p.string(), notRegular(st.st_mode));
      return {};
    }
    if (hops == kMaxLinkHops) {
      why = fmt::format("more than {} symbolic links in a row", kMaxLinkHops);
      return {};
    }
    std::error_code ec;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) {
      why = ec.message();
      return {};
    }
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
}

std::string writeWholeFile(const fs::path& file, std::string_view bytes) {
  std::string why;
  const fs::path target = writeTarget(file, why);
  if (target.empty()) return why;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

  fs::path temporary;
  Fd f(createTemporary(target, temporary));
  if (f.get() < 0) {
    const int err = errno;
    return fmt::format("cannot create a file in {}: {}", dir.string(), errnoText(err));
  }
  if (struct stat st{}; ::stat(target.c_str(), &st) == 0) (void)::fchmod(f.get(), st.st_mode & 07777);
  const char* failed = !writeAll(f.get(), bytes)                          ? "writing"
                       : ::fsync(f.get()) != 0                            ? "syncing"
                       : !f.close()                                       ? "closing"
                       : ::rename(temporary.c_str(), target.c_str()) != 0 ? "renaming"
                                                                          : nullptr;
  if (failed) {
    const int err = errno;
    why = fmt::format("cannot write the file ({} {}: {})", failed, temporary.filename().string(), errnoText(err));
    ::unlink(temporary.c_str());
    return why;
  }
  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.get() < 0 || ::fsync(d.get()) != 0) {
    const int err = errno;
    return fmt::format("written, but syncing the folder {} failed: {}", dir.string(), errnoText(err));
  }
  return {};
}

}  // namespace dc
