#pragma once
// The process's resident memory, for play scripts and benchmarks that watch it stay flat.

namespace engine {

// The resident set size of this process in KiB (0 where the system does not tell).
long ResidentKB();

}  // namespace engine
