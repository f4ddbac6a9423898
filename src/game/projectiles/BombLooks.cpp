// The monsters' bomb objects: three moving bombs and three bomb rings, each under "Effect/"
// + model name and the bare model name for rooms. A bomb is a glowing core with a spinning
// shell and sparks in its element's colour; a ring carries eight such bombs around it.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "game/projectiles/MoveBombCtrl.h"
#include "game/projectiles/RotateBombCtrl.h"
#include "game/projectiles/RotateCtrl.h"

using engine::Color;
using engine::Object;
using engine::Vector3;

namespace {

// Neighbouring bombs sit 2 × 2.2 × sin(22.5°) = 1.68 apart. Two colliders of radius 0.45 take up
// 0.9 of that, which leaves a gap of about 0.78 between them.
constexpr int kRingBombs = 8;
constexpr float kRingRadius = 2.2f;

Color ElementLook(BattleAttribute a) {
    switch (a) {
        case BattleAttribute::Thunder: return {1, 0.92f, 0.3f, 1};
        case BattleAttribute::Fire: return {1, 0.45f, 0.1f, 1};
        case BattleAttribute::Dark: return {0.65f, 0.25f, 1, 1};
        case BattleAttribute::Water: return {0.35f, 0.65f, 1, 1};
        // Physic has no case of its own, so the Earth bombs registered below take this sandy
        // colour.
        default: return {0.8f, 0.62f, 0.3f, 1};
    }
}

// A bomb's body under `o`: a dark shell of its element, a bright heart showing through, and
// three spikes turning about it, in a glow.
void BombBody(Object* o, Color c, float size) {
    auto sphere = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);
    auto box = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    Object* shell = Object::Create("Shell", &o->transform());
    // Scaling the channels down darkens the shell, while the heart's 0.4c + 0.6 lifts every
    // channel to at least 0.6. Fire's green of 0.45 becomes about 0.25 in the shell and 0.78 in
    // the heart.
    auto* m = shell->AddComponent<engine::MeshRenderer>(sphere, Color{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1});
    m->localScale = {size * 0.62f, size * 0.62f, size * 0.62f};
    Object* heart = Object::Create("Heart", &o->transform());
    auto* h = heart->AddComponent<engine::MeshRenderer>(sphere, Color{c.r * 0.4f + 0.6f, c.g * 0.4f + 0.6f, c.b * 0.4f + 0.6f, 1});
    h->localScale = {size * 0.36f, size * 0.36f, size * 0.36f};
    heart->transform().SetLocalPosition({0, 0, size * 0.18f});
    // Drawn without lighting, so the heart stays bright in a dark place.
    h->flags |= engine::kDrawUnlit;
    Object* spikes = Object::Create("Spikes", &o->transform());
    const Vector3 axes[] = {{1, 0.12f, 0.12f}, {0.12f, 1, 0.12f}, {0.12f, 0.12f, 1}};
    for (Vector3 axis : axes) {
        Object* spike = Object::Create("Spike", &spikes->transform());
        auto* r = spike->AddComponent<engine::MeshRenderer>(box, Color{c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 1});
        r->localScale = axis * size;
    }
    spikes->transform().SetLocalEulerAngles({30, 20, 0});
    // The control sits on the bomb but is given the Spikes transform, so the spikes can turn as
    // one while shell, heart and collider stay as they are.
    auto* spin = o->AddComponent<RotateCtrl>();
    spin->m_transform = &spikes->transform();
    auto* glow = o->AddComponent<engine::Billboard>();
    glow->size = {size * 2, size * 2};
    glow->color = {c.r, c.g, c.b, 0.5f};
    glow->additive = true;
    auto* sparks = o->AddComponent<engine::ParticleEmitter>();
    engine::ParticleSettings p = engine::ParticleSettings::Sparks(c);
    // At 25 sparks a second living 0.4 s, about ten are alive at once.
    p.lifetime = 0.4f;
    p.speed = 1.5f;
    p.startSize = 0.2f * size;
    sparks->settings = p;
    sparks->rate = 25;
    sparks->Play();
}

// Makes a bomb with one trigger sphere. The tag matters: BulletCtrl lets arrows fly on through
// colliders tagged Effects, while an untagged one would count as scenery.
Object* BuildMoveBomb(engine::Transform* parent, const std::string& name, BattleAttribute a) {
    Object* o = Object::Create(name, parent);
    o->SetTag("Effects");
    auto* c = o->AddComponent<engine::SphereCollider>();
    c->SetRadius(0.5f);
    c->SetTrigger(true);
    BombBody(o, ElementLook(a), 0.9f);
    auto* ctrl = o->AddComponent<MoveBombCtrl>();
    ctrl->m_attribute = a;
    ctrl->m_prefabName = name;
    return o;
}

// The ring object gets no collider; each of the eight bombs has its own trigger. The links go both
// ways: the ring lists its sons in index order, and each son reaches the ring through m_baseCtrl.
Object* BuildRing(engine::Transform* parent, const std::string& name, BattleAttribute a) {
    Object* o = Object::Create(name, parent);
    o->SetTag("Effects");
    auto* ring = o->AddComponent<RotateBombCtrl>();
    ring->m_prefabName = name;
    Color look = ElementLook(a);
    for (int i = 0; i < kRingBombs; ++i) {
        // Bombs go round in steps of 45 degrees: i = 0 is at (2.2, 0, 0), i = 2 at (0, 0, 2.2).
        float angle = 2 * 3.14159265f * i / kRingBombs;
        Object* b = Object::Create("Bomb" + std::to_string(i), &o->transform());
        b->SetTag("Effects");
        b->transform().SetLocalPosition({std::cos(angle) * kRingRadius, 0, std::sin(angle) * kRingRadius});
        auto* c = b->AddComponent<engine::SphereCollider>();
        c->SetRadius(0.45f);
        c->SetTrigger(true);
        BombBody(b, look, 0.7f);
        auto* son = b->AddComponent<RotateBombSonCtrl>();
        son->m_attribute = a;  // room copies burst with the model's look
        son->m_baseCtrl = ring;
        son->m_transform = &b->transform();
        ring->m_bombSonCtrl.push_back(son);
    }
    return o;
}

// Both keys share a builder whose name was fixed beforehand, so the object's name and m_prefabName
// are the bare name whichever key was asked for.
void Register(const std::string& name, engine::Templates::Builder build) {
    engine::Templates::RegisterBuilder("Effect/" + name, build);
    engine::Templates::RegisterBuilder(name, build);
}

// Runs during static initialisation, for its effect. Each builder owns a copy of its name and
// element, as it is called after the loop's variables are gone.
const bool kRegistered = [] {
    const std::pair<const char*, BattleAttribute> moving[] = {{"MoveBombEarth", BattleAttribute::Physic},
                                                              {"MoveBombThunder", BattleAttribute::Thunder},
                                                              {"MoveBombFire", BattleAttribute::Fire}};
    for (auto [name, a] : moving)
        Register(name, [n = std::string(name), a](engine::Transform* p) { return BuildMoveBomb(p, n, a); });
    const std::pair<const char*, BattleAttribute> rings[] = {{"RotateBombDark", BattleAttribute::Dark},
                                                             {"RotateBombEarth", BattleAttribute::Physic},
                                                             {"RotateBombThunder", BattleAttribute::Thunder}};
    for (auto [name, a] : rings)
        Register(name, [n = std::string(name), a](engine::Transform* p) { return BuildRing(p, n, a); });
    return true;
}();

}  // namespace
