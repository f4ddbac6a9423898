// The fishing screen on a fake clock: baits that never or always bite, the hook window on
// real time while the world is paused, the bag rules, first catches and saving.
#include "LifeFixture.h"
#include "engine/core/Files.h"
#include "game/content/GamePool.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/life/UI_FishingUI.h"

namespace {

// Plays the fishing screen frame by frame, from cast to bite or miss, then hook and catch, and
// back to the bag. Chance is removed by test baits with values 0 and 100 and by a pool holding a
// single kind of fish. Which part of the screen is active tells the tests the current step, while
// bag, strength and fish record show what it cost and gave. The screen reads its pool when it is
// opened, so a test that changes the pool or the day opens it again.
class FishingTest : public LifeTest {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        // Baits that never and always bite, and a pool of one 2-second fish in spring.
        for (auto [id, value] : {std::pair{"SI9000", 0}, std::pair{"SI9100", 100}}) {
            // Copies a real bait and changes only id and value, so the shared definition stays as
            // it was.
            auto bait = std::make_shared<SpecialItem>(*GlobalCtrl::m_dicSpecialItem.at("SI1054"));
            bait->m_id = id;
            bait->m_value = value;
            GlobalCtrl::m_dicSpecialItem[id] = bait;
        }
        auto pool = std::make_shared<GamePool>();
        pool->m_id = "FP9000";
        pool->m_listSpringFish = {"SI1013/1"};  // a perch, 2 s to hook
        GlobalCtrl::m_dicPool["FP9000"] = pool;
        // A pool with no fish in any season, for the cast that cannot succeed whatever the bait.
        auto empty = std::make_shared<GamePool>();
        empty->m_id = "FP9001";
        GlobalCtrl::m_dicPool["FP9001"] = empty;
        Player::m_day = 0;
        Player::SetStrength(100);
    }
    UI_FishingUI& Open(const char* pool, std::vector<std::string> bag) {
        // Each bait comes as a stack of five, which is why the tests can cast five times before
        // the bait runs out.
        FillBag(bag, 5);
        UI_FishingUI::OpenUI(pool);
        EXPECT_NE(UI_FishingUI::m_UI, nullptr);
        Frames();
        return *UI_FishingUI::m_UI;
    }
    // Frames until the line is out of the water or the hook shows; how many it took.
    static int UntilBiteOrMiss(UI_FishingUI& ui) {
        int n = 0;
        // The limit of 300 frames, about five seconds, keeps a screen that never settles from
        // hanging the test.
        while (ui.m_partWaiting->activeSelf() && !ui.m_partHook->activeSelf() && n < 300) {
            Frames();
            ++n;
        }
        return n;
    }
};

TEST_F(FishingTest, ABaitOfZeroNeverBitesAndOfOneHundredAlwaysDoes) {
    Load("GP1001", 0);
    UI_FishingUI& ui = Open("FP9000", {"SI9000", "SI9100"});
    EXPECT_EQ(ui.m_curSelIndex, 0) << "the first bait is chosen";
    for (int i = 0; i < 5; ++i) {
        ui.ButtonFishingPress();
        int frames = UntilBiteOrMiss(ui);
        EXPECT_FALSE(ui.m_partHook->activeSelf());
        // At 60 frames a second, 90 frames are the second and a half. The tolerance of 2 allows
        // for where in a frame the wait begins and ends.
        EXPECT_NEAR(frames, 90, 2) << "a second and a half in the water";
        EXPECT_TRUE(ui.m_partBag->activeSelf());
    }
    EXPECT_NE(Tips().find("没有鱼上钩..."), std::string::npos);
    EXPECT_EQ(Count("SI9000"), 0);
    // Each cast costs one strength even without a bite, so five misses take 100 down to 95.
    EXPECT_EQ(Player::GetStrength(), 95);
    ui.ButtonItemPress(1);
    for (int i = 0; i < 5; ++i) {
        ui.ButtonFishingPress();
        UntilBiteOrMiss(ui);
        ASSERT_TRUE(ui.m_partHook->activeSelf()) << i;
        EXPECT_EQ(ui.m_fishID, "SI1013");
        ui.ButtonHookPress();
        ui.ButtonOKPress();
        // After the fifth cast the bait is used up, so there is nothing left to choose again and
        // the check is skipped.
        if (i < 4) { EXPECT_EQ(ui.m_curSelIndex, 1) << "the perch took the bait's old slot; the bait is chosen again"; }
    }
    EXPECT_EQ(Count("SI1013"), 5);
}

// The perch allows 2 seconds. After 115 frames, 1.92 s, the hook still shows and the bar is above
// 0.9; ten frames later, at 2.08 s, the fish is gone. The timer must not depend on the scaled
// clock, which stands at 0 here.
TEST_F(FishingTest, AHookedFishEscapesAfterItsTimeOfRealTimeEvenWithTheWorldPaused) {
    Load("GP1004", 0);  // a field: the open screen stops the world's clock
    engine::Templates::Instantiate("GlobalUpdate");
    UI_FishingUI& ui = Open("FP9000", {"SI9100"});
    ui.ButtonFishingPress();
    UntilBiteOrMiss(ui);
    ASSERT_TRUE(ui.m_partHook->activeSelf());
    // Confirms that the world really is stopped, for otherwise the rest would prove nothing about
    // real time.
    EXPECT_EQ(engine::Time::timeScale, 0);
    Frames(115);  // 1.92 s
    EXPECT_TRUE(ui.m_partHook->activeSelf());
    EXPECT_GT(ui.m_sliderProgress->value(), 0.9f);
    Frames(10);
    EXPECT_FALSE(ui.m_partWaiting->activeSelf());
    EXPECT_TRUE(ui.m_partBag->activeSelf());
    EXPECT_NE(Tips().find("鱼逃跑了..."), std::string::npos);
    EXPECT_EQ(Count("SI1013"), 0);
}

// Escape does what fits the current step: nothing while waiting, hook on a bite, confirm on the
// catch, and leave from the bag.
TEST_F(FishingTest, EscapeClosesTheBaitChoiceHooksABiteAndLeavesTheCatch) {
    Load("GP1001", 0);
    // Every other species is in the record already: this perch completes it.
    for (const auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
        if (item && item->m_type == SpecialItemType::Fish && id != "SI1013") Player::m_listFishID.push_back(id);
    // Taken before the catch, because completing the record also grants one life.
    const int lives = Player::GetLife();
    UI_FishingUI& ui = Open("FP9000", {"SI9100"});
    ui.ButtonFishingPress();
    PressEscape();
    EXPECT_TRUE(ui.m_partWaiting->activeSelf()) << "no way out while the line is in";
    UntilBiteOrMiss(ui);
    ASSERT_TRUE(ui.m_partHook->activeSelf());
    PressEscape();
    EXPECT_TRUE(ui.m_partCatch->activeSelf());
    EXPECT_EQ(Count("SI1013"), 1);
    PressEscape();
    EXPECT_TRUE(ui.m_partBag->activeSelf());
    EXPECT_TRUE(Player::HasTitle("GT1001")) << "confirming the catch that completes the record";
    EXPECT_EQ(Player::GetLife(), lives + 1);
    PressEscape();
    EXPECT_NE(GlobalCtrl::GetCurUI(), UI_FishingUI::m_UI);
}

// The room is checked before anything is paid, so strength and all five baits remain.
TEST_F(FishingTest, AFullBagRefusesTheCastAndSpendsNoStrength) {
    Load("GP1001", 0);
    UI_FishingUI& ui = Open("FP9000", FullBagWith("SI9100"));
    ui.ButtonFishingPress();
    EXPECT_TRUE(ui.m_partBag->activeSelf());
    EXPECT_EQ(Player::GetStrength(), 100);
    EXPECT_EQ(Count("SI9100"), 5);
    EXPECT_NE(Tips().find("背包已满"), std::string::npos);
}

TEST_F(FishingTest, OnlyTheFirstCatchOfAFishShowsTheFrameAndACatchTheBagCannotTakeIsNotRecorded) {
    Load("GP1001", 0);
    UI_FishingUI& ui = Open("FP9000", {"SI9100"});
    // The same fish is caught twice. The new-fish frame belongs to the first pass only, and the
    // record holds the species once.
    for (bool first : {true, false}) {
        ui.ButtonFishingPress();
        UntilBiteOrMiss(ui);
        ui.ButtonHookPress();
        EXPECT_EQ(ui.m_imageFishFrame->object()->activeSelf(), first);
        EXPECT_EQ(ui.m_textName->text(), "鲈鱼");
        ui.ButtonOKPress();
    }
    EXPECT_EQ(Player::m_listFishID, (std::vector<std::string>{"SI1013"}));

    // A new fish while the bag fills up under the line: not caught, not recorded, told.
    GlobalCtrl::m_dicPool["FP9000"]->m_listSpringFish = {"SI1014/1"};
    // Opening again makes the screen take up the changed fish list.
    UI_FishingUI::OpenUI("FP9000");
    ui.ButtonFishingPress();
    UntilBiteOrMiss(ui);
    // The bag is filled only after the cast, because a full bag would have refused the cast
    // itself.
    for (auto& s : Player::m_bagSpecialItem)
        if (!s) s = BagItem::GetOne("SI1031", 1);
    ui.ButtonHookPress();
    EXPECT_FALSE(ui.m_imageFishFrame->object()->activeSelf());
    EXPECT_EQ(Count("SI1014"), 0);
    // The missed fish must stay out of the record, or a later real catch of it would no longer
    // count as the first.
    EXPECT_EQ(Player::m_listFishID, (std::vector<std::string>{"SI1013"}));
    EXPECT_NE(Tips().find("特殊背包已满"), std::string::npos);
}

// A bait that always bites still ends in a miss when the season's list is empty.
TEST_F(FishingTest, ASeasonWithNoFishIsAMissAndTheSeasonPicksTheList) {
    Load("GP1001", 0);
    UI_FishingUI& ui = Open("FP9001", {"SI9100"});
    ui.ButtonFishingPress();
    UntilBiteOrMiss(ui);
    EXPECT_FALSE(ui.m_partHook->activeSelf());
    EXPECT_TRUE(ui.m_fishID.empty());
    EXPECT_NE(Tips().find("没有鱼上钩..."), std::string::npos);

    auto& pool = *GlobalCtrl::m_dicPool.at("FP1001");
    Player::m_day = 100;  // summer
    UI_FishingUI::OpenUI("FP1001");
    EXPECT_EQ(UI_FishingUI::m_dicFish.size(), pool.m_listSummerFish.size());
    EXPECT_EQ(UI_FishingUI::m_dicFish.count("SI1013"), 1u);
    Player::m_day = 300;  // winter
    UI_FishingUI::OpenUI("FP1001");
    EXPECT_EQ(UI_FishingUI::m_dicFish.size(), pool.m_listWinterFish.size());
    // The perch is offered in summer but not in winter, so this shows that the list was rebuilt
    // for the new season and not added to.
    EXPECT_EQ(UI_FishingUI::m_dicFish.count("SI1013"), 0u);

    // Broken pools: an unknown id opens nothing; a bad entry is left out.
    UI_FishingUI::OpenUI("FP7777");
    EXPECT_NE(Tips().find("错误：钓鱼池ID<FP7777>不存在"), std::string::npos);
    GlobalCtrl::m_dicPool["FP9000"]->m_listSpringFish = {"SI1013/x", "SI1013/1", "SI1013/2"};
    Player::m_day = 0;
    UI_FishingUI::OpenUI("FP9000");
    EXPECT_EQ(UI_FishingUI::m_dicFish.size(), 1u);
    // The unreadable entry is dropped, and of the two readable ones for the same fish the first
    // counts, giving 1 and not 2.
    EXPECT_EQ(UI_FishingUI::m_dicFish.at("SI1013"), 1);
}

TEST_F(FishingTest, FishingInAFieldSavesTheGame) {
    Load("GP1004", 0);
    std::string path = SaveLoadManager::GetFilePath(PlayerCareer::Warrior);
    // Removes any earlier save, so a file found at the end was written by this cast.
    std::filesystem::remove(path);
    UI_FishingUI& ui = Open("FP9000", {"SI9000"});
    ui.ButtonFishingPress();
    UntilBiteOrMiss(ui);
    EXPECT_EQ(Tips().find("不能在副本里保存"), std::string::npos) << Tips();
    // Saving runs on another thread, so looking for the file without waiting could come too early.
    SaveLoadManager::WaitForSaves();  // the writer thread writes it
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
