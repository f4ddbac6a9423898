// The condition language over a fixture player: the list and item rules, the operators,
// truncation, every kind's keys and modes, the tips of bad content and the errors that
// reach the caller.
#include <climits>

#include "StoryFixture.h"
#include "engine/core/Object.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/story/GameCondition.h"
#include "game/story/StoryError.h"

namespace {

bool Meet(const std::vector<std::string>& list) { return GameCondition::MeetCondition(list); }
// Builds the one-element list explicitly so that the call takes the list overload and not the one
// for a single text.
bool Meet1(const std::string& item) { return GameCondition::MeetCondition(std::vector<std::string>{item}); }

// Items have fields split by "/", the first being the kind. Kinds 0 and 1 compare a number or a
// text as key, operator, value. Kinds 2 and 3 do the same for an NPC and add who is meant, and
// kind 8 adds a monster id. Kinds 4, 5, 6 and 9 hold a mode and an id instead, kind 5 with a count
// after them. "|" separates alternatives within one item.
class ConditionTest : public StoryTest {};

TEST_F(ConditionTest, OperatorTable) {
    // Only =, !=, <, >, ≥ and ≤ are operators. The two-character forms =>, >=, <= and == and an
    // empty operator are false even for 5 against 5, where a lenient reading would hold.
    struct Case {
        int a;
        const char* op;
        int b;
        bool holds;
    } cases[] = {
        {5, "=", 5, true},   {5, "!=", 5, false}, {4, "<", 5, true},   {5, "<", 5, false},
        {6, ">", 5, true},   {5, ">", 5, false},  {5, "≥", 5, true},   {4, "≥", 5, false},
        {5, "≤", 5, true},   {6, "≤", 5, false},  {5, "=>", 5, false}, {5, ">=", 5, false},
        {5, "<=", 5, false}, {5, "", 5, false},   {5, "==", 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameCondition::JudgeTwoValue(c.a, c.op, c.b), c.holds) << c.a << " " << c.op << " " << c.b;
    // The string_view cast selects the text overload, which compares whole strings.
    EXPECT_TRUE(GameCondition::JudgeTwoValue(std::string_view("女"), "=", "女"));
    EXPECT_TRUE(GameCondition::JudgeTwoValue(std::string_view("男"), "!=", "女"));
    EXPECT_FALSE(GameCondition::JudgeTwoValue(std::string_view("a"), "<", "b")) << "text knows = and != only";
    EXPECT_FALSE(GameCondition::JudgeTwoValue(std::string_view("A"), "=", "a")) << "case-sensitive";

    // Through the language: "=>" is false whatever the value, "<" on text is false.
    Player::SetMoney(500);
    // With 500 money, reading "=>" as ≥ would make this line true and reading it as ≤ would make
    // the next one true. Both are false, and no tip tells the content writer.
    EXPECT_FALSE(Meet1("0/玩家金币/=>/100"));
    EXPECT_FALSE(Meet1("0/玩家金币/=>/1000"));
    EXPECT_FALSE(Meet1("1/玩家性别/</男"));
    EXPECT_FALSE(Meet1("1/玩家性别/</女"));
    EXPECT_EQ(TakeTips(), "");
}

TEST_F(ConditionTest, FractionalValuesAreTruncatedTowardZero) {
    Player::m_info.m_attackVal = 99.9f;
    // 99.9 is cut to 99 before the comparison; rounding would give 100 and let this hold.
    EXPECT_FALSE(Meet1("0/玩家自身攻击力/≥/100"));
    EXPECT_TRUE(Meet1("0/玩家自身攻击力/=/99"));
    Player::m_info.m_defenceVal = -2.7f;
    EXPECT_TRUE(Meet1("0/玩家自身防御力/=/-2")) << "toward zero, not down";
    // Values beyond the int range stop at its limits and NaN becomes 0. A bare cast would be
    // undefined behaviour for all three.
    EXPECT_EQ(GameCondition::TruncToInt(1e20), INT_MAX);
    EXPECT_EQ(GameCondition::TruncToInt(-1e20), INT_MIN);
    EXPECT_EQ(GameCondition::TruncToInt(std::nan("")), 0);
}

TEST_F(ConditionTest, ListsAndItemsCombineAlternatives) {
    // A female hero with 120 money and no magic stones.
    Player::m_gender = NPCGender::Female;
    Player::SetMoney(120);
    Player::SetMagicStone(0);
    // The items of a list must all hold, while one alternative is enough within an item. At 120
    // money the first item holds by its first alternative, although the hero has no magic stones.
    const std::vector<std::string> list = {"0/玩家金币/≥/100|0/玩家魔石数量/≥/10", "1/玩家性别/=/女"};
    EXPECT_TRUE(Meet(list));
    Player::SetMoney(99);
    EXPECT_FALSE(Meet(list)) << "neither alternative of the first item";
    Player::SetMagicStone(10);
    EXPECT_TRUE(Meet(list)) << "the second alternative";
    Player::m_gender = NPCGender::Male;
    EXPECT_FALSE(Meet(list)) << "the second item";

    EXPECT_TRUE(Meet({})) << "an empty list holds";
    EXPECT_EQ(TakeTips(), "");
    // Unlike an empty list, an empty item leaves a tip, though it holds as well.
    EXPECT_TRUE(Meet1(""));
    EXPECT_EQ(TakeTips(), "错误：空条件");
    // An alternative that holds stops the item: the broken one after it is never read.
    EXPECT_TRUE(Meet1("0/玩家金币/≥/0|0/玩家金币/≥/abc"));
    // A numeric kind that is not handled is simply false, with no tip and no exception; a kind
    // that is not a number throws instead.
    EXPECT_FALSE(Meet1("7/x")) << "kind 7";
    EXPECT_FALSE(Meet1("42/玩家金币/≥/0")) << "an unlisted kind";
    EXPECT_EQ(TakeTips(), "");
}

TEST_F(ConditionTest, UndefinedKeysCompareZeroOrTheEmptyTextAfterTheirTip) {
    // The unknown key is compared as 0, and 0 != 5 holds. A misspelt key can therefore make a
    // condition true, with the tip as the only sign.
    EXPECT_TRUE(Meet1("0/玩家财富/!=/5"));
    EXPECT_EQ(TakeTips(), "错误：条件字符串<玩家财富>不存在");
    EXPECT_TRUE(Meet1("0/玩家财富/=/0"));
    EXPECT_FALSE(Meet1("0/玩家财富/>/0"));
    // Drops the tips of the two checks above, so the last comparison covers just the three that
    // follow.
    TakeTips();
    EXPECT_TRUE(Meet1("1/玩家星座/!=/白羊"));
    EXPECT_TRUE(Meet1("1/玩家星座/=/"));
    AddMonster("MON1");
    // The monster exists, so the key is the only thing left to complain about.
    EXPECT_TRUE(Meet1("8/野怪身高/=/0/MON1"));
    // TakeTips joins the tips with "|". The same key asked twice gives its tip twice.
    EXPECT_EQ(TakeTips(), "错误：条件字符串<玩家星座>不存在|错误：条件字符串<玩家星座>不存在|错误：条件字符串<野怪身高>不存在");
}

TEST_F(ConditionTest, BrokenAlternativesThrowWithTheirText) {
    // In order: a kind that is no number, a fractional value, no value, no NPC choice, no item
    // count, no plot id, and a value that is no number. The last one throws although its key is
    // unknown too, so the value is parsed in any case.
    for (const char* bad : {"x/玩家金币/≥/1", "0/玩家金币/≥/1.5", "0/玩家金币/≥", "2/NPC好感度/≥/5", "5/1/EM1012",
                            "6/0", "0/玩家财富/!=/five"}) {
        try {
            Meet1(bad);
            ADD_FAILURE() << bad << " did not throw";
        } catch (const StoryError& e) {
            // Three bytes may end in the middle of a Chinese character. That is harmless, because
            // find compares bytes.
            EXPECT_NE(std::string(e.what()).find(std::string(bad).substr(0, 3)), std::string::npos) << e.what();
        }
    }
    // Outside the queue the same list is logged with its owner and counts as false.
    EXPECT_FALSE(GameCondition::MeetConditionSafe({"0/玩家金币/≥/1.5"}, "GamePlace GP9"));
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("GamePlace GP9"), std::string::npos);
    EXPECT_NE(logs.back().find("0/玩家金币/≥/1.5"), std::string::npos);
}

TEST_F(ConditionTest, PlayerValuesAndProperties) {
    Player::m_info.m_level = 12;
    // The date fits thirty-day months counted from day zero: 45 is 30 + 15, which gives the second
    // month and its sixteenth day.
    Player::m_day = 45;  // year 600, month 2, day 16
    Player::m_dayRandomA = 7;
    EventCondition::m_eventRandomVal = 42;
    Player::m_adventureScore = 300;
    GlobalCtrl::m_costMoney = 250;
    struct Case {
        const char* item;
        bool holds;
    } cases[] = {
        {"0/玩家等级/=/12", true},
        {"0/当前年份/=/600", true},
        {"0/当前月份/=/2", true},
        {"0/当前日/=/16", true},
        {"0/已过天数/≥/45", true},
        {"0/当天随机数A(0-9)/=/7", true},
        {"0/EC随机数(0-99)/</50", true},
        {"0/当前Trigger的已触发次数/=/0", true},
        {"0/玩家冒险评分/>/299", true},
        {"0/当前购买物品的总价格/=/250", true},
        {"1/玩家职业/=/战士", true},
        {"1/游戏难度/=/正常", true},
        {"1/玩家装备了武器/=/是", true},  // the new game's starting weapon
        {"1/玩家装备了附魔武器/=/否", true},
        {"1/武器背包有空间/=/是", true},
        {"1/玩家未结婚/=/是", true},
        {"1/当前队伍已满员/=/否", true},
        {"1/UI关闭结果/=/取消", true},
        {"1/作弊/=/否", true},
        {"1/当前季节/=/春", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Meet1(c.item), c.holds) << c.item;
    // An unknown key would compare as 0 or empty text, so a row such as the trigger count that
    // expects 0 could pass by accident. Having no tips proves that the keys were recognised.
    EXPECT_EQ(TakeTips(), "");
    GlobalCtrl::m_eventUIEndMode = 1;
    EXPECT_TRUE(Meet1("1/UI关闭结果/=/确定"));
    // Three fellows are enough to fill the team; the same key answered no in the table above.
    Player::m_listFellow = {"N1", "N2", "N3"};
    EXPECT_TRUE(Meet1("1/当前队伍已满员/=/是"));
}

TEST_F(ConditionTest, GiftKindPriceAndStars) {
    GlobalCtrl::m_sendGiftID = "EQ1028";  // armour, rarity D
    EXPECT_TRUE(Meet1("1/当前赠送礼物类型/=/护甲"));
    EXPECT_TRUE(Meet1("0/当前赠送礼物☆数/=/1"));
    EXPECT_TRUE(Meet1("5/2/EQ1028/0"));
    GlobalCtrl::m_sendGiftID = "DR1001";
    EXPECT_TRUE(Meet1("1/当前赠送礼物类型/=/药水"));
    // A gift id that no table knows reads as an empty type and a price of 0. It gives no tip,
    // unlike an unknown key.
    GlobalCtrl::m_sendGiftID = "XX9999";
    EXPECT_TRUE(Meet1("1/当前赠送礼物类型/=/"));
    EXPECT_TRUE(Meet1("0/当前赠送礼物价格/=/0"));
    EXPECT_EQ(TakeTips(), "");
}

TEST_F(ConditionTest, NPCKindsPickTheCurrentOrANamedNPC) {
    auto a = AddNPC("NPC1", NPCGender::Female);
    auto b = AddNPC("NPC2", NPCGender::Male);
    a->m_favor = 60;
    b->m_favor = 10;
    Player::m_curNPC = "NPC1";
    // The field after the value picks the NPC: 0 is the current one, here NPC1 with favour 60, and
    // 1 takes the id that follows, NPC2 with favour 10.
    EXPECT_TRUE(Meet1("2/NPC好感度/≥/50/0"));
    EXPECT_FALSE(Meet1("2/NPC好感度/≥/50/1/NPC2"));
    EXPECT_TRUE(Meet1("3/NPC性别/=/男/1/NPC2"));
    EXPECT_TRUE(Meet1("3/NPC在队伍中/=/否/1/NPC2"));
    Player::m_listFellow = {"NPC2"};
    EXPECT_TRUE(Meet1("3/NPC在队伍中/=/是/1/NPC2"));
    Player::m_coupleID = "NPC1";
    EXPECT_TRUE(Meet1("3/NPC关系/=/配偶/0"));
    EXPECT_EQ(TakeTips(), "");

    // The ids come before the key: an unknown NPC gives its own tip only.
    Player::m_curNPC = "NPC404";
    // An empty text would differ from 人族 and make this true, so false shows that the check ends at
    // the unknown NPC, before any comparison.
    EXPECT_FALSE(Meet1("3/NPC种族/!=/人族/0"));
    EXPECT_FALSE(Meet1("2/NPC不存在的键/!=/5/0"));
    EXPECT_EQ(TakeTips(), "错误Error：NPCID不存在, not exist|错误Error：NPCID不存在, not exist");
}

TEST_F(ConditionTest, FellowLevelLimitWithoutACurrentNPCIsFalseWithTheNPCTip) {
    Player::m_curNPC.clear();
    // Both answers are false: without an NPC there is nothing to compare, so the opposite question
    // does not become true either.
    EXPECT_FALSE(Meet1("1/当前NPC超出组队等级上限/=/否"));
    EXPECT_FALSE(Meet1("1/当前NPC超出组队等级上限/=/是"));
    EXPECT_EQ(TakeTips(), "错误Error：NPCID不存在, not exist|错误Error：NPCID不存在, not exist");
    auto n = AddNPC("NPC1");
    Player::m_curNPC = "NPC1";
    // The limit itself is still allowed; only the level above it is over.
    n->m_info.m_level = Player::GetFellowLevelLimit();
    EXPECT_TRUE(Meet1("1/当前NPC超出组队等级上限/=/否"));
    n->m_info.m_level += 1;
    EXPECT_TRUE(Meet1("1/当前NPC超出组队等级上限/=/是"));
}

TEST_F(ConditionTest, SkillItemPlotAndPlaceModes) {
    // Kind 4: a skill neither owned nor training holds modes 0 and 3.
    EXPECT_TRUE(Meet1("4/0/SK1010"));
    EXPECT_TRUE(Meet1("4/3/SK1010"));
    EXPECT_FALSE(Meet1("4/1/SK1010"));
    // An entry in the training table is enough to end mode 3.
    Player::m_dicSkillTrainCD["SK1010"] = 3;
    EXPECT_FALSE(Meet1("4/3/SK1010"));
    // An unknown skill and an unknown mode are both false, but each leaves a tip of its own.
    EXPECT_FALSE(Meet1("4/0/SK9999"));
    EXPECT_FALSE(Meet1("4/7/SK1010"));
    EXPECT_EQ(TakeTips(), "错误error：条件技能ID<SK9999>不存在|错误error：条件字符串<7>不存在");

    // Kind 5: worn pieces, bag counts, the last gift.
    EXPECT_TRUE(Meet1("5/0/EQ1001/1")) << "the Warrior's starting weapon is worn";
    EXPECT_FALSE(Meet1("5/1/EQ1001/1")) << "worn pieces are not in the bag";
    // Each call adds one, so a count of 2 holds and a count of 3 does not.
    Player::GetItem("SI1090", false);
    Player::GetItem("SI1090", false);
    EXPECT_TRUE(Meet1("5/1/SI1090/2"));
    EXPECT_FALSE(Meet1("5/1/SI1090/3"));
    EXPECT_TRUE(Meet1("5/1/NOPE/0")) << "an unknown id counts 0";
    EXPECT_FALSE(Meet1("5/9/SI1090/1"));

    // Kind 6 and GamePlot::CanActive.
    AddPlot("PL1", {"0/玩家金币/≥/0"});
    AddPlot("PL2", {"0/玩家金币/</0"});
    EXPECT_TRUE(Meet1("6/0/PL1"));
    EXPECT_FALSE(Meet1("6/0/PL2")) << "its start conditions do not hold";
    // A running plot cannot be started again, so mode 0 turns false while mode 1 turns true.
    Player::m_listExecutingPlot = {"PL1"};
    EXPECT_FALSE(Meet1("6/0/PL1"));
    EXPECT_TRUE(Meet1("6/1/PL1"));
    // The plot leaves the running list before it gets a result, so the finished state is tested by
    // itself. Result 1 answers to mode 3 and not to mode 2.
    Player::m_listExecutingPlot.clear();
    Player::m_dicPlotResult["PL1"] = 1;
    EXPECT_FALSE(Meet1("6/0/PL1"));
    EXPECT_TRUE(Meet1("6/3/PL1"));
    EXPECT_FALSE(Meet1("6/2/PL1"));
    EXPECT_FALSE(Meet1("6/0/PL404"));

    // Kind 9.
    AddPlace("GP1");
    AddPlace("GP2", {"0/玩家等级/≥/99"});
    // Modes 1 and 0 tell an open place from a locked one, and GP2 is locked by its level
    // condition. Modes 3 and 2 tell visited from not visited.
    EXPECT_TRUE(Meet1("9/1/GP1"));
    EXPECT_TRUE(Meet1("9/0/GP2"));
    EXPECT_TRUE(Meet1("9/2/GP1"));
    Player::m_listVisitedPlace = {"GP1"};
    EXPECT_TRUE(Meet1("9/3/GP1"));
    EXPECT_FALSE(Meet1("9/1/GP404"));
    TakeTips();
}

TEST_F(ConditionTest, MonsterCountsIncludeMonstersStillDying) {
    auto mon = AddMonster("MON1");
    AddMonster("MON2");
    Player::m_dicKillNum["MON1"] = 3;
    EXPECT_TRUE(Meet1("8/野怪被击败次数/=/3/MON1"));
    EXPECT_TRUE(Meet1("8/野怪被击败次数/=/0/MON2"));
    // A defeated monster stays listed while it plays its death, and still counts.
    auto* dying = engine::Object::Create("Dying")->AddComponent<CommonMonsterCtrl>();
    dying->m_monster = mon;
    dying->m_isDying = true;
    // The null entry stands for a controller that is gone; counting has to step over it.
    GlobalCtrl::m_listMonsterCtrl = {dying, nullptr};
    EXPECT_FALSE(Meet1("8/野怪在当前场景中的数量/=/0/MON1"));
    EXPECT_TRUE(Meet1("8/野怪在当前场景中的数量/=/1/MON1"));
    EXPECT_TRUE(Meet1("8/野怪在当前场景中的数量/=/0/MON2"));
    // An unknown monster is false with a tip, although a count of 0 would satisfy the comparison.
    EXPECT_FALSE(Meet1("8/野怪被击败次数/=/0/MON404"));
    EXPECT_EQ(TakeTips(), "错误Error：MonsterID<MON404>不存在, not exist");
}

}  // namespace
