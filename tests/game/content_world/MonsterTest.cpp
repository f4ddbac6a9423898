// Monster definitions: growth, scaled stats, drops and their description, death reactions.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/content/Equipment.h"
#include "game/content/Monster.h"
#include "game/player/Player.h"

namespace {
using namespace world;

// Loads small monster tables built in memory through Monster::InitAll and checks the objects or
// the error that come out. MonsterRow supplies a valid row with cells to override, BuildOne loads
// one such row and hands back the monster, and BuildFails loads a table that must be refused and
// hands back the ContentError. Input tables, monster dictionary, warnings and the hero's values
// are static and outlast a test, so tests that depend on them set, clear or restore them. Stats
// are checked first through methods that take their factors as arguments, then through ones that
// read Player.
std::string MonsterRow(const std::string& id, Cells more = {}) {
    Cells cells{{"id", id}, {"level", "12"}, {"hpLimit", "100"}, {"attackVal", "20"}, {"defenceVal", "8"},
                {"drop", ""}};
    return Row(MonsterKeys(), cells + more);
}

// The reference points at an object held by the global dictionary, which the next build fills
// anew, so the tests finish with one monster before they build another. The default "[]" means no
// death reactions; it is assigned as well, because reactions left from an earlier test could name
// a monster this table lacks.
const Monster& BuildOne(const std::string& row, const std::string& ec = "[]") {
    Monster::m_jsonData = Doc(Table({row}));
    Monster::m_jsonDataEC = Doc(ec);
    Monster::InitAll();
    return *GlobalCtrl::m_dicMonster.begin()->second;
}

ContentError BuildFails(const std::string& table, const std::string& ec = "[]") {
    Monster::m_jsonData = Doc(table);
    Monster::m_jsonDataEC = Doc(ec);
    try {
        Monster::InitAll();
    } catch (const ContentError& e) {
        return e;
    }
    ADD_FAILURE() << "the table was accepted";
    // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving the
    // function, so a value is still needed; row -1 and empty names match none of the cells the
    // callers expect.
    return ContentError("", -1, "", "", "");
}

// Immunity columns count from 1 and the array from 0, so immune5 lands in m_immune[4]. The hpLimit
// 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it becomes 16777216
// even though the check compares doubles.
TEST(Monster, ReadsTheRowAndItsLevelLabel) {
    const Monster& m = BuildOne(MonsterRow("MON1", {{"battleAttribute", "2"}, {"type", "2"}, {"isBoss", "1"},
                                                    {"hpLimit", "16777217"}, {"immune5", "40"}}));
    EXPECT_EQ(m.m_strLevel, "Lv12");
    EXPECT_EQ(m.m_battleAttribute, BattleAttribute::Fire);
    EXPECT_EQ(m.m_type, MonsterType::Dragon);
    EXPECT_TRUE(m.m_isBoss);
    EXPECT_FALSE(m.m_isDemon);
    EXPECT_DOUBLE_EQ(m.m_info.m_hpLimit, 16777216.0);  // read as a 32-bit float
    EXPECT_FLOAT_EQ(m.m_info.m_immune[4], 40);
    EXPECT_EQ(m.GetSpritePath(), "Image/MonsterCG/0");
}

// Growth is the number of whole periods times growthFactor, held at growthLimit. Day 59 gives 59 /
// 30 = 1 period and 0.1 in a normal game, but 59 / 10 = 5 periods and 0.5 in Plus. By day 3000
// Plus would reach 30, so its cap of 5 applies.
TEST(Monster, GrowthByDayKillsAndPlus) {
    const Monster& m = BuildOne(MonsterRow("MON1", {{"growthFactor", "0.1"}, {"growthLimit", "0.5"},
                                                    {"deathFactor", "0.2"}, {"deathLimit", "1"}}));
    EXPECT_FLOAT_EQ(m.GetGrowth(59, false, 3), 0.1f);  // one 30-day period; kills count for bosses only
    EXPECT_FLOAT_EQ(m.GetGrowth(59, true, 0), 0.5f);   // five 10-day periods
    EXPECT_FLOAT_EQ(m.GetGrowth(3000, false, 0), 0.5f);
    EXPECT_FLOAT_EQ(m.GetGrowth(3000, true, 0), 5.0f);  // the cap is ten times higher in Plus

    const Monster& boss = BuildOne(MonsterRow("MON2", {{"isBoss", "1"}, {"growthFactor", "0.1"}, {"growthLimit", "0.5"},
                                                       {"deathFactor", "0.2"}, {"deathLimit", "1"}}));
    EXPECT_FLOAT_EQ(boss.GetGrowth(0, false, 0), 0);
    // The day part and the kill part are added: one period gives 0.1 and two kills give 2 x 0.2 =
    // 0.4. Fifty kills would give 10, which deathLimit cuts to 1.
    EXPECT_FLOAT_EQ(boss.GetGrowth(30, false, 2), 0.1f + 0.4f);
    EXPECT_FLOAT_EQ(boss.GetGrowth(0, false, 50), 1);       // kill growth held at the cap
    EXPECT_FLOAT_EQ(boss.GetGrowth(0, true, 50), 10);       // x 10 in Plus
}

TEST(Monster, ScaledStats) {
    const Monster& m = BuildOne(MonsterRow("MON1", {{"hpLimit", "100"}, {"attackVal", "20"}, {"deathFactor", "3"}}));
    // The first argument is the growth and the second the difficulty factor. The extra 0.1 comes
    // last and is not scaled: 100 x (1 + 0.5) x 2 + 0.1 = 300.1.
    EXPECT_DOUBLE_EQ(m.GetHPLimitFor(0, 1.0f), 100.1);
    EXPECT_DOUBLE_EQ(m.GetHPLimitFor(0.5f, 2.0f), 300.1);
    // 20 x (1 + 0.5) x 1.5 = 45. The last argument replaces the second for a boss, which is why
    // the one below gets 20 x 4 = 80.
    EXPECT_FLOAT_EQ(m.GetAttackValFor(0.5f, 1.5f, 4.0f), 45);  // not a boss: the ordinary factor
    EXPECT_FLOAT_EQ(m.GetDefenceValFor(GameDifficulty::Normal), 8);
    EXPECT_FLOAT_EQ(m.GetDefenceValFor(GameDifficulty::Hard), 13);
    EXPECT_FLOAT_EQ(m.GetDefenceValFor(GameDifficulty::VeryHard), 18);
    const Monster& boss = BuildOne(MonsterRow("MON2", {{"isBoss", "1"}}));
    EXPECT_FLOAT_EQ(boss.GetAttackValFor(0, 1.5f, 4.0f), 80);
}

TEST(Monster, ScaledStatsFollowTheHero) {
    const Monster& boss = BuildOne(MonsterRow("MON2", {{"isBoss", "1"}, {"hpLimit", "100"}, {"attackVal", "20"},
                                                       {"growthFactor", "0.1"}, {"growthLimit", "1"},
                                                       {"deathFactor", "0.2"}, {"deathLimit", "1"},
                                                       {"drop", "EQ1/5@EQ2/1@/94"}}));
    Player::m_day = 59;  // one 30-day period
    Player::m_isPlus = false;
    Player::m_dicKillNum.clear();
    // Kills are looked up by monster id, so they have to be stored under the id of the row built
    // above.
    Player::m_dicKillNum["MON2"] = 2;
    Player::m_difficultFactor[0] = 2;
    // The two attack factors differ so that a mix-up shows: index 1, for bosses, gives 1.5 x 20 x
    // 1.5 = 45, while index 0 would give 90.
    Player::m_difficultAttackFactor[0] = 3;
    Player::m_difficultAttackFactor[1] = 1.5f;
    Player::m_difficulty = GameDifficulty::VeryHard;
    Player::m_listDropS = {"EQ2"};
    EXPECT_NEAR(boss.GetHPLimit(), 100 * 1.5 * 2 + 0.1, 1e-4);  // day 0.1 + kills 0.4
    EXPECT_FLOAT_EQ(boss.GetAttackVal(), 1.5f * 20 * 1.5f);    // the boss attack factor
    EXPECT_FLOAT_EQ(boss.GetDefenceVal(), 18);
    EXPECT_EQ(boss.GetDicDrop().size(), 2u);  // the S piece the hero owns cannot drop
    // Player is static, so neutral values go back in here for later tests. The checks above use
    // EXPECT, which carries on after a failure, so this part still runs when one of them fails.
    Player::m_dicKillNum.clear();
    Player::m_day = 0;
    Player::m_difficultFactor[0] = 1;
    Player::m_difficultAttackFactor[0] = Player::m_difficultAttackFactor[1] = 1;
    Player::m_difficulty = GameDifficulty::Normal;
    Player::m_listDropS.clear();
}

// One monster is asked in three languages without a rebuild, so the name has to be picked at the
// call from the current language. Type 0 loads as well and has an empty name in all three.
TEST(Monster, TypeNames) {
    struct Case {
        const char* type;
        const char* zh;
        const char* tc;
        const char* en;
    } cases[] = {{"1", "山贼", "山賊", "Robber"}, {"2", "龙", "龍", "Dragon"}, {"3", "不死族", "不死族", "Undead"},
                 {"0", "", "", ""}};
    for (const auto& c : cases) {
        const Monster& m = BuildOne(MonsterRow("MON1", {{"type", c.type}}));
        LanguageScope zh(Language::Chinese);
        EXPECT_EQ(m.GetTypeStr(), c.zh);
        GlobalCtrl::m_language = Language::ChineseTc;
        EXPECT_EQ(m.GetTypeStr(), c.tc);
        GlobalCtrl::m_language = Language::English;
        EXPECT_EQ(m.GetTypeStr(), c.en);
    }
}

TEST(Monster, DropTableLeavesOutOwnedSPieces) {
    // A drop cell joins id/weight entries with @, and an empty id stands for no drop. The weight
    // of the piece left out is not moved to that empty entry, which stays at 94.
    const Monster& m = BuildOne(MonsterRow("MON1", {{"drop", "EQ1/5@EQ2/1@/94"}}));
    const DicWeight& d = m.GetDicDrop({"EQ2"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.begin()->first, "EQ1");
    EXPECT_EQ(d.at(""), 94);
    EXPECT_EQ(m.GetDicDrop({}).size(), 3u);
}

// A chance is the weight over the sum of weights, so 1 of 100 shows as 1 %. With the first
// argument true the weight 1 counts as 30 and the sum grows with it: 30 / (30 + 99) = 23.3 %,
// shown as 23. The empty entry counts in the sum but is not listed.
TEST(Monster, DescriptionShowsDropChances) {
    Equipment piece;
    piece.m_name.m_str = "铁剑";
    piece.m_name.m_strEn = "Iron Sword";
    GlobalCtrl::m_dicEquipment.clear();
    GlobalCtrl::m_dicEquipment.emplace("EQ1", std::make_shared<Equipment>(piece));
    const Monster& m = BuildOne(MonsterRow("MON1", Texts("description", "草原上的小魔物。", "草原上的小魔物。", "A meadow monster.") +
                                                       Cells{{"drop", "EQ1/1@/99"}}));
    {
        LanguageScope en(Language::English);
        EXPECT_EQ(m.GetDescriptionFor(false, 1), "A meadow monster. Drop:  [Iron Sword 1%] ");
        EXPECT_EQ(m.GetDescriptionFor(true, 1), "A meadow monster. Drop:  [Iron Sword 23%] ");  // 30 of 129
    }
    {
        LanguageScope zh(Language::Chinese);
        EXPECT_EQ(m.GetDescriptionFor(false, 2), "草原上的小魔物。 掉落:  [铁剑 2%] ");
    }
    // A tiny chance still shows as 1 %, and a drop naming no item shows its id.
    const Monster& rare = BuildOne(MonsterRow("MON2", Texts("description", "", "", "") + Cells{{"drop", "EQ9/1@/100000"}}));
    LanguageScope en(Language::English);
    EXPECT_EQ(rare.GetDescriptionFor(false, 1), " Drop:  [EQ9 1%] ");
    // With an empty drop cell the whole drop part is left out, including the space that separates
    // it from the text.
    const Monster& none = BuildOne(MonsterRow("MON3", Texts("description", "", "", "Quiet.")));
    EXPECT_EQ(none.GetDescriptionFor(false, 1), "Quiet.");
    GlobalCtrl::m_dicEquipment.clear();
}

TEST(Monster, BrokenDropEntriesNameTheCell) {
    // In order: no weight, a weight that is not a number, one field too many, the same id twice,
    // the empty id twice, a negative weight. Rows count from 0, so the good MON1 row puts the
    // broken one at 1.
    for (const char* drop : {"EQ1", "EQ1/x", "EQ1/1/2", "EQ1/1@EQ1/2", "/1@/2", "EQ1/-3"}) {
        ContentError e = BuildFails(Table({MonsterRow("MON1"), MonsterRow("MON2", {{"drop", drop}})}));
        EXPECT_EQ(e.m_row, 1) << drop;
        EXPECT_EQ(e.m_key, "drop") << drop;
    }
}

// Reactions sit in a table of their own and find their monster through monsterID. A MON1 row lies
// between the two for MON2, yet those keep their relative order. An empty event cell gives an
// empty list, not a list holding one empty string.
TEST(Monster, DeathReactionsAttachInFileOrder) {
    std::string ec = Table({Row(ECKeys("monsterID"), {{"monsterID", "MON2"}, {"event", "EV1@EV2"}, {"condition", ""}}),
                            Row(ECKeys("monsterID"), {{"monsterID", "MON1"}, {"event", "EV3"}, {"condition", ""}}),
                            Row(ECKeys("monsterID"),
                                {{"monsterID", "MON2"}, {"else", "1"}, {"refreshRandom", "1"}, {"event", ""},
                                 {"condition", "0/EC随机数(0-99)/</30"}})});
    Monster::m_jsonData = Doc(Table({MonsterRow("MON1"), MonsterRow("MON2")}));
    Monster::m_jsonDataEC = Doc(ec);
    Monster::InitAll();
    const auto& list = GlobalCtrl::m_dicMonster.at("MON2")->m_listDeathEC;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_listEvent, (std::vector<std::string>{"EV1", "EV2"}));
    EXPECT_TRUE(list[1].m_else);
    EXPECT_TRUE(list[1].m_refreshRandom);
    EXPECT_TRUE(list[1].m_listEvent.empty());
    EXPECT_EQ(GlobalCtrl::m_dicMonster.at("MON1")->m_listDeathEC.size(), 1u);

    // A reaction for an unknown monster stops the load and is reported against the reaction table,
    // so row 0 is counted there and not among the monsters.
    ContentError e = BuildFails(Table({MonsterRow("MON1")}),
                                Table({Row(ECKeys("monsterID"), {{"monsterID", "MON7"}, {"event", ""}, {"condition", ""}})}));
    EXPECT_EQ(e.m_table, "MonsterEC");
    EXPECT_EQ(e.m_row, 0);
    EXPECT_EQ(e.m_key, "monsterID");
}

TEST(Monster, DuplicateIdAndBadEnumerations) {
    ContentError dup = BuildFails(Table({MonsterRow("MON1"), MonsterRow("MON1")}));
    EXPECT_EQ(dup.m_key, "id");
    EXPECT_EQ(dup.m_reason, "duplicate id");
    // Emptied first so that the warning found below comes from this build.
    GlobalCtrl::m_contentWarnings.clear();
    EXPECT_EQ(BuildOne(MonsterRow("MON1", {{"type", "4"}})).GetTypeStr(), "");  // a kind with no name
    EXPECT_TRUE(testutil::FindWarning("Monster", 0, "type"));
    // An unknown type costs only the name and passes with a warning, but an unknown
    // battleAttribute or a fractional level stops the load.
    EXPECT_EQ(BuildFails(Table({MonsterRow("MON1", {{"battleAttribute", "5"}})})).m_key, "battleAttribute");
    EXPECT_EQ(BuildFails(Table({MonsterRow("MON1", {{"level", "1.5"}})})).m_key, "level");
}

}  // namespace
