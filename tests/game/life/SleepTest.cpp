// A night's sleep: the second of real time, the day change and the morning notices.
#include "LifeFixture.h"
#include "game/content/NPC.h"
#include "game/screens/life/UI_SleepUI.h"
#include "game/world/NPCCtrl.h"
#include "game/world/PosInfo.h"

namespace {

class SleepTest : public LifeTest {
protected:
    UI_SleepUI& Sleep() {
        UI_SleepUI::OpenUI();
        EXPECT_NE(UI_SleepUI::m_UI, nullptr);
        return *UI_SleepUI::m_UI;
    }
    static bool Current() { return GlobalCtrl::GetCurUI() == UI_SleepUI::m_UI; }
};

TEST_F(SleepTest, AnOrdinaryNightClosesAfterOneSecondWithFullStrength) {
    Load("GP1001", 1);
    Player::m_day = 3;
    Player::SetStrength(12);
    UI_SleepUI& ui = Sleep();
    EXPECT_EQ(ui.m_textSleeping->text(), "睡觉中...");
    Frames(55);
    EXPECT_TRUE(Current());
    PressEscape();  // ignored while asleep
    EXPECT_TRUE(Current());
    EXPECT_TRUE(RunUntil([] { return !Current(); }, 20));
    EXPECT_EQ(Player::m_day, 4);
    EXPECT_EQ(Player::GetStrength(), Player::m_strengthLimit);
    EXPECT_NE(Tips().find("体力完全恢复"), std::string::npos);
    EXPECT_FALSE(GlobalCtrl::m_listNPCCtrl.empty()) << "the townsfolk stand at their new points";
}

TEST_F(SleepTest, AFestivalWithPestsShowsTheFestivalNoticeOnlyAndLogsIt) {
    Load("GP1001", 1);
    auto f = Sown("F1", FarmType::Carrot);
    f->m_state = FarmState::Pest;
    draws = {5};  // the pests eat a little and stay
    Player::m_day = 8;  // wakes on the 10th: lucky day
    size_t logs = Player::m_listLog.size();
    UI_SleepUI& ui = Sleep();
    EXPECT_TRUE(RunUntil([&ui] { return !ui.m_isSleeping; }, 70));
    EXPECT_TRUE(Current());
    EXPECT_TRUE(ui.m_partNotify->activeSelf());
    EXPECT_FALSE(ui.m_partSleeping->activeSelf());
    EXPECT_EQ(ui.m_textNotify->text(), "今天是幸运日，装备强化的成功率翻倍。");
    EXPECT_EQ(Player::m_listLog.size(), logs + 1);
    PressEscape();
    EXPECT_FALSE(Current());

    // On an ordinary day the pests are the notice, and it is not logged.
    Player::m_day = 3;
    Sleep();
    RunUntil([&ui] { return !ui.m_isSleeping; }, 70);
    EXPECT_EQ(ui.m_textNotify->text(), "农作物正在遭受虫害，请使用杀虫剂防护。");
    EXPECT_EQ(Player::m_listLog.size(), logs + 1);
    ui.ButtonClosePress();
}

TEST_F(SleepTest, SleepingRunsOnRealTimeWhileTheWorldIsPaused) {
    Load("GP1004", 0);
    engine::Templates::Instantiate("GlobalUpdate");
    Player::m_day = 3;
    Sleep();
    Frames();
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(RunUntil([] { return !Current(); }, 70));
    EXPECT_EQ(Player::m_day, 4);
}

TEST_F(SleepTest, ATownsmanWhosePointTheSceneLacksIsToldAndTheDayStillEnds) {
    Load("GP1001", 1);
    // Whatever point the night draws for them, this scene no longer has it.
    for (auto& [id, point] : PosCtrl::m_dicNPCPos) point->Recycle();
    PosCtrl::m_dicNPCPos.clear();
    Player::m_day = 3;
    Player::SetStrength(1);
    Sleep();
    EXPECT_TRUE(RunUntil([] { return !Current(); }, 70));
    EXPECT_EQ(Player::m_day, 4);
    EXPECT_EQ(Player::GetStrength(), Player::m_strengthLimit);
    EXPECT_NE(Tips().find("点位<"), std::string::npos);
    EXPECT_NE(Tips().find("体力完全恢复"), std::string::npos);
}

}  // namespace
