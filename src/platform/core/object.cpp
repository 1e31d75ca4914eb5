#include "platform/core/object.h"

#include <vector>

namespace dc {

struct ObjectTable::Storage {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
  std::vector<std::uint32_t> freeList;
};

// Never freed, so that an object destroyed during static destruction still
// gives its slot back to a live table.
ObjectTable::Storage& ObjectTable::storage() {
  static Storage* s = new Storage;
  return *s;
}

void ObjectTable::grow() {
  Storage& st = storage();
  st.slots.push_back(Slot{});
  st.freeList.reserve(st.slots.capacity());  // so that remove() never allocates
  slots_ = st.slots.data();
  size_ = static_cast<std::uint32_t>(st.slots.size());
}

ObjectHandle ObjectTable::add(Object* o) {
  auto& f = storage().freeList;
  std::uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<std::uint32_t>(storage().slots.size());
    grow();
  }
  slots_[index].object = o;
  return ObjectHandle{index, slots_[index].generation};
}

void ObjectTable::remove(ObjectHandle h) noexcept {
  if (h.index == 0 || h.index >= size_ || slots_[h.index].generation != h.generation) return;
  slots_[h.index].object = nullptr;
  ++slots_[h.index].generation;
  storage().freeList.push_back(h.index);  // capacity reserved by growth of the slot table
}

std::size_t ObjectTable::liveCount() noexcept { return size_ == 0 ? 0 : size_ - 1 - storage().freeList.size(); }

}  // namespace dc
