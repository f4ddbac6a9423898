// The story event executors run one by one on a fixture player: every change with its tip,
// the running flag, the error paths that leave state alone, and bad content that fails.
#include <filesystem>
#include <set>

#include "StoryFixture.h"
#include "engine/resources/Templates.h"
#include "game/content/EnhanceMaterial.h"
#include "game/player/EquipmentObject.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/GameCondition.h"
#include "game/story/StoryError.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/world/NPCCtrl.h"
#include "game/world/ObstacleCtrl.h"
#include "game/world/PosCtrl.h"

namespace {

// Each test puts records into the global tables, runs one event through Run and compares the
// returned tips and the player's static state. The fixture also points saving at a temporary
// folder, so a test can tell whether an event wrote a save.
class ExecutorTest : public StoryTest {
protected:
    // The base SetUp has to come first: it empties the place table and starts the new game, so a
    // place or folder set before it would not be the state under test.
    void SetUp() override {
        StoryTest::SetUp();
        char tmpl[] = "/tmp/zarn-exec-XXXXXX";
        // mkdtemp writes the generated name over the X characters, which is why tmpl is a writable
        // array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        SaveLoadManager::SetFolder(dir);
        AddPlace("GP1001");
        MakeHero();  // nothing is saved without a hero
    }
    // The folder goes last, after the base class has let go of the game state. The error_code
    // overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        StoryTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Runs an event made on the spot; returns its tips.
    static std::string Run(int type, int vi, float f = 0, const std::string& strID = "", int vi2 = 0, int vi3 = 0,
                           std::vector<std::string> list = {}) {
        // Each call replaces the previous EV_T in the event table, so nothing set by an earlier
        // Run leaks into this one.
        auto e = AddEvent("EV_T", type, vi, f, strID);
        e->m_valueInt2 = vi2;
        e->m_valueInt3 = vi3;
        e->m_listStr = std::move(list);
        // Tips still waiting from earlier steps are dropped here, so the returned text belongs to
        // this event alone.
        TakeTips();
        e->ExecuteEvent();
        return TakeTips();
    }
    // Saves are written on the writer thread: both wait for it.
    bool Saved() const {
        // Without the wait, a save still on its way to disk would read as no save.
        SaveLoadManager::WaitForSaves();
        return std::filesystem::exists(SaveLoadManager::GetFilePath(Player::m_career));
    }
    // Waits before removing, or a pending write could put the file back afterwards. Removing a
    // file that isn't there is no error, so this may be called before any save.
    void ForgetSave() const {
        SaveLoadManager::WaitForSaves();
        std::filesystem::remove(SaveLoadManager::GetFilePath(Player::m_career));
    }
    std::string dir;
};

// Runs the types directly, not through the queue, and looks at the flag after each one. Type 15 is
// left out because the black screen keeps the flag set until it has faded back, which takes
// frames.
TEST_F(ExecutorTest, EveryExecutorButTheBlackScreenClearsTheRunningFlag) {
    AddNPC("NPC1");
    Player::m_curNPC = "NPC1";
    AddPlot("PL1");
    for (int type = 0; type <= 16; ++type) {
        if (type == 15) continue;
        auto e = AddEvent("EV_F", type, 99, 0, "PL1");
        // One list serves every type in the loop; the random item type would throw on an empty
        // one.
        e->m_listStr = {"EM1012/1"};
        try {
            e->ExecuteEvent();
        } catch (const StoryError&) {
            // Bad parameters fail after the flag was cleared (type 10 names no NPC here).
        }
        // Stands after the catch, so types that throw are held to the same rule as those that
        // finish.
        EXPECT_FALSE(GameEvent::m_isExecuting) << "type " << type;
    }
    // Type 30 has no executor: the event must throw, yet still leave the flag down, or the queue
    // would be blocked.
    auto unknown = AddEvent("EV_U", 30);
    EXPECT_THROW(unknown->ExecuteEvent(), StoryError);
    EXPECT_FALSE(GameEvent::m_isExecuting);
}

TEST_F(ExecutorTest, PlayerValueChanges) {
    // The rows run in order on one player, so a check may build on earlier rows: money goes 30 to
    // 0 by -50, then to 100 by 100.7, and stays 100 in all later rows.
    struct Case {
        int vi;
        float f;
        const char* tip;
        std::function<bool()> check;
        bool saves;
    } cases[] = {
        {0, -50, "金币 -50", [] { return Player::GetMoney() == 0; }, false},  // never below 0
        {0, 100.7f, "获得$100", [] { return Player::GetMoney() == 100; }, false},
        {0, 0.4f, "", [] { return Player::GetMoney() == 100; }, false},
        {4, 5, "冒险分 +5", [] { return Player::m_adventureScore == 5; }, false},
        {7, 3, "获得3魔石", [] { return Player::GetMagicStone() == 3; }, false},
        {7, -5, "魔石 -5", [] { return Player::GetMagicStone() == 0; }, false},
        {8, 500, "生命 +500", [] { return Player::m_godTrailHP == 510; }, false},  // a new game's 10 plus
        {12, -20, "魔力 -20", [] { return Player::m_spouseTrailMP == -10; }, false},
        {14, 2, "复活机会 +2", [] { return Player::GetLife() == 3; }, false},
        {15, -1000, "生命 -1000", [] { return Player::m_info.m_hpLimit == 100; }, true},
        {17, 2.5f, "攻击力 +2.5", [] { return Player::m_info.m_attackVal >= 10; }, true},
        {19, -100, "意志 -100", [] { return Player::m_will == 1; }, false},
        {1, 1.95f, "", [] { return Player::m_workTime == 2; }, false},
        {24, 1.95f, "", [] { return Player::m_day == 2; }, true},
        {25, 1000, "", [] { return Player::GetMoney() == 100; }, false},
        {-1, 1000, "", [] { return Player::GetMoney() == 100; }, false},
    };
    // Starting values chosen to reach the limits: 30 money less 50 stops at 0, and a health limit
    // of 500 less 1000 stops at 100. Life 1 plus 2 gives 3. Day and work time start at 0, so 1.95
    // shows as 2, while money drops its fraction.
    Player::SetMoney(30);
    Player::SetLife(1);
    Player::m_info.m_hpLimit = 500;
    Player::m_day = 0;
    Player::m_workTime = 0;
    for (auto& c : cases) {
        // Removes the file left by the row before, so Saved answers for this row only.
        ForgetSave();
        EXPECT_EQ(Run(0, c.vi, c.f), c.tip) << "valueInt " << c.vi << " f " << c.f;
        EXPECT_TRUE(c.check()) << "valueInt " << c.vi << " f " << c.f;
        EXPECT_EQ(Saved(), c.saves) << "valueInt " << c.vi;
    }
    // The same change in English. The second tip shows that an attribute keeps its fraction, 0.5,
    // where money would be cut to a whole number.
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(Run(0, 0, -50), "Money -50");
    EXPECT_EQ(Run(0, 20, 0.5f), "Agility +0.5");
}

TEST_F(ExecutorTest, AddingDaysRunsNoDailyRefresh) {
    auto npc = AddNPC("NPC1");
    // The 3 here and the 4 below are marks: a daily refresh would be expected to disturb them, so
    // finding them unchanged shows that only the day count moved.
    npc->m_talkNum = 3;
    Player::m_dayRandomA = 4;
    // The start day is read, not assumed; 1.95 must then add two days to it.
    int day = Player::m_day;
    Run(0, 24, 1.95f);
    EXPECT_EQ(Player::m_day, day + 2);
    EXPECT_EQ(npc->m_talkNum, 3) << "daily counters untouched";
    EXPECT_EQ(Player::m_dayRandomA, 4);
}

// The number after the slash is a weight: with 1 and 3, the second item should come up in 3 of 4
// draws. The second half feeds lists that can't be drawn from and expects an exception with
// nothing given.
TEST_F(ExecutorTest, ARandomItemIsDrawnByItsCounts) {
    GlobalCtrl::m_dicEnhanceMaterial["EM1012"]->m_name.m_str = "石A";
    GlobalCtrl::m_dicEnhanceMaterial["EM1013"]->m_name.m_str = "石B";
    int a = 0, b = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string tip = Run(4, 0, 0, "", 0, 0, {"EM1012/1", "EM1013/3"});
        a += tip == "获得<石A>";
        b += tip == "获得<石B>";
        // Exactly one item may be in the bag after a draw. Both ids are then deleted, whichever
        // was drawn, so the next turn starts from zero again.
        ASSERT_EQ(Player::GetItemNum("EM1012") + Player::GetItemNum("EM1013"), 1) << "the item is given";
        Player::DeleteItemFromBag("EM1012", 1);
        Player::DeleteItemFromBag("EM1013", 1);
    }
    EXPECT_EQ(a + b, 4000);
    // Over 4000 draws the share of B has a standard deviation of about 0.007, so a margin of 0.03
    // is more than four of them and a chance failure is very rare.
    EXPECT_NEAR(b / 4000.0, 0.75, 0.03);

    // In order: no entries, a count that is no number, a missing count, an unknown item, a total
    // of zero, and two counts that add up to 4000000000, past the largest 32-bit int of
    // 2147483647.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {}, {"EM1012/x"}, {"EM1012"}, {"NOPE/1"}, {"EM1012/0"}, {"EM1012/2000000000", "EM1013/2000000000"}}) {
        auto e = AddEvent("EV_BAD", 4);
        e->m_listStr = bad;
        // The empty list has no first entry to print, hence the choice in the message.
        EXPECT_THROW(e->ExecuteEvent(), StoryError) << (bad.empty() ? "empty" : bad[0]);
    }
    EXPECT_EQ(Player::GetItemNum("EM1012") + Player::GetItemNum("EM1013"), 0) << "nothing given on a content error";
}

// valueInt 0 learns the skill in strID and valueInt 1 trains it by valueInt2. A refusal is told by
// a tip and does not throw. The steps build on each other: SK1001 must be learned before it can be
// trained.
TEST_F(ExecutorTest, LearningAndTrainingSkills) {
    EXPECT_EQ(Run(7, 0, 0, "SK1001"), "掌握技能<技能SK1001>") << "a common skill";
    EXPECT_TRUE(std::find(Player::m_bagSkill.begin(), Player::m_bagSkill.end(), "SK1001") != Player::m_bagSkill.end());
    ASSERT_FALSE(Player::m_listLog.empty());
    EXPECT_EQ(Player::m_listLog.back()->m_description, "掌握技能<技能SK1001>") << "logged";
    EXPECT_EQ(Run(7, 0, 0, "SK1001"), "错误Error：已经掌握技能ID<SK1001>不可重复掌握");
    EXPECT_EQ(Run(7, 0, 0, "SK1040"), "错误Error：技能ID<SK1040>不符合当前职业，无法学习");
    EXPECT_EQ(Run(7, 0, 0, "SK9999"), "错误Error：技能ID<SK9999>不存在");
    EXPECT_EQ(Run(7, 1, 0, "SK1010", 50), "错误Error：还未掌握技能ID<SK1010>不可提高技能经验");

    EXPECT_EQ(Run(7, 1, 0, "SK1001", 50), "技能<技能SK1001>熟练度 +50");
    EXPECT_EQ(Player::m_dicSkillTrainCD["SK1001"], 15);
    // Set to 3 so that a restarted cool-down, which would read 15, can be told from one left
    // running.
    Player::m_dicSkillTrainCD["SK1001"] = 3;
    Run(7, 1, 0, "SK1001", 80);
    EXPECT_EQ(Player::m_dicSkillTrainCD["SK1001"], 3) << "a running cool-down keeps its days";
    // The two trainings add 50 and 80. Level 1 needs 100, so the sum of 130 reaches level 2.
    EXPECT_EQ(Player::GetSkillLevel("SK1001"), 2) << "130 exp over the 100 of level 1";

    // A full bag.
    for (auto& slot : Player::m_bagSkill)
        if (slot.empty()) slot = "SK1032";
    // SK1010 was never learned above, so a full bag is the reason left for refusing it.
    EXPECT_EQ(Run(7, 0, 0, "SK1010"), "错误Error：背包空间不足，技能ID<SK1010>不可掌握");
}

// Follows one plot through its life: valueInt 0 starts it and 2 ends it. Each later step relies on
// the state left by the one before, so the order of the lines matters.
TEST_F(ExecutorTest, PlotsStartAndEndOnce) {
    AddPlot("PL1");
    EXPECT_EQ(Run(9, 0, 0, "PL1"), "");
    EXPECT_EQ(Player::m_listExecutingPlot, std::vector<std::string>{"PL1"});
    EXPECT_EQ(Player::m_listNewMission, std::vector<std::string>{"PL1"});
    EXPECT_EQ(Run(9, 0, 0, "PL1"), "错误Error：剧情正在执行中，无法重复激活");
    // Ending takes the plot off both the running list and the new mission list; the ended state is
    // then visible to conditions.
    EXPECT_EQ(Run(9, 2, 0, "PL1"), "");
    EXPECT_TRUE(Player::m_listExecutingPlot.empty());
    EXPECT_TRUE(Player::m_listNewMission.empty());
    EXPECT_TRUE(GameCondition::MeetCondition(std::vector<std::string>{"6/3/PL1"}));
    EXPECT_EQ(Run(9, 0, 0, "PL1"), "错误Error：剧情ID<PL1>已经结束，无法再次激活");
    // Value 1 also ends a plot, but only a running one, and this one is already over.
    EXPECT_EQ(Run(9, 1, 0, "PL1"), "错误Error：剧情ID<PL1>没有执行中，无法结束");
    EXPECT_EQ(Run(9, 3, 0, "PL1"), "");
    // A plot id the tables lack never enters the running list.
    EXPECT_EQ(Run(9, 0, 0, "PL_TYPO"), "错误error：剧情ID<PL_TYPO>不存在, not exist");
    EXPECT_TRUE(Player::m_listExecutingPlot.empty());
}

// valueInt picks the target, 0 for m_curNPC and 1 for the id in strID. valueInt2 is the kind of
// change and valueInt3 its amount.
TEST_F(ExecutorTest, NPCChanges) {
    auto npc = AddNPC("NPC1", NPCGender::Female);
    AddNPC("NPC2", NPCGender::Male);
    Player::m_gender = NPCGender::Male;
    Player::m_curNPC = "NPC1";
    EXPECT_EQ(Run(10, 0, 0, "", 0, 5), "人NPC1对你的好感 +5");
    EXPECT_EQ(npc->m_favor, 5);
    // Kind 1 takes the amount away: the favour goes from 5 to 3 and the tip shows -2.
    EXPECT_EQ(Run(10, 0, 0, "", 1, 2), "人NPC1对你的好感 -2");
    EXPECT_EQ(Run(10, 1, 0, "NPC2", 4), "错误Error：同性无法成为配偶");
    EXPECT_EQ(Run(10, 0, 0, "", 4), "已和<人NPC1>结为夫妻");
    EXPECT_EQ(Player::m_coupleID, "NPC1");
    // NPC2 has the hero's gender too, but the tip now names the existing spouse, so that check
    // comes before the one on gender.
    EXPECT_EQ(Run(10, 1, 0, "NPC2", 4), "错误Error：已有配偶，无法添加配偶");
    EXPECT_EQ(Run(10, 1, 0, "NPC2", 5), "已拜<人NPC2>为师");
    EXPECT_EQ(Run(10, 0, 0, "", 5), "错误Error：已有师父，无法添加师父");
    for (int change : {8, 9, 10, 11}) Run(10, 0, 0, "", change);
    // Four changes ran but the counters sum to 5, so one of the changes accounts for two steps.
    EXPECT_EQ(npc->m_talkNum + npc->m_sendGiftNum + npc->m_askForSkillNum + npc->m_askForSkillTotalNum +
                  npc->m_specialInteractNum,
              5);
    Run(10, 0, 0, "", 12, 30);
    EXPECT_EQ(npc->m_showPossibilityRuntime, 30);
    Run(10, 1, 0, "NPC2", 14);
    EXPECT_EQ(Player::m_curNPC, "NPC2");
    // An unknown kind of change passes silently, while the unknown NPC below throws.
    EXPECT_EQ(Run(10, 1, 0, "NPC2", 99), "");

    auto e = AddEvent("EV_X", 10, 1, 0, "NPC404");
    EXPECT_THROW(e->ExecuteEvent(), StoryError);
}

TEST_F(ExecutorTest, AFellowNeedsACombatModelAndTheTeamHoldsThree) {
    // The combat model is looked up as SummonPrefab/ plus the NPC's icon id, so these four
    // templates are what lets NPC1 to NPC4 join.
    for (const char* icon : {"Fellow1", "Fellow2", "Fellow3", "Fellow4"})
        engine::Templates::RegisterBuilder(std::string("SummonPrefab/") + icon,
                                           [](engine::Transform* p) { return engine::Object::Create("F", p); });
    for (int i = 1; i <= 4; ++i) AddNPC("NPC" + std::to_string(i), NPCGender::Female, "Fellow" + std::to_string(i));
    AddNPC("NPC_NOMODEL", NPCGender::Female, "Nobody");
    // This icon would lead back to a registered template if the path were resolved. It must get
    // the same refusal as an NPC with no model.
    AddNPC("NPC_UNSAFE", NPCGender::Female, "../SummonPrefab/Fellow1");
    EXPECT_EQ(Run(10, 1, 0, "NPC_NOMODEL", 13), "错误：NPC没有战斗用模型，无法加入队伍");
    EXPECT_EQ(Run(10, 1, 0, "NPC_UNSAFE", 13), "错误：NPC没有战斗用模型，无法加入队伍");
    EXPECT_EQ(Run(10, 1, 0, "NPC1", 13), "<人NPC1>加入队伍");
    // Asked while the team still has room, so the tip can only come from the repeated NPC.
    EXPECT_EQ(Run(10, 1, 0, "NPC1", 13), "错误：NPC已在队伍中，不能重复加入，缺少条件判断");
    EXPECT_EQ(Run(10, 1, 0, "NPC2", 13), "<人NPC2>加入队伍");
    EXPECT_EQ(Run(10, 1, 0, "NPC3", 13), "<人NPC3>加入队伍");
    EXPECT_EQ(Run(10, 1, 0, "NPC4", 13), "错误：队伍已满，缺少条件判断");
    // The list keeps the order of joining, and none of the refused calls left an entry.
    EXPECT_EQ(Player::m_listFellow, (std::vector<std::string>{"NPC1", "NPC2", "NPC3"}));
}

TEST_F(ExecutorTest, AnNPCBroughtBesideTheHeroIsListedAndSentBack) {
    auto npc = AddNPC("NPC1", NPCGender::Female, "Villager");  // no template: a plain body
    npc->m_placeID = "GP1001";
    npc->m_posID = "N1";
    Player::m_curNPC = "NPC1";
    Player::m_playerCtrl.Get()->transform().SetPosition({0, 0, 0});  // facing +z, right +x
    // The body must exist before the event runs, so that its agent can be switched off and its
    // position read afterwards.
    NPCCtrl* body = NPCCtrl::GetOne(npc);
    if (body->m_navAgent) body->m_navAgent->SetEnabled(false);  // no navigation mesh here
    // Kind 6 places the body beside the hero. Amount 2 puts it to the left and ahead, amount 0 two
    // units ahead.
    Run(10, 0, 0, "", 6, 2);
    EXPECT_NEAR(body->transform().position().x, -1.5f, 1e-4) << "to the hero's left";
    EXPECT_NEAR(body->transform().position().z, 1.6f, 1e-4) << "ahead";
    engine::Vector3 toHero = engine::Vector3(0, 0, 0) - body->transform().position();
    // A dot product above 0.99 of two unit vectors means the body looks within about 8 degrees of
    // the hero.
    EXPECT_GT(engine::Vector3::Dot(body->transform().forward(), toHero.Normalized()), 0.99f) << "facing the hero";
    Run(10, 0, 0, "", 6, 0);
    EXPECT_NEAR(body->transform().position().z, 2.0f, 1e-4);
    // The NPC was brought twice by now, so a count of 1 also rules out a second entry for the same
    // body.
    EXPECT_EQ(std::count(GlobalCtrl::m_listNPCCtrl.begin(), GlobalCtrl::m_listNPCCtrl.end(), body), 1)
        << "listed once with the place's bodies, so the next place recycles it";

    // Sent back: no point in this scene gives the tip; elsewhere it goes to its pool.
    Player::m_curPlace = GlobalCtrl::m_dicPlace["GP1001"];
    // With no points registered the lookup must fail, and the count in the tip is a known 0.
    PosCtrl::ClearAll();
    EXPECT_EQ(Run(10, 0, 0, "", 7), "错误：人NPC1点位<N1>不存在，m_dicNPCPos.Count=0");
    // The NPC's home now differs from the current place GP1001, so the body is switched off and
    // taken from the list instead of being moved to a point.
    npc->m_placeID = "GP2002";
    Run(10, 0, 0, "", 7);
    EXPECT_FALSE(body->object()->activeSelf());
    EXPECT_TRUE(GlobalCtrl::m_listNPCCtrl.empty());
}

TEST_F(ExecutorTest, LosingItemsAndSwitchingObstacles) {
    // Two are given so that losing one leaves 1, which tells a single loss from clearing the whole
    // stack.
    Player::GetItem("SI1090", false);
    Player::GetItem("SI1090", false);
    Run(11, 1, 0, "SI1090");
    EXPECT_EQ(Player::GetItemNum("SI1090"), 1);

    EXPECT_EQ(Run(16, 1, 0, "OB404"), "错误：路障ID<OB404>不存在");
    auto* ob = engine::Object::Create("Gate")->AddComponent<ObstacleCtrl>();
    ob->m_id = "OB1";
    GlobalCtrl::m_dicObstacle["OB1"] = ob;
    // valueInt 0 switches the obstacle's object off and 1 switches it on again.
    Run(16, 0, 0, "OB1");
    EXPECT_FALSE(ob->object()->activeSelf());
    Run(16, 1, 0, "OB1");
    EXPECT_TRUE(ob->object()->activeSelf());
    engine::Object::Destroy(ob->object());
    // Destroy only marks the object; it is gone after this call. The table still holds the OB1
    // entry, and the event must treat it as missing.
    engine::World::ProcessDestroys();
    EXPECT_EQ(Run(16, 1, 0, "OB1"), "错误：路障ID<OB1>不存在") << "a road block gone with its scene";
    // The table is static, so the stale entry is removed before another test can meet it.
    GlobalCtrl::m_dicObstacle.clear();
}

TEST_F(ExecutorTest, CommonEventsChangeTheHeroAndTheRun) {
    // before puts the hero into a state the event must visibly change; without it a row could pass
    // with an event that does nothing. Doubling 6000000 would give 12000000 but stops at
    // kMoneyMax, and halving 7 leaves 4.
    struct Case {
        int vi;
        std::function<void()> before;
        const char* tip;
        std::function<bool()> check;
        bool saves;
    } cases[] = {
        {2, [] { GlobalCtrl::m_forceTimeGoing = false; }, "", [] { return GlobalCtrl::m_forceTimeGoing; }, false},
        {4, [] { Player::SetHP(1); }, "生命恢复满", [] { return Player::GetHP() == Player::GetHPLimit(true); }, false},
        {5, [] { Player::SetMP(1); }, "魔力恢复满", [] { return Player::GetMP() == Player::GetMPLimit(true); }, false},
        {11, [] { Player::m_canyonState = 2; }, "", [] { return Player::m_canyonState == 0; }, false},
        {13, [] { Player::m_isCheat = true, Player::SetLife(1); }, "",
         [] { return !Player::m_isCheat && Player::GetLife() == 9; }, false},
        {14, [] { Player::m_coupleID = "NPC1"; }, "", [] { return Player::m_coupleID.empty(); }, false},
        {15, [] { Player::m_isCheat = true, Player::m_masterID = "NPC2"; }, "",
         [] { return !Player::m_isCheat && Player::m_masterID.empty(); }, false},
        // Doubled up to the money's ceiling; halved rounding the rest up, then saved.
        {19, [] { Player::SetMoney(6000000); }, "", [] { return Player::GetMoney() == Player::kMoneyMax; }, false},
        {20, [] { Player::SetMoney(7); }, "", [] { return Player::GetMoney() == 4; }, true},
        // Past the table: nothing.
        {27, [] { Player::SetMoney(7); }, "", [] { return Player::GetMoney() == 7; }, false},
        {-1, [] { Player::SetMoney(7); }, "", [] { return Player::GetMoney() == 7; }, false},
    };
    // GP1001 was added with the default type, so these rows run in a city; the field case follows
    // the loop.
    Player::m_curPlace = GlobalCtrl::m_dicPlace["GP1001"];
    for (auto& c : cases) {
        ForgetSave();
        c.before();
        EXPECT_EQ(Run(3, c.vi), c.tip) << "valueInt " << c.vi;
        EXPECT_TRUE(c.check()) << "valueInt " << c.vi;
        EXPECT_EQ(Saved(), c.saves) << "valueInt " << c.vi;
    }
    // Halving outside a city saves as a field save would.
    Player::m_curPlace = AddPlace("GP1003", {}, PlaceType::Field);
    ForgetSave();
    Player::SetMoney(9);
    Run(3, 20);
    // Half of 9 is 4.5, rounded up to 5.
    EXPECT_EQ(Player::GetMoney(), 5);
    EXPECT_TRUE(Saved());
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(Run(3, 4), "Recover full HP.");
}

TEST_F(ExecutorTest, CommonEventsOnTheWornWeaponAndArmour) {
    EquipmentObject* weapon = Player::m_wearingEquip[0];
    EquipmentObject* armour = Player::m_wearingEquip[1];
    ASSERT_TRUE(weapon && armour);
    // Element and both enchantments are set by hand, so each event has something to remove and a
    // wrong target would show.
    weapon->m_battleAttribute = BattleAttribute::Fire;
    weapon->m_magic = EquipMagic::WeaponCritical;
    armour->m_magic = EquipMagic::ArmorThorns;
    // The name is read before any event runs, and both tips must carry it.
    const std::string w = weapon->GetName();
    EXPECT_EQ(Run(3, 16), w + "已转为物理属性");
    EXPECT_EQ(weapon->m_battleAttribute, BattleAttribute::Physic);
    EXPECT_EQ(Run(3, 17), w + "的附魔效果已清除");
    EXPECT_EQ(weapon->m_magic, EquipMagic::None);
    EXPECT_EQ(armour->m_magic, EquipMagic::ArmorThorns) << "the weapon's event leaves the armour";
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(Run(3, 18), "The enchanted effect of " + armour->GetName() + " is removed.");
    EXPECT_EQ(armour->m_magic, EquipMagic::None);

    // Nothing worn: nothing changes and nothing is said.
    Player::m_wearingEquip[0] = nullptr;
    // With both slots empty, the removals and the copies of worn pieces alike must cope with a
    // null piece.
    Player::m_wearingEquip[1] = nullptr;
    for (int vi : {16, 17, 18, 21, 22}) EXPECT_EQ(Run(3, vi), "") << "valueInt " << vi;
    Player::m_wearingEquip[0] = weapon;
    Player::m_wearingEquip[1] = armour;
}

TEST_F(ExecutorTest, CopiesOfWornPiecesGoToTheBagOrBackToThePool) {
    EquipmentObject* weapon = Player::m_wearingEquip[0];
    ASSERT_TRUE(weapon);
    // Values a fresh piece is unlikely to have, so finding them on the copy shows that the piece's
    // own state was carried over.
    weapon->m_enhanceNum = 3;
    weapon->m_attackVal = 42;
    // With the bag emptied, the copy must land in slot 0.
    for (auto& slot : Player::m_bagWeapon) slot = nullptr;
    EXPECT_EQ(Run(3, 21), "获得" + weapon->GetName());
    EquipmentObject* copy = Player::m_bagWeapon[0];
    ASSERT_TRUE(copy);
    // It has to be a separate object; the same pointer in bag and slot would make a change to one
    // change both.
    EXPECT_NE(copy, weapon);
    EXPECT_EQ(copy->m_enhanceNum, 3);
    EXPECT_EQ(copy->m_attackVal, 42);
    EXPECT_EQ(Run(3, 22), "获得" + Player::m_wearingEquip[1]->GetName());
    EXPECT_TRUE(Player::m_bagArmor[0]);

    // A full weapon bag: the bag is unchanged, the copy is back in the pool, and the player
    // hears that the bag is full instead of a "获得" tip.
    for (auto& slot : Player::m_bagWeapon)
        if (!slot) slot = EquipmentObject::GetOneID("EQ1001");
    const auto before = Player::m_bagWeapon;
    // With a piece ready in the pool, making the copy takes it out and the full bag sends it back.
    // Equal sizes before and after then show that nothing leaked.
    EquipmentObject::GetOneID("EQ1001")->Recycle();  // one piece waiting in the pool
    const size_t pooled = EquipmentObject::m_listEquipObject.size();
    EXPECT_EQ(Run(3, 21), "武器背包已满");
    EXPECT_EQ(Player::m_bagWeapon, before);
    EXPECT_EQ(EquipmentObject::m_listEquipObject.size(), pooled) << "taken from the pool and given back";
    ASSERT_FALSE(EquipmentObject::m_listEquipObject.empty());
    EXPECT_TRUE(EquipmentObject::m_listEquipObject.back()->IsInPool());
}

// Every event type and every common value has its executor. The screens still to come in
// this wave are listed by name; each comes off the list when its screen registers it.
TEST_F(ExecutorTest, EveryTypeAndCommonValueOfTheTableRuns) {
    // Both lists are empty, so every screen type and common value is expected to be registered. An
    // id added here turns its expectation round, so a forgotten entry fails as well.
    const std::set<int> pendingTypes = {};
    const std::set<int> pendingValues = {};
    // Only these types hand over to a screen; the loop skips the others, as HasScreenAction is not
    // asked about them.
    const std::set<int> screenTypes = {1, 2, 5, 6, 12, 13, 14};
    for (int type = 0; type <= 16; ++type) {
        if (!screenTypes.count(type)) continue;
        EXPECT_EQ(GameEvent::HasScreenAction((GameEventType)type), !pendingTypes.count(type)) << "type " << type;
    }
    // The bound is inclusive: kCommonValueMax is itself a value that must have an action.
    for (int vi = 0; vi <= GameEvent::kCommonValueMax; ++vi)
        EXPECT_EQ(GameEvent::HasCommonAction(vi), !pendingValues.count(vi)) << "common value " << vi;
}

}  // namespace
