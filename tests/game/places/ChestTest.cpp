// Loot chests: the model by kind and rarity, the pool, the name label by distance, and
// what a chest accepts from a room peer.
#include "PlacesFixture.h"
#include "game/content/Equipment.h"
#include "game/hero/HUD_Widgets.h"
#include "game/world/BoxCtrl.h"

namespace {

using engine::Vector3;

TEST_F(PlacesTest, TheChestModelTellsTheItemsKindAndRarity) {
    ASSERT_EQ(GlobalCtrl::GetItemRare("EQ1014"), ItemRare::S);
    struct Case {
        const char* item;
        const char* model;
    };
    // SI1013 and SI1001 begin alike yet get ChestGray2 and ChestGray1, so the start of the ID does
    // not settle the model.
    for (Case c : {Case{"EQ1014", "ChestRed5"}, Case{"DR1001", "ChestBlue1"}, Case{"EM1007", "ChestBlack2"},
                   Case{"SI1013", "ChestGray2"}, Case{"SI1001", "ChestGray1"}, Case{"SK1001", "ChestGray1"}}) {
        EXPECT_EQ(BoxCtrl::GetModelName(c.item), c.model) << c.item;
        BoxCtrl* box = BoxCtrl::GetOne(c.item);
        EXPECT_EQ(box->object()->name(), c.model);
        EXPECT_EQ(box->m_itemName, GlobalCtrl::GetCommonItem(c.item)->GetName());
        EXPECT_TRUE(box->object()->CompareTag("Chest"));
    }
    // One entry for each GetOne: SI1001 and SK1001 share a model but still count as two chests,
    // because none was recycled in between.
    EXPECT_EQ(GlobalCtrl::m_listBoxCtrl.size(), 6u);
}

TEST_F(PlacesTest, AnUnknownItemIsRefusedBeforeAChestIsTaken) {
    BoxCtrl* parked = BoxCtrl::GetOne("DR1001");
    parked->Recycle();
    // Emptied by hand, so that the check after the throw can only find an entry which the refused
    // call added.
    GlobalCtrl::m_listBoxCtrl.clear();
    EXPECT_THROW(BoxCtrl::GetOne("XX9999"), std::runtime_error);
    EXPECT_TRUE(GlobalCtrl::m_listBoxCtrl.empty());
    EXPECT_FALSE(parked->object()->activeSelf());
    EXPECT_EQ(BoxCtrl::m_dicListBoxCtrl["ChestBlue1"].size(), 1u);
}

TEST_F(PlacesTest, RecyclingTwiceParksOnceAndTheNextDropReusesTheChest) {
    BoxCtrl* box = BoxCtrl::GetOne("DR1001");
    box->Recycle();
    // The second call must change nothing: a chest parked twice could be handed out for two drops
    // at once.
    box->Recycle();
    EXPECT_EQ(BoxCtrl::m_dicListBoxCtrl["ChestBlue1"].size(), 1u);
    GlobalCtrl::m_listBoxCtrl.clear();
    EXPECT_EQ(BoxCtrl::GetOne("DR1001"), box);
    EXPECT_TRUE(box->object()->activeSelf());
    EXPECT_TRUE(BoxCtrl::m_dicListBoxCtrl["ChestBlue1"].empty());
    // Another rarity has a pool of its own.
    EXPECT_NE(BoxCtrl::GetOne("EQ1014"), box);
}

TEST_F(PlacesTest, TheNameLabelShowsWithinTenFramesNearTheHeroAndGoesAway) {
    Load("GP1003", 0);
    engine::Object* heroObj = engine::Object::Create("Hero");
    // The hero is made after the first place is up and has to outlive the scene change of the
    // second load.
    engine::Object::DontDestroyOnLoad(heroObj);
    auto* hero = heroObj->AddComponent<PlayerCtrl>();
    Player::m_playerCtrl = hero;
    Vector3 at = PosCtrl::m_dicPlayerPos.at("P1")->m_pos;
    hero->transform().SetPosition(at);
    BoxCtrl* box = BoxCtrl::GetOne("EQ1014");
    box->transform().SetPosition(at + Vector3{6.3f, 0, 0});  // squared 39.69
    EXPECT_TRUE(RunUntil([&] { return box->m_hud != nullptr; }, 10));
    ASSERT_NE(box->m_hud->m_textName, nullptr);
    EXPECT_EQ(box->m_hud->m_textName->text(), box->m_itemName);
    // Shown at 39.69 and gone at 40.07, so the limit lies between 6.3 and 6.33 from the hero.
    box->transform().SetPosition(at + Vector3{6.33f, 0, 0});  // squared 40.07
    EXPECT_TRUE(RunUntil([&] { return box->m_hud == nullptr; }, 10));
    // Place loading takes every chest away.
    Load("GP1001", 1);
    EXPECT_TRUE(GlobalCtrl::m_listBoxCtrl.empty());
    // The pointer is still good after the place change: the chest is switched off, not destroyed.
    EXPECT_FALSE(box->object()->activeSelf());
}

TEST_F(PlacesTest, AChestCopyKeepsOnlyItemsTheTablesHoldAndNamesThemItself) {
    BoxCtrl* box = BoxCtrl::GetOne("DR1001");
    // Only an ID is passed in; the chest takes the name from its own tables, so a peer cannot
    // choose the text shown.
    EXPECT_TRUE(box->ReceiveItem("EQ1014"));
    EXPECT_EQ(box->m_itemID, "EQ1014");
    EXPECT_EQ(box->m_itemName, GlobalCtrl::m_dicEquipment.at("EQ1014")->GetName());
    // This text is no ID in the tables. The call returns false and the item received before stays
    // in place.
    EXPECT_FALSE(box->ReceiveItem("<color=red>free</color>"));
    EXPECT_EQ(box->m_itemID, "EQ1014");
    EXPECT_TRUE(box->CanPickUp());  // outside a room anyone may
}

}  // namespace
