#pragma once
// The crowd's neighbour grid on the ground plane, as a flat array of the cells the crowd spans.
// An agent is listed in every cell its circle's box touches, each cell's agents last listed
// first, and a box query takes the cells row by row and each agent once, up to a limit: the
// same answer, in the same order, as the navigation library's hashed grid, without its hashing
// and its search for repeats. A crowd spread over more than kMaxCells is not built (the crowd
// takes the hashed grid then).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::nav {

struct Spot {
    Vector3 position;
    float height, radius;  // world units
};

class NeighbourGrid {
public:
    static constexpr long kMaxCells = 1 << 16;

    // Lists the spots (at most 65535) in cells of `cell` world units (> 0) on x and z. False
    // when they spread over more than kMaxCells.
    bool Build(const std::vector<Spot>& spots, float cell) {
        m_inv = 1.0f / cell;
        const size_t n = spots.size();
        m_boxes.resize(n);
        int bx0 = INT_MAX, bz0 = INT_MAX, bx1 = INT_MIN, bz1 = INT_MIN;
        for (size_t i = 0; i < n; ++i) {
            const Vector3 p = spots[i].position;
            const float r = spots[i].radius;
            Box& b = m_boxes[i];
            b = {CellOf(p.x - r), CellOf(p.z - r), CellOf(p.x + r), CellOf(p.z + r)};
            bx0 = std::min(bx0, b.x0), bz0 = std::min(bz0, b.z0);
            bx1 = std::max(bx1, b.x1), bz1 = std::max(bz1, b.z1);
        }
        const long w = (long)bx1 - bx0 + 1, h = (long)bz1 - bz0 + 1;
        if (n == 0 || w > kMaxCells || h > kMaxCells || w * h > kMaxCells) return false;
        m_x0 = bx0, m_z0 = bz0, m_w = (int)w, m_h = (int)h;
        m_first.assign((size_t)(w * h) + 1, 0);
        for (const Box& b : m_boxes)
            for (int z = b.z0; z <= b.z1; ++z)
                for (int x = b.x0; x <= b.x1; ++x) ++m_first[Cell(x, z) + 1];
        for (size_t c = 1; c < m_first.size(); ++c) m_first[c] += m_first[c - 1];
        m_items.resize((size_t)m_first.back());
        m_cursor.assign(m_first.begin(), m_first.end() - 1);
        for (size_t i = n; i-- > 0;) {  // the last listed first
            const Box& b = m_boxes[i];
            for (int z = b.z0; z <= b.z1; ++z)
                for (int x = b.x0; x <= b.x1; ++x) m_items[(size_t)m_cursor[Cell(x, z)]++] = (unsigned short)i;
        }
        m_seen.assign(n, 0);
        m_query = 0;
        return true;
    }

    // The spots whose boxes touch the cells of the box, at most maxIds of them.
    int Query(float minx, float minz, float maxx, float maxz, unsigned short* ids, int maxIds) {
        ++m_query;
        const int qx0 = std::max(CellOf(minx), m_x0), qx1 = std::min(CellOf(maxx), m_x0 + m_w - 1);
        const int qz0 = std::max(CellOf(minz), m_z0), qz1 = std::min(CellOf(maxz), m_z0 + m_h - 1);
        int n = 0;
        for (int z = qz0; z <= qz1; ++z)
            for (int x = qx0; x <= qx1; ++x) {
                const size_t c = Cell(x, z);
                for (int k = m_first[c]; k < m_first[c + 1]; ++k) {
                    const unsigned short id = m_items[(size_t)k];
                    if (m_seen[id] == m_query) continue;
                    if (n >= maxIds) return n;
                    m_seen[id] = m_query;
                    ids[n++] = id;
                }
            }
        return n;
    }

private:
    struct Box {
        int x0, z0, x1, z1;
    };
    int CellOf(float v) const { return (int)std::floor(v * m_inv); }
    size_t Cell(int x, int z) const { return (size_t)(z - m_z0) * (size_t)m_w + (size_t)(x - m_x0); }

    float m_inv = 1;
    int m_x0 = 0, m_z0 = 0, m_w = 0, m_h = 0;
    std::vector<Box> m_boxes;
    std::vector<int> m_first;  // per cell, where its spots start in m_items (one more at the end)
    std::vector<int> m_cursor;
    std::vector<unsigned short> m_items;
    std::vector<uint32_t> m_seen;  // the query that last took each spot
    uint32_t m_query = 0;
};

}  // namespace engine::nav
