// The one event-condition rule and every owner that runs it: else rows, the shared last
// result across runners, the random draw, a missing event, and each content runner and
// condition check with a broken condition that must not escape.
#include "StoryFixture.h"
#include "game/content/Equipment.h"
#include "game/content/NPCOption.h"
#include "game/content/GoodsItem.h"
#include "game/story/DialogOption.h"
#include "game/story/StoryError.h"
#include "game/world/NPCCtrl.h"

namespace {

// Registers the event ids that the lists below may name. EV_GONE is left out on purpose and serves
// as the event that does not exist.
class ECRuleTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        for (const char* id : {"EA", "EB", "EC", "ED", "EX"}) AddEvent(id);
    }
};

// The lists use real condition texts, so each row passes through the whole condition language.
// Money is never negative here, which fixes the outcome of both.
const std::vector<std::string> kTrue = {"0/玩家金币/≥/0"};
const std::vector<std::string> kFalse = {"0/玩家金币/</0"};

TEST_F(ECRuleTest, ElseRowsFollowTheLastResult) {
    // In an EC, the third argument marks an else row, which is considered only when the last
    // result was false; the fourth asks for a new random number.
    struct Case {
        const char* what;
        ListEC list;
        const char* queued;
        bool fired;
    } cases[] = {
        {"A false, B else true, C else true: B only",
         {EC(kFalse, {"EA"}), EC(kTrue, {"EB"}, true), EC(kTrue, {"EC"}, true)}, "EB", true},
        {"A true, B else: B skipped, A's events in order",
         {EC(kTrue, {"EA", "EC", "EA"}), EC(kTrue, {"EB"}, true)}, "EA EC EA", true},
        {"a row that fired does not stop the next plain row", {EC(kTrue, {"EA"}), EC(kTrue, {"EB"})}, "EA EB", true},
        {"nothing holds", {EC(kFalse, {"EA"}), EC(kFalse, {"EB"}, true)}, "", false},
    };
    for (auto& c : cases) {
        GameEvent::ClearQueue();
        // The last result is a global shared by all runners, so it is set to a known value before
        // each case.
        GlobalCtrl::m_curConditionResult = false;
        // In the first case A sets the result to false, so B is evaluated, holds and fires; C then
        // finds the result true and is skipped. The return value tells whether any row fired.
        EXPECT_EQ(EventCondition::ExecuteList(c.list), c.fired) << c.what;
        EXPECT_EQ(Queued(), c.queued) << c.what;
    }
}

TEST_F(ECRuleTest, AnElseRowAtTheHeadFollowsTheRunnerBefore) {
    ListEC elseFirst = {EC(kTrue, {"EX"}, true)};
    EventCondition::ExecuteList({EC(kTrue, {"EA"})});
    EventCondition::ExecuteList(elseFirst);
    EXPECT_EQ(Queued(), "EA") << "the last evaluation anywhere held: the else row is skipped";
    GameEvent::ClearQueue();
    // The same else list now follows a false result and fires. Nothing resets the result between
    // two lists, so the order in which runners are called matters.
    EventCondition::ExecuteList({EC(kFalse, {"EA"})});
    EventCondition::ExecuteList(elseFirst);
    EXPECT_EQ(Queued(), "EX");
}

TEST_F(ECRuleTest, ARefreshRowDrawsEvenWhenItIsSkipped) {
    GlobalCtrl::m_curConditionResult = true;
    // 1000 can never be drawn, so a value from 0 to 99 afterwards proves that a draw took place,
    // even though the true result above makes the row be skipped.
    EventCondition::m_eventRandomVal = 1000;
    EventCondition::ExecuteList({EC({"0/EC随机数(0-99)/=/1000"}, {"EA"}, true, true)});
    EXPECT_GE(EventCondition::m_eventRandomVal, 0);
    EXPECT_LE(EventCondition::m_eventRandomVal, 99);
    EXPECT_EQ(Queued(), "");
    // A drawn row reads its own new value.
    EventCondition::m_eventRandomVal = 1000;
    EventCondition::ExecuteList({EC({"0/EC随机数(0-99)/</100"}, {"EA"}, false, true)});
    // The old 1000 would fail the test against 100, so the draw comes before the condition is
    // read.
    EXPECT_EQ(Queued(), "EA");
}

TEST_F(ECRuleTest, AMissingEventStopsTheRunAtItsRowAndKeepsWhatWasQueued) {
    // EA and EB are queued, then EV_GONE throws. EC in the same row and the whole ED row are not
    // reached.
    ListEC list = {EC(kTrue, {"EA"}), EC(kTrue, {"EB", "EV_GONE", "EC"}), EC(kTrue, {"ED"})};
    bool fired = false;
    // A call that throws returns nothing, so the flag passed by pointer is how the caller learns
    // that a row had fired.
    EXPECT_THROW(EventCondition::ExecuteList(list, &fired), StoryError);
    EXPECT_TRUE(fired);
    EXPECT_EQ(Queued(), "EA EB");
    GameEvent::ClearQueue();
    // The safe variant catches the error, logs it with the owner's name and still returns true,
    // because a row had fired.
    EXPECT_TRUE(EventCondition::ExecuteListSafe(list, "NPCEC NPC9"));
    EXPECT_EQ(Queued(), "EA EB");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("NPCEC NPC9"), std::string::npos);
    EXPECT_NE(logs.back().find("EV_GONE"), std::string::npos);
}

TEST_F(ECRuleTest, EveryContentRunnerQueuesByTheRule) {
    auto equip = GlobalCtrl::m_dicEquipment["EQ1028"];
    auto special = GlobalCtrl::m_dicSpecialItem["SI1090"];
    auto monster = AddMonster("MON1");
    auto npc = AddNPC("NPC1");
    auto option = std::make_shared<NPCOption>();
    auto dialogOption = std::make_shared<DialogOption>();
    auto trigger = std::make_shared<GameTrigger>();
    trigger->m_id = "TR1";
    auto place = AddPlace("GP1");
    // Listed against the alphabet, so the expected "EB EA" shows that the list order is kept.
    place->m_listEvent = {"EB", "EA"};
    // The first row is false, so the else row for EA fires, and that result makes the EB row be
    // skipped. A runner that ignored the else mark would queue "EA EB".
    const ListEC list = {EC(kFalse, {"EX"}), EC(kTrue, {"EA"}, true), EC(kTrue, {"EB"}, true)};
    equip->m_listPickEC = special->m_listEC = monster->m_listDeathEC = npc->m_listInteractEC = option->m_listEC =
        dialogOption->m_listEC = trigger->m_listEC = list;

    // Each runner is wrapped in a callable so that one loop can apply the same rule to all of
    // them. The place has no rows to evaluate and queues its events directly.
    struct Case {
        const char* runner;
        std::function<void()> run;
        const char* queued;
    } cases[] = {
        {"Equipment::ExecutePickEC", [&] { equip->ExecutePickEC(); }, "EA"},
        {"SpecialItem::ExecuteUse", [&] { special->ExecuteUse(); }, "EA"},
        {"Monster::ExecuteDeathEC", [&] { monster->ExecuteDeathEC(); }, "EA"},
        {"NPC::ExecuteInteractEC", [&] { EXPECT_TRUE(npc->ExecuteInteractEC()); }, "EA"},
        {"NPCOption::ExecuteEC", [&] { option->ExecuteEC(); }, "EA"},
        {"DialogOption::ExecuteEC", [&] { dialogOption->ExecuteEC(); }, "EA"},
        {"GameTrigger::ExecuteEC", [&] { EXPECT_TRUE(trigger->ExecuteEC()); }, "EA"},
        {"GamePlace::ExecuteEvent", [&] { place->ExecuteEvent(); }, "EB EA"},
    };
    for (auto& c : cases) {
        GameEvent::ClearQueue();
        GlobalCtrl::m_curConditionResult = true;  // the rule never resets it first
        c.run();
        EXPECT_EQ(Queued(), c.queued) << c.runner;
    }
    EXPECT_EQ(GlobalCtrl::m_curTrigger, trigger) << "the trigger stays the current one";
    EXPECT_EQ(TakeTips(), "");

    npc->m_listInteractEC = {EC(kFalse, {"EA"})};
    EXPECT_FALSE(npc->ExecuteInteractEC()) << "none fired: the menu opens";
}

TEST_F(ECRuleTest, TalkingToAnNPCBodyRunsItsInteractionConditions) {
    auto npc = AddNPC("NPC1", NPCGender::Female, "Villager");
    // The condition reads the current NPC, so the body has to make this NPC current before the
    // rows run and may raise the talk count only after them. The first talk compares 0 with 0 and
    // fires; the second compares 1 with 0.
    npc->m_listInteractEC = {EC({"2/NPC累计已交互次数/=/0/0"}, {"EA"})};
    NPCCtrl* body = NPCCtrl::GetOne(npc);
    body->ExecuteInteract();
    EXPECT_EQ(Player::m_curNPC, "NPC1");
    EXPECT_EQ(Queued(), "EA") << "the first talk";
    EXPECT_EQ(npc->m_interactNum, 1);
    body->ExecuteInteract();
    EXPECT_EQ(Queued(), "EA") << "not again";
    EXPECT_EQ(npc->m_interactNum, 2);
}

TEST_F(ECRuleTest, BrokenContentNeverEscapesARunnerOrACheck) {
    const std::vector<std::string> broken = {"0/玩家金币/≥/lots"};
    auto npc = AddNPC("NPC1");
    // EA is queued, the second row throws while its condition is read, and the third is not
    // reached.
    npc->m_listInteractEC = {EC(kTrue, {"EA"}), EC(broken, {"EB"}), EC(kTrue, {"EC"})};
    EXPECT_TRUE(npc->ExecuteInteractEC()) << "a row had fired before the broken one";
    EXPECT_EQ(Queued(), "EA");

    auto option = std::make_shared<NPCOption>();
    option->m_id = "OP1";
    option->m_listCondition = broken;
    EXPECT_FALSE(option->CanShow());
    option->m_listCondition = kTrue;
    EXPECT_TRUE(option->CanShow());

    auto place = AddPlace("GP1", broken);
    // A condition that cannot be read counts as false, which for a place means locked.
    EXPECT_TRUE(place->IsLock());
    place->m_listCondition = {"0/玩家等级/≥/1"};
    EXPECT_FALSE(place->IsLock());
    place->m_listEvent = {"EA", "EV_GONE", "EB"};
    GameEvent::ClearQueue();
    // Arrival events have no safe wrapper of their own: the exception reaches the caller of
    // ExecuteEvent, unlike the EC runners above.
    EXPECT_THROW(place->ExecuteEvent(), std::exception);
    EXPECT_EQ(Queued(), "EA") << "a missing arrival event stops the list; those before it stay queued";

    auto food = GlobalCtrl::m_dicSpecialItem["SI1091"];
    food->m_canEat = true;
    food->m_listCondition = broken;
    EXPECT_FALSE(food->CanUse());
    food->m_listCondition = {"1/玩家职业/=/战士"};
    EXPECT_TRUE(food->CanUse()) << "a conditioned item can be used once its conditions hold";
    food->m_listCondition = {"1/玩家职业/=/刺客"};
    EXPECT_FALSE(food->CanUse());

    int lines = 0;
    // The comparison adds 1 for each log line holding the broken value. NPC, option, place and
    // food were each asked once with it, which makes 4.
    for (const auto& l : logs) lines += l.find("lots") != std::string::npos;
    EXPECT_EQ(lines, 4) << "the runner and each broken check logged once with the condition";
}

TEST_F(ECRuleTest, UsingAnItemWithoutReactionsTipsAndAFirstFoodIsRecorded) {
    auto food = GlobalCtrl::m_dicSpecialItem["SI1091"];
    food->m_name.m_str = "烤鱼";
    food->m_type = SpecialItemType::Food;
    // Another food still waits to be eaten, so no title yet.
    GlobalCtrl::m_dicSpecialItem["SI1092"]->m_type = SpecialItemType::Food;
    food->ExecuteUse();
    EXPECT_EQ(TakeTips(), "错误：烤鱼的条件事件为空");
    // Eating the same food again must not add a second entry to the list.
    food->ExecuteUse();
    EXPECT_EQ(std::count(Player::m_listFoodID.begin(), Player::m_listFoodID.end(), "SI1091"), 1);
}

}  // namespace
