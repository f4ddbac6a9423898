// The family table of the summon kinds and the one fighting routine they share.
#include "game/allies/SummonKinds.h"

#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Reused.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetObject.h"
#include "game/content/Monster.h"
#include "game/core/CameraCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/Turning.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/MageBulletCtrl.h"

using engine::Vector3;
using Shape = SummonHit::Shape;
using Choice = SummonFamily::Choice;
using Factor = SummonFamily::Factor;

namespace {
constexpr SummonHit Line(float length, float width, float factor = 1) { return {Shape::Line, length, width, factor}; }
// The angle is compared to each side of the facing, so Fan(90, 2) takes in everything in front of
// the unit within 2 units.
constexpr SummonHit Fan(float angle, float radius, float factor = 1) { return {Shape::Fan, angle, radius, factor}; }
// Shoot reads the length alone, so the half-width stays 0 and the factor 1.
constexpr SummonHit Bullet(float length) { return {Shape::Bullet, length, 0, 1}; }

constexpr SoundType kNone = SoundType::None, kWarrior = SoundType::AttackWarrior, kMage = SoundType::AttackMage;

// kind, approach, to edge, facing, choice, fixed index, hits (AnimState 2, 3), factor,
// player's hit, start sound, hit sound, recovery, room calls.
const SummonFamily kFamilies[] = {
    {"SM_CruseCtrl", 2, true, 10, Choice::EvenTwo, -1, {Line(2.5f, 0.3f), Fan(80, 2.5f)}, Factor::One, false, kWarrior, true, 1.2f, false},
    {"SM_DeathCtrl", 1.7f, true, 10, Choice::Fixed, 1, {Fan(90, 2), Fan(90, 2)}, Factor::One, true, kNone, true, 0.8f, true},
    {"SM_EarthSpiritCtrl", 1.6f, true, 10, Choice::EvenTwo, -1, {Line(2, 0.5f), Line(2, 0.5f)}, Factor::One, true, kNone, true, 1.5f, true},
    {"SM_ElizabethCtrl", 6, false, 10, Choice::Fixed, 1, {Bullet(5), Bullet(5)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_FedericoCtrl", 1.2f, true, 10, Choice::EvenTwo, -1, {Line(1.5f, 0.3f), Line(1.5f, 0.3f)}, Factor::BackAttack, false, kNone, true, 1.2f, false},
    {"SM_FireSpiritCtrl", 3.5f, true, 10, Choice::Fixed, 0, {Line(3.8f, 0.8f), Line(3.8f, 0.8f)}, Factor::One, true, kMage, false, 1.2f, true},
    {"SM_GimliCtrl", 2, true, 5, Choice::Fixed, 1, {Fan(90, 2.5f), Fan(90, 2.5f)}, Factor::One, false, kWarrior, true, 1.5f, false},
    {"SM_IceSpiritCtrl", 3, true, 10, Choice::Fixed, 0, {Line(3.5f, 0.8f), Line(3.5f, 0.8f)}, Factor::One, true, kMage, false, 1.2f, true},
    {"SM_JoyceCtrl", 6, false, 10, Choice::Fixed, 1, {Bullet(5), Bullet(5)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_JsonCtrl", 2, true, 20, Choice::EvenTwo, -1, {Fan(70, 2.5f), Fan(70, 2.5f)}, Factor::One, false, kWarrior, true, 1.2f, false},
    {"SM_KabutoCtrl", 1, true, 10, Choice::OneInFour, -1, {Line(1.2f, 0.3f), Line(2, 0.3f)}, Factor::BackAttackHeavy, false, kNone, true, 1.2f, false},
    {"SM_KerrCtrl", 6, false, 10, Choice::Fixed, 1, {Bullet(5), Bullet(5)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_LambertCtrl", 6, false, 10, Choice::Fixed, 1, {Bullet(5), Bullet(5)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_LanceCtrl", 6, false, 10, Choice::Fixed, 1, {Bullet(5), Bullet(5)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_MargoCtrl", 1.2f, true, 15, Choice::Fixed, -1, {Fan(90, 1.5f), Fan(90, 1.5f)}, Factor::One, false, kNone, true, 1.2f, false},
    {"SM_MonkeyKingCtrl", 2, true, 30, Choice::Fixed, 1, {Fan(90, 2.5f), Fan(90, 2.5f)}, Factor::One, true, kWarrior, true, 1.2f, false},
    {"SM_OrlaCtrl", 5, false, 10, Choice::Fixed, 1, {Bullet(4), Bullet(4)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_OswaldCtrl", 2, true, 20, Choice::EvenTwo, -1, {Fan(90, 2.5f), Fan(90, 2.5f)}, Factor::One, false, kWarrior, true, 1, false},
    {"SM_PlayerWarriorCtrl", 1.5f, true, 5, Choice::Fixed, 1, {Fan(90, 2), Fan(90, 2)}, Factor::One, true, kWarrior, true, 1, true},
    {"SM_PollyCtrl", 5, false, 10, Choice::Fixed, 1, {Bullet(4), Bullet(4)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_RoseMarieCtrl", 5, false, 10, Choice::Fixed, 1, {Bullet(4), Bullet(4)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_SalmanCtrl", 1.2f, true, 15, Choice::Fixed, -1, {Fan(90, 1.5f), Fan(90, 1.5f)}, Factor::One, false, kNone, true, 1.2f, false},
    {"SM_SasukeCtrl", 1, true, 10, Choice::OneInFour, -1, {Line(1.2f, 0.3f), Line(2, 0.3f)}, Factor::BackAttackHeavy, false, kNone, true, 1.2f, false},
    {"SM_SaxonCtrl", 6, false, 10, Choice::Fixed, 1, {Bullet(5), Bullet(5)}, Factor::One, false, kMage, false, 1.5f, false},
    {"SM_UlyssesCtrl", 1.2f, true, 15, Choice::Fixed, -1, {Fan(90, 1.5f), Fan(90, 1.5f)}, Factor::One, false, kNone, true, 1.2f, false},
    {"SM_YorkCtrl", 5, false, 10, Choice::Fixed, 1, {Bullet(4), Bullet(4)}, Factor::One, false, kMage, false, 1.5f, false},
};

// The point that stands for a monster in hit tests and hit effects: its circle when it has one,
// else its own position. Walking up and back attacks use the monster's own position instead.
Vector3 CirclePos(const CommonMonsterCtrl& m) {
    return m.m_transformCircle ? m.m_transformCircle->position() : m.transform().position();
}

// Knows lines and fans only. A bullet shape would be tested as a line, so ExecuteAttack must
// branch off to Shoot before it gets here.
bool Inside(const SummonHit& hit, const CommonMonsterCtrl& m, Vector3 from, Vector3 facing) {
    if (hit.shape == Shape::Fan) return GlobalCtrl::JudgeInFanRange(CirclePos(m), m.m_radius, from, facing, hit.a, hit.b);
    return GlobalCtrl::JudgeInLineRange(CirclePos(m), m.m_radius, from, facing, hit.a, hit.b);
}

bool InRoom() { return NetworkPlayer::m_isMultiPlayer; }
}  // namespace

// The rows are constants that live as long as the program, so a unit may keep the returned pointer
// without owning it.
const SummonFamily* SummonFamily::Find(const std::string& kind) {
    for (const SummonFamily& f : kFamilies)
        if (kind == f.kind) return &f;
    return nullptr;
}

const SummonFamily* SummonFamily::Table(size_t& count) {
    count = std::size(kFamilies);
    return kFamilies;
}

// ---- the shared fight ----

SummonKindCtrl::SummonKindCtrl(const char* kind) : m_family(SummonFamily::Find(kind)) {
    if (!m_family) m_family = &kFamilies[0];  // a kind missing from the table fights as Cruse
}

// Takes the first step that applies and leaves the rest to a later frame: follow the hero or idle
// without a target, walk while too far, turn while facing wrong, and only then attack.
void SummonKindCtrl::UpdateBehaviour() {
    CommonMonsterCtrl* target = GetAttackTarget(10);
    if (!target) {
        if (!FollowingPlayer()) PlayIdleAnimation();
        return;
    }
    const Vector3 me = m_transform->position(), at = target->transform().position();
    float d = Vector3::Distance(me, at);
    // For melee kinds the reach grows with the monster's size: Cruse (approach 2) against a
    // monster of radius 0.5 stops walking once the centres are less than 2.5 apart.
    if (m_family->toEdge) d -= target->m_radius;
    if (d >= m_family->approach) {
        SetDestination(at);
        return;
    }
    // A destination set on an earlier frame would keep the unit walking into the monster while it
    // turns or attacks, so its own position becomes the destination.
    if (m_navAgent && m_navAgent->isActiveAndEnabled()) m_navAgent->SetDestination(me);
    if (GetAngle(at) > m_family->facing) {
        StartRotate(at - me);
        return;
    }
    // The choice is made once, before the attack starts, and the kind keeps it until the
    // animation's hit event asks for it in ExecuteSpecial.
    ChooseSpecial();
    StartAttack();
}

// Picks the animation and the attack index, then waits for the animation to call ExecuteAttack and
// EndAttack. No damage is done here.
void SummonKindCtrl::StartAttack() {
    m_curAnimIndex = -1;
    m_attackTime = 6;  // the end event shortens it; an attack that never ends frees the unit after 6 s
    switch (m_family->choice) {
        case Choice::Fixed:
            m_animChoice = 0;
            // With -1 the index keeps its last value. For the clones the stored 1 restarts the
            // combo at every new attack.
            if (m_family->fixedIndex >= 0) m_attackIndex = m_family->fixedIndex;
            break;
        case Choice::EvenTwo:
            m_attackIndex = engine::Random::Range(0, 2);
            // The choice indexes the family's two hits, so it must stay 0 or 1.
            m_animChoice = m_attackIndex;
            break;
        case Choice::OneInFour:
            // One roll value of the four (0) gives the second attack, the other three the first.
            m_attackIndex = engine::Random::Range(0, 4) == 0 ? 1 : 0;
            m_animChoice = m_attackIndex;
            break;
    }
    // States 0 and 1 are idle and move, so choices 0 and 1 become states 2 and 3.
    SetAnimState(m_animChoice + 2);
    if (m_animator) m_animator->speed = 1;
}

// Both must hold: a kind without room calls applies its hits directly even in a room, and
// single-player play has nobody to call.
bool SummonKindCtrl::SendsCalls() const { return m_family->viaCalls && InRoom(); }

void SummonKindCtrl::ExecuteAttack() {
    if (!IsOwner()) return;  // copies show the stream; their owner lands the hits
    // A special replaces the whole ordinary hit, including the start sound, BeginEvent and
    // EndEvent.
    if (ExecuteSpecial()) return;
    const Vector3 me = m_transform->position(), facing = m_transform->forward();
    if (m_family->startSound != SoundType::None) SoundManager::Play3D(m_family->startSound, me, 1);
    // Must come before CurrentHit and the loop: Death's roll made here is read again for every
    // monster of the swing.
    BeginEvent();
    const SummonHit hit = CurrentHit();
    if (hit.shape == Shape::Bullet) {
        Shoot(hit.a);
        // Both ways out of an ordinary hit event run EndEvent, so a kind that counts events there
        // misses none.
        EndEvent();
        return;
    }
    bool any = false;
    engine::Reused<CommonMonsterCtrl*> monsters(GlobalCtrl::m_listMonsterCtrl);  // deaths edit the list
    for (CommonMonsterCtrl* m : monsters) {
        // A monster already dying takes no further hit, which also keeps it from being counted as
        // a second kill.
        if (!m || m->m_isDying || !Inside(hit, *m, me, facing)) continue;
        // The two factors add up before they multiply. With an attack value of 100, Federico from
        // behind deals (3 + 0) * 100 = 300, and a clone's thrust (2 + 0) * 100 = 200.
        Strike(*m, (HitFactor(*m, hit) + ExtraFactor(*m)) * GetAttackVal(false));
        any = true;
    }
    // One sound for the swing, however many monsters it struck.
    if (any && m_family->hitSound) SoundManager::Play3D(SoundType::ArrowHit, me, 1);
    EndEvent();
}

void SummonKindCtrl::EndAttack() {
    m_attackTime = m_family->recovery;
    SetAnimState(0);
    if (m_animator) m_animator->speed = 1;
}

// For back attackers the hit's own factor is ignored and the angle alone decides.
float SummonKindCtrl::HitFactor(const CommonMonsterCtrl& monster, const SummonHit& hit) const {
    if (m_family->factor == Factor::One) return hit.factor;
    // Struck from behind counts three times, from the side twice.
    Vector3 toMonster = monster.transform().position() - m_transform->position();
    Vector3 monsterFacing = monster.transform().forward();
    bool degenerate = toMonster.SqrMagnitude() < 1e-12f || monsterFacing.SqrMagnitude() < 1e-12f;
    // Without a usable direction no angle can be measured, as when both stand on the same spot;
    // the hit then counts as one from behind.
    if (degenerate) return 3;
    // The vector runs from the unit to the monster, so a small angle means both look the same way
    // and the unit is behind. With the unit at z = 0 and the monster at z = 2 facing +z, the angle
    // is 0 and the factor 3.
    float t = turning::AngleBetween(monsterFacing, toMonster);
    if (t < 45) return 3;
    if (t < 130) return 2;
    // From 130 degrees on the strike comes from the front and counts once, or twice for the heavy
    // kinds' second attack.
    return m_family->factor == Factor::BackAttackHeavy && m_animChoice == 1 ? 2 : 1;
}

void SummonKindCtrl::Strike(CommonMonsterCtrl& monster, float damage) {
    // Read before the damage, so the hit effect appears where the monster stood when it was
    // struck.
    const Vector3 circle = CirclePos(monster);
    const bool calls = SendsCalls();
    const float poison = m_info.m_poisonDamage;
    const bool wasDying = monster.m_isDying;
    // The call passes true where the direct hit passes byPlayer. The two agree because every row
    // with viaCalls also has byPlayer set; a new row that breaks this would act differently in a
    // room.
    if (calls)
        monster.Rpc("BeAttack", engine::net::Target::All, m_battleAttribute, damage, poison, true, false, false, false,
                    false, 0.0f);
    else
        monster.BeAttack(m_battleAttribute, damage, poison, m_family->byPlayer, false, false, false, false, 0);
    // Counts only the change from alive to dying, so one monster gives one kill.
    if (!wasDying && monster.m_isDying) ++m_killNum;
    AfterHit(monster);
    // A sent call reaches this client too, so the effect is made directly only when calls are not
    // used or the sending failed; otherwise it would show twice.
    if (!calls || !Rpc("GenHitEffect", engine::net::Target::All, circle, monster.m_radius))
        GenHitEffect(circle, monster.m_radius);
    AfterHitEffect(monster);
}

// The bullet carries the attack value and poison itself, so no hit factor, hit hook or kill count
// of this class applies to it.
void SummonKindCtrl::Shoot(float length) {
    MageBulletCtrl* bullet = MageBulletCtrl::GetOne(m_battleAttribute, GetAttackVal(false), m_info.m_poisonDamage, 1);
    if (!bullet) return;
    const Vector3 facing = m_transform->forward();
    // Starts 1 up and 1.5 ahead. A length of 5 therefore ends 6.5 ahead, just past the approach of
    // 6, and a length of 4 ends at 5.5 for an approach of 5.
    const Vector3 start = m_transform->position() + Vector3{0, 1, 0} + facing * 1.5f;
    bullet->StartMove(start, start + facing * length);
}

// The method text and the function pointer must name the same operation, since a room uses the
// first and direct play the second.
void SummonKindCtrl::OnMonster(CommonMonsterCtrl& monster, const char* method, void (CommonMonsterCtrl::*fn)(float),
                               float arg) {
    if (SendsCalls()) monster.Rpc(method, engine::net::Target::All, arg);
    else (monster.*fn)(arg);
}

void SummonKindCtrl::OnMonster(CommonMonsterCtrl& monster, const char* method,
                               void (CommonMonsterCtrl::*fn)(float, float), float arg, float arg2) {
    if (SendsCalls()) monster.Rpc(method, engine::net::Target::All, arg, arg2);
    else (monster.*fn)(arg, arg2);
}

// ---- Death ----

void SM_DeathCtrl::BeginEvent() { m_roll = engine::Random::Range(0, 100); }

SummonHit SM_DeathCtrl::CurrentHit() const {
    SummonHit hit = m_family->hit[0];
    hit.factor = 0;  // ExtraFactor gives the whole factor
    return hit;
}

// Evaluated before the damage lands, so the 30 % test sees the HP the monster had before this hit.
// With a red factor of 2, a weak monster on a stunning roll takes 2 + 1 = 3 times the attack
// value.
float SM_DeathCtrl::ExtraFactor(const CommonMonsterCtrl& monster) const {
    float factor = monster.m_hp < monster.m_hpLimit * 0.3 ? m_deathRedFactor : 1;
    if ((float)m_roll < m_dizzyRate) factor += 1;
    return factor;
}

// Tests the same roll as ExtraFactor, so the monsters that take the added damage are exactly those
// that are stunned.
void SM_DeathCtrl::AfterHit(CommonMonsterCtrl& monster) {
    if ((float)m_roll < m_dizzyRate) OnMonster(monster, "SufferDizzy", &CommonMonsterCtrl::SufferDizzy, m_dizzyTime);
}

// ---- the spirits ----

namespace {
// The cleave on every copy in a room (the owner's call runs here first), else here.
template <class Spirit>
void Cleave(Spirit& spirit) {
    Vector3 pos = spirit.transform().position() + Vector3{0, 0.5f, 0}, facing = spirit.transform().forward();
    if (!InRoom() || !spirit.Rpc("AttackEffect", engine::net::Target::All, pos, facing)) spirit.AttackEffect(pos, facing);
}

template <class Spirit>
void BindCleave(Spirit& spirit, engine::net::NetObject& net) {
    // The bound call can outlive the spirit, so it holds a weak reference and does nothing once
    // the spirit is gone.
    engine::Weak<Spirit> self(&spirit);
    net.Bind("AttackEffect", [self](const engine::net::CallInfo& i, Vector3 pos, Vector3 facing) {
        Spirit* s = self.Get();
        // One NaN or infinity among the six numbers makes the whole sum non-finite, so a single
        // test covers them all.
        bool finite = std::isfinite(pos.x + pos.y + pos.z + facing.x + facing.y + facing.z);
        if (s && (i.local || s->FromOwner(i)) && finite) s->AttackEffect(pos, facing);
    });
}
}  // namespace

void SM_FireSpiritCtrl::AttackEffect(Vector3 pos, Vector3 forward) { InstantEffectCtrl::GenOne("FireCleaveSmall", pos, forward, -1); }
// Runs before the shape test, so the cleave shows even when it hits nothing.
void SM_FireSpiritCtrl::BeginEvent() { Cleave(*this); }
void SM_FireSpiritCtrl::AfterHitEffect(CommonMonsterCtrl& monster) {
    OnMonster(monster, "SufferRot", &CommonMonsterCtrl::SufferRot, 2, m_defenceRot);
}
void SM_FireSpiritCtrl::BindKindCalls(engine::net::NetObject& net) { BindCleave(*this, net); }

void SM_IceSpiritCtrl::AttackEffect(Vector3 pos, Vector3 forward) { InstantEffectCtrl::GenOne("WaterCleaveSmall", pos, forward, -1); }
void SM_IceSpiritCtrl::BeginEvent() { Cleave(*this); }
void SM_IceSpiritCtrl::AfterHitEffect(CommonMonsterCtrl& monster) {
    OnMonster(monster, "SufferIce", &CommonMonsterCtrl::SufferIce, m_speedReduceTime);
}
void SM_IceSpiritCtrl::BindKindCalls(engine::net::NetObject& net) { BindCleave(*this, net); }

// ---- the clones ----

SummonHit SM_PlayerWarriorCtrl::CurrentHit() const {
    // Read at each hit event, so a change of the hero's reach applies from the next event; it
    // takes the place of the range in the table row.
    const float reach = Player::GetAttackDis();
    // StartAttack stores 1 and EndEvent adds 1 after each event, so the events of one animation
    // see 1, 2, 3 and the third is the thrust. Any later event is a fan again.
    if (m_attackIndex == 3) return Line(reach, 0.2f, 2);
    return Fan(90, reach);
}

// ---- Orla ----

void SM_OrlaCtrl::ChooseSpecial() {
    m_isSkill = m_skillCD <= 0;
    if (!m_isSkill) return;
    // Restarted when the attack begins, not when it hits, so a burst that never reaches its hit
    // event still uses up the wait.
    m_skillCD = 30;
    InstantEffectCtrl::GenOne("FirePrepare", nullptr, m_transform->position() + Vector3{0, 0.2f, 0}, -1);
}

bool SM_OrlaCtrl::ExecuteSpecial() {
    if (!m_isSkill) return false;
    const Vector3 me = m_transform->position();
    CameraCtrl::Shake(0.5f, 0);
    SoundManager::Play3D(SoundType::FireExplosion, me, 1);
    static const char* const kBursts[5] = {"EarthExplosionNormal", "FrostExplosionNormal", "FireExplosionNormal",
                                           "LightExplosionNormal", "ShadowExplosionNormal"};
    // The same number picks the effect and, cast to BattleAttribute, the kind of damage, so the
    // order of the names above must follow the values of that enum.
    const int e = engine::Random::Range(0, 5);
    const Vector3 p = me + Vector3{0, 1, 0} + m_transform->forward() * 4;
    InstantEffectCtrl::GenOne(kBursts[e], nullptr, p, -1);
    const float a = GetAttackVal(false);
    engine::Reused<CommonMonsterCtrl*> monsters(GlobalCtrl::m_listMonsterCtrl);
    // The limit is a squared distance: 25 means within 5 units of a centre that lies 4 ahead of
    // her and 1 up.
    for (CommonMonsterCtrl* m : monsters)
        if (m && !m->m_isDying && (m->transform().position() - p).SqrMagnitude() <= 25) {
            m->SufferAttributeDamage((BattleAttribute)e, 2 * a, false);
            if (m->m_isDying) ++m_killNum;
        }
    return true;
}

// ---- Saxon ----

void SM_SaxonCtrl::ChooseSpecial() {
    // Both must hold: with a limit of 5000 the HP must be under 4000. While it is higher the
    // elapsed wait is kept, so the aura comes with the first attack after the HP falls low enough.
    m_isSkill = m_skillCD <= 0 && m_hp < m_info.m_hpLimit - 1000;
    if (!m_isSkill) return;
    m_skillCD = 40;
    InstantEffectCtrl::GenOne("FirePrepare", nullptr, m_transform->position() + Vector3{0, 0.2f, 0}, -1);
}

bool SM_SaxonCtrl::ExecuteSpecial() {
    if (!m_isSkill) return false;
    const Vector3 me = m_transform->position();
    SoundManager::Play3D(SoundType::Skill1, me, 1);
    InstantEffectCtrl::GenOne("AuraCastSmallLight", nullptr, me, -1);
    engine::Reused<CommonMonsterCtrl*> monsters(GlobalCtrl::m_listMonsterCtrl);
    for (CommonMonsterCtrl* m : monsters)
        if (m && !m->m_isDying && m->m_monster && m->m_monster->m_type == MonsterType::Undead &&
            Vector3::Distance(m->transform().position(), me) <= 10) {
            // A fixed amount that does not depend on Saxon's attack value.
            m->ReduceHP(5000, true, true, false);
            if (m->m_isDying) ++m_killNum;
        }
    // Works on its own copy of the list, so a change to the live list during the healing cannot
    // upset the loop.
    std::vector<SummonCtrl*> summons = GlobalCtrl::m_listSummonCtrl;
    for (SummonCtrl* s : summons)
        if (s && Vector3::Distance(s->transform().position(), me) <= 10) s->AddHP(1000);
    if (PlayerCtrl* hero = Player::m_playerCtrl.Get(); hero && Vector3::Distance(hero->transform().position(), me) <= 10) {
        Player::AddHP(1000);
        // Brings the HP back to the limit if the healing went over it.
        if (Player::GetHP() > Player::GetHPLimit(true)) Player::SetHP(Player::GetHPLimit(true));
    }
    return true;
}

// ---- registration ----

ZARN_ANIM_EVENT(SummonKindCtrl, ExecuteAttack);
// Both events are registered once, on the shared base class, not for each kind.
ZARN_ANIM_EVENT(SummonKindCtrl, EndAttack);
// A new kind needs its class, a line here and a row in kFamilies whose text equals the name its
// constructor passes. Without the row it takes Cruse's numbers.
ZARN_REGISTER_BEHAVIOUR(SM_CruseCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_DeathCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_EarthSpiritCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_ElizabethCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_FedericoCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_FireSpiritCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_GimliCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_IceSpiritCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_JoyceCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_JsonCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_KabutoCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_KerrCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_LambertCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_LanceCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_MargoCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_MonkeyKingCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_OrlaCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_OswaldCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_PlayerWarriorCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_PollyCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_RoseMarieCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_SalmanCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_SasukeCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_SaxonCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_UlyssesCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_YorkCtrl);
