// Farm plots: the daily rules with scripted draws, the harvest, the crop models and
// markers a plot shows, and the plot records in the career file.
#include "LifeFixture.h"
#include "game/player/SaveLoadManager.h"

namespace {

// Checks the farm plots from the rules up: a table of single days run with scripted random
// numbers, then harvests, the models and markers in the scene, and the saved form. A test sets a
// FarmObject's fields directly, runs one step such as UpdateOneDay, Harvest or RefreshCropsModel,
// and compares the fields or the scene afterwards. The random draws come from a queue shared with
// the fixture, so a test must load it before each day it runs. The last tests write plots to bytes
// and read them back, once as a single record and once within a whole career file.
struct Day {
    const char* what;
    FarmState state;
    int day, period, speed, accelerate, insecticide, yield;
    int season;               // m_day of the morning: 0 spring, 90 summer
    std::vector<int> draws;   // pest roll, then damage when pests eat
    FarmState wantState;
    int wantDay, wantSpeed, wantAccelerate, wantInsecticide, wantYield;
};

TEST_F(LifeTest, OneDayOfAPlotFollowsTheTableOfRules) {
    using S = FarmState;
    // Each row is one morning. Growth uses the speed in force before the fertiliser runs out: day
    // 4 at speed 2 with one day left gives 6, and only then does the speed return to 1. Day 4 of 5
    // at speed 2 would give 6 and is held at 5. On a pest plot the draw is the damage itself, so
    // yield 60 with draw 14 leaves 46, and reaching 0 resets the plot to its empty values with
    // yield 100.
    const Day cases[] = {
        {"fertiliser day 1 of 3", S::Farming, 0, 10, 2, 3, 0, 100, 0, {50}, S::Farming, 2, 2, 2, 0, 100},
        {"fertiliser last day", S::Farming, 4, 10, 2, 1, 0, 100, 0, {50}, S::Farming, 6, 1, 0, 0, 100},
        {"no fertiliser days left: this day at the old speed, then normal", S::Farming, 6, 10, 3, 0, 0, 100, 0, {50}, S::Farming, 9, 1, 0, 0, 100},
        {"growth stops at the period", S::Farming, 4, 5, 2, 2, 0, 100, 0, {50}, S::Farming, 5, 2, 1, 0, 100},
        {"spring roll 4: pests", S::Farming, 1, 10, 1, 0, 0, 100, 0, {4}, S::Pest, 2, 1, 0, 0, 100},
        {"spring roll 5: none", S::Farming, 1, 10, 1, 0, 0, 100, 0, {5}, S::Farming, 2, 1, 0, 0, 100},
        {"spring roll 14: none", S::Farming, 1, 10, 1, 0, 0, 100, 0, {14}, S::Farming, 2, 1, 0, 0, 100},
        {"summer roll 14: pests", S::Farming, 1, 10, 1, 0, 0, 100, 90, {14}, S::Pest, 2, 1, 0, 0, 100},
        {"summer roll 15: none", S::Farming, 1, 10, 1, 0, 0, 100, 90, {15}, S::Farming, 2, 1, 0, 0, 100},
        {"1-day insecticide ends and rolls that day", S::Insecticide, 1, 10, 1, 0, 1, 100, 0, {0}, S::Pest, 2, 1, 0, 0, 100},
        {"still protected: no roll", S::Insecticide, 1, 10, 1, 0, 3, 100, 0, {}, S::Insecticide, 2, 1, 0, 2, 100},
        {"protection days on a pest plot still count down", S::Pest, 1, 10, 1, 0, 2, 100, 0, {9}, S::Pest, 2, 1, 0, 1, 91},
        {"a day without protection days ends insecticide", S::Insecticide, 1, 10, 1, 0, 0, 100, 0, {99}, S::Farming, 2, 1, 0, 0, 100},
        {"a pest plot keeps growing and loses 5-14", S::Pest, 8, 10, 1, 0, 0, 60, 0, {14}, S::Pest, 9, 1, 0, 0, 46},
        {"yield 0 clears the plot", S::Pest, 8, 10, 1, 0, 0, 10, 0, {10}, S::Empty, 0, 1, -1, 0, 100},
        {"an empty plot stays as it is", S::Empty, 0, 0, 1, -1, 0, 100, 0, {}, S::Empty, 0, 1, -1, 0, 100},
    };
    for (const Day& c : cases) {
        FarmObject f;
        f.m_state = c.state;
        f.m_currentDay = c.day;
        f.m_growPeriod = c.period;
        f.m_grwothSpeed = c.speed;
        f.m_accelerateLeftDay = c.accelerate;
        f.m_insecticideLeftDay = c.insecticide;
        f.m_yield = c.yield;
        Player::m_day = c.season;
        // Replaces the queue with the row's own draws. Rows with an empty list describe days on
        // which nothing may be rolled.
        draws.assign(c.draws.begin(), c.draws.end());
        f.UpdateOneDay();
        // A draw left over means that the day skipped a roll it should have made, which the
        // resulting fields alone might not show.
        EXPECT_TRUE(draws.empty()) << c.what << ": draws left";
        EXPECT_EQ(f.m_state, c.wantState) << c.what;
        EXPECT_EQ(f.m_currentDay, c.wantDay) << c.what;
        EXPECT_EQ(f.m_grwothSpeed, c.wantSpeed) << c.what;
        EXPECT_EQ(f.m_accelerateLeftDay, c.wantAccelerate) << c.what;
        EXPECT_EQ(f.m_insecticideLeftDay, c.wantInsecticide) << c.what;
        EXPECT_EQ(f.m_yield, c.wantYield) << c.what;
    }
}

// Three days at speed 2 cover the six-day period, giving 2, 4 and 6. The fourth day adds nothing
// because growth stops at the period.
TEST_F(LifeTest, FertiliserAtSpeedTwoForThreeDaysThenNormalGrowth) {
    auto f = Sown("F1", FarmType::Pumpkin);  // six days
    f->m_grwothSpeed = 2;
    f->m_accelerateLeftDay = 3;
    std::vector<int> days;
    for (int i = 0; i < 4; ++i) {
        // A roll of 99 is far above the pest limit in either season, so pests cannot disturb the
        // count. The queue is loaded again for every day.
        draws = {99};
        f->UpdateOneDay();
        days.push_back(f->m_currentDay);
    }
    EXPECT_EQ(days, (std::vector<int>{2, 4, 6, 6}));
}

// The crop count steps at half yield while the money scales with it: 40 at 50% is 20, at 51% it is
// 20.4 and is cut to 20, and at 100% it is 40. So 50 and 51 differ in crops but not in pay.
TEST_F(LifeTest, HarvestGivesOneCropAtHalfYieldTwoAboveAndNothingIntoAFullBag) {
    struct Case {
        int yield, crops, money;
    };
    for (Case c : {Case{50, 1, 20}, Case{51, 2, 20}, Case{100, 2, 40}}) {
        // Bag and purse are emptied for each case, because the expected numbers are totals and not
        // gains.
        FillBag({});
        Player::SetMoney(0);
        auto f = Sown("F1", FarmType::Carrot);  // 3 days, 40 at full yield
        f->m_currentDay = 3;
        f->m_yield = c.yield;
        ASSERT_TRUE(f->Harvest()) << c.yield;
        EXPECT_EQ(Count("SI1006"), c.crops) << c.yield;
        EXPECT_EQ(Player::GetMoney(), c.money) << c.yield;
        EXPECT_EQ(f->m_state, FarmState::Empty);
        // -1 is the fertiliser count of a cleared plot, so a harvest resets the whole plot and not
        // only its state.
        EXPECT_EQ(f->m_accelerateLeftDay, -1);
    }
    EXPECT_NE(Tips().find("获得 <胡萝卜>×2"), std::string::npos) << Tips();

    FillBag(FullBagWith("SI1001"));
    Player::SetMoney(0);
    auto f = Sown("F1", FarmType::Carrot);
    f->m_currentDay = 3;
    // A refused harvest must leave the ripe plot and the purse alone, so that the crop is not lost
    // and can be taken once there is room.
    EXPECT_FALSE(f->Harvest());
    EXPECT_EQ(f->m_state, FarmState::Farming);
    EXPECT_EQ(f->m_currentDay, 3);
    EXPECT_EQ(Player::GetMoney(), 0);
    EXPECT_EQ(Count("SI1006"), 0);
}

// The number of models follows the yield and the spots of the plot: four spots show 4 at full
// yield and 2 at 60. The size moves in three steps with growth. For a period of 10, day 3 is still
// at 0.4, day 4 is at 0.7, and full size comes only on day 10.
TEST_F(LifeTest, APlotShowsModelsByYieldAndSpotsScaledByGrowth) {
    InteractCtrl* four = MakePlot("F4", 4, "Four");
    auto f = Sown("F4", FarmType::Cabbage);
    f->m_growPeriod = 10;
    four->RefreshCropsModel();
    EXPECT_EQ(four->m_listCropCtrl.size(), 4u);
    f->m_yield = 60;
    four->RefreshCropsModel();
    ASSERT_EQ(four->m_listCropCtrl.size(), 2u);
    // The first spots keep their models; the ones from the end went back to the pool.
    EXPECT_EQ(four->m_listCropCtrl[0]->transform().position(), four->m_transformCorp[0]->position());
    // The two models taken off the plot are now in the pool list for cabbages, ready for reuse.
    EXPECT_EQ(CropCtrl::m_listCropCtrl[(int)FarmType::Cabbage].size(), 2u);

    std::vector<float> scales;
    for (int day : {0, 3, 4, 9, 10}) {
        f->m_currentDay = day;
        four->RefreshCropsModel();
        scales.push_back(four->m_listCropCtrl[0]->transform().localScale().x);
    }
    EXPECT_EQ(scales, (std::vector<float>{0.4f, 0.4f, 0.7f, 0.7f, 1.0f}));

    InteractCtrl* one = MakePlot("F1", 1, "One");
    auto small = Sown("F1", FarmType::Corn);
    // Even a low yield of 20 keeps one model on a single-spot plot. Only clearing the plot removes
    // it.
    small->m_yield = 20;
    one->RefreshCropsModel();
    EXPECT_EQ(one->m_listCropCtrl.size(), 1u);
    EXPECT_EQ(one->m_listCropCtrl[0]->m_type, FarmType::Corn);
    small->Clear();
    one->RefreshCropsModel();
    EXPECT_TRUE(one->m_listCropCtrl.empty());
}

// The string has one digit per marker, in the order normal, ripe, pests, and exactly one is
// expected to be lit at a time.
TEST_F(LifeTest, TheMarkerShowsRipeOverPestsAndPestsOverNormal) {
    InteractCtrl* plot = MakePlot("F1", 2);
    auto active = [plot] {
        std::string s;
        // A marker slot may be null and then counts as unlit.
        for (engine::Object* t : plot->m_farmTag) s += t && t->activeSelf() ? "1" : "0";
        return s;
    };
    auto f = Sown("F1", FarmType::Onion);
    plot->RefreshCropsModel();
    EXPECT_EQ(active(), "100");
    f->m_state = FarmState::Pest;
    plot->RefreshCropsModel();
    EXPECT_EQ(active(), "001");
    // The state is still Pest here, so this shows that ripeness wins when both apply.
    f->m_currentDay = f->m_growPeriod;
    plot->RefreshCropsModel();
    EXPECT_EQ(active(), "010");
}

TEST_F(LifeTest, AnInteractableEnabledAgainIsListedOnce) {
    InteractCtrl* plot = MakePlot("F1", 1);
    auto listed = [plot] { return std::count(GlobalCtrl::m_listInteractCtrl.begin(), GlobalCtrl::m_listInteractCtrl.end(), plot); };
    EXPECT_EQ(listed(), 1);
    // Switching the object off and on and then calling Init by hand are two chances to register
    // again. A second entry would make code that walks the list handle the plot twice.
    plot->object()->SetActive(false);
    plot->object()->SetActive(true);
    plot->Init();
    EXPECT_EQ(listed(), 1);
    // Destroying the parent takes the plot with it. The frames let the destruction happen before
    // the list is checked.
    engine::Object::Destroy(plot->transform().parent()->object());
    Frames();
    EXPECT_EQ(listed(), 0);
}

TEST_F(LifeTest, APlotRecordIsItsIdAndNineLittleEndianIntegers) {
    FarmObject f;
    f.m_id = "F7";
    f.m_state = FarmState::Pest;
    f.m_type = FarmType::Corn;
    f.m_growPeriod = 7;
    f.m_currentDay = 3;
    f.m_harvestMoney = 110;
    f.m_yield = 86;
    f.m_grwothSpeed = 2;
    f.m_accelerateLeftDay = -1;
    // 258 is 0x102 and is stored as the bytes 02 01 00 00, so a wrong byte order cannot pass
    // unnoticed.
    f.m_insecticideLeftDay = 258;
    engine::BinaryWriter w;
    f.WriteToBinary(w);
    // The id is stored as a length byte followed by its characters. The literal is split because F
    // would otherwise be read as another hex digit of the escape, and the explicit length 3 covers
    // the prefix and the two characters.
    std::string want = std::string("\x02" "F7", 3);
    for (int32_t v : {2, 4, 7, 3, 110, 86, 2, -1, 258})
        for (int b = 0; b < 4; ++b) want += (char)((uint32_t)v >> (8 * b) & 0xff);
    EXPECT_EQ(w.bytes(), want);

    FarmObject back;
    engine::BinaryReader r(want);
    back.ReadFromBinary(r, SaveLoadManager::m_versionNo);
    EXPECT_EQ(back.m_id, "F7");
    EXPECT_EQ(back.m_state, FarmState::Pest);
    EXPECT_EQ(back.m_insecticideLeftDay, 258);
    EXPECT_EQ(back.m_accelerateLeftDay, -1);

    std::string badState = want;
    // Index 3 is the first byte after the three-byte id, the low byte of the state. 9 is not a
    // valid state, so reading has to fail and not produce a plot in an undefined condition.
    badState[3] = 9;
    engine::BinaryReader bad(badState);
    EXPECT_THROW(back.ReadFromBinary(bad, SaveLoadManager::m_versionNo), engine::BinaryError);
}

TEST_F(LifeTest, PlotsAndABoughtHouseAndFarmSurviveSavingAndLoading) {
    Load("GP1001", 0);
    auto f = Sown("F1001", FarmType::Onion);
    f->m_yield = 77;
    // A plot that was sown and cleared still has a record, and it must come back as an empty plot
    // and not disappear.
    Sown("F1002", FarmType::Corn)->Clear();
    Player::m_listPurchaseID = {"PU1001", "PU1002"};
    std::string bytes = SaveLoadManager::WriteCareerFile(true);
    // Wiping plots and purchases first makes sure that whatever is found afterwards came out of
    // the saved bytes.
    Player::m_dicFarmObject.clear();
    Player::m_listPurchaseID.clear();
    ASSERT_TRUE(SaveLoadManager::LoadBytes(bytes, PlayerCareer::Warrior, "test"));
    ASSERT_EQ(Player::m_dicFarmObject.size(), 2u);
    EXPECT_EQ(Player::m_dicFarmObject.begin()->first, "F1001");
    EXPECT_EQ(Player::m_dicFarmObject["F1001"]->m_yield, 77);
    EXPECT_EQ(Player::m_dicFarmObject["F1001"]->m_type, FarmType::Onion);
    EXPECT_EQ(Player::m_dicFarmObject["F1002"]->m_state, FarmState::Empty);
    EXPECT_EQ(Player::m_listPurchaseID, (std::vector<std::string>{"PU1001", "PU1002"}));

    // Back home the signs of what was bought stay away and the house and farm stand there.
    Load("GP1001", 0);
    for (auto [signPath, targetPath] : {std::pair{"FarmForSale/FarmSign", "FarmForSale/ExtraFarm"},
                                        std::pair{"HouseForSale/HouseSign", "HouseForSale/Cottage"}}) {
        engine::Object* sign = engine::Object::Find(signPath);
        engine::Object* target = engine::Object::Find(targetPath);
        ASSERT_NE(target, nullptr) << targetPath;
        EXPECT_TRUE(target->activeSelf()) << targetPath;
        // The sign may be missing altogether or merely switched off. Both count as gone.
        EXPECT_TRUE(sign == nullptr || !sign->activeSelf()) << signPath;
    }
    int beds = 0;
    // Each comparison adds 1 for a sleeping place, so the total is the number of beds in the
    // loaded scene.
    for (InteractCtrl* c : GlobalCtrl::m_listInteractCtrl) beds += c->m_type == InteractType::Sleep;
    EXPECT_EQ(beds, 2) << "the bought house brings its own bed";
}

}  // namespace
