#pragma once
// Typed points of a scene, as read from its scene position asset, and their pool.
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"

enum class PosType : int32_t {
    NPC = 0,
    BOSS = 1,
    Robber = 2,
    Monster = 3,
    MonsterHigh = 4,
    Player = 5,
    Transfer = 6,
    MonsterMid = 7,
};

class PosInfo {
public:
    engine::Vector3 m_pos;
    engine::Quaternion m_quat{0, 0, 0, 0};

    // Free points: taken from the front, returned to the back.
    static std::deque<PosInfo*> m_listPosInfo;

    // The first free point, or a new one at zero when none is free. Points live for the
    // whole run: they are pooled, never freed.
    static PosInfo* GetOne();
    // Back to the end of the pool (it does not check whether it is already there).
    void Recycle();
    // How many points were ever made (the pool does not grow once it fits every scene).
    static size_t CreatedCount();

private:
    PosInfo() = default;
};
