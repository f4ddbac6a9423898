// The kept-buffer queue of the pools: oldest out first however often it turns over and moves
// down into the taken front, and a walk sees exactly what is waiting.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/core/Fifo.h"

TEST(Fifo, HandsOutTheOldestThroughManyTurnsAndWalksWhatIsWaiting) {
    engine::Fifo<int> f;
    int next = 0, expected = 0;
    for (; next < 37; ++next) f.push_back(next);
    for (int turn = 0; turn < 5000; ++turn) {
        ASSERT_EQ(f.front(), expected);
        f.pop_front();
        ++expected;
        if (turn % 3) f.emplace_back(next++);  // the queue drains slowly, then refills
        if (f.empty())
            for (int k = 0; k < 50; ++k) f.push_back(next++);
        ASSERT_EQ(f.size(), (size_t)(next - expected));
    }
    std::vector<int> waiting(f.begin(), f.end()), want(f.size());
    std::iota(want.begin(), want.end(), expected);
    EXPECT_EQ(waiting, want);
    f.clear();
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(f.begin(), f.end());
}
