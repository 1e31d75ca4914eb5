/*
 * Files the live movers into two hashed tables, by ground cell and by route, so that a query reads
 * short lists. join(), leave() and changed() only mark the tables stale; refresh() does the
 * rebuilding, and a query has to call it before reading inCell(), onRoute(), far() or longest().
 * Between builds moved() adds to the far list and leaves the tables as they are.
 */
#include "platform/traffic/mover_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/traffic/waypoint_mover.h"

namespace dc {

namespace {
constexpr float kMaxCoordinate = 1e6f;  // m; a mover further out is on the far list

// NaN fails these comparisons too. The bound keeps the cast in cellOf() well inside 32 bits: 1e6 /
// 32 is 31250 cells.
bool placeable(const Vec3& p) noexcept {
  return std::abs(p.x) < kMaxCoordinate && std::abs(p.z) < kMaxCoordinate && std::isfinite(p.y);
}
// Floor, not truncation, keeps the cells on either side of zero apart: -1 m is in cell -1, 31 m in
// cell 0.
std::int32_t cellOf(float v) noexcept { return static_cast<std::int32_t>(std::floor(v / MoverIndex::kCell)); }
}  // namespace

MoverIndex& MoverIndex::shared() {
  static MoverIndex index;
  return index;
}

MoverIndex::MoverIndex() {
  cells_.clear(kCellSlots);
  routes_.clear(kRouteSlots);
}

void MoverIndex::join(WaypointMover& m) {
  m.slot_ = static_cast<std::int32_t>(movers_.size());
  movers_.push_back(&m);
  stale_ = true;
}

// The last mover fills the gap, so the order changes but no search is needed. m's slot is cleared
// after that, because m may itself be the last. A second call returns at once.
void MoverIndex::leave(WaypointMover& m) noexcept {
  if (m.slot_ < 0) return;
  const auto at = static_cast<std::size_t>(m.slot_);
  movers_[at] = movers_.back();
  movers_[at]->slot_ = m.slot_;
  movers_.pop_back();
  m.slot_ = -1;
  m.indexed_ = false;
  stale_ = true;
}

// Unsigned arithmetic lets negative cells wrap without overflow. Different cells may share a slot,
// so a reader can meet movers from elsewhere and must judge each one itself.
std::uint32_t MoverIndex::cellSlot(std::int32_t x, std::int32_t z) noexcept {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(z) * 0x85EBCA77u;
  h ^= h >> 15;
  return h & (kCellSlots - 1);
}

std::uint32_t MoverIndex::routeSlot(const GameObject* route) noexcept {
  auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(route));
  h ^= h >> 17;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<std::uint32_t>(h >> 32) & (kRouteSlots - 1);
}

void MoverIndex::Table::clear(std::size_t slots) {
  start.assign(slots + 1, 0);
  cursor.resize(slots);
  items.clear();
}

// A counting sort. With three slots and slotOf {2, 0, 2}, the counts {0, 1, 0, 2} sum to start {0,
// 1, 1, 3}, so slot 2 holds items 1 and 2. The cursor advances in place of start, which must stay
// intact for at().
void MoverIndex::Table::fill(std::span<const std::uint32_t> slotOf, std::span<WaypointMover* const> movers) {
  std::fill(start.begin(), start.end(), 0);
  for (const std::uint32_t s : slotOf) ++start[s + 1];
  for (std::size_t s = 1; s < start.size(); ++s) start[s] += start[s - 1];
  std::copy(start.begin(), start.end() - 1, cursor.begin());
  items.resize(movers.size());
  for (std::size_t i = 0; i < movers.size(); ++i) items[cursor[slotOf[i]]++] = movers[i];
}

std::span<WaypointMover* const> MoverIndex::Table::at(std::uint32_t slot) const noexcept {
  return {items.data() + start[slot], items.data() + start[slot + 1]};
}

void MoverIndex::refresh() {
  const std::uint64_t step = Time::fixedStepId();
  if (!stale_ && step == builtStep_) return;
  build();
  builtStep_ = step;
  stale_ = false;
}

void MoverIndex::build() {
  const std::vector<WaypointMover*>& all = movers_;
  placed_.clear();
  placedSlots_.clear();
  started_.clear();
  startedSlots_.clear();
  far_.clear();
  far_.reserve(all.size());  // moved() adds each mover at most once, without allocating
  longest_ = 0;
  finiteLengths_ = true;
  for (WaypointMover* m : all) {
    const Vec3 p = m->gameObject().position();
    m->indexedAt_ = p;
    m->indexed_ = true;
    m->far_ = !placeable(p);
    if (m->far_) {
      far_.push_back(m);
    } else {
      placed_.push_back(m);
      placedSlots_.push_back(cellSlot(cellOf(p.x), cellOf(p.z)));
    }
    if (m->ready_) {
      started_.push_back(m);
      startedSlots_.push_back(routeSlot(m->route.get()));
    }
    if (!std::isfinite(m->length)) finiteLengths_ = false;
    longest_ = std::max(longest_, m->length);
  }
  cells_.fill(placedSlots_, placed_);
  routes_.fill(startedSlots_, started_);
}

void MoverIndex::moved(WaypointMover& m) noexcept {
  if (stale_ || !m.indexed_ || m.far_) return;
  const Vec3 d = m.gameObject().position() - m.indexedAt_;
  // A NaN distance fails this test as well, so such a mover is listed.
  if (d.x * d.x + d.y * d.y + d.z * d.z <= kSlack * kSlack) return;
  m.far_ = true;
  far_.push_back(&m);  // reserved for every mover at the build
}

bool MoverIndex::cellsAround(const Vec3& at, float radius, Cells& out) noexcept {
  // The limit is 32 * 8 / 2 = 128 m: a span of 256 m touches at most 9 cells a side. The negated
  // test also turns away a NaN radius.
  if (!placeable(at) || !(radius >= 0) || radius > kCell * (kMaxCells - 1) / 2) return false;
  out = {cellOf(at.x - radius), cellOf(at.x + radius), cellOf(at.z - radius), cellOf(at.z + radius)};
  return true;
}

std::span<WaypointMover* const> MoverIndex::inCell(std::int32_t x, std::int32_t z) const noexcept {
  return cells_.at(cellSlot(x, z));
}

std::span<WaypointMover* const> MoverIndex::onRoute(const GameObject* route) const noexcept {
  return routes_.at(routeSlot(route));
}

}  // namespace dc
