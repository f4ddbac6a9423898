// Places, fishing pools and tips.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/content/GamePlace.h"
#include "game/content/GamePool.h"
#include "game/content/GameTips.h"

namespace {
using namespace world;

// Loads places, fishing pools and tips from tables built in memory and checks the stored fields,
// the errors and the warnings. PlaceRow and PoolRow supply valid rows whose cells a test
// overrides, and Fails runs a load that must throw and returns the ContentError. A test assigns
// the static m_jsonData of a class, calls its InitAll, then reads the result from GlobalCtrl. That
// order matters, since InitAll loads whatever table was assigned last.
std::string PlaceRow(const std::string& id, Cells more = {}) {
    Cells cells{{"id", id}, {"sceneName", id}, {"condition", ""}, {"monster", ""}, {"boss", ""}};
    return Row(PlaceKeys(), cells + more);
}

// A season cell joins id/weight entries with @. Autumn is empty by default, which is valid and
// means no fish in that season.
std::string PoolRow(const std::string& id, Cells more = {}) {
    Cells cells{{"id", id}, {"arySpringFish", "SI1/50@SI2/50"}, {"arySummerFish", "SI3/1"}, {"aryAutumnFish", ""},
                {"aryWinterFish", "SI4/10"}};
    return Row({}, cells + more);
}

// The set-up can stay outside the callable, so that only InitAll is expected to throw. If nothing
// is thrown, the failure is recorded and a placeholder with row -1 goes back, which matches no
// expected cell.
template <typename F>
ContentError Fails(F&& build) {
    try {
        build();
    } catch (const ContentError& e) {
        return e;
    }
    ADD_FAILURE() << "the table was accepted";
    return ContentError("", -1, "", "", "");
}

TEST(GamePlace, ReadsTheRowWithItsOptionalEvents) {
    // The three rows cover the forms of the optional event column: no key at all, an empty cell
    // and a filled one. The first two both give an empty list. GP3 also shows that an empty
    // sceneName is accepted.
    GamePlace::m_jsonData = Doc(Table({
        PlaceRow("GP1", Texts("unlockCondition", "无", "無", "None") +
                            Cells{{"type", "0"}, {"poisonDamage", "0.1"}, {"strengthCost", "5"}}),
        PlaceRow("GP2", {{"event", ""}, {"type", "1"}}),
        PlaceRow("GP3", {{"event", "EV1@EV2"}, {"type", "2"}, {"sceneName", ""},
                         {"monster", "MON1/40/0@MON2/60/3"}, {"boss", "MON3/B1/35"},
                         {"condition", "0/玩家等级/≥/10@8/野怪被击败次数/≥/1/MON3"}}),
    }));
    GamePlace::InitAll();
    ASSERT_EQ(GlobalCtrl::m_dicPlace.size(), 3u);
    const GamePlace& town = *GlobalCtrl::m_dicPlace.at("GP1");
    EXPECT_EQ(town.m_type, PlaceType::City);
    EXPECT_EQ(town.m_sceneName, "GP1");
    EXPECT_FLOAT_EQ(town.m_poisonDamage, 0.1f);
    EXPECT_EQ(town.m_strengthCost, 5);
    EXPECT_EQ(town.m_unlockCondition.m_strEn, "None");
    EXPECT_TRUE(town.m_listEvent.empty());  // no "event" key
    EXPECT_TRUE(town.m_listCondition.empty());
    EXPECT_TRUE(town.m_listNPC.empty());
    EXPECT_TRUE(GlobalCtrl::m_dicPlace.at("GP2")->m_listEvent.empty());  // "event" is ""
    const GamePlace& hold = *GlobalCtrl::m_dicPlace.at("GP3");
    EXPECT_EQ(hold.m_listEvent, (std::vector<std::string>{"EV1", "EV2"}));
    EXPECT_EQ(hold.m_listMonster.size(), 2u);
    // A boss entry is checked while loading but stored as its whole text, with the three fields
    // still joined by slashes.
    EXPECT_EQ(hold.m_listBoss, (std::vector<std::string>{"MON3/B1/35"}));
    EXPECT_EQ(hold.m_listCondition.size(), 2u);
    EXPECT_EQ(hold.m_sceneName, "");

    // Types 0, 1 and 2 choose the tag picture: city, field and stronghold.
    EXPECT_EQ(town.GetTagSpritePath(), "Image/City");
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP2")->GetTagSpritePath(), "Image/Field");
    EXPECT_EQ(hold.GetTagSpritePath(), "Image/Stronghold");
}

TEST(GamePlace, BadCellsAreNamed) {
    // A scene name holding a path is refused, also one without dots. Monster and boss entries need
    // three fields: the monster's second and the boss's third must be numbers, and the boss id may
    // not be empty. The last case repeats the id of the first row.
    struct Case {
        Cells cells;
        const char* key;
    } cases[] = {
        {{{"sceneName", "../Saves/x"}}, "sceneName"},
        {{{"sceneName", "Scenes/GP1"}}, "sceneName"},
        {{{"strengthCost", "1.5"}}, "strengthCost"},
        {{{"monster", "MON1/40"}}, "monster"},
        {{{"monster", "MON1/many/0"}}, "monster"},
        {{{"boss", "MON1/B1/half"}}, "boss"},
        {{{"boss", "/B1/50"}}, "boss"},
        {{{"unlockConditionEn", "<drop>"}}, "unlockConditionEn"},
        {{{"id", "GP1"}}, "id"},
    };
    for (const auto& c : cases) {
        // The good GP1 row comes first, so an error on the wrong row would show as 0.
        GamePlace::m_jsonData = Doc(Table({PlaceRow("GP1"), PlaceRow("GP2", c.cells)}));
        ContentError e = Fails([] { GamePlace::InitAll(); });
        EXPECT_EQ(e.m_table, "GamePlace") << c.key;
        EXPECT_EQ(e.m_row, 1) << c.key;
        EXPECT_EQ(e.m_key, c.key);
    }
}

TEST(GamePlace, AnUnknownTypeIsAWarning) {
    GlobalCtrl::m_contentWarnings.clear();
    GamePlace::m_jsonData = Doc(Table({PlaceRow("GP1"), PlaceRow("GP2", {{"type", "3"}})}));
    GamePlace::InitAll();
    const ContentError* w = testutil::FindWarning("GamePlace", 1, "type");
    // The test stops here without a warning, since w is read next. The place itself is still
    // loaded, only without a tag picture.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_id, "GP2");
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP2")->GetTagSpritePath(), "");  // neither city, field nor stronghold
}

TEST(GamePool, SeasonLists) {
    GamePool::m_jsonData = Doc(Table({PoolRow("FP1"), PoolRow("FP2", {{"aryAutumnFish", "SI9/3"}})}));
    GamePool::InitAll();
    const GamePool& p = *GlobalCtrl::m_dicPool.at("FP1");
    EXPECT_EQ(p.GetListFish(GameSeason::Spring), (std::vector<std::string>{"SI1/50", "SI2/50"}));
    EXPECT_EQ(p.GetListFish(GameSeason::Summer), (std::vector<std::string>{"SI3/1"}));
    EXPECT_TRUE(p.GetListFish(GameSeason::Autumn).empty());
    EXPECT_EQ(p.GetListFish(GameSeason::Winter), (std::vector<std::string>{"SI4/10"}));
    // Overriding autumn changes FP2 alone; FP1 built from the same defaults keeps its empty list.
    EXPECT_EQ(GlobalCtrl::m_dicPool.at("FP2")->m_listAutumnFish.size(), 1u);

    // A weight that is not a number, a missing weight, a repeated id and an empty id. The last
    // differs from monster drops, where an empty id is a valid entry for no drop. Errors name the
    // table Pool, not GamePool.
    for (const char* bad : {"SI1/x", "SI1", "SI1/1@SI1/2", "/5"}) {
        GamePool::m_jsonData = Doc(Table({PoolRow("FP1", {{"arySummerFish", bad}})}));
        ContentError e = Fails([] { GamePool::InitAll(); });
        EXPECT_EQ(e.m_table, "Pool");
        EXPECT_EQ(e.m_key, "arySummerFish") << bad;
    }
    GamePool::m_jsonData = Doc(Table({PoolRow("FP1"), PoolRow("FP1")}));
    EXPECT_EQ(Fails([] { GamePool::InitAll(); }).m_reason, "duplicate id");
}

TEST(GameTips, KeepsEveryRowInOrderEvenWithTheSameId) {
    // Both rows carry the id TP1. Places and pools refuse a repeated id, but tips go into a list
    // and are found by position, so both stay.
    std::vector<std::string> keys = WithText({"id"}, {"name", "description"});
    GameTips::m_jsonData = Doc(Table({Row(keys, Texts("name", "体力", "體力", "Strength") + Cells{{"id", "TP1"}}),
                                      Row(keys, Texts("name", "钓鱼", "釣魚", "Fishing") + Cells{{"id", "TP1"}})}));
    GameTips::InitAll();
    ASSERT_EQ(GlobalCtrl::m_listTips.size(), 2u);
    EXPECT_EQ(GlobalCtrl::m_listTips[0]->m_name.m_strEn, "Strength");
    EXPECT_EQ(GlobalCtrl::m_listTips[1]->m_name.m_strTc, "釣魚");
    GameTips::InitAll();  // a rebuild starts over
    // Without emptying the list first, the second InitAll would leave 4 entries.
    EXPECT_EQ(GlobalCtrl::m_listTips.size(), 2u);
}

}  // namespace
