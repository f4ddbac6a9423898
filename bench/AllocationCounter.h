#pragma once
// Counts every allocation of the benchmark program that includes it (include it in one
// file only: it replaces the global operator new), so a steady frame can show it makes none.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocations{0};
inline thread_local long t_allocations = 0;  // the calling thread's own
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
inline long ThreadAllocations() { return t_allocations; }
// Called on every counted allocation when set, to find where a frame allocates.
inline void (*g_onAllocation)(std::size_t) = nullptr;
}  // namespace bench

void* operator new(std::size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++bench::t_allocations;
    if (bench::g_onAllocation) bench::g_onAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced new allocates with malloc, so free is the matching release; GCC, inlining
// these into a call site, still pairs the free with the built-in operator new and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
