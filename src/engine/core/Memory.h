#pragma once
// The process's resident memory, for play scripts and benchmarks that watch it stay flat.

namespace engine {

// The resident set size of this process in KiB (0 where the system does not tell).
long ResidentKB();
// The bytes the allocator has handed out and not had back, in KiB: unlike the resident size
// it does not count freed memory the allocator keeps, so it tells a leak from fragmentation.
long HeapInUseKB();

}  // namespace engine
