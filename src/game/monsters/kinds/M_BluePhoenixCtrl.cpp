/*
 * Runs the blue phoenix's think, breathe and recover loop, plus its single rebirth. Update picks a
 * target and starts the animation; the clip's events then call ExecuteAttack for the damage and
 * EndAttack for the pause. m_hasReborn, cleared by InitSpecial, is what limits the rebirth to one.
 */
#include "game/monsters/kinds/M_BluePhoenixCtrl.h"

#include "engine/anim/AnimEvents.h"

ZARN_REGISTER_BEHAVIOUR(M_BluePhoenixCtrl);
ZARN_ANIM_EVENT(M_BluePhoenixCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_BluePhoenixCtrl, EndAttack);

using engine::Vector3;

void M_BluePhoenixCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_BluePhoenixCtrl::PrepareSkill);
}

void M_BluePhoenixCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_BluePhoenixCtrl::UpdateBehaviour() {
    if (!ThinkGate(12, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 8, 3, 5)) return;
    // It stops at 4 while the breath judges a line of 5. The return also applies while it is still
    // turning, so it doesn't walk on before facing the target.
    if (Reach(target) < 4) {
        if (StopAndFace(p, 20)) StartAttack();
        return;
    }
    SetDestination(p);
}

void M_BluePhoenixCtrl::StartAttack() { StartAnim(3, m_attackIndex); }

bool M_BluePhoenixCtrl::JudgeAttack(PlayerUnit* u) const { return InLine(u, CirclePos(), Forward(), 5, 1.8f); }

void M_BluePhoenixCtrl::ExecuteAttack() {
    if (m_isDying) return;
    EffectFacing("BlueFire", Pos() + Vector3{0, 1.5f, 0} + Forward() * 1.5f, Forward());
    Sound(SoundType::AttackMage, Pos());
    StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u); }, 1, false);
}

void M_BluePhoenixCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}

// True means the death was averted; a second call returns false and leaves HP alone.
bool M_BluePhoenixCtrl::ExecuteReborn() {
    if (m_hasReborn) return false;
    // When the call can't be sent, the effect is played locally instead.
    if (!SendToAll("PrepareSkill")) PrepareSkill();
    // Status effects, cool-downs and the running animation carry on into the second life.
    m_hp = m_hpLimit;
    m_hasReborn = true;
    return true;
}

void M_BluePhoenixCtrl::PrepareSkill() {
    if (!m_transform) return;  // a copy whose body is not set up yet
    Effect("EarthPrepare", Pos() + Vector3{0, 0.2f, 0});
}
