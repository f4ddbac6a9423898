/*
 * Supplies the steps from which a monster kind builds its frame. ThinkGate relaxes the aggro range
 * and picks the deciding frames; target, distance and shape helpers then inform the choice of
 * action. StartAnim marks the body busy through m_attackTime, and Recover replaces that with the
 * rest that follows. CallSon and TickSkillCD meet in m_skillCD: one sets it, the other runs it
 * down. Son slots pair a weak handle with a spawn serial, so a pooled monster in a new life is not
 * taken for the old son.
 */
#include "game/monsters/kinds/UniqueKindCtrl.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/Monster.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/MoveBombCtrl.h"

using engine::Vector3;

// The relax step uses the plain frame time, so this must run every frame, not just on deciding
// ones. A step may land slightly under the floor; the next call snaps it back. With an interval of
// 5, the result is true on frames 0, 5, 10 and so on; the interval must not be zero.
bool UniqueKindCtrl::ThinkGate(float floor, float decay) {
    if (m_battleJugeDis > floor) m_battleJugeDis -= decay * engine::Time::deltaTime;
    else m_battleJugeDis = floor;
    return engine::Time::frameCount % m_updateInteval == 0;
}

PlayerUnit* UniqueKindCtrl::TargetOrIdle() {
    PlayerUnit* target = GetAttackTarget();
    if (!target) PlayIdleAnimation();
    return target;
}

// Meant for frames that passed ThinkGate: one call stands for the whole interval. At 0.02 s per
// frame and an interval of 5 it takes off 0.1 s; called every frame it would run the cool-down
// five times too fast.
void UniqueKindCtrl::TickSkillCD() { m_skillCD -= engine::Time::deltaTime * (float)m_updateInteval; }

bool UniqueKindCtrl::EvadeIfThreatened(Vector3 targetPos, float threat, float evadeCD, float evadeDis) {
    if (m_evadeCD > 0 || m_arrowEvade < threat) return false;
    StartEvadeArrow(targetPos, evadeCD, evadeDis);
    return true;
}

void UniqueKindCtrl::Stop() {
    // Sending the agent to where it already stands ends the walk while leaving the agent enabled
    // for the next order.
    if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(Pos());
}

bool UniqueKindCtrl::StopAndFace(Vector3 targetPos, float angle) {
    Stop();
    if (GetAngle(targetPos) <= angle) return true;
    StartRotate(targetPos - Pos());
    return false;
}

// Turns negative when the centre distance is less than the target's radius: 0.3 apart with radius
// 0.5 gives -0.2, which still passes a "closer than" test.
float UniqueKindCtrl::Reach(PlayerUnit* target) const {
    return Vector3::Distance(Pos(), target->GetTransform()->position()) - target->GetRadius();
}

void UniqueKindCtrl::StartAnim(int state, int index) {
    m_curAnimIndex = -1;
    m_attackTime = 6;
    m_attackIndex = index;
    SetAnimState(state);
    SetAnimSpeed(1);
}

void UniqueKindCtrl::Recover(float normal, float hard) {
    m_attackTime = IsHard() ? hard : normal;
    SetAnimState(0);
    SetAnimSpeed(1);
}

bool UniqueKindCtrl::IsHard() { return Player::m_difficulty >= GameDifficulty::Hard; }

float UniqueKindCtrl::DrawSkillCD(int belowNormal, int normal, int hardAndAbove) const {
    int m = Player::m_difficulty < GameDifficulty::Normal ? belowNormal
            : Player::m_difficulty == GameDifficulty::Normal ? normal : hardAndAbove;
    // The integer range leaves out its upper end: a base of 10 draws 10 to 14 before the factor is
    // applied.
    return (float)engine::Random::Range(m, m + 5) * GetCDFactor();
}

void UniqueKindCtrl::StrikeQuiet(PlayerUnit* unit, float factor) {
    if (!unit || !m_monster) return;
    float rebound = unit->BeAttack(m_monster->m_battleAttribute, GetAttackVal(false) * factor,
                                   m_monster->m_info.m_poisonDamage);
    // BeAttack returns the damage thrown back at the striker; amounts of 1 or less are dropped.
    if (rebound > 1) ReduceHP(rebound, true, true, false);
}

bool UniqueKindCtrl::InLine(PlayerUnit* u, Vector3 origin, Vector3 dir, float length, float width) const {
    return GlobalCtrl::JudgeInLineRange(u->GetTransform()->position(), u->GetRadius(), origin, dir, length, width);
}

bool UniqueKindCtrl::InFan(PlayerUnit* u, Vector3 origin, Vector3 dir, float angle, float radius) const {
    return GlobalCtrl::JudgeInFanRange(u->GetTransform()->position(), u->GetRadius(), origin, dir, angle, radius);
}

bool UniqueKindCtrl::InCircle(PlayerUnit* u, Vector3 centre, float radius) {
    // Comparing squares spares the root; a unit exactly on the edge counts as outside.
    return (u->GetTransform()->position() - centre).SqrMagnitude() < radius * radius;
}

Vector3 UniqueKindCtrl::Unit(Vector3 v) {
    float len = v.Magnitude();
    return len > 0.00001f ? v / len : Vector3{};
}

void UniqueKindCtrl::Effect(const std::string& name, Vector3 pos) { InstantEffectCtrl::GenOne(name, nullptr, pos, -1); }

void UniqueKindCtrl::EffectFacing(const std::string& name, Vector3 pos, Vector3 dir) {
    InstantEffectCtrl::GenOne(name, pos, dir, -1);
}

void UniqueKindCtrl::Sound(SoundType type, Vector3 at) { SoundManager::Play3D(type, at, 1); }

engine::Transform* UniqueKindCtrl::Point(const char* name, Vector3 localPos) {
    // A point made below carries the searched name, so a later call finds it here instead of
    // adding a second one.
    if (engine::Transform* t = transform().Find(name)) return t;
    engine::Object* o = engine::Object::Create(name, &transform());
    o->transform().SetLocalPosition(localPos);
    return &o->transform();
}


void UniqueKindCtrl::Telegraph(const char* effect, float height) const { Effect(effect, Pos() + Vector3{0, height, 0}); }

CommonMonsterCtrl* SonSlot::Living() const {
    CommonMonsterCtrl* m = son.Get();
    // The weak handle alone is not enough: a pooled son remains a valid object, inactive at first
    // and later active again under another serial.
    if (!m || !m->object()->activeSelf() || m->spawnSerial() != serial) return nullptr;
    return m;
}

bool UniqueKindCtrl::AnySlotFree(std::span<const SonSlot> slots) {
    return std::any_of(slots.begin(), slots.end(), [](const SonSlot& s) { return !s.Living(); });
}

// Needs at least one slot, and ids and sides at least as long as slots. The index moves on whether
// a son was called, provoked or could not be made, so with two slots the calls go 0, 1, 0.
void UniqueKindCtrl::CallSon(std::span<SonSlot> slots, int& genIndex, std::span<const char* const> ids,
                              std::span<const float> sides, const char* arrivalCall,
                              void (*arrive)(UniqueKindCtrl&, Vector3)) {
    // A negative index becomes huge in the unsigned cast, so it falls back to slot 0 just like one
    // past the end.
    size_t s = (size_t)genIndex < slots.size() ? (size_t)genIndex : 0;
    if (CommonMonsterCtrl* living = slots[s].Living()) {
        living->m_battleJugeDis = 100;
        m_skillCD = 5;
    } else {
        // Set before the son is fetched, so a failed spawn also costs the full 20 s and is not
        // retried at once.
        m_skillCD = 20;
        Vector3 place = Pos() + Forward() * 2.2f + Right() * sides[s];
        if (CommonMonsterCtrl* son = CommonMonsterCtrl::GetOne(ids[s], false, nullptr)) {
            slots[s].son.Reset(son);
            // Handle and serial must be stored together; with an old serial, Living would report
            // the new son as gone.
            slots[s].serial = son->spawnSerial();
            son->SetPosition(place);
            son->m_specialType = 1;
            son->m_battleJugeDis = 100;
            Vector3 at = son->transform().position();
            // When the send returns false, the arrival is run directly on this copy.
            if (!SendToAll(arrivalCall, at)) arrive(*this, at);
            GlobalCtrl::m_listMonsterCtrl.push_back(son);
        }
    }
    genIndex = (int)((s + 1) % slots.size());
}

bool UniqueKindCtrl::LaunchBomb(const char* prefabName, Vector3 start, Vector3 dir, float speed, float life) {
    MoveBombCtrl* bomb = MoveBombCtrl::GetOne(prefabName);
    if (!bomb) return false;
    // The bomb's velocity is the product, so `speed` holds only if `dir` has unit length.
    bomb->StartMove(start, dir * speed, life, m_monster->m_battleAttribute, 2 * GetAttackVal(false), 3);
    return true;
}

// Builds the clip as JSON text. The names go in unescaped, so they must hold no quotes or
// backslashes. An empty event list gives "events": [].
std::string AttackClip(const char* name, int state, float length,
                       std::initializer_list<std::pair<float, const char*>> events) {
    std::string s = std::string(R"({"name": ")") + name + R"(", "animState": )" + std::to_string(state) +
                    R"(, "length": )" + GlobalCtrl::GetFloatStr(length) + R"(, "loop": false, "events": [)";
    bool first = true;
    for (auto [time, fn] : events) {
        if (!first) s += ", ";
        first = false;
        s += R"({"time": )" + GlobalCtrl::GetFloatStr(time) + R"(, "function": ")" + fn + "\"}";
    }
    return s + "]}";
}
