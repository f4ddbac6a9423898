// A control for the paced figures of the frame benchmarks: the same fixed work (a chase
// through a shuffled list the size of a crowded field's hot data) timed back to back, paced
// at 60 frames a second with the rest of each frame slept, and paced with the rest spun on
// the clock. The work never changes, so any gap between the three is the machine's: on a
// shared machine, other programs use the caches while this one waits, and a paced frame
// starts cold. A paced frame benchmark is best read beside this one's ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

enum class Pacing { Free, Slept, Spun };

double MedianMs(const std::vector<size_t>& next, Pacing pacing, size_t& at) {
    constexpr int kFrames = 600, kSteps = 200000;
    std::vector<double> ms;
    ms.reserve(kFrames);
    auto due = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
        auto t0 = Clock::now();
        for (int k = 0; k < kSteps; ++k) at = next[at];
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (pacing == Pacing::Free) continue;
        due += std::chrono::microseconds(16667);
        if (pacing == Pacing::Slept) std::this_thread::sleep_until(due);
        else
            while (Clock::now() < due) {}
    }
    std::nth_element(ms.begin(), ms.begin() + kFrames / 2, ms.end());
    return ms[kFrames / 2];
}
}  // namespace

int main(int argc, char** argv) {
    // Sizes in KiB; 1 MiB by default, about what the field frame touches.
    std::vector<size_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {256, 512, 1024, 2048};
    size_t at = 0;
    for (size_t kib : sizes) {
        const size_t n = std::max<size_t>(kib * 1024 / sizeof(size_t), 2);
        std::vector<size_t> order(n), next(n);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(1));
        for (size_t i = 0; i < n; ++i) next[order[i]] = order[(i + 1) % n];
        const double free = MedianMs(next, Pacing::Free, at);
        const double slept = MedianMs(next, Pacing::Slept, at);
        const double spun = MedianMs(next, Pacing::Spun, at);
        std::printf("%6zu KiB: back to back %.3f ms, paced and slept %.3f ms (%.2fx), paced and spun %.3f ms (%.2fx)\n",
                    kib, free, slept, slept / free, spun, spun / free);
    }
    std::printf("(%zu)\n", at);  // keeps the chase from being optimised away
}
