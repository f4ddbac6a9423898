/*
 * Builds and hands out two kinds of marker. A minimap marker is a coloured disc that Make hangs on
 * a unit, with the GenOne functions choosing colour and scale. A mission marker is pooled: GetOne
 * takes a parked one or builds one that outlives scene loads, and Recycle parks it again in
 * m_listMissionTag. That list must hold each marker at most once, and only while it is inactive.
 */
#include "game/world/MiniMapTagCtrl.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/physics/Layers.h"
#include "engine/render/Effects.h"
#include "engine/render/Figure.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"

using engine::Color;
using engine::Object;

std::vector<MissionTagCtrl*> MissionTagCtrl::m_listMissionTag;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(MissionTagCtrl::m_listMissionTag);

const bool kRegistered = [] {
    // A flat disc seen from above by the minimap cameras only.
    engine::Templates::RegisterBuilder("ItemPrefab/MiniMapTag", [](engine::Transform* parent) {
        Object* o = Object::Create("MiniMapTag", parent);
        o->SetLayer(engine::Layers::kMiniMap);
        auto* d = o->AddComponent<engine::Decal>();
        d->size = 0.9f;
        d->shape = engine::EffectShape::Circle;
        d->lift = 0.3f;
        o->AddComponent<MiniMapTagCtrl>();
        return o;
    });
    // A gold diamond over the NPC's head.
    engine::Templates::RegisterBuilder("ItemPrefab/MissionTag", [](engine::Transform* parent) {
        Object* o = Object::Create("MissionTag", parent);
        Object* gem = Object::Create("Gem", &o->transform());
        // A square turned by 45 degrees stands on its corner, which makes the diamond.
        gem->transform().SetLocalEulerAngles({0, 0, 45});
        auto* b = gem->AddComponent<engine::Billboard>();
        b->size = {0.45f, 0.45f};
        b->color = {1, 0.82f, 0.25f, 0.95f};
        b->shape = engine::EffectShape::Square;
        b->upright = true;
        auto* m = o->AddComponent<MissionTagCtrl>();
        m->m_transform = &o->transform();
        // SetHandIn recolours the gem through this pointer and does nothing if it is null.
        m->m_gem = b;
        return o;
    });
    return true;
}();
}  // namespace

Color MiniMapTagCtrl::ColorOf(const NPC& npc) {
    switch (npc.m_career) {
        case NPCCareer::Warrior: return {0.8f, 0.3f, 0.3f, 0.8f};
        case NPCCareer::Archer: return {1, 0.8f, 0, 0.8f};
        case NPCCareer::Mage: return {0.3f, 0.5f, 1, 0.8f};
        case NPCCareer::Summoner: return {0.3f, 0.7f, 0.7f, 0.8f};
        case NPCCareer::Assassin: return {0.8f, 0.5f, 0, 0.8f};
        case NPCCareer::Poisoner: return {0.6f, 0.2f, 0.8f, 0.8f};
        default: return {1, 1, 1, 0.8f};
    }
}

Color MiniMapTagCtrl::ColorOf(const Monster& monster) {
    return monster.m_isDemon ? Color{1, 0, 0, 0.5f} : Color{1, 0.5f, 1, 0.5f};
}

Color MiniMapTagCtrl::SummonColor(bool isNPC) { return isNPC ? Color{1, 1, 1, 0.5f} : Color{1, 0.8f, 0, 0.5f}; }

MiniMapTagCtrl* MiniMapTagCtrl::Make(engine::Transform* parent, Color color, float scale) {
    Object* o = engine::Templates::Instantiate("ItemPrefab/MiniMapTag");
    if (!o) return nullptr;
    // Scaled while still without a parent, so the size is meant in world units. Under a parent
    // scaled by 2, a marker of scale 1 gets local scale 0.5 and looks the same as on other units.
    o->transform().SetLocalScale(o->transform().localScale() * scale);
    o->transform().SetParent(parent, true);  // keeps its world scale
    o->transform().SetLocalPosition({});
    if (auto* d = o->GetComponent<engine::Decal>()) d->color = color;
    // The minimap shows the unit by this dot, not by its body.
    if (auto* body = parent ? parent->object()->GetComponent<engine::Figure>() : nullptr) body->markedOnMaps = true;
    return o->GetComponent<MiniMapTagCtrl>();
}

MiniMapTagCtrl* MiniMapTagCtrl::GenOne(const NPC& npc, engine::Transform* parent) {
    return Make(parent, ColorOf(npc), 1);
}
MiniMapTagCtrl* MiniMapTagCtrl::GenOne(const Monster& monster, engine::Transform* parent) {
    return Make(parent, ColorOf(monster), monster.m_isBoss ? 15.0f : 1.0f);
}
MiniMapTagCtrl* MiniMapTagCtrl::GenOneSummon(bool isNPC, engine::Transform* parent) {
    return Make(parent, SummonColor(isNPC), 1);
}

// The marker parked longest is reused first. It comes back with its last position and colour, so
// the caller has to set both.
MissionTagCtrl* MissionTagCtrl::GetOne() {
    if (!m_listMissionTag.empty()) {
        MissionTagCtrl* m = m_listMissionTag.front();
        m_listMissionTag.erase(m_listMissionTag.begin());
        m->object()->SetActive(true);
        return m;
    }
    Object* o = engine::Templates::Instantiate("ItemPrefab/MissionTag");
    if (!o) return nullptr;
    Object::DontDestroyOnLoad(o);
    return o->GetComponent<MissionTagCtrl>();
}

void MissionTagCtrl::SetHandIn(bool handIn) {
    if (m_gem) m_gem->color = handIn ? engine::Color{0.35f, 0.95f, 0.45f, 0.95f} : engine::Color{1, 0.82f, 0.25f, 0.95f};
}

void MissionTagCtrl::Recycle() {
    // A second call finds the marker inactive and stops. Without this it would be parked twice,
    // and GetOne could give the same marker to two NPCs.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    m_listMissionTag.push_back(this);
}

// The turn is multiplied on the left because the axis is given in world space. The step is per
// frame, so a full turn takes 720 frames.
void MissionTagCtrl::Update() {
    transform().SetRotation(engine::Quaternion::AngleAxis(0.5f, transform().up()) * transform().rotation());
}

// A parked marker that is destroyed must leave the pool, or GetOne would return a dangling
// pointer. For a marker in use this changes nothing.
void MissionTagCtrl::OnDestroy() {
    m_listMissionTag.erase(std::remove(m_listMissionTag.begin(), m_listMissionTag.end(), this), m_listMissionTag.end());
}
