#pragma once
// Heap allocations of a benchmark program: linking alloc_counter.cpp replaces
// the global operator new and delete with ones that count every allocation
// made through them. Bullet's own allocator (malloc underneath) is not
// counted.

namespace dc::bench {

// Allocations through the global operator new since the program started.
long long allocationCount() noexcept;

}  // namespace dc::bench
