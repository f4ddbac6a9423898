#pragma once
// A hundred hero shots in flight over a field (60 arrows, 40 magic bullets), each shot again
// from near the centre outwards as it ends; the field benchmarks keep them full between
// frames so every timed frame carries the same load.
#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/GlobalCtrl.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"

namespace bench {

template <class T>
bool Live(const engine::Weak<T>& w) {
    T* p = w.Get();
    return p && p->object()->activeSelf();
}

// A navigable point between minR and maxR from centre, in a random direction.
inline engine::Vector3 AroundAtRandom(engine::Vector3 centre, float minR, float maxR) {
    float a = engine::Random::Range(0.0f, 6.2831853f), r = engine::Random::Range(minR, maxR);
    return GlobalCtrl::GetNavMeshPoint(centre + engine::Vector3{std::cos(a) * r, 0, std::sin(a) * r}, 5);
}

struct FieldShots {
    static constexpr int kArrows = 60, kBullets = 40;
    engine::Vector3 centre;
    std::vector<engine::Weak<BulletCtrl>> arrows = std::vector<engine::Weak<BulletCtrl>>(kArrows);
    std::vector<engine::Weak<MageBulletCtrl>> bullets = std::vector<engine::Weak<MageBulletCtrl>>(kBullets);
    int fired = 0;
    int unmade = 0;  // shots the game could not make

    explicit FieldShots(engine::Vector3 c) : centre(c) {}

    void Refill() {
        using engine::Vector3;
        for (auto& a : arrows) {
            if (Live(a)) continue;
            BulletCtrl* b = BulletCtrl::GetOne(nullptr, BattleAttribute::Fire, 30, 0, 0, 0);
            if (!b && ++unmade) continue;
            a.Reset(b);
            b->StartMove(AroundAtRandom(centre, 0, 4) + Vector3{0, 1, 0}, AroundAtRandom(centre, 8, 20) - centre, 25);
            ++fired;
        }
        for (auto& w : bullets) {
            if (Live(w)) continue;
            MageBulletCtrl* b = MageBulletCtrl::GetOne(BattleAttribute::Water, 30, 0, 0);
            if (!b && ++unmade) continue;
            w.Reset(b);
            b->StartMove(AroundAtRandom(centre, 0, 4) + Vector3{0, 1, 0}, AroundAtRandom(centre, 8, 20) - centre, 20);
            ++fired;
        }
    }
};

}  // namespace bench
