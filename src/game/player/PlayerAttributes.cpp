// Effective values of the hero, computed on every call from the base values, the worn
// pieces, the titles and the running buffs; and the per-frame tick.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/GameHooks.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

namespace {
// Sum of a piece field over the worn slots.
template <typename F>
float SumWorn(F field) {
    // An empty slot holds null and adds nothing, so the sum is 0 when nothing is worn.
    float s = 0;
    for (const EquipmentObject* eo : Player::m_wearingEquip)
        if (eo) s += field(*eo);
    return s;
}

// Sum of the special-effect values of the worn pieces whose definition has `effect`.
float SumEffect(EquipEffect effect) {
    // Values of several matching pieces add up: two pieces of 0.1 give 0.2. A piece without a
    // definition is passed over.
    float s = 0;
    for (const EquipmentObject* eo : Player::m_wearingEquip)
        if (eo && eo->m_equip && eo->m_equip->m_specialEffect == effect) s += eo->m_equip->m_specialEffectVal;
    return s;
}

// A timer counts as running only while strictly above zero, so the slightly negative rest
// CountDown can leave reads as finished.
bool Runs(float time) { return time > 0; }

// The last step may overshoot: 0.01 left with a frame of 0.016 ends at -0.006 and stays there,
// because a finished timer is no longer touched.
void CountDown(float& time, float dt) {
    if (time > 0) time -= dt;
}

// Null when the weapon slot is empty, so callers test it before use.
const EquipmentObject* Weapon() { return Player::m_wearingEquip[0]; }
}  // namespace

bool Player::HasTitle(const char* titleID) {
    // Asked several times per hit. Title ids share their prefix and differ at the end, so
    // the last byte rejects almost every other id before the full compare.
    const std::string_view id(titleID);
    // An empty id has no last byte, and n - 1 below would wrap around.
    if (id.empty()) return false;
    const size_t n = id.size();
    for (const std::string& t : m_listTitle)
        if (t.size() == n && t[n - 1] == id[n - 1] && std::memcmp(t.data(), id.data(), n) == 0) return true;
    return false;
}

// Regeneration runs before the timers are counted down, so a recovery buff still works in full
// during the frame in which it runs out. The tick stops entirely while the hero is dying or has no
// controller.
void Player::Update() {
    if (m_isDying || !m_playerCtrl) return;
    const float dt = engine::Time::deltaTime;

    float limit = GetHPLimit(true);
    float regen = GetHPRecovery(true, false);
    // Positive recovery stops at the limit, but a negative rate drains even a hero at full HP.
    // Rates are per second: 5 with a frame of 0.02 adds 0.1.
    if (regen < 0 || GetHP() < limit) m_hp += regen * dt;
    // The limit is recomputed each frame and can drop, for instance when a piece is taken off, so
    // HP above it is cut back here.
    if (GetHP() > limit) {
        SetHP(limit);
    } else if (GetHP() <= 0) {
        // Returning here skips poison, MP and all timers for this frame.
        GameHooks::Call(GameHooks::Get().heroDown);
        return;
    }

    // The place's poison is a rate per second, hence the product with dt; rates of 0.1 or less are
    // ignored.
    if (m_curPlace && m_curPlace->m_poisonDamage > 0.1f) SufferPoisonDamage(m_curPlace->m_poisonDamage * dt);

    limit = GetMPLimit(true);
    regen = GetMPRecovery(true);
    // MP follows the same rule as HP, but running out only holds it at 0 and triggers nothing.
    if (regen < 0 || GetMP() < limit) m_mp += regen * dt;
    if (GetMP() > limit) SetMP(limit);
    else if (GetMP() < 0) SetMP(0);

    DrugState& d = m_drugState;
    for (float* t : {&d.m_hpRecoveryLeftTime, &d.m_mpRecoveryLeftTime, &d.m_attackLeftTime, &d.m_defenceLeftTime})
        CountDown(*t, dt);

    SkillState& s = m_skillState;
    CountDown(s.m_attackEnhanceTime, dt);
    CountDown(s.m_defenceEnhanceTime, dt);
    CountDown(s.m_hpRecoveryTime, dt);
    CountDown(s.m_mpRecoveryTime, dt);
    // The swamp timer is counted here rather than through CountDown because each frame of it also
    // deals damage, including the frame in which it expires.
    if (s.m_swampLeftTime > 0) {
        s.m_swampLeftTime -= dt;
        SufferPoisonDamage(s.m_swampPoisonDamage * dt);
    }
    for (float* t : {&s.m_invisibleTime, &s.m_berserkerTime, &s.m_swordStormTime, &s.m_magicMasterTime,
                     &s.m_invincibleTime, &s.m_bigHeartTime, &s.m_poisonStormTime, &s.m_poisonMasterTime,
                     &s.m_desperateTime, &s.m_sacrificeTime})
        CountDown(*t, dt);
}

// Resistance is a percentage: damage 8 against resistance 25 costs 75 * 8 * 0.01 = 6 HP. From 100
// upwards nothing is taken; without that exit a higher value would heal. A hero already at zero HP
// is skipped, so a second poison source does not report him down again.
void Player::SufferPoisonDamage(float poisonDamage) {
    float resist = GetPoisonResist(true);
    if (resist >= 100 || GetHP() <= 0) return;
    m_hp -= (100 - resist) * poisonDamage * 0.01f;
    if (GetHP() <= 0) GameHooks::Call(GameHooks::Get().heroDown);
}

// The gain is a flat sum from the worn pieces, not a share of the damage dealt. The returned value
// is that sum before the cut at the limit, so it can exceed the HP really gained.
float Player::StealLife() {
    float s = SumWorn([](const EquipmentObject& e) { return e.m_lifeSteal; });
    if (s < 0.01f) return 0;
    m_hp += s;
    float limit = GetHPLimit(true);
    if (GetHP() > limit) SetHP(limit);
    return s;
}

// Each point of will is worth 50 HP: a base of 500 with 20 will gives 1500 before the trail
// bonuses. Worn pieces, the title and the floor of 100 count only with addAll, which also decides
// whether will itself includes gear.
float Player::GetHPLimit(bool addAll) {
    float base = (float)m_info.m_hpLimit + 50 * GetWill(addAll) + m_godTrailHP + m_spouseTrailHP;
    if (!addAll) return base;
    base += SumWorn([](const EquipmentObject& e) { return e.m_hpLimit; });
    if (HasTitle("GT1011")) base += 1000;
    return std::max(100.0f, base);
}

// Built like the HP limit, with 30 MP per point of intellect and a floor of 50.
float Player::GetMPLimit(bool addAll) {
    float base = m_info.m_mpLimit + 30 * GetIntellect(addAll) + m_godTrailMP + m_spouseTrailMP;
    if (!addAll) return base;
    base += SumWorn([](const EquipmentObject& e) { return e.m_mpLimit; });
    if (HasTitle("GT1008")) base += 1000;
    return std::max(50.0f, base);
}

// ignoreSkillDrug leaves out the two timed bonuses but keeps the worn pieces. The result is not
// clamped and may be negative, which Update turns into a drain.
float Player::GetHPRecovery(bool addAll, bool ignoreSkillDrug) {
    float v = m_info.m_hpRecovery;
    if (!addAll) return v;
    v += SumWorn([](const EquipmentObject& e) { return e.m_hpRecovery; });
    if (!ignoreSkillDrug) {
        if (Runs(m_drugState.m_hpRecoveryLeftTime)) v += m_drugState.m_hpRecovery;
        if (Runs(m_skillState.m_hpRecoveryTime)) v += m_skillState.m_hpRecoveryVal;
    }
    return v;
}

float Player::GetMPRecovery(bool addAll) {
    float v = m_info.m_mpRecovery;
    if (!addAll) return v;
    v += SumWorn([](const EquipmentObject& e) { return e.m_mpRecovery; });
    if (Runs(m_drugState.m_mpRecoveryLeftTime)) v += m_drugState.m_mpRecovery;
    if (Runs(m_skillState.m_mpRecoveryTime)) v += m_skillState.m_mpRecoveryVal;
    if (Runs(m_skillState.m_invisibleTime)) v += m_skillState.m_invisibleMPRecovery;
    return v;
}

// The cap of 300 applies only to the full value: 280 + 15 from gear + 10 from the title stops at
// 300. The plain base is returned as stored.
float Player::GetWill(bool addAll) {
    if (!addAll) return m_will;
    float v = m_will + SumWorn([](const EquipmentObject& e) { return e.m_will; });
    if (HasTitle("GT1002")) v += 10;
    return std::min(300.0f, v);
}

float Player::GetAgility(bool addAll) {
    if (!addAll) return m_agility;
    float v = m_agility + SumWorn([](const EquipmentObject& e) { return e.m_agility; });
    // The two titles stack, for 20 in total.
    if (HasTitle("GT1001")) v += 10;
    if (HasTitle("GT1013")) v += 10;
    return std::min(300.0f, v);
}

float Player::GetIntellect(bool addAll) {
    if (!addAll) return m_intellect;
    float v = m_intellect + SumWorn([](const EquipmentObject& e) { return e.m_intellect; });
    if (HasTitle("GT1005")) v += 10;
    return std::min(300.0f, v);
}

// Both arrays hold five entries, so an index outside 0 to 4 yields 0 instead of reading past them.
float Player::GetMaster(int index, bool addAll) {
    if (index < 0 || index > 4) return 0;
    if (!addAll) return m_master[index];
    return std::min(300.0f, m_master[index] + SumWorn([index](const EquipmentObject& e) { return e.m_master[index]; }));
}

float Player::GetImmune(int index, bool addAll) {
    if (index < 0 || index > 4) return 0;
    if (!addAll) return m_info.m_immune[index];
    return m_info.m_immune[index] + SumWorn([index](const EquipmentObject& e) { return e.m_immune[index]; });
}

// Bare hands count as physical. GetAttackVal also uses this value as the index of the mastery that
// applies.
BattleAttribute Player::GetBattleAttribute() {
    const EquipmentObject* w = Weapon();
    return w ? w->m_battleAttribute : BattleAttribute::Physic;
}

// The weapon's own reach wins; the career values serve only when no weapon with a definition is
// worn.
float Player::GetAttackDis() {
    const EquipmentObject* w = Weapon();
    if (w && w->m_equip) return w->m_equip->m_attackDis;
    switch (m_career) {
        case PlayerCareer::Warrior: return 1.6f;
        case PlayerCareer::Archer: return 25;
        case PlayerCareer::Mage: return 5;
        case PlayerCareer::Summoner: return 3;
        case PlayerCareer::Assassin: return 1.2f;
        case PlayerCareer::Poisoner: return 1.5f;
    }
    return 1;
}

// Builds the value in order: base with mastery, career attribute, gear and titles, buffs, summoner
// factor, then the critical roll. With isShow set, the mage's MP share and the roll are skipped,
// so showing the number does not advance the enchantment counter.
float Player::GetAttackVal(bool addAll, bool& isCritical, bool isShow, bool ignoreSkillDrug,
                           bool considerSummonerFactor) {
    isCritical = false;
    if (m_quickTest) return 800000;

    // Each mastery point adds 2 percent to the base attack alone, so mastery 50 doubles it; the
    // trail bonuses are added unscaled.
    float a = m_info.m_attackVal * (1 + 0.02f * GetMaster((int)GetBattleAttribute(), true)) + m_godTrailAttack +
              m_spouseTrailAttack;
    switch (m_career) {
        case PlayerCareer::Warrior:
        case PlayerCareer::Poisoner: a += 5 * GetWill(addAll); break;
        case PlayerCareer::Archer:
        case PlayerCareer::Assassin: a += 5 * GetAgility(addAll); break;
        case PlayerCareer::Summoner: a += 5 * GetIntellect(addAll); break;
        case PlayerCareer::Mage:
            a += 5 * GetIntellect(addAll);
            if (!isShow) {
                // A mage turns part of the MP limit, not of the current MP, into attack: with a
                // limit of 1000, 400 normally and 300 under auto-aim, before the extra rates.
                float k = GameHooks::Ask(GameHooks::Get().heroAutoAim, false) ? 0.3f : 0.4f;
                k += GetAdditionalMPConvertRate();
                if (Runs(m_skillState.m_magicMasterTime)) k += m_skillState.m_magicMasterConvertFactor;
                a += k * GetMPLimit(true);
            }
            break;
    }
    if (!addAll) return a;

    a += SumWorn([](const EquipmentObject& e) { return e.GetAttackVal(); });
    if (HasTitle("GT1009")) a += 100;
    if (HasTitle("GT1014")) a += 200;

    // Order matters: the factors multiply what has been gathered so far, and the flat bonuses
    // after them are not scaled. 1000 with a drug of 0.2 and an enhancement of 0.5 becomes 1800,
    // and a desperate bonus of 300 then makes 2100.
    if (!ignoreSkillDrug) {
        const SkillState& s = m_skillState;
        if (Runs(m_drugState.m_attackLeftTime)) a *= 1 + m_drugState.m_attackVal;
        if (Runs(s.m_attackEnhanceTime)) a *= 1 + s.m_attackEnhanceFactor;
        // The lower the HP, the larger the factor: 500 of 2000 gives 4, unless the maximum is
        // smaller. The HP test prevents a division by zero.
        if (Runs(s.m_bigHeartTime) && GetHP() > 0) a *= std::min(GetHPLimit(true) / GetHP(), s.m_bigHeartMaxFactor);
        if (Runs(s.m_desperateTime)) a += s.m_desperateAttack;
        if (Runs(s.m_sacrificeTime)) a += s.m_sacrificeAttackVal;
        if (Runs(s.m_berserkerTime)) a += s.m_berserkerAtkAdd * s.m_berserkerAtkNum;
    }
    if (considerSummonerFactor && m_career == PlayerCareer::Summoner) a *= GetSummonerFactor();

    if (!isShow) {
        // Both rolls come from the engine generator, not the saved queues.
        bool critical = false;
        const EquipmentObject* w = Weapon();
        if (w && w->m_magic == EquipMagic::WeaponCritical) {
            // The enchantment works in rounds of six attacks. If no critical has occurred in the
            // round, attacks four and five succeed on a roll below 40 and the sixth always does;
            // then counter and flag start over.
            int n = ++m_enchantAttackNum;
            critical = !m_hasCritical && n >= 4 && (n == 6 || engine::Random::Range(0, 100) < 40);
            if (n >= 6) {
                m_enchantAttackNum = 0;
                m_hasCritical = false;
            }
        }
        // The ordinary roll is made only when the enchantment gave no critical; the rate is in
        // percent.
        if (!critical) critical = GetCriticalRate(true) > (float)engine::Random::Range(0, 100);
        if (critical) {
            // After a sixth attack the counter is already 0, so its critical is not charged to the
            // next round.
            if (m_enchantAttackNum != 0) m_hasCritical = true;
            a *= GetCriticalVal(true);
            isCritical = true;
        }
    }
    return std::max(a, 1.0f);
}

// Unlike attack, the flat skill bonus comes before the drug factor: (100 + 20) * 1.5 = 180. The
// clamp to 1 through 2000 is reached only when every bonus is included.
float Player::GetDefenceVal(bool addAll, bool ignoreSkillDrug, bool considerMagic) {
    float v = m_info.m_defenceVal;
    if (!addAll) return v;
    for (const EquipmentObject* eo : m_wearingEquip) {
        if (!eo) continue;
        v += eo->m_defenceVal * eo->GetUseFactor();
        if (considerMagic && eo->m_magic == EquipMagic::ArmorFellow) v += 15;
    }
    if (ignoreSkillDrug) return v;
    if (Runs(m_skillState.m_defenceEnhanceTime)) v += m_skillState.m_defenceEnhanceVal;
    if (Runs(m_drugState.m_defenceLeftTime)) v *= 1 + m_drugState.m_defenceVal;
    return std::clamp(v, 1.0f, 2000.0f);
}

// A percentage, compared in GetAttackVal with a roll from 0 to 100; the cap of 50 covers the full
// value only.
float Player::GetCriticalRate(bool addAll) {
    float v = m_info.m_criticalRate;
    if (!addAll) return v;
    v += SumWorn([](const EquipmentObject& e) { return e.m_criticalRate; });
    if (HasTitle("GT1012")) v += 10;
    return std::min(50.0f, v);
}

// A multiplier on the attack, held at 1 or more at the base so that a low stored value cannot make
// a critical weaker than a normal hit.
float Player::GetCriticalVal(bool addAll) {
    float v = std::max(1.0f, m_info.m_criticalVal);
    if (!addAll) return v;
    return std::min(10.0f, v + SumWorn([](const EquipmentObject& e) { return e.m_criticalVal; }));
}

// Ten points of agility give one point of dodge, so agility 200 adds 20.
float Player::GetDodge(bool addAll) {
    float v = m_info.m_dodge + 0.1f * GetAgility(addAll);
    if (!addAll) return v;
    return std::min(50.0f, v + SumWorn([](const EquipmentObject& e) { return e.m_dodge; }));
}

float Player::GetPoisonDamage(bool addAll) {
    float v = m_info.m_poisonDamage;
    if (!addAll) return v;
    return v + SumWorn([](const EquipmentObject& e) { return e.m_poisonDamage; });
}

// Left uncapped, since SufferPoisonDamage treats 100 and above as immunity.
float Player::GetPoisonResist(bool addAll) {
    float v = m_info.m_poisonResist;
    if (!addAll) return v;
    v += SumWorn([](const EquipmentObject& e) { return e.m_poisonResist; });
    if (HasTitle("GT1006")) v += 10;
    return v;
}

// The swamp slows the sum of base and gear before the cap is applied: (4 + 2) * 0.5 = 3.
float Player::GetMoveSpeed(bool addAll) {
    if (!addAll) return 4;
    float v = 4 + SumWorn([](const EquipmentObject& e) { return e.m_moveSpeed; });
    if (Runs(m_skillState.m_swampLeftTime)) v *= m_skillState.m_swampMoveFactor;
    return std::min(10.0f, v);
}

// Worn speed bonuses do not affect walking, but the swamp does.
float Player::GetWalkSpeed() { return Runs(m_skillState.m_swampLeftTime) ? 2 * m_skillState.m_swampMoveFactor : 2.0f; }

float Player::GetSummonHP() {
    float v = SumWorn([](const EquipmentObject& e) { return e.m_summonHP; });
    if (HasTitle("GT1018")) v += 5000;
    return v;
}

// These pieces multiply rather than add: two of 1.2 give 1.44. Other careers get the neutral 1.
float Player::GetSummonerFactor() {
    if (m_career != PlayerCareer::Summoner) return 1;
    float f = 1;
    for (const EquipmentObject* eo : m_wearingEquip)
        if (eo && eo->m_equip && eo->m_equip->m_specialEffect == EquipEffect::SummonerAdd) f *= eo->m_equip->m_specialEffectVal;
    return f;
}

float Player::GetAdditionalMoneyFactor() { return SumEffect(EquipEffect::AddMoney); }
float Player::GetAdditionalExpFactor() { return SumEffect(EquipEffect::AddExp); }
float Player::GetAdditionalMPConvertRate() { return SumEffect(EquipEffect::AddMPConvert); }

// The extra 0.1 keeps a sum that rounding left just under a whole number from losing a step. A
// bonus of 1 gives 2, while 0.5 still gives 1.
int Player::GetDropFactor() { return (int)std::trunc(1.1f + SumEffect(EquipEffect::AddDrop)); }

// Each matching piece adds its attribute times level times its value: intellect 100 at level 20
// with 0.05 adds 100. The attributes are the full ones, so their cap of 300 holds here too.
float Player::GetDirectDamage() {
    float d = 0;
    const float level = (float)m_info.m_level;
    for (const EquipmentObject* eo : m_wearingEquip) {
        if (!eo || !eo->m_equip) continue;
        float val = eo->m_equip->m_specialEffectVal;
        switch (eo->m_equip->m_specialEffect) {
            case EquipEffect::IntellectDamage: d += GetIntellect(true) * level * val; break;
            case EquipEffect::AgilityDamage: d += GetAgility(true) * level * val; break;
            case EquipEffect::WillDamage: d += GetWill(true) * level * val; break;
            default: break;
        }
    }
    return d;
}

void Player::GetEquipSkillFactor(const std::string& skillID, float& factorA, float& factorB, float& factorC) {
    // 1 is neutral, so a skill no worn piece supports keeps its values; several matching pieces
    // multiply.
    factorA = factorB = factorC = 1;
    for (const EquipmentObject* eo : m_wearingEquip) {
        if (!eo || !eo->m_equip || eo->m_equip->m_skillID.empty() || eo->m_equip->m_skillID != skillID) continue;
        factorA *= eo->m_equip->m_skillValueA;
        factorB *= eo->m_equip->m_skillValueB;
        factorC *= eo->m_equip->m_skillValueC;
    }
}

// Cooldown values of matching pieces add up, and 0 means no worn piece affects the skill.
float Player::GetEquipSkillCD(const std::string& skillID) {
    float cd = 0;
    for (const EquipmentObject* eo : m_wearingEquip)
        if (eo && eo->m_equip && !eo->m_equip->m_skillID.empty() && eo->m_equip->m_skillID == skillID)
            cd += eo->m_equip->m_skillCD;
    return cd;
}

bool Player::IsWeaponRot() { return Weapon() && Weapon()->m_magic == EquipMagic::WeaponRot; }
bool Player::IsWeaponDamage() { return Weapon() && Weapon()->m_magic == EquipMagic::WeaponDamage; }
bool Player::IsDragonSlayer() { return HasTitle("GT1003"); }
// The title has no effect while auto-aim is on.
bool Player::IsSuperArcher() { return !GameHooks::Ask(GameHooks::Get().heroAutoAim, false) && HasTitle("GT1015"); }

int Player::GetSkillLevel(const std::string& skillID) {
    auto def = GlobalCtrl::m_dicSkill.find(skillID);
    // An id the skill table lacks has no thresholds; it must not enter the saved map.
    if (def == GlobalCtrl::m_dicSkill.end()) return 1;
    auto it = m_dicSkillExp.find(skillID);
    // A known skill not yet trained gets an entry with 0 experience, so this query can add to the
    // saved map.
    if (it == m_dicSkillExp.end()) it = m_dicSkillExp.insert({skillID, 0}).first;
    return def->second->GetLevelFromExp(it->second);
}
