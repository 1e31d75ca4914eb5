/*
 * Counts a level's time down and turns it into label text, or into a failed attempt at zero. start
 * picks the limit from the saved level number through setLevelTime. Each update then subtracts the
 * frame time, derives hours, minutes and seconds, and formats them, in that order, because
 * formatText reads the derived fields and not levelTime.
 */
#include "career/level_time.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/registration.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/prefs.h"
#include "state/game_constants.h"
#include "state/saved_keys.h"
#include "state/scene_ids.h"

namespace dc {

namespace {

constexpr const char* kFailed = "falied";
constexpr float kSecondsPerMinute = 60;

// Seconds allowed by saved level, 0 to 10.
constexpr std::array<float, 11> kAllowed = {1000, 150, 150, 180, 210, 240, 300, 400, 500, 550, 600};

// The integer part of a float, toward zero, held inside the range of the
// result so that a huge scene value cannot overflow the conversion.
template <class I>
I wholePart(float v) noexcept {
  constexpr auto lo = static_cast<float>(std::numeric_limits<I>::min());
  // For int the maximum, 2147483647, rounds up to 2147483648 as a float, so the test below must be
  // >= to keep that value away from the cast.
  constexpr auto hi = static_cast<float>(std::numeric_limits<I>::max());
  // NaN fails both range comparisons and would otherwise reach the cast, which is undefined for
  // it.
  if (std::isnan(v)) return 0;
  if (v <= lo) return std::numeric_limits<I>::min();
  if (v >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

}  // namespace

float LevelTime::allowedFor(int level) noexcept {
  if (level < 0 || level >= static_cast<int>(kAllowed.size())) return -1;
  return kAllowed[static_cast<std::size_t>(level)];
}

void LevelTime::start() {
  // Clears the reason left by an earlier attempt.
  GameConstants::failReason = FailReason::none;
  textMesh = getComponent<Text>();
  setLevelTime();
}

void LevelTime::setLevelTime() {
  const float allowed = allowedFor(Prefs::getInt(keys::level));
  // Saved level 3 gives 180 seconds; level 11 gives -1 and leaves the scene's value.
  if (allowed >= 0) levelTime = allowed;
  Prefs::setInt(keys::Time, wholePart<int>(levelTime));
}

void LevelTime::calculateTimeValeus() {
  // 150 seconds gives minutes 2.5 and seconds 30; the fraction is dropped only when the text is
  // made.
  minutes = levelTime / kSecondsPerMinute;
  hours = minutes / kSecondsPerMinute;
  seconds = std::fmod(levelTime, kSecondsPerMinute);
}

std::string_view LevelTime::formatText(char (&buf)[kTextCapacity]) const {
  char* out = buf;
  char* const end = buf + kTextCapacity;
  const auto append = [&](float v, bool colon) {
    // Stopping one short of the end keeps room for the colon.
    out = std::to_chars(out, end - 1, wholePart<std::int64_t>(v)).ptr;
    if (colon) *out++ = ':';
  };
  // Leading parts are left out while small: 150 seconds reads "2:30" and 45 reads "45".
  if (hours > 1) append(hours, true);
  if (minutes > 1) append(minutes, true);
  append(seconds, false);
  return {buf, static_cast<std::size_t>(out - buf)};
}

void LevelTime::update() {
  levelTime -= Time::deltaTime();
  if (levelTime <= 0) {
    GameConstants::failReason = FailReason::timeUp;
    Prefs::setString(keys::levelState, kFailed);
    // The failed state is saved before the scene change is requested.
    Prefs::save();
    SceneManager::loadScene(ids::scene::GameOver);
  }
  calculateTimeValeus();
  char buf[kTextCapacity];
  if (Text* label = textMesh.get()) label->setText(formatText(buf));
}

DC_REGISTER(LevelTime, c) {
  c.field("levelTime", &LevelTime::levelTime)
      .field("minutes", &LevelTime::minutes)
      .field("seconds", &LevelTime::seconds)
      .field("hours", &LevelTime::hours)
      .field("textMesh", &LevelTime::textMesh)
      .method("setLevelTime", &LevelTime::setLevelTime)
      .method("calculateTimeValeus", &LevelTime::calculateTimeValeus);
}

}  // namespace dc
