#pragma once
// Where the moving cars are, so that a car finds the cars that may be ahead
// of it without looking at every car.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace dc {

class GameObject;
class WaypointMover;

// The live movers by the route they go round (those that started on one)
// and by where they stood when the index was built: square cells of the
// ground hashed into a fixed table, so a query visits the few cells about a
// car. The index is built from the movers as they are at the first query of
// each fixed step, and again after a mover joined, left or started. A mover
// that has gone further than kSlack from where the build saw it is on a list
// that every query reads. So what a query visits is always a superset of the
// cars that can count, as long as nothing but the movers themselves moves a
// car or changes its route while the movers take their fixed step.
class MoverIndex {
 public:
  static constexpr float kCell = 32;   // m, a cell's side
  static constexpr float kSlack = 1;   // m a mover may go from where the build saw it
  static constexpr int kMaxCells = 9;  // a query over more cells a side reads every mover

  // The cells about a point, inclusive.
  struct Cells {
    std::int32_t x0 = 0, x1 = -1, z0 = 0, z1 = -1;
  };

  static MoverIndex& shared();

  // The live movers, in no particular order.
  const std::vector<WaypointMover*>& movers() const noexcept { return movers_; }
  void join(WaypointMover& m);
  void leave(WaypointMover& m) noexcept;
  // A mover started: the next query builds the index anew.
  void changed() noexcept { stale_ = true; }
  // A mover moved itself; one that went far is listed for every query.
  void moved(WaypointMover& m) noexcept;
  // Builds the index if this fixed step has not yet, or something changed.
  void refresh();

  // The longest mover at the build; false when some length is not finite.
  bool longest(float& length) const noexcept {
    length = longest_;
    return finiteLengths_;
  }
  // The cells within `radius` of `at` (x and z); false when there are too
  // many or the numbers are not finite.
  static bool cellsAround(const Vec3& at, float radius, Cells& out) noexcept;
  std::span<WaypointMover* const> inCell(std::int32_t x, std::int32_t z) const noexcept;
  // Movers that had started on a route with the same hash as `route`.
  std::span<WaypointMover* const> onRoute(const GameObject* route) const noexcept;
  // Movers gone far since the build, or whose place no cell holds.
  std::span<WaypointMover* const> far() const noexcept { return far_; }

 private:
  static constexpr int kCellSlots = 1024, kRouteSlots = 256;  // powers of two

  MoverIndex();
  void build();
  static std::uint32_t cellSlot(std::int32_t x, std::int32_t z) noexcept;
  static std::uint32_t routeSlot(const GameObject* route) noexcept;

  // Each table: the movers of slot s are items[start[s] .. start[s + 1]).
  struct Table {
    std::vector<std::uint32_t> start, cursor;
    std::vector<WaypointMover*> items;
    void clear(std::size_t slots);
    void fill(std::span<const std::uint32_t> slotOf, std::span<WaypointMover* const> movers);
    std::span<WaypointMover* const> at(std::uint32_t slot) const noexcept;
  };

  std::vector<WaypointMover*> movers_;
  Table cells_, routes_;
  std::vector<WaypointMover*> placed_, started_, far_;
  std::vector<std::uint32_t> placedSlots_, startedSlots_;
  std::uint64_t builtStep_ = 0;
  float longest_ = 0;
  bool finiteLengths_ = true;
  bool stale_ = true;
};

}  // namespace dc
