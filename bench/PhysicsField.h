#pragma once
// A busy field for the physics benchmarks: 200 static walls and `moving` spheres (a third
// of them triggers, or all) that Move() shifts a little, as monsters and projectiles do.
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace bench {
using namespace engine;

struct PhysicsField {
    std::vector<Object*> movers;
    float t = 0;
    PhysicsField(int moving, bool triggers) {
        SetStderrLevel(LogLevel::Warning);
        World::Clear();
        Physics::Reset();
        std::mt19937 rng(6);
        std::uniform_real_distribution<float> p(-60, 60), s(0.5f, 4);
        for (int i = 0; i < 200; ++i) {
            Object* o = Object::Create("Wall");
            o->transform().SetPosition({p(rng), 1, p(rng)});
            auto* b = o->AddComponent<BoxCollider>();
            b->SetSize({s(rng), 2, s(rng)});
            b->SetStatic(true);
        }
        for (int i = 0; i < moving; ++i) {
            Object* o = Object::Create("Unit");
            o->transform().SetPosition({p(rng), 1, p(rng)});
            auto* c = o->AddComponent<SphereCollider>();
            c->SetTrigger(triggers || i % 3 == 0);
            movers.push_back(o);
        }
    }
    ~PhysicsField() { engine::World::Clear(); }
    void Move() {
        t += 0.02f;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->transform().Translate({std::sin(t + i) * 0.1f, 0, std::cos(t + i) * 0.1f});
    }
};

}  // namespace bench
