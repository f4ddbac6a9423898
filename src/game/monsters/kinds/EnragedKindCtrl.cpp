/*
 * Adds a one-way second phase to a monster. InitSpecial prepares a hidden aura and clears
 * m_startSkill; StartPhaseIfDue plays the phase animation once HP is low enough, and EnterPhase,
 * meant for that animation's event, sets the flag and shows the aura. The flag then switches the
 * damage factor and the defence bonus.
 */
#include "game/monsters/kinds/EnragedKindCtrl.h"

#include <algorithm>

#include "engine/render/Effects.h"
#include "game/content/Monster.h"

namespace {
// The aura's colour by element: the phase reads at a glance as the monster's own power.
engine::Color AuraColor(BattleAttribute a) {
    switch (a) {
        case BattleAttribute::Water: return {0.35f, 0.65f, 1, 1};
        case BattleAttribute::Fire: return {1, 0.45f, 0.12f, 1};
        case BattleAttribute::Thunder: return {1, 0.92f, 0.3f, 1};
        case BattleAttribute::Dark: return {0.7f, 0.25f, 1, 1};
        default: return {1, 0.25f, 0.2f, 1};
    }
}
}  // namespace

void EnragedKindCtrl::InitSpecial() {
    MakeAura();
    m_skillEffect->SetActive(false);
    m_startSkill = false;
}

// Can be called repeatedly: it keeps an aura it already has, then looks for a child named
// SkillEffect, and builds one only if both are absent.
void EnragedKindCtrl::MakeAura() {
    if (m_skillEffect) return;
    if (engine::Transform* t = transform().Find("SkillEffect")) {
        m_skillEffect = t->object();
        return;
    }
    engine::Color c = AuraColor(m_monster ? m_monster->m_battleAttribute : BattleAttribute::Physic);
    m_skillEffect = engine::Object::Create("SkillEffect", &transform());
    auto* ring = m_skillEffect->AddComponent<engine::Decal>();
    ring->shape = engine::EffectShape::Ring;
    // The 0.6 minimum keeps the ring visible on small bodies: radius 0.4 gives 1.32, radius 1
    // gives 2.2.
    ring->size = std::max(m_radius, 0.6f) * 2.2f;
    ring->color = {c.r, c.g, c.b, 0.9f};
    ring->additive = true;
    engine::Object* flames = engine::Object::Create("Flames", &m_skillEffect->transform());
    auto* p = flames->AddComponent<engine::ParticleEmitter>();
    p->settings = engine::ParticleSettings::Magic(c);
    p->settings.radius = std::max(m_radius, 0.6f);
    p->settings.direction = {0, 1, 0};
    p->settings.spread = 20;
    p->settings.speed = 1.6f;
    p->settings.lifetime = 1.1f;
    p->rate = 40;
    p->Play();
}

// With a limit of 1000 and a share of 0.35, 350 HP does not start the phase and 349 does. The flag
// is not set here, so until EnterPhase runs the test can hold again.
bool EnragedKindCtrl::StartPhaseIfDue(double share, int state, int phaseIndex) {
    if (m_startSkill || !(m_hp < m_hpLimit * share)) return false;
    Stop();
    StartAnim(state, phaseIndex);
    return true;
}

void EnragedKindCtrl::EnterPhase() {
    m_startSkill = true;
    MakeAura();
    m_skillEffect->SetActive(true);
    engine::ParticleEmitter::PlayInChildren(*m_skillEffect);
}

float EnragedKindCtrl::PhaseDefence(bool weaponRot, float bonus) {
    // The qualified call goes straight to the base version, so an override of GetDefenceVal can
    // use this method without calling itself.
    float d = CommonMonsterCtrl::GetDefenceVal(weaponRot);
    return m_startSkill ? d + bonus : d;
}
