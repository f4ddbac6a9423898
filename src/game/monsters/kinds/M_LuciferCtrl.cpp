#include "game/monsters/kinds/M_LuciferCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "game/core/CameraCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"

ZARN_REGISTER_BEHAVIOUR(M_LuciferCtrl);
ZARN_ANIM_EVENT(M_LuciferCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_LuciferCtrl, EndAttack);

using engine::Vector3;

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "Lucifer",
    AttackClip("Cleave", 3, 1.4f, {{0.8f, "ExecuteAttack"}, {1.35f, "EndAttack"}}) + ",\n" +
        AttackClip("Slash", 4, 0.9f, {{0.35f, "ExecuteAttack"}, {0.85f, "EndAttack"}}));
constexpr float kBehind = 1.5f;
// How far from the point behind the hero the landing may move to reach the mesh: enough
// to step out of a wall the hero backs onto, not enough to land in another room.
constexpr float kSnap = 2;
constexpr float kProvoked = 20;
}  // namespace

void M_LuciferCtrl::InitSpecial() {
    m_specialAttackCD = engine::Random::Range(6.0f, 12.0f);
    m_jumpCount = 0;
}

void M_LuciferCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_LuciferCtrl::PrepareSkill);
    BindFromRunner(net, "PrepareTransfer", &M_LuciferCtrl::PrepareTransfer);
}

void M_LuciferCtrl::Update() {
    // The jump timer runs while provoked, busy, stunned and turning time included.
    if (!m_isDying && m_battleJugeDis > kProvoked) m_specialAttackCD -= engine::Time::deltaTime;
    if (RunGate()) UpdateBehaviour();
}

void M_LuciferCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 0.5f)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    if (m_specialAttackCD < 0 && Jump()) return;
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 12, 3, 5)) return;
    float d = Reach(target);
    if (d < 12 && m_skillCD < 0) {
        if (!StopAndFace(p, 15)) return;
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        StartAttack(true);
        return;
    }
    if (d < 2) {
        if (StopAndFace(p, 10)) StartAttack(false);
        return;
    }
    SetDestination(p);
}

bool M_LuciferCtrl::JumpPoint(Vector3 heroPos, Vector3 heroForward, Vector3& point) {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(heroPos - heroForward * kBehind, hit, kSnap, engine::NavMesh::AllAreas))
        return false;
    point = hit.position;
    return true;
}

bool M_LuciferCtrl::Jump() {
    // Behind the local hero, whatever the current target; with no mesh near that spot the
    // timer stays run out and the jump waits for a think step where there is one.
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (!hero) return false;
    Vector3 heroForward = hero->transform().forward();
    Vector3 dest;
    if (!JumpPoint(hero->transform().position(), heroForward, dest)) return false;
    m_specialAttackCD = engine::Random::Range(7.0f, 15.0f);
    Vector3 from = Pos();
    if (!SendToAll("PrepareTransfer", from)) PrepareTransfer(from);
    SetPosition(dest);
    if (!SendToAll("PrepareTransfer", dest)) PrepareTransfer(dest);
    Vector3 facing{heroForward.x, 0, heroForward.z};
    if (facing.SqrMagnitude() > 1e-10f) m_transform->SetRotation(engine::Quaternion::LookRotation(facing));
    StartAttack(false);
    ++m_jumpCount;
    return true;
}

// The skill is index 0 (AnimState 3) and the sword index 1 (AnimState 4).
void M_LuciferCtrl::StartAttack(bool isRange) { StartAnim(isRange ? 3 : 4, isRange ? 0 : 1); }

void M_LuciferCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

void M_LuciferCtrl::PrepareTransfer(Vector3 pos) { Effect("Transfer", pos); }

bool M_LuciferCtrl::JudgeAttack(PlayerUnit* u, Vector3 forward) const {
    return m_attackIndex == 1 ? InLine(u, CirclePos(), forward, 2.5f, 0.4f) : InLine(u, CirclePos(), forward, 15, 1.5f);
}

void M_LuciferCtrl::ExecuteAttack() {
    if (m_isDying) return;
    Vector3 f = Forward(), r = Right();
    if (m_attackIndex == 1) {
        StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u, f); }, 1, true);
        return;
    }
    CameraCtrl::Shake(0.5f, 0);
    Sound(SoundType::FireExplosion, Pos());
    for (Vector3 dir : {f, f * 2 + r, f * 2 - r, f + r, f - r}) {
        dir = Unit(dir);
        EffectFacing("ShadowCleave", Pos() + Vector3{0, 0.5f, 0}, dir);
        StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u, dir); }, 2, false);
    }
}

void M_LuciferCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(1.5f, 1);
}
