// The story event queue in the running world: one event per frame, the black screen
// holding the queue, failures and unknown types reported without blocking, later-wave
// types passing quietly, records held across a rebuild, and emptying on quitting.
#include "StoryFixture.h"
#include "game/TestTables.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/upgrade/UI_SynthesisUI.h"

namespace {

class QueueTest : public StoryGameTest {
protected:
    void SetUp() override {
        StoryGameTest::SetUp();
        Player::SetMoney(0);
        AddEvent("EV1", 0, 0, 1);
        AddEvent("EV10", 0, 0, 10);
        AddEvent("EV100", 0, 0, 100);
    }
    static void Queue(std::initializer_list<const char*> ids) {
        for (const char* id : ids) GameEvent::AddToQueue(GlobalCtrl::m_dicEvent[id]);
    }
};

TEST_F(QueueTest, EventsQueuedInOneFrameRunOnConsecutiveFramesInOrder) {
    Queue({"EV1", "EV10", "EV100", "EV1"});
    std::vector<int> money;
    for (int i = 0; i < 5; ++i) {
        Frames();
        money.push_back(Player::GetMoney());
    }
    EXPECT_EQ(money, (std::vector<int>{1, 11, 111, 112, 112})) << "queued twice runs twice";
    EXPECT_FALSE(GameEvent::m_isExecuting);
}

TEST_F(QueueTest, ABlackScreenHoldsTheQueueUntilItHasFadedBack) {
    auto black = AddEvent("EV_BLACK", 15, 0, 1);
    black->m_info.m_str = "一夜过去了";
    Queue({"EV_BLACK", "EV100"});
    Frames(60);
    EXPECT_TRUE(GameEvent::m_isExecuting);
    EXPECT_EQ(Player::GetMoney(), 0) << "the money waits for the black screen";
    // 0.5 s in, 1 s held, 0.5 s out, on real time.
    Frames(120);
    EXPECT_FALSE(GameEvent::m_isExecuting);
    EXPECT_EQ(Player::GetMoney(), 100);
}

TEST_F(QueueTest, FailuresAndUnknownTypesAreReportedAndTheNextEventRuns) {
    auto broken = AddEvent("EV_NPC", 10, 1, 0, "NPC404");  // an NPC no NPC has
    auto unknown = AddEvent("EV_17", 17);
    // A screen type with no screen (a build without one) ends at once and the queue goes on.
    GameEvent::SetScreenAction(GameEventType::SynthesisUI, nullptr);
    struct Rewire {
        ~Rewire() {
            GameEvent::SetScreenAction(GameEventType::SynthesisUI, &UI_SynthesisUI::OpenFromStory);
        }
    } rewire;
    AddEvent("EV_SHOP", 5);
    AddEvent("EV_SHOP2", 13);
    Queue({"EV_NPC", "EV1", "EV_17", "EV10", "EV_SHOP", "EV_SHOP2", "EV_SHOP", "EV100"});
    Frames(8);
    EXPECT_EQ(Player::GetMoney(), 111);
    EXPECT_FALSE(GameEvent::m_isExecuting);
    EXPECT_TRUE(GameEvent::m_queueEvent.empty());
    std::string tips = AllTips();
    EXPECT_NE(tips.find("<EV_NPC>事件执行异常:错误：NPCID<NPC404>不存在"), std::string::npos) << tips;
    EXPECT_NE(tips.find("<EV_17>事件执行异常:"), std::string::npos) << tips;
    EXPECT_EQ(tips.find("EV_SHOP"), std::string::npos) << "a type with no screen shows nothing";
}

TEST_F(QueueTest, TheQueueHoldsItsRecordsAcrossARebuild) {
    Queue({"EV100"});
    GlobalCtrl::m_dicEvent.clear();  // what a content rebuild does first
    Frames(2);
    EXPECT_EQ(Player::GetMoney(), 100);
}

TEST_F(QueueTest, QuittingToTheStartScreenEmptiesTheQueue) {
    SaveLoadManager::SetFolder(dataDir);
    Queue({"EV1", "EV10"});
    GameEvent::m_isExecuting = true;
    Player::QuitToStartMenu(false);
    EXPECT_TRUE(GameEvent::m_queueEvent.empty());
    EXPECT_FALSE(GameEvent::m_isExecuting);
    Frames(3);
    EXPECT_EQ(Player::GetMoney(), 0);
}

TEST_F(QueueTest, AMissingDemonKingsPlaceIsReportedAndNothingChanges) {
    SaveLoadManager::SetFolder(dataDir);
    Player::m_curPlace = AddPlace("GP1001");
    GlobalCtrl::m_dicPlace.erase("GP1023");
    MakeHero();  // a hero that could be saved
    PlayerCtrl::m_isAutoAim = true;
    AddEvent("EV_CASTLE", 3, 9);
    Queue({"EV_CASTLE", "EV1"});
    Frames(3);
    EXPECT_NE(AllTips().find("<EV_CASTLE>事件执行异常:错误：地点ID<GP1023>不存在"), std::string::npos) << AllTips();
    EXPECT_TRUE(PlayerCtrl::m_isAutoAim) << "the aiming mode is left alone";
    EXPECT_FALSE(std::filesystem::exists(SaveLoadManager::GetFilePath(Player::m_career))) << "nothing saved";
    EXPECT_EQ(Player::GetMoney(), 1) << "the next event runs";
    EXPECT_FALSE(GameEvent::m_isExecuting);
}

}  // namespace
