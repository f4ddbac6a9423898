/*
 * Drives the chaos mage: a close bolt, a long cleave on a cooldown, and a one-way change into the
 * enraged phase. UpdateBehaviour chooses and starts an animation, and m_attackIndex carries that
 * choice to ExecuteAttack, which runs later from the clip's event. The skill's warning is sent to
 * every copy before the cleave starts.
 */
#include "game/monsters/kinds/M_ChaosMageCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "game/monsters/RangedCycle.h"
#include "game/content/Monster.h"
#include "game/core/CameraCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_ChaosMageCtrl);
ZARN_ANIM_EVENT(M_ChaosMageCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_ChaosMageCtrl, EndAttack);

using engine::Vector3;

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "ChaosMage",
    AttackClip("Bolt", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Cleave", 4, 1.3f, {{0.7f, "ExecuteAttack"}, {1.25f, "EndAttack"}}) + ",\n" +
        AttackClip("Rage", 7, 1.6f, {{0.8f, "ExecuteAttack"}, {1.55f, "EndAttack"}}));
// Follows the bolt (0) and the cleave (1); ExecuteAttack tells the rage clip apart by this value
// alone.
constexpr int kPhaseIndex = 2;
}

void M_ChaosMageCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_ChaosMageCtrl::PrepareSkill);
}

void M_ChaosMageCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_ChaosMageCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    // Checked before any target is sought, so the rage can start with nobody near. With a limit of
    // 1000 HP it is due below 350.
    if (!m_startSkill && m_hp < m_hpLimit * kShare35) {
        StartSkill();
        return;
    }
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 10, 3, 5)) return;
    float d = Reach(target);
    // The cooldown must be below zero; exactly 0 still waits. A failed facing check returns before
    // the telegraph and the new draw, so turning doesn't spend the skill.
    if (d < 12 && m_skillCD < 0) {
        if (!StopAndFace(p, 10)) return;
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(25, 17, 12);
        StartAttack(true);
        return;
    }
    if (d < 5) {
        if (!StopAndFace(p, 10)) return;
        SendAim(p);
        StartAttack(false);
        return;
    }
    SetDestination(p);
}

void M_ChaosMageCtrl::StartSkill() { StartPhaseIfDue(kShare35, 7, kPhaseIndex); }

void M_ChaosMageCtrl::StartAttack(bool isRange) { StartAnim(isRange ? 4 : 3, isRange ? 1 : 0); }

void M_ChaosMageCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

bool M_ChaosMageCtrl::JudgeAttack(PlayerUnit* u) const { return InLine(u, CirclePos(), Forward(), 15, 1); }

void M_ChaosMageCtrl::ExecuteAttack() {
    // Comes before the dying check so that a mage killed in mid-cast still clears its warning.
    RecycleSkillRange();
    if (m_isDying) return;
    if (m_attackIndex == kPhaseIndex) {
        EnterPhase();
        return;
    }
    if (m_attackIndex == 1) {
        CameraCtrl::Shake(0.5f, 0);
        // Without monster data the cleave falls back to fire.
        bool water = m_monster && m_monster->m_battleAttribute == BattleAttribute::Water;
        EffectFacing(water ? "WaterCleave" : "FireCleave", Pos() + Vector3{0, 0.5f, 0}, Forward());
        Sound(SoundType::FireExplosion, Pos());
        StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u); }, 2, false);
        return;
    }
    // The cleave above is judged on each copy that gets the event, but the bolt is fired by the
    // owner alone, so one shot doesn't become several.
    if (!IsOwner()) return;
    Sound(SoundType::AttackMage, Pos());
    FireMageBullet(*this, m_tmpVec, 1.5f, 5, 1);
}

void M_ChaosMageCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
