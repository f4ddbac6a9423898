// The crowd's flat neighbour grid must answer every box query exactly as the navigation
// library's hashed grid does (the same agents in the same order, cut at the same limit), so
// that the crowd moves the same with either.
#include <gtest/gtest.h>
#include <recastnavigation/DetourProximityGrid.h>

#include <random>
#include <vector>

#include "engine/nav/NeighbourGrid.h"

using engine::Vector3;
using engine::nav::NeighbourGrid;
using engine::nav::Spot;

TEST(NeighbourGridTest, AnswersAsTheHashedGridDoes) {
    struct Crowd {
        const char* name;
        int count;
        float spread;  // agents within this many units of (cx, cz)
        float cx, cz, radius, cell, range;
        bool line = false;  // all on one z
    };
    const Crowd crowds[] = {
        {"a packed fight", 300, 9, 12, -40, 0.5f, 1.5f, 4},  // boxes of more than the limit
        {"one agent", 1, 0, 0, 0, 0.5f, 1.5f, 4},
        {"around the origin, on cell edges", 120, 3, 0, 0, 0.5f, 1.0f, 2},
        {"a thin line far out", 80, 60, -500, 300, 0.3f, 1.0f, 2.4f, true},
        {"wide radii", 60, 20, 5, 5, 1.2f, 3.6f, 9.6f},
    };
    std::mt19937 rng(11);
    for (const Crowd& c : crowds) {
        std::uniform_real_distribution<float> at(-c.spread, c.spread);
        std::vector<Spot> spots;
        for (int i = 0; i < c.count; ++i) {
            Vector3 p{c.cx + at(rng), 0, c.line ? c.cz : c.cz + at(rng)};
            if (i % 5 == 0) p.x = c.cx + (float)(i % 7) * c.cell;  // exactly on a cell edge
            spots.push_back({p, 2, c.radius});
        }
        dtProximityGrid* hashed = dtAllocProximityGrid();
        ASSERT_TRUE(hashed->init(std::max(256, c.count * 8), c.cell));
        for (size_t i = 0; i < spots.size(); ++i) {
            Vector3 p = spots[i].position;
            float r = spots[i].radius;
            hashed->addItem((unsigned short)i, p.x - r, p.z - r, p.x + r, p.z + r);
        }
        NeighbourGrid flat;
        ASSERT_TRUE(flat.Build(spots, c.cell)) << c.name;
        for (size_t i = 0; i < spots.size(); ++i) {
            Vector3 p = spots[i].position;
            for (int limit : {32, 6}) {
                unsigned short want[32], got[32];
                int nw = hashed->queryItems(p.x - c.range, p.z - c.range, p.x + c.range, p.z + c.range, want, limit);
                int ng = flat.Query(p.x - c.range, p.z - c.range, p.x + c.range, p.z + c.range, got, limit);
                ASSERT_EQ(std::vector<unsigned short>(got, got + ng), std::vector<unsigned short>(want, want + nw))
                    << c.name << ", agent " << i << ", limit " << limit;
            }
        }
        dtFreeProximityGrid(hashed);
    }
}

TEST(NeighbourGridTest, ACrowdSpreadTooWideIsNotBuilt) {
    std::vector<Spot> spots{{{0, 0, 0}, 2, 0.5f}, {{1000, 0, 1000}, 2, 0.5f}};
    NeighbourGrid flat;
    EXPECT_FALSE(flat.Build(spots, 1.5f));  // 667 x 667 cells
    spots[1].position = {1000, 0, 0};
    EXPECT_TRUE(flat.Build(spots, 1.5f));  // one row
    EXPECT_FALSE(flat.Build({}, 1.5f));
}
