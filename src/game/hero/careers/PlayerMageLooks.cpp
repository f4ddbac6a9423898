// The Mage's magic wall, "Effect/FrostWall": a row of translucent ice slabs 15 units wide
// (the skill scales it), frost rising from its foot, and a trigger tagged "MagicWall" across
// its whole face, so magic bullets crossing it gain its factor and arrows stop at it.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "game/hero/InstantEffectCtrl.h"

using engine::Color;
using engine::Object;
using engine::Vector3;

namespace {

constexpr float kWidth = 15, kHeight = 3, kThickness = 0.6f;
constexpr int kSlabs = 9;

Object* BuildFrostWall(engine::Transform* parent) {
    Object* o = Object::Create("FrostWall", parent);
    o->SetTag("MagicWall");
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize({kWidth, kHeight, kThickness});
    box->SetCenter({0, kHeight * 0.5f, 0});
    box->SetTrigger(true);
    for (int i = 0; i < kSlabs; ++i) {
        // Slabs of uneven height, leaning a little, so the wall reads as ice and not a board.
        float x = (i - (kSlabs - 1) * 0.5f) * (kWidth / kSlabs);
        float h = kHeight * (0.75f + 0.25f * ((i * 7) % 5) / 4.0f);
        Object* slab = Object::Create("Slab", &o->transform());
        slab->transform().SetLocalPosition({x, h * 0.5f, 0});
        slab->transform().SetLocalEulerAngles({0, (i % 3 - 1) * 6.0f, (i % 2 ? 4.0f : -4.0f)});
        auto* r = slab->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Box),
                                                          Color{0.62f, 0.85f, 1, 0.55f});
        r->localScale = {kWidth / kSlabs * 0.95f, h, kThickness};
        r->flags |= engine::kDrawTransparent;
        Object* core = Object::Create("Core", &slab->transform());
        auto* c = core->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Box),
                                                          Color{0.9f, 0.97f, 1, 0.8f});
        c->localScale = {kWidth / kSlabs * 0.3f, h * 0.8f, kThickness * 0.4f};
        c->flags |= engine::kDrawUnlit | engine::kDrawTransparent;
    }
    // Frost rising along the wall's foot: one small emitter every slab or so.
    std::vector<engine::ParticleEmitter*> frost;
    for (int i = 0; i < 5; ++i) {
        Object* f = Object::Create("Frost", &o->transform());
        f->transform().SetLocalPosition({(i - 2) * (kWidth / 5), 0.2f, 0});
        auto* p = f->AddComponent<engine::ParticleEmitter>();
        engine::ParticleSettings s = engine::ParticleSettings::Magic({0.7f, 0.9f, 1, 1});
        s.radius = 1.2f;
        s.direction = {0, 1, 0};
        s.spread = 12;
        s.speed = 1.4f;
        s.lifetime = 1.3f;
        s.startSize = 0.35f;
        s.endColor = {0.8f, 0.95f, 1, 0};
        p->settings = s;
        p->rate = 14;
        frost.push_back(p);
    }
    auto* e = o->AddComponent<InstantEffectCtrl>();
    e->m_particle = frost[0];
    e->m_particleSon.assign(frost.begin() + 1, frost.end());
    e->m_duration = 5;
    return o;
}

const bool kRegistered = [] {
    engine::Templates::RegisterBuilder("Effect/FrostWall", BuildFrostWall);
    return true;
}();

}  // namespace
