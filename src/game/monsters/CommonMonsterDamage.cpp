// The damage a monster takes, its attack and defence values, arrow accuracy and the status
// effects heroes, traps and summons put on it.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Graphic.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameTitle.h"
#include "game/monsters/GameCanyonTargetCtrl.h"

using engine::Vector3;

namespace {
// Reads the definition's immunity to one attribute. Anything outside 0 to 4 gives 0, which keeps
// the index inside the table and means no immunity.
float Immune(const Monster& m, BattleAttribute a) {
    int i = (int)a;
    return i >= 0 && i < 5 ? m.m_info.m_immune[i] : 0;
}
}  // namespace

void CommonMonsterCtrl::ShowOnTargetPanel() {
    UI_GameUI::m_targetMonsterCtrl = this;
    UI_GameUI::m_targetMonsterTime = 10;
}

void CommonMonsterCtrl::AddHUDDamage(const std::string& damageStr, int fontSize, bool isCritical) {
    HUD_Damage::GetOne(m_transform, damageStr, fontSize, m_height * 0.5f, 0, 2, isCritical);
}

// Turns one hit into an HP loss: dodge roll, then the damage formula, then the bonuses, then
// ReduceHP. Only the copy that runs the monster works this out; on any other the call just points
// the target panel at it.
void CommonMonsterCtrl::BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage, bool byPlayer,
                                 bool weaponRot, bool dragonSlayer, bool isCritical, bool isWeaponDamage,
                                 float directDamage) {
    if (!IsOwner()) {
        ShowOnTargetPanel();
        return;
    }
    if (!m_monster) return;
    const NPCInfo& info = m_monster->m_info;
    // A dodged hit ends here, so HP, aggro distance and first-hit time stay as they were. A dodge
    // of 0 never beats even the lowest roll.
    if (info.m_dodge > (float)engine::Random::Range(0, 100)) {
        AddHUDDamage("miss", 30, false);
        return;
    }
    float damage = GlobalCtrl::CalculateDamage(attackVal, poisonDamage, GetDefenceVal(weaponRot),
                                               Immune(*m_monster, battleAttribute), GetPoisonResist());
    // These extras come after defence and immunity, so neither reduces them. With 100 from the
    // formula, 20 direct damage and an HP limit of 10000, a player's weapon hit does 100 + 20 + 10
    // = 130, and a dragon slayer does 195 to a dragon.
    if (byPlayer) damage += directDamage;
    if (isWeaponDamage) damage += 0.001f * (float)m_hpLimit;
    if (byPlayer && m_monster->m_type == MonsterType::Dragon && dragonSlayer) damage *= 1.5f;
    ReduceHP(damage, true, byPlayer, isCritical);
}

// Direct hits, poison, attribute damage and rebounds all end here, so the rules for cheating,
// buffs and death sit in one place.
void CommonMonsterCtrl::ReduceHP(double val, bool showHUD, bool byPlayer, bool isCritical) {
    if (!IsOwner()) {
        ShowOnTargetPanel();
        return;
    }
    // Without the dying test, a hit during the fall would start the death again and reset its
    // timer.
    if (m_isDying || Player::m_isCheat || !m_monster) return;
    // A negative time means not hit yet. Only the first hit sets it, as a boss's death measures
    // the fight from it.
    if (m_firstHitTime < 0) m_firstHitTime = engine::Time::time;
    // A hit widens the aggro distance, so a monster shot from afar can notice its target.
    m_battleJugeDis = GameCanyonTargetCtrl::m_targetCtrl ? 30.0f : (m_monster->m_isBoss ? 200.0f : 100.0f);
    // The multipliers stack and run before the number is shown, so the number matches the loss:
    // 100 becomes 130 with the buff and 260 inside a black hole too.
    if (Player::m_adsBuff == 3) val *= 1.3;
    if (m_skillState->m_blackHoleTime > 0) val *= 2;
    if (val > 1 && showHUD) AddHUDDamage(GlobalCtrl::GetNumStr((int)val), isCritical ? 70 : 50, isCritical);
    m_hp -= val;
    if (m_hp <= 0) {
        // A kind that returns true from ExecuteReborn skips death and must restore the HP itself.
        // The return also keeps a dying monster from being put back on the target panel.
        if (!ExecuteReborn()) StartDeath(byPlayer);
        return;
    }
    ShowOnTargetPanel();
}

void CommonMonsterCtrl::ReduceHPRPC(float damage, bool showHUD, bool byPlayer, bool isCritical) {
    ReduceHP(damage, showHUD, byPlayer, isCritical);
}

// The order of the steps matters: a defence of 100 at level 20 is halved to 50, a rot of 10 leaves
// 40, a trap rate of 0.5 leaves 20 and weapon rot leaves 14. The floor of 1 holds when rot takes
// more than is left.
float CommonMonsterCtrl::GetDefenceVal(bool weaponRot) {
    if (!m_monster) return 1;
    float d = m_monster->GetDefenceVal();
    if (m_monster->m_info.m_level < 30 && NetworkPlayer::HasEmperorEngine()) d *= 0.5f;
    if (m_skillState->m_rotLeftTime > 0) d -= m_skillState->m_rotVal;
    if (m_skillState->m_trapLeftTime > 0) d *= m_skillState->m_trapRate;
    if (weaponRot) d *= 0.7f;
    return std::max(d, 1.0f);
}

// Weakening is subtracted, not multiplied: a resistance of 30 weakened by 50 stops at 0, so poison
// never does more than its full damage.
float CommonMonsterCtrl::GetPoisonResist() const {
    float r = m_monster ? m_monster->m_info.m_poisonResist : 0;
    if (m_skillState->m_poisonWeakenTime > 0) r -= m_skillState->m_poisonWeaken;
    return std::max(r, 0.0f);
}

float CommonMonsterCtrl::GetAttackVal(bool isShow) {
    float val = m_attackVal;
    if (isShow || !m_monster) return val;
    const NPCInfo& info = m_monster->m_info;
    // The first test keeps a rate of 0 from scoring a critical on a roll of 0, which the added 0.1
    // would otherwise allow. Callers that only show the value skip the roll and get a steady
    // number.
    if (info.m_criticalRate > 0.1f && info.m_criticalRate + 0.1f >= (float)engine::Random::Range(0, 100))
        val *= info.m_criticalVal;
    return val;
}

// Rates a shot by how close its line passes to the hit-shape origin. With a core radius of 0.5, a
// miss distance of 0.2 gives 4 (2 with auto aim), 0.4 gives 2 (1.5) and 0.6 gives 1; a super
// archer doubles the result.
float CommonMonsterCtrl::HitFactor(Vector3 pos, Vector3 vec, bool judgeRate, float judgeDis, bool isSuperArcher) {
    float d = GlobalCtrl::PointDisToLine(pos, pos + vec * 5, m_transformCircle->position());
    bool autoAim = PlayerCtrl::m_isAutoAim;
    float factor = 1;
    if (d < m_radiusCore * 0.5f) factor = autoAim ? 2 : 4;
    else if (d < m_radiusCore) factor = autoAim ? 1.5f : 2;
    if (isSuperArcher) factor *= 2;
    // In a room every copy receives the factor through the remote call; the direct call covers
    // single play and a call that could not be sent.
    if (m_evadeCD <= 0) {
        if (!NetworkPlayer::m_isMultiPlayer || !Rpc("AddArrowEvade", engine::net::Target::All, factor))
            AddArrowEvade(factor);
    }
    if (judgeRate && !autoAim) {
        if (judgeDis < 3) {
            --Player::m_manualShootNum;  // a point-blank shot is not a shot that counts
        } else {
            // The counters nest: a factor of 4 raises all three, 2 raises the first two and 1 only
            // the first.
            ++Player::m_manualHitNum[0];
            if (factor > 1.5f) ++Player::m_manualHitNum[1];
            if (factor > 3.5f) ++Player::m_manualHitNum[2];
            if (Player::m_manualShootNum >= 1000) GameTitle::CheckArcherA();
            if (Player::m_manualShootNum >= 1500) GameTitle::CheckArcherB();
            if (Player::m_manualShootNum >= 2000) GameTitle::CheckArcherC();
            if (Player::m_manualShootNum >= 3000) GameTitle::CheckSuperArcher();
        }
    }
    return factor;
}

// Resistance is a percentage: 40 poison damage against 25 does 30. At 100 or more it stops here,
// as the formula would otherwise turn negative and heal. The loss shows no number and counts as
// the player's.
void CommonMonsterCtrl::SufferPoisonDamage(float poisonDamage) {
    float resist = GetPoisonResist();
    if (resist >= 100 || m_isDying) return;
    ReduceHP((100 - resist) * poisonDamage * 0.01f, false, true, false);
}

// The share let through is 110 minus the immunity, in percent: 200 damage against an immunity of
// 60 does 100, and against 0 it does 220. Defence plays no part.
void CommonMonsterCtrl::SufferAttributeDamage(BattleAttribute battleAttribute, float damage, bool isCritical) {
    if (!m_monster) return;
    // An immunity above 110 would make the formula negative: it blocks, it never heals.
    double val = std::max((110.0 - Immune(*m_monster, battleAttribute)) * damage * 0.01, 0.0);
    ReduceHP(val, true, true, isCritical);
}

void CommonMonsterCtrl::GenHitEffect(PlayerUnit* target) {
    if (!target || !m_monster) return;
    Vector3 t = target->GetTransform()->position();
    Vector3 to = m_transform->position() - t;
    float len = to.Magnitude();
    // The effect sits on the side of the target facing the monster. When both stand on one point
    // there is no direction, and the zero vector avoids a division by zero.
    Vector3 dir = len > 1e-5f ? to / len : Vector3{};
    GlobalCtrl::GenHitEffect(m_monster->m_battleAttribute, {t.x + 0.35f * dir.x, t.y + 1, t.z + 0.35f * dir.z});
}

void CommonMonsterCtrl::Strike(PlayerUnit* unit, float factor, bool arrowHitSound, bool hitEffect) {
    if (!unit || !m_monster) return;
    if (arrowHitSound) SoundManager::Play3D(SoundType::ArrowHit, unit->GetTransform()->position(), 1);
    if (hitEffect) GenHitEffect(unit);
    float rebound = unit->BeAttack(m_monster->m_battleAttribute, GetAttackVal(false) * factor,
                                   m_monster->m_info.m_poisonDamage);
    // The rebound passes as the player's damage, so a monster killed by it pays rewards. Callers
    // must expect this monster to be dying after a strike.
    if (rebound > 1) ReduceHP(rebound, true, true, false);
}

void CommonMonsterCtrl::GenFollowEffect(const std::string& prefabName, float duration) {
    InstantEffectCtrl* effect = InstantEffectCtrl::GenOne(prefabName, m_transformCircle, {}, duration);
    if (!effect) return;
    effect->transform().SetLocalScale(Vector3::One() * m_radius);
    GlobalCtrl::m_listCommonEffect.push_back(effect);
}

// Every copy drops its running effect and warning decal, but only the one running the monster
// keeps the timer. The longer stun wins: with 3 seconds left, 2 more change nothing and 5 replace
// them.
void CommonMonsterCtrl::SufferDizzy(float duration) {
    if (m_isDying) return;
    RecycleDurativeEffect();
    RecycleSkillRange();
    CMSkillState& s = *m_skillState;
    bool showEffect = true;
    if (IsOwner()) {
        if (s.m_dizzyTime > 0) {
            if (duration > s.m_dizzyTime) s.m_dizzyTime = duration;
            else showEffect = false;  // a shorter stun changes nothing
        } else {
            // A fresh stun cancels the attack recovery and forces idle. Sending the agent to its
            // own position stops the walk already under way.
            m_attackTime = 0;
            SetAnimState(0);
            SetAnimSpeed(1);
            m_curAnimIndex = 0;
            s.m_dizzyTime = duration;
            if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(m_transform->position());
        }
    }
    if (!showEffect) return;
    Vector3 at = m_transformCircle->position() + Vector3{0, m_height, 0};
    if (InstantEffectCtrl* e = InstantEffectCtrl::GenOne("Dizzy", nullptr, at, duration))
        GlobalCtrl::m_listCommonEffect.push_back(e);
}

// The push distance scales the vector as given, so its length counts too. A new push replaces one
// still running.
void CommonMonsterCtrl::SufferPush(float pushDis, Vector3 vec) {
    if (!IsOwner()) return;
    m_skillState->m_leftPushingTime = 1;
    m_skillState->m_pushVec = vec * pushDis;
}

// Poison damage and time share their fields with SufferPoisonSkill, so the latest source replaces
// the earlier one instead of adding to it.
void CommonMonsterCtrl::SufferPoisonSwamp(float duration, float damage, float moveFactor) {
    m_skillState->m_poisonDamage = damage;
    m_skillState->m_poisonLeftTime = duration;
    m_skillState->m_swampMoveFactor = moveFactor;
}

void CommonMonsterCtrl::SufferPoisonWeaken(float duration, float factor) {
    GenFollowEffect("AuraSimpleShadow", duration);
    m_skillState->m_poisonWeakenTime = duration;
    m_skillState->m_poisonWeaken = factor;
}

void CommonMonsterCtrl::SufferFrozen(float duration) { m_skillState->m_frozenLeftTime = duration; }

// The value is a flat amount that GetDefenceVal takes off while the time is above zero.
void CommonMonsterCtrl::SufferRot(float duration, float val) {
    m_skillState->m_rotLeftTime = duration;
    m_skillState->m_rotVal = val;
}

void CommonMonsterCtrl::SufferIce(float duration) { m_skillState->m_iceLeftTime = duration; }

// While this time is above zero, ReduceHP doubles what the monster loses. The overload taking a
// position moves the monster instead.
void CommonMonsterCtrl::SufferBlackHole(float duration) { m_skillState->m_blackHoleTime = duration; }

void CommonMonsterCtrl::SufferBlackHole(Vector3 pos) {
    if (IsOwner()) SetPosition(pos);
}

void CommonMonsterCtrl::SufferPoisonSkill(float leftTime, float damage) {
    if (!IsOwner()) return;
    m_skillState->m_poisonDamage = damage;
    m_skillState->m_poisonLeftTime = leftTime;
}

void CommonMonsterCtrl::SufferBackStab() {
    if (!IsOwner()) return;
    m_backstabTime = 1.2f;
    if (m_curAnimIndex == 1) PlayIdleAnimation();
}

// The rate multiplies defence in GetDefenceVal, so 0.5 halves it.
void CommonMonsterCtrl::SufferTrap(float leftTime, float trapRate) {
    if (!IsOwner()) return;
    m_skillState->m_trapLeftTime = leftTime;
    m_skillState->m_trapRate = trapRate;
}
