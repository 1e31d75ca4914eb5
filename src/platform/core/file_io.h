#pragma once
// Files the user can name, read and written whole.
//
// Reading: every file the game reads from outside (timelines, scenes,
// prefabs, the build list, the catalogue, the prefs file, pictures, sounds,
// meshes) goes through readWholeFile, which takes only a regular file (or a
// symbolic link to one) of at most kMaxFileBytes, both checked before a byte
// is read. A FIFO, a device or a directory is refused at once; it never
// blocks and never reads without end.
//
// Writing: writeWholeFile replaces a file whole or leaves it as it was. A
// symbolic link is followed (at most kMaxLinkHops links, a relative one read
// against its own folder), and the file it names is replaced in that folder:
// the link stays a link. A path that names something other than a regular
// file is refused before anything is written.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace dc {

// The largest file read: 64 MiB, far above anything the game ships.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
// Links followed from a path to the file it names, as many as the kernel follows.
inline constexpr int kMaxLinkHops = 40;

enum class FileRead { kRead, kMissing, kRefused };

// Reads the whole of `file` into `out`. kMissing when there is nothing at
// the path (or a folder on it is missing or is a file); kRefused for anything
// else that stops it. Either way `why` says what, e.g. "a FIFO, not a regular
// file" or "2147483648 bytes, over the 64 MiB limit".
FileRead readWholeFile(const std::filesystem::path& file, std::string& out, std::string& why,
                       std::size_t limit = kMaxFileBytes);

// The path writing `file` replaces: `file` with its symbolic links followed.
// Empty, with `why`, when that path exists and is not a regular file, when
// the links go round or on too long, or when the path cannot be looked at.
// A missing file (a dangling link's target included) is a new file to write.
std::filesystem::path writeTarget(const std::filesystem::path& file, std::string& why);

// Writes `bytes` as the whole of `file` (resolved by writeTarget): a new file
// in the target's folder is written, synced and renamed over the target, and
// the folder synced. A target that exists keeps its permissions. Empty on
// success, else why not; on failure the target is as it was and no
// temporary file is left.
std::string writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace dc
