// The save-slot picker (empty, failed, won and damaged slots, the two pages) and the
// victory screen (its rows, the play time, the Very Hard unlock).
#include <filesystem>

#include "game/content/NPC.h"
#include "game/menus/MenusFixture.h"
#include "game/screens/menus/UI_ContinueUI.h"
#include "game/screens/menus/UI_WinUI.h"

namespace {
// Writes save files with WriteRun, opens the slot picker or the victory screen on them, and
// compares the texts shown and the Player model afterwards. The picker shows three careers a page
// from the saves' previews, and reads a whole run into Player only when a slot is pressed. The
// victory screen sums up the run held in Player, and closing it turns that run into free play and
// may unlock a difficulty. The accessor gives the picker's single instance, which the cases use
// only after opening it.
UI_ContinueUI* C() { return UI_ContinueUI::m_UI; }
}  // namespace

TEST_F(MenusTest, ContinueShowsEmptyFailedAndWonSlotsAndContinuesOnlyWhatMayGoOn) {
    // The number is the run's game state: 1 is won, 2 is failed, and 0, used further down, is
    // still being played.
    WriteRun(PlayerCareer::Warrior, 1, "凯旋");
    WriteRun(PlayerCareer::Archer, 2, "败者");
    // The third slot must be empty whatever ran before. If there is no such file, the removal
    // simply fails and the slot is empty all the same.
    std::remove(SaveLoadManager::GetFilePath(PlayerCareer::Mage).c_str());
    // A marker name: as long as it stays, no save has been loaded into the model.
    Player::m_playerName = "别人";
    UI_ContinueUI::OpenUI();
    Frames(2);
    ASSERT_EQ(CurrentScreen(), "UI_ContinueUI");
    EXPECT_EQ(C()->m_textTitle->text(), "继续游戏");
    EXPECT_EQ(C()->m_textState[0]->text(), "已通关");
    EXPECT_EQ(C()->m_textName[0]->text(), "凯旋");
    EXPECT_EQ(C()->m_textDate[0]->text(), Player::GetCurrentDate(0));
    EXPECT_EQ(C()->m_textDifficulty[0]->text(), "正常");
    EXPECT_EQ(C()->m_textState[1]->text(), "失败");
    EXPECT_FALSE(C()->m_partInfo[2]->activeSelf());
    EXPECT_EQ(C()->m_textNoRecord[2]->text(), "无记录");
    EXPECT_EQ(C()->m_textNoRecord[0]->text(), "");

    C()->ButtonCareerPress(2);
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_ContinueUI") << "an empty slot does nothing";
    EXPECT_EQ(Tips(), "");
    C()->ButtonCareerPress(1);
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_ContinueUI");
    EXPECT_EQ(Tips(), "你已失败，请重新开始游戏");
    EXPECT_EQ(Player::m_playerName, "别人") << "a failed run is not loaded";
    C()->ButtonCareerPress(0);
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI") << "a won run goes on as free play";
    EXPECT_EQ(Player::m_playerName, "凯旋");
    EXPECT_EQ(Player::m_career, PlayerCareer::Warrior);
}

TEST_F(MenusTest, ContinuePagesFlipEitherWayAndShowTheSecondThreeCareers) {
    // The Poisoner is third on the second page, so his run shows at index 2 there, while the
    // Summoner at index 0 has none.
    WriteRun(PlayerCareer::Poisoner, 0, "毒师");
    GlobalCtrl::m_language = Language::English;
    UI_ContinueUI::OpenUI();
    Frames(2);
    C()->ButtonRightPress();
    EXPECT_EQ(C()->m_curPage, 1);
    EXPECT_EQ(C()->m_career[0], PlayerCareer::Summoner);
    EXPECT_EQ(C()->m_textState[2]->text(), "Playing");
    EXPECT_EQ(C()->m_textNoRecord[0]->text(), "No record");
    // With two pages both directions wrap round: right from page 1 gives 0, and left from page 0
    // gives 1.
    C()->ButtonRightPress();
    EXPECT_EQ(C()->m_curPage, 0);
    C()->ButtonLeftPress();
    EXPECT_EQ(C()->m_curPage, 1);
    C()->ButtonLeftPress();
    EXPECT_EQ(C()->m_curPage, 0);
    // Every opening starts on the first page.
    C()->ButtonRightPress();
    // The screen is closed on page 1, so finding page 0 after reopening shows that opening resets
    // it.
    PressEscape();
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI");
    UI_ContinueUI::OpenUI();
    Frames(2);
    EXPECT_EQ(C()->m_curPage, 0);
}

TEST_F(MenusTest, AContinueThatFailsToLoadTipsStaysAndLeavesTheModelAsItWas) {
    WriteRun(PlayerCareer::Archer, 0, "射手");
    // The preview at the front still reads; the rest of the file is cut off.
    const std::string path = SaveLoadManager::GetFilePath(PlayerCareer::Archer);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    WriteRun(PlayerCareer::Mage, 0, "法师");
    Player::m_listTitle = {"GT1001"};
    // Taken before the screen opens, so a change made by reading the previews would show up as
    // well as one made by the failed load.
    const std::string before = Player::DumpJson();
    const int money = Player::GetMoney();

    UI_ContinueUI::OpenUI();
    Frames(2);
    // The preview must have been read, or the press would meet an empty slot and not a load that
    // fails.
    ASSERT_EQ(C()->m_textName[1]->text(), "射手");
    C()->ButtonCareerPress(1);
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_ContinueUI");
    EXPECT_EQ(Tips(), "存档格式不兼容");
    EXPECT_EQ(Player::DumpJson(), before) << "nothing of the half-read file reached the model";
    EXPECT_EQ(Player::GetMoney(), money);
}

TEST_F(MenusTest, APreviewNameFromElsewhereIsShownCleaned) {
    // The colour tags and the control character are dropped, while the b tag keeps its letter but
    // gets full-width brackets, so it is shown as text. The character after \x07 is no hex digit,
    // so the escape ends there.
    WriteRun(PlayerCareer::Warrior, 0, "<color=#ff0000>红</color>\x07名<b>");
    UI_ContinueUI::OpenUI();
    Frames(2);
    EXPECT_EQ(C()->m_textName[0]->text(), "红名＜b＞");
}

// ---- victory ----

TEST_F(MenusTest, TheVictoryScreenSumsUpTheRun) {
    WriteRun(PlayerCareer::Archer, 0, "胜者");
    GlobalCtrl::m_language = Language::English;
    // In seconds: 5400 / 3600 = 1.5 hours, shown with one decimal.
    Player::m_costTime = 5400;
    Player::m_masterID = "NPC1028";
    Player::m_listTitle = {"GT1001", "GT1002"};
    Player::m_moneyScore = 12;
    Player::SetLife(4);
    UI_WinUI::OpenUI();
    Frames(2);
    ASSERT_EQ(CurrentScreen(), "UI_WinUI");
    UI_WinUI* w = UI_WinUI::m_UI;
    EXPECT_EQ(w->m_textTitle->text(), "YOU WIN");
    EXPECT_EQ(w->m_textTime->text(), "1.5 hours");
    // Captions are paired with values in display order. The title row gives the number of titles
    // held, two here, and a missing spouse shows as a dash.
    const std::string rows[9][2] = {
        {"Difficulty", "正常"},  {"Date", Player::GetCurrentDate()},
        {"Level", "1"},          {"Chances of resurrection", "4"},
        {"Money Score", "12"},   {"Monster Score", "0"},
        {"Title", "2"},          {"Spouse", "-"},
        {"Master", GlobalCtrl::m_dicNPC["NPC1028"]->m_name.m_strEn},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(w->m_textInfoStatic[i]->text(), rows[i][0]);
        EXPECT_EQ(w->m_textInfoDynamic[i]->text(), rows[i][1]) << rows[i][0];
    }
    EXPECT_EQ(w->m_textVersion->text(), "v1.48");
    EXPECT_EQ(w->m_textCheat->text(), "");
    EXPECT_EQ(UI_WinUI::GetTimeStr(0), "0.0 hours");
}

TEST_F(MenusTest, OnlyAHardWinUnlocksVeryHardAndOnlyOnce) {
    GlobalCtrl::m_language = Language::English;
    GlobalCtrl::m_unlockVeryHard = false;
    struct Case {
        GameDifficulty difficulty;
        bool unlocked;
        std::string tip;
    } cases[] = {
        {GameDifficulty::Normal, false, ""},
        {GameDifficulty::Hard, true, "<Very Hard> is unlocked."},
        {GameDifficulty::VeryHard, true, ""},
    };
    // The order matters because the unlock carries over from row to row: Normal leaves it off,
    // Hard turns it on with a tip, and Very Hard finds it on and says nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.difficulty);
        WriteRun(PlayerCareer::Warrior, 0, "胜者", c.difficulty);
        UI_WinUI::OpenUI();
        Frames(2);
        // Waiting and visible tips are both emptied, so a tip found below was raised by closing
        // the screen in this row.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        for (auto* row : UI_TipsCenterRowUI::m_listShowRow) row->m_textTips->SetText("");
        UI_WinUI::m_UI->ButtonClosePress();
        Frames(1);
        EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI");
        EXPECT_EQ(Player::m_gameState, 1) << "free play from now on";
        EXPECT_EQ(GlobalCtrl::m_unlockVeryHard, c.unlocked);
        EXPECT_EQ(engine::Prefs::GetInt("UnlockVeryHard", 0), c.unlocked ? 1 : 0);
        // An empty text is found in any string, so for rows without a tip this check always passes
        // and the next one does the work.
        EXPECT_EQ(Tips().find(c.tip) != std::string::npos, true) << Tips();
        if (c.tip.empty()) { EXPECT_EQ(Tips().find("unlocked"), std::string::npos) << Tips(); }
    }
}
