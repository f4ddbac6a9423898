/*
 * Runs the death angel: a three-bolt spread up close and a spiral of bombs when the skill is due.
 * The spiral keeps its progress in the rotation of the launch point: StartAttack lines it up with
 * the body, then each ExecuteSkill event turns it and fires one bomb. Bolts and bombs are launched
 * by the owner alone.
 */
#include "game/monsters/kinds/M_DeathAngelCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "game/monsters/RangedCycle.h"

ZARN_REGISTER_BEHAVIOUR(M_DeathAngelCtrl);
ZARN_ANIM_EVENT(M_DeathAngelCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_DeathAngelCtrl, ExecuteSkill);
ZARN_ANIM_EVENT(M_DeathAngelCtrl, EndAttack);

using engine::Vector3;

namespace {
// The spiral: six bombs, a twelfth of a turn apart.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "DeathAngel",
    AttackClip("Bolts", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Spiral", 4, 2.0f,
                   {{0.5f, "ExecuteSkill"}, {0.7f, "ExecuteSkill"}, {0.9f, "ExecuteSkill"}, {1.1f, "ExecuteSkill"},
                    {1.3f, "ExecuteSkill"}, {1.5f, "ExecuteSkill"}, {1.95f, "EndAttack"}}));

// The plain distance between centres: this kind does not count the target's radius.
float CentreDistance(Vector3 a, PlayerUnit* target) { return Vector3::Distance(a, target->GetTransform()->position()); }
}  // namespace

void M_DeathAngelCtrl::FindPoints() {
    if (!m_transformForward) m_transformForward = Point("Launch", {0, 1.2f, 0.6f});
}

void M_DeathAngelCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_DeathAngelCtrl::PrepareSkill);
}

void M_DeathAngelCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_DeathAngelCtrl::UpdateBehaviour() {
    if (!ThinkGate(12, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 12, 3, 5)) return;
    float d = CentreDistance(Pos(), target);
    // Unlike the bolts, the spiral needs no facing, so the angel just stops and casts at once.
    if (d < 8 && m_skillCD < 0) {
        Stop();
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        StartAttack(true);
        return;
    }
    if (d < 5) {
        if (StopAndFace(p, 20)) StartAttack(false);
        return;
    }
    SetDestination(p);
}

void M_DeathAngelCtrl::StartAttack(bool isSkill) {
    StartAnim(isSkill ? 4 : 3, isSkill ? 1 : 0);
    // Resets what the last spiral left behind; without it the next one would begin wherever the
    // previous one ended.
    if (m_transformForward) m_transformForward->SetRotation(m_transform->rotation());
}

void M_DeathAngelCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 1);
}

void M_DeathAngelCtrl::ExecuteSkill() {
    // Even while dying: a spiral under way finishes.
    if (!IsOwner() || !m_transformForward) return;
    // Turned before firing, so the six events send bombs at 30, 60, 90, 120, 150 and 180 degrees
    // from the facing at the start, and none straight ahead.
    m_transformForward->Rotate({0, 30, 0});
    Vector3 dir = Unit(m_transformForward->forward());
    // The bomb starts 1.5 out along its own direction, so the starting points fan out as well.
    LaunchBomb("MoveBombThunder", m_transformForward->position() + dir * 1.5f, dir, 5, 2);
}

void M_DeathAngelCtrl::ExecuteAttack() {
    // Here dying does cancel the shot, in contrast to the spiral.
    if (!IsOwner() || m_isDying) return;
    Sound(SoundType::AttackMage, Pos());
    Vector3 f = Forward(), r = Right();
    // One shot goes straight ahead and two go about 26.6 degrees to either side, since right is
    // half as long as the doubled forward. They follow the body's facing at the moment of firing,
    // not a stored aim.
    for (Vector3 dir : {f, Unit(f * 2 + r), Unit(f * 2 - r)}) FireMageBullet(*this, dir, 1.5f, 5, 1);
}

void M_DeathAngelCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
