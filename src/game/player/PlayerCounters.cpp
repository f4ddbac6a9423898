// Money, magic stones, strength and lives (stored preferences), hero experience and
// levels, the adventure score and skill experience. Sums are taken in 64 bits before they
// are clamped, so an overflow can never wrap a counter.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/content/GameValue.h"
#include "game/content/Skill.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"

namespace {
// The cast keeps the value as long as both bounds fit an int, and `lo` must not exceed `hi`.
int Clamp(int64_t v, int64_t lo, int64_t hi) { return (int)std::clamp(v, lo, hi); }
int ClampInt(int64_t v) { return Clamp(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); }

void Tip(const std::string& zh, const std::string& tc, const std::string& en, float duration, bool addToLog) {
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3(zh.c_str(), tc.c_str(), en.c_str()), duration, addToLog);
}
}  // namespace

// These values live in the preferences, not in Player fields. A key that was never written reads
// as 0, except for lives, which start at 9.
int Player::GetMoney() { return engine::Prefs::GetInt("money", 0); }
int Player::GetMagicStone() { return engine::Prefs::GetInt("magicStone", 0); }
int Player::GetStrength() { return engine::Prefs::GetInt("strength", 0); }
int Player::GetLife() { return engine::Prefs::GetInt("life", 9); }

// Gains also raise m_moneyScore, in full even if the balance hits its cap; spending leaves the
// score alone. The return value is the amount asked for, not the real change: taking 50 from a
// balance of 30 stores 0 and returns -50.
int Player::AddMoney(int money) {
    if (money > 0) m_moneyScore = ClampInt((int64_t)m_moneyScore + money);
    SetMoney(Clamp((int64_t)GetMoney() + money, 0, kMoneyMax));
    return money;
}

// Works like AddMoney, but gains go to m_monsterScore.
int Player::AddMagicStone(int stone) {
    if (stone > 0) m_monsterScore = ClampInt((int64_t)m_monsterScore + stone);
    SetMagicStone(Clamp((int64_t)GetMagicStone() + stone, 0, kMagicStoneMax));
    return stone;
}

// Only the int range is applied here, so SetLife can be handed a negative sum.
void Player::AddLife(int val) { SetLife(ClampInt((int64_t)GetLife() + val)); }

// Only compares and, on failure, shows the tip; the price still has to be taken with AddMoney.
bool Player::CheckEnoughMoney(int price) {
    if (GetMoney() >= price) return true;
    Tip("钱不够", "錢不夠", "You don't have enough money.", 1, false);
    return false;
}

bool Player::CheckEnoughMagicStone(int val) {
    if (GetMagicStone() >= val) return true;
    Tip("魔石不够", "魔石不夠", "You don't have enough magic stone.", 1, false);
    return false;
}

// A cost of 0 passes whatever strength is stored.
bool Player::CheckEnoughStrength(int strength) {
    if (strength == 0 || GetStrength() >= strength) return true;
    Tip("体力不足，该回家休息了。", "體力不足，該回家休息了。", "Lack of strength. You should go home and take a rest.", 2,
        false);
    return false;
}

// The tip shows `val` even when the limit cuts the gain: at 95 of 100, adding 10 shows +10 and
// stores 100. `errorType` only labels the message for a sum below 0, so a caller can be told apart
// there.
int Player::AddStrength(int val, int errorType) {
    // A negative number brings its own minus sign, which is why only the gain text adds a plus.
    std::string n = std::to_string(val);
    if (val > 0) Tip("体力 +" + n, "體力 +" + n, "Strength +" + n, 2, false);
    else if (val < 0) Tip("体力 " + n, "體力 " + n, "Strength " + n, 2, false);
    int64_t sum = (int64_t)GetStrength() + val;
    if (sum > m_strengthLimit) {
        SetStrength(m_strengthLimit);
    } else if (sum < 0) {
        GlobalCtrl::ShowCenterTips("Error 出错: 体力变负数，请截图发给作者 " + std::to_string(errorType), 50, true);
        SetStrength(0);
    } else {
        SetStrength((int)sum);
    }
    return val;
}

// Grants at most one level per call, and experience beyond the threshold is lost when m_exp
// returns to 0. At level 100 nothing is added and 0 is returned.
int Player::AddExp(int val) {
    if (m_info.m_level >= 100) return 0;
    m_exp = ClampInt((int64_t)m_exp + val);
    // Level n reads entry n - 1, so level 99 uses entry 98 for the step to 100. The clamp keeps a
    // level below 1 from indexing before the table.
    int index = std::clamp(m_info.m_level - 1, 0, 98);
    if (m_exp < GameValue::m_exp[index]) return val;

    // Called before the level and experience change, so the hook still sees the old values.
    GameHooks::Call(GameHooks::Get().heroLevelUp);
    m_exp = 0;
    ++m_info.m_level;

    // In plus mode, gains scaled by `c` double while those scaled by `h` grow by half.
    const float c = m_isPlus ? 2.0f : 1.0f;
    const float h = m_isPlus ? 1.5f : 1.0f;
    const PlayerCareer k = m_career;
    auto R = [](float a, float b) { return engine::Random::Range(a, b); };
    // A career's own attribute rolls 0.7 to 0.8 and the others 0.4 to 0.5, before `h`. The rolls
    // here share the engine's sequence, so adding, dropping or reordering one changes the results
    // that follow it.
    auto strong = [&](bool isStrong) { return isStrong ? h * R(0.7f, 0.8f) : h * R(0.4f, 0.5f); };
    bool willCareer = k == PlayerCareer::Warrior || k == PlayerCareer::Poisoner;
    bool agilityCareer = k == PlayerCareer::Archer || k == PlayerCareer::Assassin;
    bool intellectCareer = k == PlayerCareer::Mage || k == PlayerCareer::Summoner;

    m_info.m_hpLimit += c * (willCareer ? 100 : 80);
    m_info.m_mpLimit += c * (intellectCareer ? 80 : 50);
    m_info.m_hpRecovery += c * R(0.09f, 0.1f);
    m_info.m_mpRecovery += c * R(0.07f, 0.08f);
    m_info.m_attackVal += c * R(4, 5);
    m_info.m_defenceVal += k == PlayerCareer::Warrior ? h * R(0.5f, 0.6f) : h * R(0.2f, 0.3f);
    m_will += strong(willCareer);
    m_agility += strong(agilityCareer);
    m_intellect += strong(intellectCareer);
    // The test against 80 comes before the gain, so a value can end slightly above it: 79.9 plus
    // 0.5 gives 80.4 and then stops growing. A skipped gain draws no random number.
    for (int i = 0; i < 5; ++i) {
        if (m_master[i] < 80) m_master[i] += h * R(0.4f, 0.5f);
        if (m_info.m_immune[i] < 80) m_info.m_immune[i] += h * R(0.4f, 0.5f);
    }
    if (m_info.m_poisonResist < 80) m_info.m_poisonResist += h * R(0.4f, 0.5f);
    m_info.m_criticalRate += c * R(0.01f, 0.02f);
    m_info.m_criticalVal += c * R(0.01f, 0.02f);
    m_info.m_dodge += c * R(0.02f, 0.03f);

    // Must follow the gains above, so that the refill reaches the new limits.
    SetHP(GetHPLimit(true));
    SetMP(GetMPLimit(true));
    m_strengthLimit += 2;
    // The level is already raised here, so the step to 100 gives 4 strength in total.
    if (m_info.m_level == 100) m_strengthLimit += 2;
    ++m_petInfo.m_upgradePoint;
    GameHooks::Call(GameHooks::Get().levelTitles);
    return val;
}

// Returns true only when the rank rises, by one rank per call at most. The score then restarts at
// 0 and any surplus is dropped.
bool Player::AddAdventureScore(int val) {
    m_adventureScore = Clamp((int64_t)m_adventureScore + val, 0, kAdventureScoreMax);
    int level = (int)m_careerLevel;
    // The range tests come first because `level` indexes the table. At rank S the score still
    // grows up to its cap, but no further rank follows.
    if (level < 0 || level >= (int)CareerLevel::S || m_adventureScore < GameValue::m_adventureScore[level]) return false;
    m_careerLevel = (CareerLevel)(level + 1);
    m_adventureScore = 0;
    std::string label = GlobalCtrl::GetCareerLevelStr(m_careerLevel, true);
    Tip("冒险等级升为" + label, "冒險等級升為" + label, "Career level upgrade to " + label + ".", 3, true);
    GameHooks::Call(GameHooks::Get().careerTitles);
    return true;
}

// An unknown skill returns before the map is touched, so no stray entry is made.
void Player::AddSkillExp(const std::string& skillID, int val) {
    auto def = GlobalCtrl::m_dicSkill.find(skillID);
    if (def == GlobalCtrl::m_dicSkill.end()) {
        engine::LogWarning("skill experience for \"" + skillID + "\", which the skill table lacks, is ignored");
        return;
    }
    int before = GetSkillLevel(skillID);  // also makes the entry
    int& exp = m_dicSkillExp[skillID];
    // `exp` refers into the map, so the new total is stored before the level is read again. A gain
    // of several levels shows one tip.
    exp = ClampInt((int64_t)exp + val);
    if (GetSkillLevel(skillID) > before) {
        std::string name = def->second->GetName();
        Tip("技能<" + name + ">等级提升", "技能<" + name + ">等級提升", "Skill upgrade <" + name + ">", 3, false);
    }
}
