// The tuning table: every row read, later rows win, and its size rules.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "game/content/GameValue.h"
#include "game/content/ModManager.h"

namespace {

const std::vector<std::string> kKeys{"id",         "exp",           "score",          "godTrail",
                                     "difficulty", "godTrailConvID", "canyonSuccessID", "canyonFailID"};
// '@' parts the waves and '/' the monsters of one wave. The "@@" makes the third of the five waves
// empty.
const char* kWaves = "MON1/MON2@MON3@@MON4@MON5/MON6/MON7";
// Five rows parted by '@', each with four factors, which is the smallest size the table accepts.
const char* kDifficulty = "0.5/0.5/0.5/0.5@0.8/0.8/0.8/0.8@1/1/1/1@1.5/1.3/1.3/1.5@2.5/1.8/1.8/2.5";

// Joins count consecutive numbers with '/', with no slash before the first: Exp(3, 7) gives
// "7/8/9".
std::string Exp(int count, int base) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? "/" : "") + std::to_string(base + i);
    return s;
}

// Keep the order of these cells: other tests replace them by position, with 1 for exp, 2 for
// score, 3 for godTrail, 4 for difficulty and 5 for godTrailConvID.
test::Cells Full(int expBase) {
    return {{"id", "GV1001"},          {"exp", Exp(99, expBase)},          {"score", "1/2/3/4/5"},
            {"godTrail", kWaves},      {"difficulty", kDifficulty},       {"godTrailConvID", "CV1"},
            {"canyonSuccessID", "CV2"}, {"canyonFailID", "CV3"}};
}

TEST(GameValue, ReadsEveryField) {
    test::Build({{"GameValue", test::Table({test::Row(kKeys, Full(100))})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    EXPECT_EQ(GameValue::m_exp[0], 100);
    // Exp(99, 100) runs from 100 to 198, so index 98 is the last entry.
    EXPECT_EQ(GameValue::m_exp[98], 198);
    EXPECT_EQ(GameValue::m_adventureScore[4], 5);
    EXPECT_EQ(GameValue::m_listBoss[0], (std::vector<std::string>{"MON1", "MON2"}));
    // The empty wave keeps its place. If it were dropped, MON4 would move to index 2 and the later
    // waves with it.
    EXPECT_TRUE(GameValue::m_listBoss[2].empty());
    EXPECT_EQ(GameValue::m_listBoss[4], (std::vector<std::string>{"MON5", "MON6", "MON7"}));
    EXPECT_FLOAT_EQ(GameValue::m_difficultyFactor[0][0], 0.5f);
    EXPECT_FLOAT_EQ(GameValue::m_difficultyFactor[3][1], 1.3f);
    EXPECT_FLOAT_EQ(GameValue::m_difficultyFactor[4][3], 2.5f);
    EXPECT_EQ(GameValue::m_godTrailConvID, "CV1");
    EXPECT_EQ(GameValue::m_canyonSuccessConvID, "CV2");
    EXPECT_EQ(GameValue::m_canyonFailConvID, "CV3");
}

TEST(GameValue, LaterRowWinsAndShortListsKeepEarlierEntries) {
    test::Cells second = Full(500);
    second[1].second = "7/8/9";  // a short "exp": entries 3.. keep the first row's values
    second[2].second = "11/12";
    second[5].second = "CV9";
    test::Build({{"GameValue", test::Table({test::Row(kKeys, Full(100)), test::Row(kKeys, second)})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    EXPECT_EQ(GameValue::m_exp[0], 7);
    EXPECT_EQ(GameValue::m_exp[2], 9);
    // The value is 100 + 3 from the first row. The second row's own cell was replaced by three
    // numbers, so nothing from its 500 range appears.
    EXPECT_EQ(GameValue::m_exp[3], 103);
    EXPECT_EQ(GameValue::m_adventureScore[0], 11);
    EXPECT_EQ(GameValue::m_adventureScore[2], 3);
    EXPECT_EQ(GameValue::m_godTrailConvID, "CV9");
}

// The limits differ by key: difficulty and godTrail fail when they have too few parts, exp and
// score when they have too many.
TEST(GameValue, SizeRulesAreBuildErrors) {
    struct Case {
        const char* key;
        std::string value;
        const char* reasonPart;
    } cases[] = {
        {"difficulty", "1/1/1/1@1/1/1/1@1/1/1/1@1/1/1/1", "4 difficulty rows"},
        {"difficulty", "1/1/1/1@1/1/1/1@1/1/1@1/1/1/1@1/1/1/1", "difficulty row 2 has 3 values"},
        {"difficulty", "1/1/1/1@1/1/1/1@1/1/1/1@1/x/1/1@1/1/1/1", "\"x\" is not a number"},
        {"godTrail", "A@B@C@D", "4 waves"},
        {"exp", Exp(100, 1), "100 values"},
        {"score", "1/2/3/4/5/6", "6 values"},
        {"exp", "1/2/three", "\"three\" is not an integer"},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that the 3 expected below must come from this build and not from
        // the previous one.
        ModManager::m_state = 0;
        test::Cells cells = Full(100);
        // Only the cell under test changes. The rest of the row stays valid, so the reported key
        // can be blamed on that cell.
        for (auto& [k, v] : cells)
            if (k == c.key) v = c.value;
        test::Build({{"GameValue", test::Table({test::Row(kKeys, cells)})}});
        ASSERT_TRUE(GlobalCtrl::m_contentError) << c.key << " " << c.value;
        EXPECT_EQ(ModManager::m_state, 3);
        EXPECT_EQ(GlobalCtrl::m_contentError->m_table, "GameValue");
        EXPECT_EQ(GlobalCtrl::m_contentError->m_key, c.key);
        EXPECT_EQ(GlobalCtrl::m_contentError->m_id, "GV1001");
        EXPECT_NE(GlobalCtrl::m_contentError->m_reason.find(c.reasonPart), std::string::npos)
            << GlobalCtrl::m_contentError->m_reason;
    }
}

// Surplus parts are dropped without an error: a sixth wave, a fifth value in the first difficulty
// row and a sixth difficulty row.
TEST(GameValue, ExtraPartsAreIgnored) {
    test::Cells cells = Full(100);
    cells[3].second = std::string(kWaves) + "@MON8";
    cells[4].second = "9/9/9/9/9@1/1/1/1@1/1/1/1@1/1/1/1@1/1/1/1@7/7/7/7";
    test::Build({{"GameValue", test::Table({test::Row(kKeys, cells)})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    EXPECT_FLOAT_EQ(GameValue::m_difficultyFactor[0][3], 9);
    // The fifth row still holds its own 1; the 7s of the surplus sixth row went nowhere.
    EXPECT_FLOAT_EQ(GameValue::m_difficultyFactor[4][0], 1);
}

TEST(GameValue, InitFromStringWithoutARow) {
    // Static values from earlier tests would otherwise remain behind the two scores set here, and
    // index 2 would not read 0.
    GameValue::Clear();
    GameValue::InitScoreFromString("4/5");
    EXPECT_EQ(GameValue::m_adventureScore[1], 5);
    EXPECT_EQ(GameValue::m_adventureScore[2], 0);
    try {
        // One row where five are needed must throw. With no table row at hand, the error still
        // names the table and the key.
        GameValue::InitDifficultyFromString("1/1/1/1");
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.m_table, "GameValue");
        EXPECT_EQ(e.m_key, "difficulty");
    }
}

}  // namespace
