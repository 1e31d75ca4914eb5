#pragma once
// Saved preferences: ints, floats and strings by key, kept in one JSON file
//
//   {"ints": {"key": 1}, "floats": {"key": 0.5}, "strings": {"key": "text"}}
//
// A key holds one kind of value at a time; setting it as another kind
// replaces it. Getting a key stored as another kind (or absent) returns the
// default.
//
// Writes are deferred: every set that changes something marks the store
// dirty, and flushIfDirty() (called by the engine once at the end of each
// frame) writes the file once however many keys changed. Setting a key to the
// value it already holds, same kind and same bits, changes nothing and does
// not mark the store dirty. The destructor does not save.
//
// Saving replaces the file atomically and keeps the previous copy as
// `<file>.bak`; loading falls back to `<file>.bak` when `<file>` is missing
// or damaged, and keeps a copy of a damaged file as `<file>.damaged` (a file
// that cannot be read at all, over the size limit of platform/core/file_io.h
// say, is moved there whole). A symbolic link is followed: `<file>` is the
// file it names, the `.bak` and the others sit beside that, and the link
// stays a link. A path naming something other than a regular file (a FIFO,
// a device, a directory) is never read as prefs, and saving to it fails.
// Every problem is reported on the log; nothing here throws. An empty path
// keeps the store in memory only: save() then succeeds without touching the
// disk.
//
// Not thread-safe: one store per engine, used from the engine's thread.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace dc {

class PrefsStore {
 public:
  // Loads `file` at once (see load rules above).
  explicit PrefsStore(std::filesystem::path file);

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  PrefsStore(PrefsStore&&) = default;
  PrefsStore& operator=(PrefsStore&&) = default;
  ~PrefsStore() = default;

  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  // True when the key holds a value of any kind.
  bool hasKey(std::string_view key) const;

  void setInt(std::string_view key, int value);
  // Non-finite values cannot be written to the file: they are refused with a
  // log line and the store is left as it was.
  void setFloat(std::string_view key, float value);
  // Strings are written as UTF-8; bytes that are not valid UTF-8 are written
  // as U+FFFD (the value in memory is left as set).
  void setString(std::string_view key, std::string_view value);
  // Forgets every key (for tests); marks the store dirty.
  void deleteAll();

  // Writes the file now and clears dirty. False (with a log line) when the
  // write failed; the store then stays dirty, so the next flush retries. A
  // failure that repeats with the same reason is logged only once.
  bool save();
  // save() if anything changed since the last successful save; true when
  // there was nothing to do. Does not allocate on a clean store.
  bool flushIfDirty();
  bool dirty() const { return dirty_; }

  const std::filesystem::path& file() const { return file_; }

  // $XDG_DATA_HOME/dustcart/prefs.json, else
  // $HOME/.local/share/dustcart/prefs.json, else ./dustcart-prefs.json.
  static std::filesystem::path defaultFile();

  // Transparent comparators: lookups by string_view do not allocate.
  template <class T>
  using Map = std::map<std::string, T, std::less<>>;
  struct Contents {
    Map<int> ints;
    Map<float> floats;
    Map<std::string> strings;
  };

  // Every value held, for state dumps.
  const Contents& contents() const { return values_; }

 private:
  void load();
  // Points the store's files at `target`, the file `file_` names.
  void follow(const std::filesystem::path& target);
  // Parses a whole file; false with `reason` set when it is damaged.
  static bool parse(std::string_view text, Contents& out, std::string& reason);
  std::string serialize() const;
  // Writes and renames; false with `error` set on failure.
  bool writeFile(std::string& error);

  std::filesystem::path file_;     // as given
  std::filesystem::path target_;   // <file>: file_ with its links followed
  std::filesystem::path tmp_;      // <file>.tmp: the next contents, being written
  std::filesystem::path bak_;      // <file>.bak: the previous contents
  std::filesystem::path damaged_;  // <file>.damaged: a damaged file found at load

  Contents values_;

  bool dirty_ = false;
  // True when <file> is known to hold a valid copy (loaded cleanly or written
  // by this store); only then is it kept as <file>.bak on the next save.
  bool fileValid_ = false;
  std::string lastSaveError_;  // suppresses repeats of the same failure
};

// The running engine's store, for game code.
struct Prefs {
  static int getInt(std::string_view k, int d = 0);
  static float getFloat(std::string_view k, float d = 0);
  static std::string getString(std::string_view k, std::string_view d = "");
  static void setInt(std::string_view k, int v);
  static void setFloat(std::string_view k, float v);
  static void setString(std::string_view k, std::string_view v);
  static bool hasKey(std::string_view k);
  static void save();
};

}  // namespace dc
