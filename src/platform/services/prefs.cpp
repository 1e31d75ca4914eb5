#include "platform/services/prefs.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/file_io.h"
#include "platform/core/json_document.h"
#include "platform/core/log.h"

namespace dc {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::string_view kInts = "ints";
constexpr std::string_view kFloats = "floats";
constexpr std::string_view kStrings = "strings";

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Closes a descriptor on every path out of a scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now and reports the result (close can report a failed write).
  int release() {
    int r = ::close(fd);
    fd = -1;
    return r;
  }
};

enum class Read { Ok, Missing, Failed };

// Reads a whole file, bounded as every file read is. A path whose parent is
// missing or is not a directory counts as missing.
Read readWhole(const fs::path& path, std::string& out, std::string& error) {
  switch (readWholeFile(path, out, error)) {
    case FileRead::kRead:
      return Read::Ok;
    case FileRead::kMissing:
      return Read::Missing;
    case FileRead::kRefused:
      break;
  }
  return Read::Failed;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Text from a damaged file (a reason quoting it, a key) as a log line shows
// it: the JSON library's "[json.exception.parse_error.101] " tag dropped,
// bytes outside printable ASCII escaped, cut short when long.
std::string forLog(std::string_view text, std::size_t maxChars = 160) {
  std::string out;
  if (auto tag = text.find("[json.exception."); tag != std::string_view::npos) {
    if (auto end = text.find("] ", tag); end != std::string_view::npos) {
      out = forLog(text.substr(0, tag), maxChars);
      return out + forLog(text.substr(end + 2), maxChars > out.size() ? maxChars - out.size() : 0);
    }
  }
  for (unsigned char c : text) {
    if (out.size() >= maxChars) return out + "...";
    if (c >= 0x20 && c < 0x7f)
      out += static_cast<char>(c);
    else
      out += fmt::format("\\x{:02x}", c);
  }
  return out;
}

bool parseInt(const json& v, int& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (v.is_number_float()) {  // 3.0 or 1e2 written by hand
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool parseFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  // Anything below this rounds to a finite float (3.4028235e+38, the
  // shortest spelling of the largest float, is a little above it).
  constexpr double kRoundsToFinite = 0x1.ffffffp127;  // largest float + half a step
  double d = v.get<double>();
  if (!(std::fabs(d) < kRoundsToFinite)) return false;
  out = static_cast<float>(d);
  return true;
}

// The double the file shows for a float: the shortest decimal that reads back
// as the same float (0.1f is written "0.1", not "0.10000000149011612"), else
// the float's exact value.
double floatForFile(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec == std::errc()) {
    double d = 0;
    auto r = std::from_chars(buf, end, d);
    if (r.ec == std::errc() && static_cast<float>(d) == f && std::signbit(d) == std::signbit(f)) return d;
  }
  return f;
}

template <class T>
void eraseKey(PrefsStore::Map<T>& m, std::string_view key) {
  if (auto it = m.find(key); it != m.end()) m.erase(it);
}

}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  try {
    load();
  } catch (const std::exception& e) {
    values_ = {};
    Log::write(fmt::format("prefs: cannot load {} ({}); starting empty", file_.string(), e.what()));
  }
}

bool PrefsStore::parse(std::string_view text, Contents& out, std::string& reason) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    reason = "file is empty";
    return false;
  }
  json j;
  try {
    j = parseJsonDocument(text);
  } catch (const JsonDocumentError& e) {
    reason = forLog(e.what());
    return false;
  }
  if (!j.is_object()) {
    reason = fmt::format("top level is {}, not an object", j.type_name());
    return false;
  }
  Contents c;
  // Names the section that already holds `key`, if any.
  auto owner = [&c](const std::string& key) -> std::string_view {
    if (c.ints.count(key)) return kInts;
    if (c.floats.count(key)) return kFloats;
    if (c.strings.count(key)) return kStrings;
    return {};
  };
  // Unknown top-level sections are ignored; missing ones are empty.
  for (std::string_view section : {kInts, kFloats, kStrings}) {
    auto it = j.find(section);
    if (it == j.end()) continue;
    if (!it->is_object()) {
      reason = fmt::format("\"{}\" is {}, not an object", section, it->type_name());
      return false;
    }
    for (auto& [key, v] : it->items()) {
      if (auto other = owner(key); !other.empty()) {
        reason = fmt::format("key \"{}\" is in both \"{}\" and \"{}\"", forLog(key, 60), other, section);
        return false;
      }
      bool ok = false;
      std::string_view want;
      if (section == kInts) {
        int i = 0;
        ok = parseInt(v, i);
        want = "an integer in int range";
        if (ok) c.ints.emplace(key, i);
      } else if (section == kFloats) {
        float f = 0;
        ok = parseFloat(v, f);
        want = "a number in float range";
        if (ok) c.floats.emplace(key, f);
      } else {
        ok = v.is_string();
        want = "a string";
        if (ok) c.strings.emplace(key, v.get<std::string>());
      }
      if (!ok) {
        reason = fmt::format("\"{}\".\"{}\" is {} {}, not {}", section, forLog(key, 60), v.type_name(),
                             forLog(jsonExcerpt(v)), want);
        return false;
      }
    }
  }
  out = std::move(c);
  return true;
}

void PrefsStore::follow(const fs::path& target) {
  target_ = target;
  tmp_ = withSuffix(target_, ".tmp");
  bak_ = withSuffix(target_, ".bak");
  damaged_ = withSuffix(target_, ".damaged");
}

void PrefsStore::load() {
  std::string text, error, reason;
  // A path that cannot be a file to write is read as it stands: the reader
  // says what it is, and saving will refuse it.
  const fs::path target = writeTarget(file_, error);
  follow(target.empty() ? file_ : target);
  std::string head;  // what was wrong with <file>, when something was
  Read r = readWhole(target_, text, error);
  if (r == Read::Ok) {
    if (parse(text, values_, reason)) {
      fileValid_ = true;
      return;
    }
    head = fmt::format("prefs: {} is damaged ({})", file_.string(), reason);
    // Keep what the user had before anything can overwrite it: exactly the
    // text that was judged damaged, not whatever the file holds by now.
    if (std::string why = writeWholeFile(damaged_, text); !why.empty())
      head += fmt::format("; cannot keep a copy as {} ({})", damaged_.string(), why);
    else
      head += fmt::format("; kept a copy as {}", damaged_.string());
  } else if (r == Read::Failed) {
    head = fmt::format("prefs: cannot read {} ({})", file_.string(), error);
    // A file that is there and cannot be read (over the size limit, say) is
    // moved aside whole before a save can replace it.
    if (struct stat st{}; ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::rename(target_.c_str(), damaged_.c_str()) == 0)
        head += fmt::format("; moved it to {}", damaged_.string());
      else
        head += fmt::format("; cannot move it to {} ({})", damaged_.string(), errnoText(errno));
    }
  }

  std::string bakText;
  Read b = readWhole(bak_, bakText, error);
  if (b == Read::Missing && head.empty()) return;  // first run
  if (head.empty()) head = fmt::format("prefs: {} is missing", file_.string());

  if (b == Read::Ok && parse(bakText, values_, reason)) {
    Log::write(fmt::format("{}; recovered from {}", head, bak_.string()));
    return;
  }
  values_ = {};
  if (b == Read::Ok)
    Log::write(fmt::format("{}; {} is damaged too ({}); starting empty", head, bak_.string(), reason));
  else if (b == Read::Failed)
    Log::write(fmt::format("{}; cannot read {} ({}); starting empty", head, bak_.string(), error));
  else
    Log::write(fmt::format("{}; starting empty", head));
}

int PrefsStore::getInt(std::string_view key, int def) const {
  auto it = values_.ints.find(key);
  return it == values_.ints.end() ? def : it->second;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
  auto it = values_.floats.find(key);
  return it == values_.floats.end() ? def : it->second;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
  auto it = values_.strings.find(key);
  return it == values_.strings.end() ? std::string(def) : it->second;
}

bool PrefsStore::hasKey(std::string_view key) const {
  return values_.ints.find(key) != values_.ints.end() || values_.floats.find(key) != values_.floats.end() ||
         values_.strings.find(key) != values_.strings.end();
}

void PrefsStore::setInt(std::string_view key, int value) {
  if (auto it = values_.ints.find(key); it != values_.ints.end()) {
    if (it->second != value) {
      it->second = value;
      dirty_ = true;
    }
    return;
  }
  eraseKey(values_.floats, key);
  eraseKey(values_.strings, key);
  values_.ints.emplace(std::string(key), value);
  dirty_ = true;
}

void PrefsStore::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::write(fmt::format("prefs: refusing non-finite float {} for \"{}\"", value, key));
    return;
  }
  if (auto it = values_.floats.find(key); it != values_.floats.end()) {
    // Compare bits so that 0.0 and -0.0 count as different values.
    if (std::bit_cast<std::uint32_t>(it->second) != std::bit_cast<std::uint32_t>(value)) {
      it->second = value;
      dirty_ = true;
    }
    return;
  }
  eraseKey(values_.ints, key);
  eraseKey(values_.strings, key);
  values_.floats.emplace(std::string(key), value);
  dirty_ = true;
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
  if (auto it = values_.strings.find(key); it != values_.strings.end()) {
    if (it->second != value) {
      it->second.assign(value);
      dirty_ = true;
    }
    return;
  }
  eraseKey(values_.ints, key);
  eraseKey(values_.floats, key);
  values_.strings.emplace(std::string(key), std::string(value));
  dirty_ = true;
}

void PrefsStore::deleteAll() {
  values_ = {};
  dirty_ = true;
}

std::string PrefsStore::serialize() const {
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (const auto& [k, v] : values_.ints) ints[k] = v;
  for (const auto& [k, v] : values_.floats) floats[k] = floatForFile(v);
  for (const auto& [k, v] : values_.strings) strings[k] = v;
  json j = json::object();
  j[kInts] = std::move(ints);
  j[kFloats] = std::move(floats);
  j[kStrings] = std::move(strings);
  // json objects keep keys sorted, so equal contents give equal bytes.
  return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool PrefsStore::flushIfDirty() { return dirty_ ? save() : true; }

bool PrefsStore::save() {
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  std::string error;
  bool ok = false;
  try {
    ok = writeFile(error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (ok) {
    dirty_ = false;
    lastSaveError_.clear();
    return true;
  }
  if (error != lastSaveError_) {
    Log::write(fmt::format("prefs: cannot save {}: {}", file_.string(), error));
    lastSaveError_ = std::move(error);
  }
  return false;
}

// The order of a save, chosen so that at every instant <file> or <file>.bak
// holds a complete valid copy (the loader falls back to <file>.bak). <file>
// is the file the path names once its symbolic links are followed; the
// others sit beside it, and a link stays a link.
//   1. write the new contents to <file>.tmp (a new file: whatever had that
//      name is removed first) and fsync it. A crash here leaves a stray
//      <file>.tmp, which loading ignores and the next save replaces.
//   2. if <file> holds a valid copy: remove the old <file>.bak and hard-link
//      <file> as <file>.bak. <file> stays in place and valid throughout, and
//      afterwards both names hold it. Where hard links are not supported,
//      rename <file> to <file>.bak instead: until step 3 only <file>.bak
//      holds the copy. A <file> found damaged at load is not kept as .bak
//      (it was copied to <file>.damaged), so the good .bak survives.
//   3. rename <file>.tmp over <file>, which replaces it atomically.
//   4. fsync the directory so the renames are durable.
// A path that names something other than a regular file (a FIFO, a device,
// a directory) is refused before anything is written.
bool PrefsStore::writeFile(std::string& error) {
  const fs::path target = writeTarget(file_, error);
  if (target.empty()) return false;
  if (target != target_) {
    follow(target);
    fileValid_ = false;  // what was loaded is not what the path names now
  }
  const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  if (target_.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      error = fmt::format("creating directory {}: {}", dir.string(), ec.message());
      return false;
    }
  }

  const std::string text = serialize();
  {
    if (::unlink(tmp_.c_str()) != 0 && errno != ENOENT) {
      error = fmt::format("creating {}: {}", tmp_.string(), errnoText(errno));
      return false;
    }
    Fd f(::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (f.fd < 0) {
      error = fmt::format("creating {}: {}", tmp_.string(), errnoText(errno));
      return false;
    }
    const char* step = nullptr;
    if (!writeAll(f.fd, text))
      step = "writing";
    else if (::fsync(f.fd) != 0)
      step = "syncing";
    else if (f.release() != 0)
      step = "closing";
    if (step) {
      error = fmt::format("{} {}: {}", step, tmp_.string(), errnoText(errno));
      ::unlink(tmp_.c_str());
      return false;
    }
  }

  if (fileValid_) {
    if (::unlink(bak_.c_str()) != 0 && errno != ENOENT) {
      error = fmt::format("removing {}: {}", bak_.string(), errnoText(errno));
      ::unlink(tmp_.c_str());
      return false;
    }
    if (::link(target_.c_str(), bak_.c_str()) != 0) {
      const int linkErr = errno;
      // No hard links here (or <file> went away): move it aside instead.
      if (linkErr != ENOENT && ::rename(target_.c_str(), bak_.c_str()) != 0 && errno != ENOENT) {
        error = fmt::format("keeping {} as {}: {}", target_.string(), bak_.string(), errnoText(errno));
        ::unlink(tmp_.c_str());
        return false;
      }
    }
  }

  if (::rename(tmp_.c_str(), target_.c_str()) != 0) {
    error = fmt::format("renaming {} to {}: {}", tmp_.string(), target_.string(), errnoText(errno));
    ::unlink(tmp_.c_str());
    return false;
  }
  fileValid_ = true;

  Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd < 0 || ::fsync(d.fd) != 0) {
    error = fmt::format("syncing directory {}: {}", dir.string(), errnoText(errno));
    return false;
  }
  return true;
}

fs::path PrefsStore::defaultFile() {
  // Relative XDG paths are invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return fs::path(xdg) / "dustcart" / "prefs.json";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "dustcart" / "prefs.json";
  return fs::path(".") / "dustcart-prefs.json";
}

}  // namespace dc
