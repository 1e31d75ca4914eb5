#pragma once
// Base of everything a weak reference can point at (scene objects and their
// components), the handle table behind weak references, and Ref<T> itself.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace dc {

struct ObjectHandle {
  std::uint32_t index = 0;  // 0 is never a live slot
  std::uint32_t generation = 0;
  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object;

// Slot table mapping handles to live objects. A slot's generation rises when
// its object dies, so every old handle to it reads as empty from then on.
// Slot 0 never holds an object, so the empty handle needs no test of its own.
// A look-up reads two plain globals (the slots' address and count, constant-
// initialised, so no guard) and compares one generation; it is inline so a
// weak-reference read costs a bounds check and a compare.
// Main thread only, like the rest of the runtime.
class ObjectTable {
 public:
  static Object* lookup(ObjectHandle h) noexcept {
    if (h.index >= size_) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.object : nullptr;
  }
  static ObjectHandle add(Object* o);
  static void remove(ObjectHandle h) noexcept;
  static std::size_t liveCount() noexcept;

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  struct Storage;  // the slot vector and the free list, in object.cpp
  static Storage& storage();
  static void grow();

  // Views of the storage, refreshed whenever it grows.
  inline static constinit Slot* slots_ = nullptr;
  inline static constinit std::uint32_t size_ = 0;
};

class Object {
 public:
  Object() : handle_(ObjectTable::add(this)) {}
  virtual ~Object() { ObjectTable::remove(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const noexcept { return handle_; }

 private:
  ObjectHandle handle_;
};

// Weak reference: empty when never set or once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const noexcept { return static_cast<T*>(ObjectTable::lookup(h_)); }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  void reset() noexcept { h_ = {}; }
  ObjectHandle handle() const noexcept { return h_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  ObjectHandle h_;
};

}  // namespace dc
