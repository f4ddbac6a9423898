// The members of content rows that read or change the player: what a potion does, what a
// monster, an NPC or a skill is worth against the player's day, difficulty and skills.
#include <algorithm>
#include <string>

#include "game/content/Drug.h"
#include "game/content/Equipment.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

namespace {
// A gain lands only on a value below its cap, and never carries it past the cap.
template <typename T>
void AddCapped(T& value, float gain, float cap) {
    // Written as negations so that a NaN gain or value is refused too. With a cap of 100, 95 plus
    // 10 ends at 100, while a value already at 120 stays there.
    if (!(gain > 0) || !(value < cap)) return;
    value += gain;
    if (value > cap) value = cap;
}
}  // namespace

// A Temp potion writes timed effects into the shared drug state; a Forever potion changes the
// player's own values for good, each up to the potion's limit. Effects the potion lacks are
// skipped, so one still running from an earlier potion keeps its value and time.
void Drug::ExecuteUse() const {
    if (m_type == DrugType::Temp) {
        DrugState& ds = Player::m_drugState;
        float strength = Player::HasTitle("GT1011") ? 1.5f : 1.0f;
        if (m_hpRecovery > 1 || m_hpRecoveryPercent > 0.01f) {
            // The whole recovery is spread over the duration, which must not be zero. 50 points
            // plus 10% of a 1000 limit over a duration of 10 gives a rate of 15, or 22.5 with the
            // title. The result replaces a running recovery and does not add to it.
            ds.m_hpRecovery = (m_hpRecovery + Player::GetHPLimit(true) * m_hpRecoveryPercent) / m_duration * strength;
            ds.m_hpRecoveryLeftTime = m_duration;
        }
        if (m_mpRecovery > 1 || m_mpRecoveryPercent > 0.01f) {
            ds.m_mpRecovery = (m_mpRecovery + Player::GetMPLimit(true) * m_mpRecoveryPercent) / m_duration * strength;
            ds.m_mpRecoveryLeftTime = m_duration;
        }
        if (m_attackVal > 0.01f) {
            // The title's strength is left out here and for defence; it raises only the two
            // recoveries.
            ds.m_attackVal = m_attackVal;
            ds.m_attackLeftTime = m_duration;
        }
        if (m_defenceVal > 0.01f) {
            ds.m_defenceVal = m_defenceVal;
            ds.m_defenceLeftTime = m_duration;
        }
    } else if (m_type == DrugType::Forever) {
        NPCInfo& info = Player::m_info;
        // The level limit is tested once, before the gain.
        if (m_exp > 0 && info.m_level < m_expLevelLimit) Player::AddExp(m_exp);
        AddCapped(info.m_hpLimit, m_hpLimit, m_hpLimitLimit);
        AddCapped(info.m_mpLimit, m_mpLimit, m_mpLimitLimit);
        AddCapped(info.m_attackVal, m_attackValForever, m_attackValForeverLimit);
        AddCapped(info.m_defenceVal, m_defenceValForever, m_defenceValForeverLimit);
        for (int i = 0; i < 5; ++i) {
            AddCapped(Player::m_master[i], m_master[i], m_masterLimit[i]);
            AddCapped(info.m_immune[i], m_immune[i], m_immuneLimit[i]);
        }
        AddCapped(info.m_poisonResist, m_poisonResist, m_poisonResistLimit);
    }
}

bool Equipment::CanUse() const { return FitsCareer(Player::m_career); }

namespace {
// Uses find, not the index operator, so asking about a monster never killed counts as 0 and adds
// no entry to the kill table.
float HeroGrowth(const Monster& m) {
    auto kills = Player::m_dicKillNum.find(m.m_id);
    return m.GetGrowth(Player::m_day, Player::m_isPlus, kills == Player::m_dicKillNum.end() ? 0 : kills->second);
}
}  // namespace

// Difficulty factor 0 belongs to monsters; NPC hit points and attack use factor 1.
double Monster::GetHPLimit() const { return GetHPLimitFor(HeroGrowth(*this), Player::m_difficultFactor[0]); }

float Monster::GetAttackVal() const {
    return GetAttackValFor(HeroGrowth(*this), Player::m_difficultAttackFactor[0], Player::m_difficultAttackFactor[1]);
}

float Monster::GetDefenceVal() const { return GetDefenceValFor(Player::m_difficulty); }

const DicWeight& Monster::GetDicDrop() const { return GetDicDrop(Player::m_listDropS); }

std::string Monster::GetDescription(bool isMutant) const {
    return GetDescriptionFor(isMutant, Player::GetDropFactor());
}

int32_t NPC::AddFavor(int val, bool isDirect) { return AddFavorOn(val, isDirect, Player::IsFriendshipDay()); }

double NPC::GetHPLimit() const { return GetHPLimitFor(Player::m_day, Player::m_difficultFactor[1]); }

// An NPC without a weapon adds 0 for it.
float NPC::GetAttackVal() const {
    return GetAttackValFor(Player::m_day, Player::m_difficultFactor[1], m_weapon ? m_weapon->GetAttackVal() : 0);
}

// On true the NPC holds the weapon and recycles it when a better one comes or its runtime data is
// cleared; on false the weapon stays with the caller, unchanged. Career and battle attribute must
// both match.
bool NPC::CheckAcceptWeapon(EquipmentObject* weapon) {
    if (!weapon || !weapon->m_equip) return false;
    if ((int)weapon->m_equip->m_career != (int)m_career || weapon->m_battleAttribute != m_battleAttribute) return false;
    if (weapon == m_weapon) return true;  // already held: recycling it would lose it
    // Only a stronger held weapon refuses the offer: at 50 against 50 the new one replaces the
    // old.
    if (m_weapon && m_weapon->GetAttackVal() > weapon->GetAttackVal()) return false;
    if (m_weapon) m_weapon->Recycle();
    m_weapon = weapon;
    return true;
}

namespace {
int HeroSkillExp(const std::string& skillID) {
    auto it = Player::m_dicSkillExp.find(skillID);
    return it == Player::m_dicSkillExp.end() ? 0 : it->second;
}
}  // namespace

// Equipment scales the three base values of the given level separately: a base of 40 with factor
// 1.5 gives 60. The factors start uninitialized, so GetEquipSkillFactor has to fill all three
// before they are used.
void Skill::GetExecuteValue(int level, float& valueA, float& valueB, float& valueC) const {
    float factorA, factorB, factorC;
    Player::GetEquipSkillFactor(m_id, factorA, factorB, factorC);
    GetValue(level, valueA, valueB, valueC);
    valueA *= factorA;
    valueB *= factorB;
    valueC *= factorC;
}

// The cool-down and mana lookups take the level less one, so level 1 asks for index 0; the rarity
// and description lookups below take the level itself.
float Skill::GetCD() const { return GetCDAt(Player::GetSkillLevel(m_id) - 1); }

float Skill::GetMP() const { return GetMPAt(Player::GetSkillLevel(m_id) - 1); }

std::string Skill::GetRareStr() const {
    int level = Player::GetSkillLevel(m_id);
    return GetRareStrAt(level, HeroSkillExp(m_id));
}

std::string Skill::GetDescription() const { return GetDescriptionAt(Player::GetSkillLevel(m_id)); }

// Returns the NPC to the state of a fresh game: counters at zero, no position, and the chance of
// appearing back at its table value.
void NPC::ClearRuntimeData() {
    m_showPossibilityRuntime = m_showPossibility;
    m_isShow = true;
    m_posID.clear();
    m_favor = 0;
    m_disfavor = 0;
    m_talkNum = 0;
    m_sendGiftNum = 0;
    m_specialInteractNum = 0;
    m_askForSkillNum = 0;
    m_askForSkillTotalNum = 0;
    m_interactNum = 0;
    m_dicSelNum.clear();
    // The weapon must be recycled before the pointer is cleared, since nothing here could reach it
    // afterwards.
    if (m_weapon) m_weapon->Recycle();
    m_weapon = nullptr;
}
