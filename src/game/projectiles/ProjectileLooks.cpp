// The projectile objects: the arrow, the thrown knife, the poison dart and the five magic
// bullets, each under its single-player template path and its bare room name. Each is a
// small trigger with a look that reads in flight: a shaft with a tip and a trail in the
// element's colour, a spinning blade, a green dart, a glowing orb shedding sparks.
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"
#include "game/projectiles/RotateCtrl.h"
#include "game/projectiles/ThrowKnifeCtrl.h"

using engine::Color;
using engine::Object;
using engine::Vector3;

namespace {

// A primitive lying along the object's forward (primitives stand along y).
engine::MeshRenderer* Part(Object* parent, engine::PrimitiveType type, Vector3 size, Vector3 offset, Color color,
                           bool unlit, bool alongForward = true) {
    // Each part is a child of its own, so its offset and turn leave the parent's transform and
    // trigger alone.
    Object* o = Object::Create("Part", &parent->transform());
    o->transform().SetLocalPosition(offset);
    // After this turn size.y runs along the flight axis, which is why the arrow's shaft has its
    // 0.9 in y.
    if (alongForward) o->transform().SetLocalEulerAngles({-90, 0, 0});
    auto* r = o->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(type), color);
    r->localScale = size;
    if (unlit) r->flags |= engine::kDrawUnlit;
    // Colours below full alpha need this flag to blend: the orb's halo at 0.45 gets it, its core
    // at 1 does not.
    if (color.a < 0.999f) r->flags |= engine::kDrawTransparent;
    return r;
}

engine::SphereCollider* Trigger(Object* o, float radius) {
    auto* c = o->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    // A trigger reports contacts without pushing what it touches.
    c->SetTrigger(true);
    return c;
}

// Short and coloured, not added light: on a bright meadow added light washes out to white.
engine::Trail* AddTrail(Object* o, Color c, float width, float time) {
    auto* t = o->AddComponent<engine::Trail>();
    t->time = time;
    t->width = width;
    t->endWidth = 0;
    // Only the red, green and blue of `c` are used. The alpha is fixed, so a knife that passes 0.9
    // still starts at 0.8.
    t->color = {c.r, c.g, c.b, 0.8f};
    // Keeps the hue and drops only the alpha, so the tail fades out without shifting toward
    // another colour.
    t->endColor = {c.r, c.g, c.b, 0};
    t->additive = false;
    t->minVertexDistance = 0.05f;
    return t;
}

Object* BuildArrow(engine::Transform* parent) {
    Object* o = Object::Create("Arrow", parent);
    o->SetTag("Arrow");
    // The trigger sits at the origin, between the shaft's centre at -0.25 and the tip at 0.28, so
    // contacts are felt near the head.
    Trigger(o, 0.18f);
    Part(o, engine::PrimitiveType::Cylinder, {0.035f, 0.9f, 0.035f}, {0, 0, -0.25f}, {0.55f, 0.38f, 0.22f, 1}, false);
    Part(o, engine::PrimitiveType::Cone, {0.09f, 0.2f, 0.09f}, {0, 0, 0.28f}, {0.85f, 0.88f, 0.92f, 1}, false);
    Part(o, engine::PrimitiveType::Box, {0.16f, 0.14f, 0.01f}, {0, 0, -0.64f}, {0.95f, 0.95f, 0.9f, 1}, true);
    auto* ctrl = o->AddComponent<BulletCtrl>();
    ctrl->m_trailRenderer = AddTrail(o, {1, 1, 1, 1}, 0.07f, 0.12f);
    return o;
}

Object* BuildKnife(engine::Transform* parent, int type) {
    Object* o = Object::Create(ThrowKnifeCtrl::TemplateName(type), parent);
    o->SetTag("Arrow");
    Trigger(o, 0.2f);
    // The visible parts hang under this child, so the blade can turn while the root keeps its
    // heading, trigger and trail.
    Object* spin = Object::Create("Spin", &o->transform());
    if (type == 0) {
        // A blade turning over as it flies.
        Part(spin, engine::PrimitiveType::Box, {0.05f, 0.5f, 0.09f}, {0, 0.1f, 0}, {0.86f, 0.88f, 0.95f, 1}, false,
             false);
        Part(spin, engine::PrimitiveType::Box, {0.07f, 0.18f, 0.07f}, {0, -0.22f, 0}, {0.3f, 0.2f, 0.2f, 1}, false,
             false);
        spin->transform().SetLocalEulerAngles({0, 90, 0});
        auto* r = o->AddComponent<RotateCtrl>();
        // The component sits on the root but is handed the child's transform; given the root's, it
        // would turn the whole shot.
        r->m_transform = &spin->transform();
        AddTrail(o, {0.9f, 0.9f, 1, 0.8f}, 0.1f, 0.1f);
    } else {
        // The dart gets no RotateCtrl, and its parts lie along forward, so it keeps pointing the
        // way it flies.
        Part(spin, engine::PrimitiveType::Cylinder, {0.03f, 0.45f, 0.03f}, {}, {0.25f, 0.5f, 0.2f, 1}, false);
        Part(spin, engine::PrimitiveType::Cone, {0.06f, 0.14f, 0.06f}, {0, 0, 0.28f}, {0.5f, 1, 0.35f, 1}, true);
        AddTrail(o, {0.45f, 1, 0.3f, 0.9f}, 0.06f, 0.15f);
    }
    o->AddComponent<ThrowKnifeCtrl>()->m_type = type;
    return o;
}

Color BulletColor(BattleAttribute a) {
    switch (a) {
        case BattleAttribute::Water: return {0.35f, 0.65f, 1, 1};
        case BattleAttribute::Fire: return {1, 0.5f, 0.12f, 1};
        case BattleAttribute::Thunder: return {1, 0.95f, 0.35f, 1};
        case BattleAttribute::Dark: return {0.7f, 0.3f, 1, 1};
        default: return {0.9f, 0.85f, 0.75f, 1};
    }
}

Object* BuildMageBullet(engine::Transform* parent, BattleAttribute a) {
    Object* o = Object::Create(MageBulletCtrl::GetName(a), parent);
    o->SetTag("MagicBall");
    Trigger(o, 0.3f);
    Color c = BulletColor(a);
    // A bright core in the element's colour inside a softer halo of it.
    Color core{c.r * 0.5f + 0.5f, c.g * 0.5f + 0.5f, c.b * 0.5f + 0.5f, 1};
    // The core is mixed half way to white: fire's {1, 0.5, 0.12} becomes {1, 0.75, 0.56}.
    Part(o, engine::PrimitiveType::Sphere, {0.3f, 0.3f, 0.3f}, {}, core, true);
    // Larger than the core but see-through, so the core still shows inside it.
    Part(o, engine::PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, {}, {c.r, c.g, c.b, 0.45f}, true);
    auto* glow = o->AddComponent<engine::Billboard>();
    glow->size = {1.0f, 1.0f};
    glow->color = {c.r, c.g, c.b, 0.55f};
    auto* sparks = o->AddComponent<engine::ParticleEmitter>();
    engine::ParticleSettings s = engine::ParticleSettings::Magic(c);
    s.lifetime = 0.35f;
    s.speed = 0.6f;
    s.radius = 0.15f;
    s.startSize = 0.28f;
    s.endSize = 0.05f;
    s.endColor = {c.r, c.g, c.b, 0};
    // `s` is a local value, so it is handed over only after its last change; later edits to it
    // would not reach the emitter.
    sparks->settings = s;
    // At 40 a second and 0.35 seconds of life, about 14 sparks are alive at once.
    sparks->rate = 40;
    sparks->Play();
    AddTrail(o, c, 0.22f, 0.15f);
    auto* ctrl = o->AddComponent<MageBulletCtrl>();
    ctrl->m_battleAttribute = a;
    return o;
}

void Register(const std::string& name, const engine::Templates::Builder& build, const char* folder) {
    // One builder serves both names, for example "ItemPrefab/Arrow" and "Arrow", so the two can't
    // drift apart.
    engine::Templates::RegisterBuilder(std::string(folder) + name, build);
    engine::Templates::RegisterBuilder(name, build);  // the room's network objects
}

// The constant exists to run this lambda during static initialisation, before main.
// RegisterBuilder, TemplateName and GetName are therefore called at that point and must not depend
// on statics of other files that may not be initialised yet.
const bool kRegistered = [] {
    Register("Arrow", BuildArrow, "ItemPrefab/");
    // Type 0 is the spinning knife and type 1 the dart, as BuildKnife tells them apart.
    for (int type = 0; type < 2; ++type)
        Register(ThrowKnifeCtrl::TemplateName(type), [type](engine::Transform* p) { return BuildKnife(p, type); },
                 "ItemPrefab/");
    // Runs over 0 to 4, the same range that ValidElement accepts, so each element it lets through
    // has a bullet.
    for (int i = 0; i < 5; ++i) {
        auto a = (BattleAttribute)i;
        // The element is captured by value, because the builder runs long after this loop variable
        // is gone.
        Register(MageBulletCtrl::GetName(a), [a](engine::Transform* p) { return BuildMageBullet(p, a); }, "Effect/");
    }
    // The soul arrow's kill: a pale violet burst.
    engine::Templates::RegisterBuilder("Effect/SoulExplosion", [](engine::Transform* parent) {
        // Registered under its path alone, without the bare name that Register adds for network
        // objects.
        Object* obj = Object::Create("SoulExplosion", parent);
        auto* p = obj->AddComponent<engine::ParticleEmitter>();
        engine::ParticleSettings s = engine::ParticleSettings::Burst({0.8f, 0.6f, 1, 1});
        s.speed = 6;
        s.startSize = 0.6f;
        s.endSize = 0.15f;
        s.endColor = {0.6f, 0.9f, 1, 0};
        s.gravity = -3;
        p->settings = s;
        p->burstCount = 70;
        auto* e = obj->AddComponent<InstantEffectCtrl>();
        // Play is not called here, unlike for the orb's sparks; the emitter is handed to the
        // effect's controller instead.
        e->m_particle = p;
        e->m_duration = 1.2f;
        return obj;
    });
    return true;
}();

}  // namespace
