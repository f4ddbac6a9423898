#pragma once
// Skill definitions from the table "Skill": ten levels of cool-down, MP cost and effect
// values A, B, C, the experience that leads from one level to the next, and three flags.
// Skills sit in bags and worn slots like items, hence CommonItem.
#include <cstdint>
#include <string>

#include "engine/resources/Json.h"
#include "game/content/CommonItem.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"

class Skill : public CommonItem {
public:
    static constexpr int kLevelNum = 10;

    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::string m_iconID;
    bool m_multiplayerForbid = false;  // cannot be cast in a multiplayer room
    bool m_useInMoving = false;        // can be cast while the movement stick is held
    bool m_isCommon = false;           // any career may learn it
    PlayerCareer m_career = PlayerCareer::Warrior;
    float m_cd[kLevelNum] = {};
    float m_mp[kLevelNum] = {};
    int32_t m_upgradeExp[kLevelNum - 1] = {};  // entry k: total experience for level k + 2
    float m_valueA[kLevelNum] = {};
    float m_valueB[kLevelNum] = {};
    float m_valueC[kLevelNum] = {};

    static engine::JsonDocument m_jsonData;

    // Rebuilds GlobalCtrl::m_dicSkill from m_jsonData.
    static void InitAll();

    // The level 1..10 that `exp` skill experience reaches: the largest L from 10 down to 2
    // with exp >= m_upgradeExp[L - 2], else 1.
    int GetLevelFromExp(int exp) const;

    // Table values at a level index (level - 1); an index outside 0..9 is clamped.
    void GetValue(int levelIndex, float& valueA, float& valueB, float& valueC) const;
    float GetCDAt(int levelIndex) const;
    float GetMPAt(int levelIndex) const;
    // The hero's values at a level index, each times the worn equipment's factor for this
    // skill; GetCD and GetMP at the hero's current level (the HUD takes the equipment's
    // cool-down reduction off GetCD itself).
    void GetExecuteValue(int level, float& valueA, float& valueB, float& valueC) const;
    float GetCD() const;
    float GetMP() const;
    // "Lv 10", or "Lv L [exp/next]" below level 10.
    std::string GetRareStrAt(int level, int exp) const;
    // The cool-down and MP lines, the flag lines, then the description text with VALUEA,
    // VALUEB and VALUEC replaced by the table values of `level`.
    std::string GetDescriptionAt(int level) const;

    std::string GetID() const override { return m_id; }
    std::string GetName() const override { return m_name.GetStr(); }
    int GetPrice(float) const override { return 0; }
    // "Image/SkillIcon/" + icon; no mod picture and no default (empty for an unsafe name).
    std::string GetSpritePath() const override;
    std::string GetRareStr() const override;
    std::string GetDescription() const override;
    bool CanUse() const override { return true; }
    bool CanAbandon() const override { return false; }
    int GetTypeInt() const override { return 0; }
    int GetSortType() const override { return 0; }

private:
    static int ClampIndex(int levelIndex);
};
