/*
 * Drives a melee monster from the numbers in its MeleeRecord. Update ages the aggro distance and,
 * on thinking frames, picks a target and then sidesteps, turns, attacks or walks. StartAttack only
 * chooses an attack and sets the animation state; the damage comes later, when the clip raises
 * ExecuteAttack, and EndAttack then begins the recovery. AttackClips writes clips whose events
 * raise those two calls, so the record's timings, the animation states from 3 up and the attack
 * index have to stay in step.
 */
#include "game/monsters/MeleeCycle.h"

#include <algorithm>

#include "engine/anim/AnimEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/PlayerUnit.h"
#include "game/monsters/HitShapes.h"
#include "game/player/Player.h"

// These names must match the function names AttackClips writes into its events.
ZARN_ANIM_EVENT(MeleeCycle, ExecuteAttack);
ZARN_ANIM_EVENT(MeleeCycle, EndAttack);

namespace {
// What a template's "meleeForm" sets; the kind reads it when it wakes.
class MeleeFormTemplate : public engine::Component {
public:
    int type = 0;
    bool hasType = false, isWarrior = false, isFat = false;
    std::string jaw, base;
};

const bool kReader = [] {
    engine::Templates::RegisterComponentReader("meleeForm", [](engine::Object& o, engine::JsonValue d) {
        auto* t = o.AddComponent<MeleeFormTemplate>();
        if (d.Has("type")) {
            // A type that does not parse leaves hasType false, so the kind can tell it from a type
            // that was given.
            t->hasType = engine::cell::ParseInt(d.Get("type").Text(), t->type);
            if (!t->hasType) engine::LogWarning(o.name() + ": meleeForm type must be a whole number");
        }
        t->isWarrior = d.Get("isWarrior").Text() == "true";
        t->isFat = d.Get("isFat").Text() == "true";
        if (d.Has("jaw")) t->jaw = d.Get("jaw").Str();
        if (d.Has("base")) t->base = d.Get("base").Str();
    });
    return true;
}();

}  // namespace

// The meaning of a and b changes with the kind; a circle uses neither b nor the direction.
bool MeleeShape::Hits(PlayerUnit* unit, engine::Vector3 origin, engine::Vector3 dir) const {
    switch (kind) {
        case Kind::Line: return hitshape::Line(unit, origin, dir, a, b);
        case Kind::Fan: return hitshape::Fan(unit, origin, dir, a, b);
        case Kind::Circle: return hitshape::Circle(unit, origin, a);
    }
    return false;
}

// A hard recovery of 0 counts as set, since only a negative one falls back: Recover(1, 0.5) gives
// 0.5 s on Hard and Very Hard and 1 s otherwise, while Recover(1) gives 1 s everywhere.
float MeleeRecord::Recovery(GameDifficulty difficulty) const {
    bool hard = difficulty == GameDifficulty::Hard || difficulty == GameDifficulty::VeryHard;
    return hard && hardRecovery >= 0 ? hardRecovery : recovery;
}

MeleeRecord& MeleeRecord::Evades(float threat, float cd, float dis) {
    evadeThreat = threat;
    evadeCD = cd;
    evadeDis = dis;
    return *this;
}

MeleeRecord& MeleeRecord::Reach(float distance, float turn) {
    reach = distance;
    turnAngle = turn;
    return *this;
}

MeleeRecord& MeleeRecord::Single(MeleeAttack attack) {
    // Uniform fills the array and also sets the choice, so the real choice must be written after
    // it; the builders below keep the same order.
    Uniform({attack});
    choice = MeleeChoice::Single;
    return *this;
}

// Starts the list afresh, so a later call replaces the attacks of an earlier one. Attacks beyond
// the array's three places are dropped.
MeleeRecord& MeleeRecord::Uniform(std::initializer_list<MeleeAttack> list) {
    choice = MeleeChoice::Uniform;
    count = 0;
    for (const MeleeAttack& a : list)
        if (count < (int)attacks.size()) attacks[count++] = a;
    return *this;
}

MeleeRecord& MeleeRecord::First(std::initializer_list<MeleeAttack> list) {
    Uniform(list);
    choice = MeleeChoice::First;
    return *this;
}

// The second attack in the list is the rare one: with chanceN 4 it comes up one time in four, and
// the first attack otherwise. The list needs two attacks for that index to be within the count.
MeleeRecord& MeleeRecord::OneIn(int chanceN, std::initializer_list<MeleeAttack> list) {
    Uniform(list);
    choice = MeleeChoice::OneIn;
    n = chanceN;
    return *this;
}

// The second attack in the list is the close one, used under the bound; the first serves from the
// bound outwards.
MeleeRecord& MeleeRecord::ByDistance(float under, std::initializer_list<MeleeAttack> list) {
    Uniform(list);
    choice = MeleeChoice::ByDistance;
    bound = under;
    return *this;
}

MeleeRecord& MeleeRecord::Recover(float seconds, float hardSeconds) {
    recovery = seconds;
    hardRecovery = hardSeconds;
    return *this;
}

MeleeRecord& MeleeRecord::Hits(float first, float second) {
    hitTime = first;
    secondHit = second;
    return *this;
}

void MeleeCycle::Awake() {
    // The form is read before the clips are asked for below, because AttackClips takes its timings
    // from whatever record Form() returns at that moment.
    if (auto* t = object()->GetComponent<MeleeFormTemplate>()) {
        FormData f;
        f.type = t->type;
        f.hasType = t->hasType;
        f.isWarrior = t->isWarrior;
        f.isFat = t->isFat;
        if (!t->jaw.empty()) f.jaw = transform().Find(t->jaw);
        if (!t->base.empty()) f.base = transform().Find(t->base);
        ReadForm(f);
    }
    // A template file without clips of its own gets the kind's.
    if (!object()->GetComponent<engine::Animator>())
        object()->AddComponent<engine::Animator>()->SetController(ClipsOf(ClassName(), this));
}

void MeleeCycle::Update() {
    if (RunGate()) UpdateBehaviour();
}

void MeleeCycle::UpdateBehaviour() {
    const MeleeRecord& k = Form();
    // Runs every frame, ahead of the interval test, because deltaTime covers one frame only; below
    // that test the distance would shrink too slowly. With floor 10 and decay 10, a distance of 25
    // is back at 10 after 1.5 s.
    if (m_battleJugeDis > k.aggroFloor) m_battleJugeDis -= k.aggroDecay * engine::Time::deltaTime;
    else m_battleJugeDis = k.aggroFloor;
    if (engine::Time::frameCount % m_updateInteval != 0) return;
    PlayerUnit* target = GetAttackTarget();
    if (!target) {
        PlayIdleAnimation();
        return;
    }
    engine::Vector3 p = target->GetTransform()->position();
    // A threatened monster sidesteps even with its target in reach.
    if (k.Evades() && m_evadeCD <= 0 && m_arrowEvade >= k.evadeThreat) {
        StartEvadeArrow(p, k.evadeCD, k.evadeDis);
        return;
    }
    // Measured to the target's edge: a target of radius 2 whose centre is 3 away gives 1, which is
    // not yet under a reach of 1.
    float d = engine::Vector3::Distance(m_transform->position(), p) - target->GetRadius();
    if (d < k.reach) {
        // Its own position as the destination halts the walk, so the monster does not slide on
        // while it turns or strikes.
        if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(m_transform->position());
        // Turning takes this whole think; the attack waits for a later one that finds the target
        // within the angle.
        if (GetAngle(p) > k.turnAngle) {
            StartRotate(p - m_transform->position());
            return;
        }
        StartAttack(d);
        return;
    }
    SetDestination(p);
}

void MeleeCycle::StartAttack(float dis) {
    const MeleeRecord& k = Form();
    m_curAnimIndex = -1;
    m_attackTime = k.busy;  // a clip that never ends frees the monster when this runs out
    int state = 3;
    switch (k.choice) {
        case MeleeChoice::Single: break;
        case MeleeChoice::First: m_attackIndex = 0; break;
        case MeleeChoice::Uniform: m_attackIndex = engine::Random::Range(0, k.count); break;
        case MeleeChoice::OneIn: m_attackIndex = engine::Random::Range(0, k.n) == 0 ? 1 : 0; break;
        case MeleeChoice::ByDistance: m_attackIndex = dis < k.bound ? 1 : 0; break;
    }
    // Attack index 0, 1 or 2 plays state 3, 4 or 5, the same numbering AttackClips uses. A Single
    // record stays on state 3, whatever index was left over.
    if (k.choice != MeleeChoice::Single) state = 3 + m_attackIndex;
    SetAnimState(state);
    SetAnimSpeed(1);
}

// Works out one origin for the event and tests every unit against it, so one swing can strike
// several units. A dying monster's clip may still raise the event, hence the early return.
void MeleeCycle::ExecuteAttack(int hand) {
    if (m_isDying) return;
    const MeleeRecord& k = Form();
    // The index comes from the owner's stream on a room copy: out of range reads as the first.
    int index = k.choice == MeleeChoice::Single || m_attackIndex < 0 || m_attackIndex >= k.count ? 0 : m_attackIndex;
    const MeleeAttack& attack = k.attacks[index];
    HitMoment(index);
    engine::Transform* from = m_transformCircle;
    if (attack.origin == MeleeOrigin::Body) from = m_transform;
    else if (attack.origin == MeleeOrigin::Base) from = BaseTransform();
    if (!from) return;  // a template without its base never gets this far; see MissingTemplatePart
    engine::Vector3 origin = from->position();
    // With side 0.5 and otherHand -0.5, hand 0 strikes from the right and hand 1 from the left;
    // without byHand the hand is ignored.
    float side = attack.byHand && hand != 0 ? attack.otherHand : attack.side;
    if (side != 0) origin = origin + m_transform->right() * side;
    hitshape::ForEachUnit([&](PlayerUnit* unit) { JudgeAttack(attack, origin, unit); });
}

void MeleeCycle::JudgeAttack(const MeleeAttack& attack, engine::Vector3 origin, PlayerUnit* playerUnit) {
    // The shape points along the body's forward, even when it starts at the hit circle or the
    // base.
    if (attack.shape.Hits(playerUnit, origin, m_transform->forward()))
        Strike(playerUnit, attack.factor, !attack.quiet, !attack.quiet);
}

void MeleeCycle::EndAttack() {
    if (m_isDying) return;
    // Overwrites what is left of the busy time set in StartAttack, so the wait from here on is the
    // recovery alone.
    m_attackTime = Form().Recovery(Player::m_difficulty);
    SetAnimState(0);
    SetAnimSpeed(1);
}

std::string MeleeCycle::AttackClips() const {
    const MeleeRecord& record = Form();
    // Leaves at least 0.4 s after the last hit and never goes under 1 s: a hit at 0.45 alone gives
    // length 1, and a second hit at 1.2 gives 1.6. EndAttack, 0.05 s before the end, therefore
    // always follows the hits.
    const float length = std::max(1.0f, std::max(record.hitTime, record.secondHit) + 0.4f);
    std::string attacks;
    // Writes all three clips even for a record with fewer attacks, so each state from 3 to 5 has
    // one; they share the same hit time and length.
    for (int state = 3; state <= 5; ++state) {
        std::string events = "{\"time\": " + GlobalCtrl::GetFloatStr(record.hitTime) +
                             ", \"function\": \"ExecuteAttack\", \"int\": 0}";
        if (record.secondHit >= 0 && state == 3)  // the two-handed attack is the first
            events += ", {\"time\": " + GlobalCtrl::GetFloatStr(record.secondHit) +
                      ", \"function\": \"ExecuteAttack\", \"int\": 1}";
        events += ", {\"time\": " + GlobalCtrl::GetFloatStr(length - 0.05f) + ", \"function\": \"EndAttack\"}";
        // The separator goes before each clip but the first, so the text has no trailing comma and
        // can stand inside a JSON list.
        if (!attacks.empty()) attacks += ",\n ";
        attacks += "{\"name\": \"Attack" + std::to_string(state - 2) + "\", \"animState\": " + std::to_string(state) +
                   ", \"length\": " + GlobalCtrl::GetFloatStr(length) + ", \"loop\": false, \"events\": [" + events + "]}";
    }
    return attacks;
}
