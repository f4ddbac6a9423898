// Skill and summon definitions: the level arrays, labels and descriptions.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/content/Skill.h"
#include "game/content/Summon.h"
#include "game/content/Equipment.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

namespace {
using namespace world;

// Ten entries, one for each skill level. The value at level n is n itself, so an expected 3 says
// at once that level 3 was read.
const char* kTen = "1/2/3/4/5/6/7/8/9/10";

// The defaults come first and `more` is appended, so an overridden key stands in the cells twice.
// The tests rely on the later one winning: with "cd" given again, the tenth value reads 10 and not
// the default 5.5.
std::string SkillRow(const std::string& id, Cells more = {}) {
    Cells cells{{"id", id},          {"career", "20"},   {"cd", "10/9.5/9/8.5/8/7.5/7/6.5/6/5.5"},
                {"mp", kTen},        {"upgrade", "10/20/30/40/50/60/70/80/90"},
                {"valueA", kTen},    {"valueB", kTen},   {"valueC", kTen}};
    return Row(SkillKeys(), cells + more);
}

// Loads a table of one row and takes the first dictionary entry, which is that row only because
// loading replaces what an earlier table left. The reference points at the object the dictionary
// holds, so use the newest one and drop older ones after another load.
const Skill& BuildOne(const std::string& row) {
    Skill::m_jsonData = Doc(Table({row}));
    Skill::InitAll();
    return *GlobalCtrl::m_dicSkill.begin()->second;
}

TEST(Skill, ReadsTheLevelArraysAndIgnoresExtraEntries) {
    // The override of "cd" has eleven entries where ten are read, and "useInMoving" holds a word
    // in place of the digit the flag expects.
    const Skill& s = BuildOne(SkillRow("SK1", {{"cd", "1/2/3/4/5/6/7/8/9/10/11"}, {"multiplayerForbid", "1"},
                                               {"useInMoving", "true"}, {"career", "40"}}));
    EXPECT_FLOAT_EQ(s.m_cd[9], 10);  // the eleventh entry is ignored
    // Nine thresholds separate ten levels, so index 8 is the last one.
    EXPECT_EQ(s.m_upgradeExp[8], 90);
    EXPECT_TRUE(s.m_multiplayerForbid);
    EXPECT_FALSE(s.m_useInMoving);  // only "1" is true
    // The cell's number 40 is the career's own enum value, not a position in a list.
    EXPECT_EQ(s.m_career, PlayerCareer::Summoner);
    EXPECT_EQ(s.GetPrice(3), 0);
    EXPECT_FALSE(s.CanAbandon());
    EXPECT_EQ(s.GetSpritePath(), "Image/SkillIcon/0");
}

// Covers two outcomes of a bad cell: an array that is too short or not numeric throws and names
// the cell, while an unknown career only leaves a warning and the row still loads.
TEST(Skill, BadArraysAndCareersNameTheCell) {
    struct Case {
        Cells cells;
        const char* key;
    } cases[] = {
        {{{"valueB", "1/2/3/4/5/6/7/8/9"}}, "valueB"},  // nine of ten
        {{{"upgrade", "1/2/3/4/5/6/7/8"}}, "upgrade"},  // eight of nine
        {{{"mp", "1/2/3/x/5/6/7/8/9/10"}}, "mp"},
    };
    for (const auto& c : cases) {
        // A good row stands before the bad one, so the error has to carry row 1 and the id SK2.
        // Rows count from 0, and an error that always blamed the first row would be caught.
        Skill::m_jsonData = Doc(Table({SkillRow("SK1"), SkillRow("SK2", c.cells)}));
        try {
            Skill::InitAll();
            // Reached only if loading did not throw; without it a silently accepted row would pass
            // the test.
            ADD_FAILURE() << c.key << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.m_table, "Skill");
            EXPECT_EQ(e.m_row, 1);
            EXPECT_EQ(e.m_id, "SK2");
            EXPECT_EQ(e.m_key, c.key);
        }
    }
    // A career skill of no known career belongs to nobody: a warning. A common skill's
    // career is never read, so any number is fine there.
    GlobalCtrl::m_contentWarnings.clear();
    Skill::m_jsonData = Doc(Table({SkillRow("SK1"), SkillRow("SK2", {{"career", "7"}})}));
    Skill::InitAll();
    const ContentError* w = testutil::FindWarning("Skill", 1, "career");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_id, "SK2");
    // The unknown number is kept as it was read. It has no enum name, hence the comparison as an
    // int.
    EXPECT_EQ((int)GlobalCtrl::m_dicSkill.at("SK2")->m_career, 7);
    // Empties the list again so the last check sees only what the common skill's table reports.
    GlobalCtrl::m_contentWarnings.clear();
    const Skill& common = BuildOne(SkillRow("SK3", {{"isCommon", "1"}, {"career", "0"}}));
    EXPECT_TRUE(common.m_isCommon);
    EXPECT_TRUE(GlobalCtrl::m_contentWarnings.empty());
}

TEST(Skill, LevelFromExperience) {
    // The thresholds are totals, not amounts per level. 89 reaches eight of them (10 to 80) and
    // gives level 9, and 90 reaches the ninth and gives level 10.
    const Skill& s = BuildOne(SkillRow("SK1", {{"upgrade", "10/20/30/40/50/60/70/80/90"}}));
    EXPECT_EQ(s.GetLevelFromExp(0), 1);
    EXPECT_EQ(s.GetLevelFromExp(9), 1);
    EXPECT_EQ(s.GetLevelFromExp(10), 2);   // exactly the first threshold
    EXPECT_EQ(s.GetLevelFromExp(89), 9);
    EXPECT_EQ(s.GetLevelFromExp(90), 10);
    // At or above the last threshold is level 10 whatever the others say.
    const Skill& odd = BuildOne(SkillRow("SK2", {{"upgrade", "500/500/500/500/500/500/500/500/100"}}));
    // 100 meets the last threshold, so the 500s before it do not matter. 99 misses it and also the
    // first 500, so it stays at level 1.
    EXPECT_EQ(odd.GetLevelFromExp(100), 10);
    EXPECT_EQ(odd.GetLevelFromExp(99), 1);
}

TEST(Skill, RareLabel) {
    // Below level 10 the label shows the experience against the threshold that ends the level:
    // level 1 against the first, 10, and level 9 against the ninth, 90. At level 10 nothing is
    // left to reach, so the bracket goes.
    const Skill& s = BuildOne(SkillRow("SK1"));
    EXPECT_EQ(s.GetRareStrAt(10, 123), "Lv 10");
    EXPECT_EQ(s.GetRareStrAt(1, 4), "Lv 1 [4/10]");
    EXPECT_EQ(s.GetRareStrAt(9, 85), "Lv 9 [85/90]");
}

TEST(Skill, DescriptionInEachLanguage) {
    // VALUEA stands twice in the Chinese and English texts, so replacing only its first occurrence
    // would fail. The fractions and the seven-digit number check how values are printed.
    const Skill& s = BuildOne(SkillRow(
        "SK1", Texts("description", "持续VALUEA秒，伤害VALUEB，再VALUEA", "持續VALUEA秒，傷害VALUEB", "VALUEA s, VALUEC x, VALUEA") +
                   Cells{{"useInMoving", "1"}, {"multiplayerForbid", "1"},
                         {"valueA", "1/2.5/3/4/5/6/7/8/9/100"}, {"valueB", "0.1/0/0/0/0/0/0/0/0/0"},
                         {"valueC", "1.25/0/0/0/0/0/0/0/0/1234567"}}));
    {
        LanguageScope zh(Language::Chinese);
        // Level 2 reads index 1 of each array: cooldown 9.5, mana 2, valueA 2.5 and valueB 0.
        EXPECT_EQ(s.GetDescriptionAt(2),
                  "冷却时间 9.5\n魔力消耗 2\n移动中可发动\n[<color=#ff0000>多人联机禁用</color>]\n持续2.5秒，伤害0，再2.5");
    }
    {
        LanguageScope tc(Language::ChineseTc);
        EXPECT_EQ(s.GetDescriptionAt(1),
                  "冷卻時間 10\n魔力消耗 1\n移動中可發動\n[<color=#ff0000>多人聯機禁用</color>]\n持續1秒，傷害0.1");
    }
    {
        LanguageScope en(Language::English);
        EXPECT_EQ(s.GetDescriptionAt(1), "CD 10\nMP Cost 1\nCan use in moving.\n"
                                         "[<color=#ff0000>Can not use in multiplayer.</color>]\n1 s, 1.25 x, 1");
        // Level 10 reads the last entries. 1234567 has to appear in full, where a stream's default
        // six digits would print 1.23457e+06.
        EXPECT_EQ(s.GetDescriptionAt(10), "CD 5.5\nMP Cost 10\nCan use in moving.\n"
                                          "[<color=#ff0000>Can not use in multiplayer.</color>]\n100 s, 1234567 x, 100");
    }
    {
        // 7 is no known language, so there are no cooldown, mana or flag lines, and the text comes
        // from the plain "description" column.
        LanguageScope other((Language)7);  // only the filled-in text
        EXPECT_EQ(s.GetDescriptionAt(1), "持续1秒，伤害0.1，再1");
    }
}

TEST(Skill, ValuesAtALevelIndex) {
    const Skill& s = BuildOne(SkillRow("SK1", {{"valueA", "1/2/3/4/5/6/7/8/9/10"}, {"valueC", "0/0/0/0/0/0/0/0/0/0.5"}}));
    float a, b, c;
    // GetValue takes an index from 0, so 9 means level 10, while GetCDAt and GetMPAt below take a
    // level from 1.
    s.GetValue(9, a, b, c);
    EXPECT_FLOAT_EQ(a, 10);
    EXPECT_FLOAT_EQ(c, 0.5f);
    s.GetValue(42, a, b, c);  // out of range is held at the ends
    EXPECT_FLOAT_EQ(a, 10);
    // Level 0 and level -3 are both held at level 1, which gives the first entries: cooldown 10
    // and mana 1.
    EXPECT_FLOAT_EQ(s.GetCDAt(0), 10);
    EXPECT_FLOAT_EQ(s.GetMPAt(-3), 1);
}

TEST(Skill, ReadsTheHerosLevelAndWornFactors) {
    const Skill& s = BuildOne(SkillRow("SK1", {{"valueA", "1/2/3/4/5/6/7/8/9/10"}, {"valueB", kTen}}));
    // Experience and worn pieces are static and shared by all tests, so they are emptied before
    // use and again at the end.
    Player::m_dicSkillExp.clear();
    Player::m_wearingEquip = {};
    EXPECT_EQ(s.GetRareStr(), "Lv 1 [0/10]");
    // 25 has passed the thresholds 10 and 20 but not 30.
    Player::m_dicSkillExp["SK1"] = 25;  // level 3
    EXPECT_EQ(s.GetRareStr(), "Lv 3 [25/30]");
    EXPECT_FLOAT_EQ(s.GetCD(), 9);
    EXPECT_FLOAT_EQ(s.GetMP(), 3);
    {
        LanguageScope en(Language::English);
        EXPECT_EQ(s.GetDescription(), "CD 9\nMP Cost 3\n0");  // the values of level 3
    }
    Player::m_dicSkillExp["SK1"] = 90;
    EXPECT_EQ(s.GetRareStr(), "Lv 10");

    // Two rings bound to the skill multiply their factors; a piece bound elsewhere does not.
    auto ring = [](const char* skillID, float a) {
        auto e = std::make_shared<Equipment>();
        e->m_skillID = skillID;
        e->m_skillValueA = a;
        EquipmentObject piece;
        piece.m_equip = e;
        return piece;
    };
    // The pieces live on this test's stack and the worn slots keep plain pointers to them, so the
    // slots must be cleared before the test returns.
    EquipmentObject r1 = ring("SK1", 1.2f), r2 = ring("SK1", 1.5f), other = ring("SK2", 3);
    Player::m_wearingEquip[2] = &other;
    Player::m_wearingEquip[3] = &r1;
    Player::m_wearingEquip[4] = &r2;
    float a, b, c;
    // Index 4 is level 5, where valueA and valueB are both 5. The two SK1 rings make valueA 5 x
    // 1.2 x 1.5 = 9; counting the SK2 ring as well would give 27. The rings set no factor for
    // valueB, so it stays 5.
    s.GetExecuteValue(4, a, b, c);
    EXPECT_FLOAT_EQ(a, 5 * 1.2f * 1.5f);
    EXPECT_FLOAT_EQ(b, 5);
    Player::m_wearingEquip = {};
    Player::m_dicSkillExp.clear();
}

// The columns listed here leave out "level" and "hpLimit", so the checks on those two show
// defaults that loading must not disturb.
TEST(Summon, ReadsOnlyItsSevenProperties) {
    Cells cells{{"id", "SUM1"}, {"icon", "Death"}, {"moveSpeed", "4"}, {"immune3", "80"}, {"poisonDamage", "5"},
                {"poisonResist", "100"}, {"criticalRate", "10"}, {"criticalVal", "2"}, {"dodge", "5"}};
    std::vector<std::string> keys = WithText({"id", "icon", "moveSpeed", "poisonDamage", "poisonResist",
                                              "criticalRate", "criticalVal", "dodge"},
                                             {"name", "description"});
    for (int i = 1; i <= 5; ++i) keys.push_back("immune" + std::to_string(i));
    Summon::m_jsonData = Doc(Table({Row(keys, cells)}));
    Summon::InitAll();
    const Summon& s = *GlobalCtrl::m_dicSummon.at("SUM1");
    EXPECT_FLOAT_EQ(s.m_info.m_moveSpeed, 4);
    // Column names count from 1 and the array from 0, so "immune3" lands at index 2.
    EXPECT_FLOAT_EQ(s.m_info.m_immune[2], 80);
    EXPECT_FLOAT_EQ(s.m_info.m_dodge, 5);
    EXPECT_DOUBLE_EQ(s.m_info.m_hpLimit, 100);  // the rest keep the stat block's defaults
    EXPECT_EQ(s.m_info.m_level, 1);
    EXPECT_EQ(s.GetSpritePath(), "Image/SummonCG/Death");

    // "<drop>" takes the key out of the row altogether, which is why the reason is a missing key
    // and not a bad value.
    Summon::m_jsonData = Doc(Table({Row(keys, cells), Row(keys, {{"id", "SUM2"}, {"dodge", "<drop>"}})}));
    try {
        Summon::InitAll();
        ADD_FAILURE() << "a row without \"dodge\" was accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.m_key, "dodge");
        EXPECT_EQ(e.m_reason, "missing key");
    }
}

}  // namespace
