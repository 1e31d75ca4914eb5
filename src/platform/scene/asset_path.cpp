/*
 * Resolves the folder and the candidate to canonical paths and compares them; the first failed
 * check returns its message, an empty string means the path passed.
 */
#include "platform/scene/asset_path.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/json_document.h"

namespace dc {

std::string assetPathError(const std::filesystem::path& root, std::string_view relative) {
  namespace fs = std::filesystem;
  // The system calls would stop at a NUL: what they opened would not be
  // what was checked.
  if (relative.find('\0') != std::string_view::npos)
    return fmt::format("the path {} holds a NUL character", quotedExcerpt(relative));
  std::error_code ec;
  const fs::path base = fs::canonical(root.empty() ? fs::path(".") : root, ec);
  if (ec) return fmt::format("the assets folder {} cannot be resolved: {}", root.string(), ec.message());
  // An absolute `relative` replaces `base` here, so the comparison below judges it too.
  const fs::path resolved = fs::weakly_canonical(base / fs::path(relative), ec);
  if (ec) return fmt::format("the path {} cannot be resolved: {}", quotedExcerpt(relative), ec.message());
  // Compares whole steps, not characters: against base /a/assets, /a/assets2/x differs at the
  // second step and is refused.
  const auto [b, r] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  if (b != base.end())
    return fmt::format("the path {} leads to {}, outside the assets folder {}", quotedExcerpt(relative),
                       resolved.string(), base.string());
  // For `x/..` no steps remain after the base, and all_of on an empty range is true.
  if (std::all_of(r, resolved.end(), [](const fs::path& step) { return step.empty() || step == "."; }))
    return fmt::format("the path {} names the assets folder itself", quotedExcerpt(relative));
  return {};
}

}  // namespace dc
