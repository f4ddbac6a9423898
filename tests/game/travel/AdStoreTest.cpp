// The reward store: daily records keyed on the date with their housekeeping, the limits of
// each reward (the life only below 10 lives, two once per run), what each grant gives, and
// the mod points.
#include "game/travel/TravelFixture.h"

#include "engine/prefs/Prefs.h"
#include "game/content/Drug.h"
#include "game/screens/start/UI_ManageModUI.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/screens/store/UI_AdStoreUI.h"

namespace {

// Drives the reward store through its button handlers and checks the counters it shows, the keys
// it writes to engine::Prefs and what the player gains. Set-up loads a place; Open fixes the date
// the store sees, opens the screen and runs two frames, and Close shuts it so that it can be
// opened again under another date. The daily counts live in the preferences under keys holding the
// date, while the equipment's once-per-run flag lives in Player, so some cases change the day and
// one starts a new game.
class AdStoreTest : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        Load("GP1001", 0);
    }
    UI_AdStoreUI* Open(int date) {
        // The lambda copies the date, so the hook stays valid after Open returns and answers with
        // that day until it is replaced.
        UI_AdStoreUI::m_today = [date] { return date; };
        UI_AdStoreUI::OpenUI();
        Frames(2);  // the start step of a new store
        return UI_AdStoreUI::m_UI;
    }
    static void Close(UI_AdStoreUI* store) {
        store->ButtonClosePress();
        Frames(30);
    }
    static bool On(UI_AdStoreUI* store, int i) { return store->m_buttonPlay[i]->interactable(); }
};

TEST_F(AdStoreTest, WithoutADateTheDevicesDateKeysTheRecords) {
    // Zeroed so that the non-zero date read below can only have been set by opening the store.
    UI_StartMenuUI::m_curDate = 0;
    UI_AdStoreUI::OpenUI();  // no date of the test's own: the device's
    Frames(2);
    const int date = UI_StartMenuUI::m_curDate;
    EXPECT_GT(date, 20200101);
    EXPECT_LT(date, 21000101);
    // The date is packed as year, month, day: for 20261226, % 100 gives day 26 and % 10000 / 100
    // gives month 12.
    EXPECT_GE(date % 100, 1);
    EXPECT_LE(date % 10000 / 100, 12);
    EXPECT_EQ(engine::Prefs::GetInt("CurDay", 0), date);
    UI_AdStoreUI::m_UI->ButtonPlayPress(0);
    EXPECT_EQ(engine::Prefs::GetInt("Reward1" + std::to_string(date), 0), 1);
    // Button 0 writes "Reward1" followed by the date, so a date of 0 would have given "Reward10",
    // a key shared by all days.
    EXPECT_FALSE(engine::Prefs::HasKey("Reward10")) << "never the never-resetting key of date 0";
}

TEST_F(AdStoreTest, ANewDateStartsFreshCountsDeletesTheOldRecordsAndStoresTheDay) {
    UI_AdStoreUI* store = Open(20261226);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 3; ++i) store->ButtonPlayPress(0);
    store->ButtonPlayPress(8);
    EXPECT_EQ(store->m_textNum[0]->text(), "3/3");
    EXPECT_FALSE(On(store, 0)) << "three a day";
    EXPECT_EQ(store->m_textNum[8]->text(), "1/5");
    // The number in a key is the button's index plus one, followed by the date: button 0 gives
    // "Reward1" + "20261226", and button 8 gives "Reward9" + "20261226".
    EXPECT_EQ(engine::Prefs::GetInt("Reward120261226", 0), 3);
    Close(store);
    // The same day again keeps the counts.
    store = Open(20261226);
    EXPECT_EQ(store->m_textNum[0]->text(), "3/3");
    Close(store);
    // The next day: fresh counts, the last day's records gone, the new day stored.
    store = Open(20261227);
    EXPECT_EQ(engine::Prefs::GetInt("CurDay", 0), 20261227);
    // HasKey is asked because GetInt with a default of 0 could not tell a deleted record from one
    // reset to zero.
    EXPECT_FALSE(engine::Prefs::HasKey("Reward120261226"));
    EXPECT_FALSE(engine::Prefs::HasKey("Reward920261226"));
    EXPECT_EQ(store->m_textNum[0]->text(), "0/3");
    EXPECT_TRUE(On(store, 0));
}

TEST_F(AdStoreTest, EachGrantGivesItsRewardWithItsChineseTip) {
    GlobalCtrl::m_language = Language::English;  // the tips stay Chinese, the item names follow
    UI_AdStoreUI* store = Open(20261226);
    const int items = Player::GetItemNum("EM1020"), money = Player::GetMoney(), stones = Player::GetMagicStone();
    const int lives = Player::GetLife(), limit = Player::GetFellowLevelLimit();
    store->ButtonPlayPress(0);
    EXPECT_EQ(Player::GetItemNum("EM1020"), items + 1);
    EXPECT_NE(Tips().find("获得" + GlobalCtrl::GetCommonItem("EM1020")->GetName()), std::string::npos) << Tips();
    store->ButtonPlayPress(8);
    EXPECT_EQ(Player::GetMoney(), money + 1000);
    EXPECT_EQ(Player::GetMagicStone(), stones + 300);
    EXPECT_NE(Tips().find("获得1000金币和300魔石"), std::string::npos);
    store->ButtonPlayPress(7);
    EXPECT_EQ(Player::GetLife(), lives + 1);
    store->ButtonPlayPress(6);
    EXPECT_EQ(Player::GetFellowLevelLimit(), limit + 20);
    EXPECT_FALSE(On(store, 6)) << "once per run";
    // Buttons 0, 8, 7 and 6 were pressed once each, and both counters rise by one per grant. The
    // values are absolute, so the case relies on both starting at zero.
    EXPECT_EQ(Player::m_adsRewardNum, 4);
    EXPECT_EQ(Player::m_vedioClose, 4);
}

TEST_F(AdStoreTest, TheLifeRewardIsOffAtTenLivesWhateverItsCount) {
    // AddLife takes a difference, so this lands one below the limit: with a limit of 10 and 3
    // lives it adds 10 - 1 - 3 = 6, giving 9.
    Player::AddLife(UI_AdStoreUI::kMaxLives - 1 - Player::GetLife());
    UI_AdStoreUI* store = Open(20261226);
    EXPECT_TRUE(On(store, 7));
    store->ButtonPlayPress(7);
    EXPECT_EQ(Player::GetLife(), UI_AdStoreUI::kMaxLives);
    EXPECT_EQ(store->m_textNum[7]->text(), "1/3");
    // Only one of the three daily grants is used, so it is the number of lives that turns the
    // button off.
    EXPECT_FALSE(On(store, 7));
    // Calling the handler directly goes past the disabled button, so the handler has to test the
    // limit itself.
    store->ButtonPlayPress(7);  // a press that slips through
    EXPECT_EQ(Player::GetLife(), UI_AdStoreUI::kMaxLives);
}

TEST_F(AdStoreTest, AnEmptyPotionPoolStillCountsAndTheEquipmentIsOncePerRunUntilANewGame) {
    // Removes the S potions priced up to 49999 so that button 4 has nothing to draw from. erase
    // returns the next iterator, so the loop steps forward only when it keeps an entry.
    for (auto it = GlobalCtrl::m_dicDrug.begin(); it != GlobalCtrl::m_dicDrug.end();)
        it = it->second->m_rare == ItemRare::S && it->second->m_price <= 49999 ? GlobalCtrl::m_dicDrug.erase(it) : ++it;
    UI_AdStoreUI* store = Open(20261226);
    const size_t tips = GlobalCtrl::m_listCenterTipsWaiting.size();
    store->ButtonPlayPress(4);
    EXPECT_EQ(store->m_textNum[4]->text(), "1/2");
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.size(), tips) << "nothing given, nothing said";

    store->ButtonPlayPress(5);
    EXPECT_TRUE(Player::m_hasGetEquip);
    EXPECT_EQ(store->m_textNum[5]->text(), "1/1");
    EXPECT_FALSE(On(store, 5));
    Close(store);
    // The date stays the same in the next Open, so whatever changes there comes from the new run
    // and not from a new day.
    developer::NewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "测试", 0);
    store = Open(20261226);
    EXPECT_TRUE(On(store, 5)) << "a new run may take it again";
    EXPECT_EQ(store->m_textNum[4]->text(), "1/2") << "the daily records are the device's, not the run's";
}

TEST_F(AdStoreTest, ModPointsAreStoredThreeAtATimeUntilTheLimit) {
    UI_ManageModUI::OpenUI();
    Frames(2);
    UI_ManageModUI* mods = UI_ManageModUI::m_UI;
    ASSERT_NE(mods, nullptr);
    for (int expected : {3, 6, 9, 12}) {
        mods->ButtonAdNumPress();
        EXPECT_EQ(UI_ManageModUI::GetAdNum(), expected);
    }
    EXPECT_EQ(mods->m_textAdNum->text(), "广告点: 12");
    // Emptied first so that the limit message looked for below has to come from the fifth press.
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    mods->ButtonAdNumPress();
    EXPECT_EQ(UI_ManageModUI::GetAdNum(), 12);
    EXPECT_NE(Tips().find("预存广告点已达到上限"), std::string::npos) << Tips();
}

}  // namespace
