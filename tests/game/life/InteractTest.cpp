// What using an interactable opens, the price of a sign, buying, and the farm screen's
// uses of seeds, fertiliser and insecticide.
#include "LifeFixture.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/screens/items/UI_HomeBagUI.h"
#include "game/screens/life/UI_FarmUI.h"
#include "game/screens/life/UI_ProtectUI.h"
#include "game/screens/life/UI_SleepUI.h"
#include "game/screens/menus/UI_ConfirmUI.h"

namespace {

// Finds interactables by name in GlobalCtrl::m_listInteractCtrl and uses them as the hero would,
// checking which screen becomes current and what changes in Player. Signs and beds may first put a
// question in UI_ConfirmUI, so those cases press a button there and run frames before looking at
// the outcome. Farm cases open UI_FarmUI on a plot built in code, whose FarmObject sits in
// Player::m_dicFarmObject under the plot's id. That object holds the crop state, and the plot's
// models and tags are refreshed from it.
InteractCtrl* Interactable(const char* groupName) {
    for (InteractCtrl* c : GlobalCtrl::m_listInteractCtrl)
        if (c->transform().parent() && c->transform().parent()->object()->name() == groupName) return c;
    // The own name is tried only after the whole list was searched by parent name, so a marker
    // under a group of that name wins over an object that bears the name itself.
    for (InteractCtrl* c : GlobalCtrl::m_listInteractCtrl)
        if (c->object()->name() == groupName) return c;
    return nullptr;
}

TEST_F(LifeTest, TheHomeHoldsItsBedBoxesPlotsSignAndFishingSpot) {
    Load("GP1001", 1);
    struct Case {
        const char* name;
        InteractType type;
        const char* id;
        int sprite;
    };
    // The sprite index goes with the type and not with the id: the two signs have different ids
    // but share sprite 5.
    for (Case c : {Case{"HomeBed", InteractType::Sleep, "", 1}, Case{"HomeBox1", InteractType::Box, "101", 2},
                   Case{"PondFishing", InteractType::Fishing, "FP1001", 3}, Case{"HomeFarm4", InteractType::Farming, "F1004", 4},
                   Case{"FarmSign", InteractType::Purchase, "PU1001", 5}, Case{"HouseSign", InteractType::Purchase, "PU1002", 5}}) {
        InteractCtrl* i = Interactable(c.name);
        ASSERT_NE(i, nullptr) << c.name;
        EXPECT_EQ(i->m_type, c.type) << c.name;
        EXPECT_EQ(i->m_id, c.id) << c.name;
        EXPECT_EQ(i->GetSpriteIndex(), c.sprite) << c.name;
        EXPECT_EQ(i->GetNPC(), nullptr);
        EXPECT_NE(i->GetHighlighter(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(i->GetJudgeDis(), 3);
        EXPECT_FLOAT_EQ(i->GetJudgeAngle(), 50);
    }
    EXPECT_EQ(Interactable("HomeFarm1")->m_transformCorp.size(), 4u);
    // What is for sale is not out yet.
    EXPECT_EQ(Interactable("ExtraFarm1"), nullptr);
    EXPECT_EQ(Interactable("CottageBed"), nullptr);
    EXPECT_EQ(Interactable("HouseSign")->m_purchaseType, InteractPurchaseType::House);
}

TEST_F(LifeTest, TheHUDPicksTheBedInFrontOfTheHeroAndItsButtonUsesIt) {
    Load("GP1001", 1);
    InteractCtrl* bed = Interactable("HomeBed");
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    ASSERT_TRUE(bed && hero && UI_GameUI::m_UI);
    // The hero stands 1.6 units from the bed, inside its judging distance of 3, and looks straight
    // at it, so both the distance and the angle test pass.
    engine::Vector3 at = bed->transform().position() + engine::Vector3{-1.6f, 0, 0};
    hero->SetPosition(at, true);
    hero->transform().LookAt(bed->transform().position());
    UI_GameUI::RefreshDynamic();
    EXPECT_EQ(UI_GameUI::m_UI->m_targetInteract, bed);
    // Turned away, out of its 50 degrees, the bed is not the target.
    hero->transform().LookAt(at + engine::Vector3{0, 0, 1});
    UI_GameUI::RefreshDynamic();
    // Seen from the hero the bed lies along +x while he now faces +z, about 90 degrees off. He has
    // not moved, so the angle alone rules it out.
    EXPECT_NE(UI_GameUI::m_UI->m_targetInteract, bed);
    hero->transform().LookAt(bed->transform().position());
    UI_GameUI::RefreshDynamic();
    // With this flag on, the bed asks first, which is why the confirm dialog and not the sleep
    // screen is expected below.
    Player::m_confirmSleep = true;
    UI_GameUI::ButtonInteractPress();
    Frames();
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_ConfirmUI::m_UI);
}

TEST_F(LifeTest, ASignCostsTenTimesInPlusAndBuyingSwapsItForTheFarm) {
    Load("GP1001", 0);
    InteractCtrl* sign = Interactable("FarmSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetPrice(), 1000);
    Player::m_isPlus = true;
    EXPECT_EQ(sign->GetPrice(), 10000);

    // One short of the plus price of 10000. The sign still asks its question; the refusal comes
    // only after OK.
    Player::SetMoney(9999);
    sign->ExecuteInteract();
    Frames();
    EXPECT_EQ(UI_ConfirmUI::m_tips, "确认要花费$10000购买这块田地吗?");
    UI_ConfirmUI::m_UI->ButtonOKPress();
    Frames(2);
    EXPECT_EQ(Player::GetMoney(), 9999) << "not enough money changes nothing";
    EXPECT_TRUE(sign->object()->activeSelf());
    EXPECT_NE(Tips().find("钱不够"), std::string::npos);

    // Without plus the price is 1000 again, so the same purse now suffices: 9999 - 1000 = 8999.
    Player::m_isPlus = false;
    sign->ExecuteInteract();
    Frames();
    UI_ConfirmUI::m_UI->ButtonOKPress();
    Frames(2);
    EXPECT_EQ(Player::GetMoney(), 8999);
    EXPECT_FALSE(sign->object()->activeSelf());
    EXPECT_EQ(Player::m_listPurchaseID, (std::vector<std::string>{"PU1001"}));
    InteractCtrl* extra = Interactable("ExtraFarm1");
    ASSERT_NE(extra, nullptr);
    // The bought sign is deactivated but its object still exists. It must also leave the list, or
    // lookups that walk the list would go on finding it.
    EXPECT_EQ(std::count(GlobalCtrl::m_listInteractCtrl.begin(), GlobalCtrl::m_listInteractCtrl.end(), sign), 0);
}

TEST_F(LifeTest, ABoxWithoutAStorageBoxLogsAndOpensNothingAndAHeldOneOpens) {
    engine::Object* o = Build("{\"name\":\"Crate\",\"components\":{\"interact\":{\"type\":\"Box\",\"id\":\"909\"}}}");
    InteractCtrl* box = o->GetComponent<InteractCtrl>();
    // Clears the current screen so that one left over from the setup cannot be mistaken for the
    // one the box opens.
    GlobalCtrl::m_curUI.Reset(nullptr);
    EXPECT_NO_THROW(box->ExecuteInteract());
    EXPECT_TRUE(Logged("no box \"909\""));
    // The same component is pointed at a box the player holds. The id is looked up at each use, so
    // no rebuild is needed.
    box->m_id = "101";
    box->ExecuteInteract();
    EXPECT_EQ(UI_HomeBagUI::m_curStorage, Player::m_dicStorageBox.at("101"));
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_HomeBagUI::m_UI);
}

TEST_F(LifeTest, TheBedAsksThenSleepsAndAfterFourHoursShowsTheReminder) {
    Load("GP1001", 1);
    InteractCtrl* bed = Interactable("HomeBed");
    ASSERT_NE(bed, nullptr);
    // Half a second under the limit of 4 * 3600 = 14400 s, so the bed takes its usual path.
    GlobalUpdateCtrl::m_timeSinceStart = 14399.5f;
    Player::m_confirmSleep = true;
    bed->ExecuteInteract();
    Frames();
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_ConfirmUI::m_UI);
    EXPECT_TRUE(UI_ConfirmUI::m_showToggle);
    // This button answers yes and also switches the question off for later nights, so the next use
    // of the bed goes straight to sleep.
    UI_ConfirmUI::m_UI->ButtonNoMoreTips();
    Frames(2);
    EXPECT_FALSE(Player::m_confirmSleep);
    ASSERT_NE(UI_SleepUI::m_UI, nullptr);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_SleepUI::m_UI);
    EXPECT_TRUE(RunUntil([] { return GlobalCtrl::GetCurUI() != UI_SleepUI::m_UI; }, 120));

    // 14400 s still sleeps (without asking now); past it the reminder wins, asking or not.
    GlobalUpdateCtrl::m_timeSinceStart = 14400;
    bed->ExecuteInteract();
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_SleepUI::m_UI);
    // The night has to end before the bed is used again, so that the next check sees a newly
    // opened screen.
    RunUntil([] { return GlobalCtrl::GetCurUI() != UI_SleepUI::m_UI; }, 120);
    Player::m_confirmSleep = true;
    GlobalUpdateCtrl::m_timeSinceStart = 14401;
    bed->ExecuteInteract();
    ASSERT_NE(UI_ProtectUI::m_UI, nullptr);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_ProtectUI::m_UI);
    EXPECT_EQ(UI_ProtectUI::m_UI->m_textTips->text(), "你已经连续玩了超过4个小时了，请休息一下，看看风景保护视力吧。");
    UI_ProtectUI::m_UI->ButtonOKPress();
    // OK on the reminder leads out to the start menu. The scene change takes some frames, hence
    // the wait of up to 60.
    EXPECT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "StartMenu"; }, 60));
}

TEST_F(LifeTest, TheFarmScreenSowsAndUsesItemsAndFertiliserKeepsThePestMarker) {
    InteractCtrl* plot = MakePlot("F9", 2);
    // Two of each: slot 0 holds the seeds, 1 the fertiliser, 2 the insecticide and 3 an item that
    // cannot be sown. Slots from 4 on stay empty, so the button of slot 5 is hidden.
    FillBag({"SI1002", "SI1087", "SI1088", "SI1054"}, 2);
    Player::SetStrength(100);
    UI_FarmUI::OpenUI(plot);
    ASSERT_NE(UI_FarmUI::m_UI, nullptr);
    UI_FarmUI& ui = *UI_FarmUI::m_UI;
    ASSERT_TRUE(ui.IsBagShown());
    // Only seeds can be chosen for an empty plot.
    EXPECT_TRUE(ui.m_grid.buttons[0]->interactable());
    EXPECT_FALSE(ui.m_grid.buttons[1]->interactable());
    EXPECT_FALSE(ui.m_grid.buttons[3]->interactable());
    EXPECT_FALSE(ui.m_grid.buttons[5]->object()->activeSelf());
    ui.ButtonOKPress();
    EXPECT_NE(Tips().find("未选择种子"), std::string::npos);
    // Sowing takes one seed (2 to 1) and 5 strength (100 to 95), and the seed decides the crop
    // type.
    ui.ButtonBoxPress(0);
    ui.ButtonOKPress();
    auto f = Player::m_dicFarmObject.at("F9");
    EXPECT_EQ(f->m_state, FarmState::Farming);
    EXPECT_EQ(f->m_type, FarmType::Onion);
    EXPECT_EQ(Player::GetStrength(), 95);
    EXPECT_EQ(Count("SI1002"), 1);
    // One crop model stands on each of the plot's two spots.
    EXPECT_EQ(plot->m_listCropCtrl.size(), 2u);

    // The state is set directly on the farm object, so the plot must be refreshed by hand before
    // its tags show the pests.
    f->m_state = FarmState::Pest;
    plot->RefreshCropsModel();
    UI_FarmUI::OpenUI(plot);
    EXPECT_FALSE(ui.IsBagShown());
    EXPECT_EQ(ui.m_textInfoDynamic[0]->text(), "虫害中");
    ui.ButtonOKPress();  // not ripe: to the items
    ASSERT_TRUE(ui.IsBagShown());
    EXPECT_FALSE(ui.m_grid.buttons[0]->interactable());
    EXPECT_TRUE(ui.m_grid.buttons[1]->interactable());
    ui.ButtonBoxPress(1);
    ui.ButtonOKPress();
    EXPECT_EQ(f->m_state, FarmState::Pest);
    // Fertiliser doubles the speed for 3 days but leaves the state alone; only the insecticide
    // below ends the pests.
    EXPECT_EQ(f->m_grwothSpeed, 2);
    EXPECT_EQ(f->m_accelerateLeftDay, 3);
    EXPECT_TRUE(plot->m_farmTag[2]->activeSelf()) << "the pest marker stays while the pests do";
    EXPECT_FALSE(plot->m_farmTag[0]->activeSelf());

    // Too tired: the check tips and nothing is used.
    Player::SetStrength(4);
    // The first OK goes from the plot's state to the items. The choice of slot 2 and the second OK
    // then try the insecticide with too little strength.
    ui.ButtonOKPress();
    ui.ButtonBoxPress(2);
    ui.ButtonOKPress();
    EXPECT_EQ(Count("SI1088"), 2);
    EXPECT_EQ(f->m_state, FarmState::Pest);
    Player::SetStrength(50);
    // The refused try left the items open with slot 2 still chosen, so a single OK is enough once
    // the strength is back.
    ui.ButtonOKPress();
    EXPECT_EQ(f->m_state, FarmState::Insecticide);
    EXPECT_EQ(f->m_insecticideLeftDay, 5);
    EXPECT_TRUE(plot->m_farmTag[0]->activeSelf());

    // Close from the items goes back to the plot's state, then closes.
    ui.ButtonOKPress();
    EXPECT_TRUE(ui.IsBagShown());
    ui.ButtonClosePress();
    EXPECT_FALSE(ui.IsBagShown());
    ui.ButtonClosePress();
    Frames();
    EXPECT_NE(GlobalCtrl::GetCurUI(), UI_FarmUI::m_UI);
}

TEST_F(LifeTest, ARipeHarvestFromTheScreenCountsAndClearsTheModels) {
    InteractCtrl* plot = MakePlot("F9", 3);
    // The special bag starts empty, so the two SI1006 counted at the end come from this harvest.
    FillBag({});
    auto f = Sown("F9", FarmType::Carrot);
    // The third day makes the carrot ripe. The plot finds this crop because Sown stored it under
    // the same id, F9.
    f->m_currentDay = 3;
    plot->RefreshCropsModel();
    ASSERT_EQ(plot->m_listCropCtrl.size(), 3u);
    UI_FarmUI::OpenUI(plot);
    EXPECT_EQ(UI_FarmUI::m_UI->m_textOK->text(), "收获");
    // One short of 100, so this single harvest reaches the count that grants the title.
    Player::m_harvestTime = 99;
    UI_FarmUI::m_UI->ButtonOKPress();
    EXPECT_EQ(Player::m_harvestTime, 100);
    EXPECT_TRUE(plot->m_listCropCtrl.empty());
    EXPECT_EQ(Count("SI1006"), 2);
    EXPECT_TRUE(Player::HasTitle("GT1002")) << "the 100th harvest";
}

}  // namespace
