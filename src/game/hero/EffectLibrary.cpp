// The game's particle effects: every "Effect/" + name that heroes, monsters, skills and the
// world play, built in code from a small table of kinds and colours. The colour says the
// element: physic steel, water blue, fire orange, thunder yellow, dark violet, light gold,
// poison green.
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Effects.h"
#include "engine/resources/Templates.h"
#include "game/hero/InstantEffectCtrl.h"

using engine::Color;
using engine::Object;
using engine::ParticleEmitter;
using engine::ParticleSettings;

namespace {

// Breath: a jet held at a jaw for as long as the breath lasts; Cleave: a long narrow jet;
// Storm: a wide ring that sweeps the ground about its centre; Blade: light falling along a
// line ahead; Slash: a wide arc before the caster; Tempest: a storm of blades or poison that
// fills the five units about the hero.
enum class Kind { Hit, Rain, Burst, Aura, Ring, Dome, Pillar, Spray, Nova, Level, Shield, Breath, Cleave, Storm, Blade, Slash, Tempest };

// One row of the table. The name is what follows "Effect/" in the template key, and it points at a
// string literal, so a copied row stays valid for the whole run.
struct EffectDef {
    const char* name;
    Kind kind;
    Color color;
};

// Every colour here has full alpha; the transparent end of a particle's life comes from Fade, not
// from a second colour.
constexpr Color kPhysic{0.85f, 0.85f, 0.8f, 1}, kWater{0.35f, 0.65f, 1, 1}, kFire{1, 0.55f, 0.15f, 1},
    kThunder{1, 0.95f, 0.35f, 1}, kDark{0.65f, 0.3f, 1, 1}, kLight{1, 0.88f, 0.5f, 1}, kPoison{0.45f, 0.95f, 0.3f, 1},
    kEarth{0.75f, 0.6f, 0.35f, 1}, kFrost{0.7f, 0.9f, 1, 1};

// The names are keys used as plain strings elsewhere: GlobalCtrl's hit and rain lists spell the
// first ten, so renaming a row here breaks them. Only kind and colour decide the look, so
// FireCleave and FireCleaveSmall are built alike and any difference in size must come from the
// code that plays them. The table must stay above kRegistered, which walks it during static
// initialisation.
const EffectDef kEffects[] = {
    {"HitPhysic", Kind::Hit, kPhysic}, {"HitWater", Kind::Hit, kWater}, {"HitFire", Kind::Hit, kFire},
    {"HitThunder", Kind::Hit, kThunder}, {"HitDark", Kind::Hit, kDark},
    {"RainPhysic", Kind::Rain, kPhysic}, {"RainWater", Kind::Rain, kWater}, {"RainFire", Kind::Rain, kFire},
    {"RainThunder", Kind::Rain, kThunder}, {"RainDark", Kind::Rain, kDark},
    {"LevelUp", Kind::Level, kLight}, {"Transfer", Kind::Pillar, kWater}, {"Dizzy", Kind::Aura, kThunder},
    {"EnhanceAttack", Kind::Aura, kFire}, {"EnhanceDefence", Kind::Aura, kWater},
    {"EnhanceRecovery", Kind::Aura, kPoison}, {"Invisible", Kind::Aura, kDark},
    {"DAX_Holy_Shield_Bubble_02", Kind::Shield, kLight}, {"ShadowEnchant", Kind::Aura, kDark},
    {"FireEnchant", Kind::Aura, kFire}, {"WaterEnchant", Kind::Aura, kWater},
    {"AuraCastShadow", Kind::Ring, kDark}, {"AuraCastLight", Kind::Ring, kLight},
    {"AuraCastSmallLight", Kind::Ring, kLight}, {"AuraCastFire", Kind::Ring, kFire},
    {"AuraRingFire", Kind::Ring, kFire}, {"AuraRingWater", Kind::Ring, kWater},
    {"AuraSimpleShadow", Kind::Aura, kDark}, {"FrostWall", Kind::Pillar, kFrost},
    {"HeavenSword", Kind::Blade, kLight}, {"StormDome", Kind::Tempest, kPhysic}, {"ArcaneDome", Kind::Tempest, kDark},
    {"ShadowSlash", Kind::Slash, kDark}, {"FireSlash", Kind::Slash, kFire}, {"PoisonWeaken", Kind::Aura, kPoison},
    {"SprayPhysicLarge", Kind::Spray, kPhysic}, {"VoidExplosion", Kind::Burst, kDark},
    {"EarthExplosionNormal", Kind::Burst, kEarth}, {"FrostExplosionNormal", Kind::Burst, kFrost},
    {"FireExplosionNormal", Kind::Burst, kFire}, {"LightExplosionNormal", Kind::Burst, kLight},
    {"ShadowExplosionNormal", Kind::Burst, kDark}, {"FirePillarBlast", Kind::Pillar, kFire},
    {"LightPrepare", Kind::Ring, kLight}, {"Trap", Kind::Ring, kEarth},
    {"NovaLightning", Kind::Nova, kThunder}, {"NovaFire", Kind::Nova, kFire}, {"NovaEarth", Kind::Nova, kEarth},
    {"NovaShadow", Kind::Nova, kDark},
    {"FirePrepare", Kind::Ring, kFire}, {"EarthPrepare", Kind::Ring, kEarth}, {"DarkStorm", Kind::Dome, kDark},
    {"FireCleave", Kind::Cleave, kFire}, {"WaterCleave", Kind::Cleave, kWater}, {"EarthCleave", Kind::Cleave, kEarth},
    {"LightningCleave", Kind::Cleave, kThunder}, {"FireSlash2", Kind::Spray, kFire},
    {"AuraSpinningFire", Kind::Storm, kFire}, {"AuraSpinningShadow", Kind::Storm, kDark},
    {"DamageOverTimeFire", Kind::Storm, kFire}, {"ShadowPillarBlast", Kind::Pillar, kDark},
    {"FrostPillarBlast", Kind::Pillar, kFrost}, {"WaterBeamBlast", Kind::Cleave, kWater},
    {"ShadowBeamBlast", Kind::Cleave, kDark}, {"SprayPhysicSmall", Kind::Breath, kPhysic},
    {"SprayDarkSmall", Kind::Breath, kDark}, {"SprayFireSmall", Kind::Breath, kFire}, {"SprayFire", Kind::Breath, kFire},
    {"SprayWater", Kind::Breath, kWater}, {"SprayPhysic", Kind::Breath, kPhysic},
    {"ShadowCleave", Kind::Cleave, kDark}, {"BlueFire", Kind::Cleave, Color{0.3f, 0.55f, 1, 1}},
    {"YellowFire", Kind::Cleave, Color{1, 0.85f, 0.2f, 1}},
    // Summons: a unit fading out, and the spirits' short cleaves.
    {"SummonDie", Kind::Nova, kLight}, {"FireCleaveSmall", Kind::Cleave, kFire}, {"WaterCleaveSmall", Kind::Cleave, kWater},
};

// Keeps the hue and drops only the alpha, so a particle thins out in its own colour instead of
// shifting towards another one.
Color Fade(Color c) { return {c.r, c.g, c.b, 0}; }

// The main system of a kind, with its burst, rate and the effect's default play time.
void Shape(const EffectDef& d, ParticleEmitter& p, float& playTime) {
    // The Magic preset is the base for the kinds that only adjust fields. Kinds that start from
    // Sparks or Burst replace the whole struct, so that assignment has to come first in their case
    // or it would wipe the edits made before it.
    ParticleSettings s = ParticleSettings::Magic(d.color);
    // Emission starts switched off and each case turns on a burst, a rate or both. A new Kind
    // without a case here would therefore build an effect that shows nothing. Aura, Dome, Tempest
    // and Shield emit at a steady rate and keep the duration of -1, so the only length they state
    // is their play time of 3.
    p.burstCount = 0;
    p.rate = 0;
    p.duration = -1;
    playTime = 1;
    switch (d.kind) {
        case Kind::Hit:
            s = ParticleSettings::Sparks(d.color);
            p.burstCount = 18;
            playTime = 0.6f;
            break;
        case Kind::Rain:
            // Particles fall away from the effect's own point, and nothing here raises that point.
            // At speed 9 for 0.5 seconds a drop covers about 4.5 units.
            s.direction = {0, -1, 0};
            s.spread = 8;
            s.speed = 9;
            s.radius = 1.6f;
            s.lifetime = 0.5f;
            s.startSize = 0.18f;
            s.shape = engine::EffectShape::Spark;
            p.rate = 120;
            p.duration = 0.8f;
            // Long enough for the last drops: emission stops at 0.8 and a drop lives 0.5, so the
            // last is gone at about 1.3.
            playTime = 1.4f;
            break;
        case Kind::Burst:
            s = ParticleSettings::Burst(d.color);
            s.speed = 7;
            s.startSize = 0.7f;
            s.endSize = 0.2f;
            // Needed with the plain blending below: without a fade to zero alpha the particles
            // would still be visible when their life ends.
            s.endColor = Fade(d.color);
            s.additive = false;  // added light washes a blast out to white on a bright meadow
            p.burstCount = 60;
            playTime = 1.2f;
            break;
        case Kind::Nova:
            s = ParticleSettings::Burst(d.color);
            s.direction = {0, 0.2f, 0};
            s.spread = 180;
            s.speed = 9;
            s.endColor = Fade(d.color);
            p.burstCount = 70;
            playTime = 1;
            break;
        case Kind::Aura:
            // A half-unit radius keeps the glow close around a unit's body.
            s.radius = 0.5f;
            s.gravity = -1.5f;
            s.lifetime = 1.1f;
            s.startSize = 0.22f;
            p.rate = 30;
            playTime = 3;
            break;
        case Kind::Ring:
            s.radius = 1;
            s.spread = 20;
            s.direction = {0, 1, 0};
            s.speed = 1.2f;
            p.rate = 50;
            p.duration = 0.8f;
            playTime = 1.5f;
            break;
        case Kind::Dome:
            s.radius = 2.5f;
            s.speed = 0.8f;
            s.lifetime = 1.4f;
            s.startSize = 0.35f;
            p.rate = 90;
            playTime = 3;
            break;
        case Kind::Pillar:
            s.radius = 0.6f;
            s.spread = 6;
            s.direction = {0, 1, 0};
            s.speed = 5;
            s.gravity = -2;
            s.lifetime = 0.9f;
            p.rate = 90;
            p.duration = 0.9f;
            playTime = 1.6f;
            break;
        case Kind::Spray:
            s = ParticleSettings::Burst(d.color);
            s.direction = {0, 0.1f, 1};
            s.spread = 35;
            s.speed = 10;
            s.endColor = Fade(d.color);
            p.burstCount = 50;
            playTime = 1;
            break;
        case Kind::Breath:
            s = ParticleSettings::Burst(d.color);
            // Ahead is +z in these directions, the same axis the blade's columns are laid along.
            s.direction = {0, 0.05f, 1};
            s.spread = 16;
            // Reach is speed times lifetime: 7 x 0.45 gives a jet of about 3 units. Changing
            // either one changes how far the breath seems to strike, though not what it hits.
            s.speed = 7;
            s.lifetime = 0.45f;
            s.endColor = Fade(d.color);
            p.rate = 90;
            p.duration = 1;  // the breath sets its own
            playTime = 2;
            break;
        case Kind::Cleave:
            s = ParticleSettings::Burst(d.color);
            s.direction = {0, 0.02f, 1};
            s.spread = 5;
            // High speed and a narrow spread make the long jet: 24 x 0.6 is about 14 units,
            // against about 3 for a breath.
            s.speed = 24;
            s.lifetime = 0.6f;
            s.endColor = Fade(d.color);
            p.burstCount = 90;
            playTime = 1;
            break;
        case Kind::Storm:
            s.radius = 8;  // the spinning rings strike circles of 5 to 10
            s.spread = 30;
            s.direction = {0, 1, 0};
            s.speed = 2;
            s.lifetime = 0.9f;
            s.startSize = 0.4f;
            // With a lifetime of 0.9 this keeps about 200 particles alive at once, which the wide
            // circle needs to read as a ring rather than as scattered dots.
            p.rate = 220;
            p.duration = 1;
            playTime = 1.8f;
            break;
        case Kind::Level:
            s.radius = 0.6f;
            s.direction = {0, 1, 0};
            s.spread = 15;
            s.speed = 3;
            p.rate = 60;
            p.duration = 0.8f;
            // The one steady kind besides Blade that also opens with a burst: 20 at once, then 60
            // x 0.8 = 48 more over the rise.
            p.burstCount = 20;
            playTime = 1.5f;
            break;
        case Kind::Slash:  // a wide arc sweeping the ground before the hero
            s = ParticleSettings::Burst(d.color);
            s.direction = {0, 0.05f, 1};
            s.spread = 80;
            s.speed = 11;
            // Drag slows the arc as it spreads, so it ends short of the 11 x 0.45, or about 5
            // units, that the speed alone would give.
            s.drag = 1.5f;
            s.lifetime = 0.45f;
            s.startSize = 0.6f;
            s.endSize = 0.25f;
            s.shape = engine::EffectShape::Spark;
            s.endColor = Fade(d.color);
            p.burstCount = 140;
            playTime = 0.9f;
            break;
        case Kind::Tempest:
            // Particles start within 4.5 units and drift at most 1.6 x 0.8, about 1.3 units, which
            // brings the storm's edge to roughly the five units it should fill.
            s.radius = 4.5f;
            s.direction = {0, 1, 0};
            s.spread = 70;
            s.speed = 1.6f;
            s.lifetime = 0.8f;
            s.startSize = 0.45f;
            s.endSize = 0.2f;
            s.shape = engine::EffectShape::Spark;
            s.startColor = {d.color.r, d.color.g, d.color.b, 0.9f};
            s.endColor = Fade(d.color);
            s.additive = false;  // a dark storm keeps its colour on a bright field
            p.rate = 220;
            playTime = 3;
            break;
        case Kind::Blade:  // light falling along the blade's line; the line's columns are children
            s.radius = 0.3f;
            s.direction = {0, -1, 0};
            s.spread = 3;
            // A fall of 12 x 0.3 = 3.6 units, enough to reach the ground from the columns, which
            // the builder hangs 3 units up. Lowering the speed or lifetime, or raising the
            // columns, could leave the light ending in mid-air.
            s.speed = 12;
            s.lifetime = 0.3f;
            s.startSize = 1.0f;
            s.endSize = 0.4f;
            s.startColor = {1, 0.95f, 0.75f, 0.9f};
            s.endColor = Fade(d.color);
            p.rate = 150;
            p.duration = 0.6f;
            p.burstCount = 40;
            playTime = 1.2f;
            break;
        case Kind::Shield:
            s.radius = 1.1f;
            s.speed = 0.2f;
            s.lifetime = 1.2f;
            s.startSize = 0.4f;
            p.rate = 40;
            playTime = 3;
            break;
    }
    // Settings are handed over once, after the switch, while burst, rate and duration were written
    // straight to the emitter.
    p.settings = s;
}

// The bool exists only so that the lambda runs during static initialisation. It registers builders
// and creates no objects; those appear when a template is asked for.
const bool kRegistered = [] {
    for (const EffectDef& d : kEffects) {
        // The row is captured by value, so each builder carries its own name, kind and colour. The
        // row named HitFire becomes the template "Effect/HitFire".
        engine::Templates::RegisterBuilder(std::string("Effect/") + d.name, [d](engine::Transform* parent) {
            Object* obj = Object::Create(d.name, parent);
            auto* p = obj->AddComponent<ParticleEmitter>();
            float playTime = 1;
            // Must run before the play time is stored and before the blade case below, since it
            // overwrites burst and rate.
            Shape(d, *p, playTime);
            auto* e = obj->AddComponent<InstantEffectCtrl>();
            e->m_particle = p;
            e->m_duration = playTime;
            // A blade strikes a line 15 units ahead: columns of the same light along it.
            if (d.kind == Kind::Blade) {
                // Shape has just set a rate of 150 and a burst of 40 here, so clearing them any
                // earlier would have no effect.
                p->rate = 0;  // the hero's own spot stays clear
                p->burstCount = 0;
                // Counting from 1 puts the columns at 2.4, 4.8 and so on up to 14.4, just inside
                // the 15 units, with none at the hero's feet.
                for (int i = 1; i <= 6; ++i) {
                    Object* col = Object::Create("Column", &obj->transform());
                    col->transform().SetLocalPosition({0, 3, i * 2.4f});
                    auto* c = col->AddComponent<ParticleEmitter>();
                    // Shape demands a play time, but the columns have no controller of their own
                    // and live by the parent's.
                    float unused = 1;
                    // Each column is a full blade emitter: 40 at once plus 150 x 0.6 = 90, so one
                    // cast of six columns spawns about 780 particles.
                    Shape(d, *c, unused);
                    // The controller's main particle is the silenced root, so the columns that
                    // give the light have to be listed separately for it to reach them.
                    e->m_particleSon.push_back(c);
                }
            }
            return obj;
        });
    }
    return true;
}();

}  // namespace
