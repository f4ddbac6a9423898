/*
 * Exercises how items enter and leave the player's bags, through the static state of Player that
 * the cases read and write directly. An add answers with the slot index, or -1 with a tip when it
 * fails, and GetItem builds on that by leaving a chest in the world when the bag is full. Pieces
 * and stacks are pooled objects, so several cases also check who holds a pointer after a removal.
 * Because this state is static, each case depends on the new game started in SetUp.
 */
#include <functional>

#include "PlayerFixture.h"

// Runs the base fixture first and then starts a new game, so a case can rely on free slots from
// index 0 and on worn starting gear. A case that needs a clean state halfway through calls
// FreshBags again.
class Bags : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        FreshBags();
    }
    // A new Warrior with the starting bags: each case starts here.
    static void FreshBags() {
        FreshRun();
        StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    }
};

// Special items stack by id. 25 different ids take slots 0 to 24, which fills the bag. Adding
// SI5007 again still works because it raises the count in slot 7 to 2, while an id that is not
// held needs a free slot and gets -1.
TEST_F(Bags, HeldSpecialItemNeverFails) {
    for (int i = 0; i < 25; ++i) {
        std::string id = "SI" + std::to_string(5000 + i);
        fx::AddSpecial(id);
        ASSERT_EQ(Player::AddItemToBag(id, false), i);
    }
    EXPECT_EQ(Player::AddItemToBag("SI5007", false), 7);
    EXPECT_EQ(Player::m_bagSpecialItem[7]->GetNum(), 2);
    EXPECT_EQ(Player::AddItemToBag("SI1054", false), -1);
    EXPECT_EQ(LastTip(), "特殊背包已满");
}

// The second argument marks a store purchase. The bought copy goes to slot 0 unrecorded, the first
// dropped copy to slot 1 is recorded, and the second dropped copy to slot 2 adds no duplicate
// entry.
TEST_F(Bags, RankSDropsAreRecordedOnceAndNotFromTheStore) {
    EXPECT_EQ(Player::AddItemToBag("EQ2001", true), 0);
    EXPECT_TRUE(Player::m_listDropS.empty());
    EXPECT_EQ(Player::AddItemToBag("EQ2001", false), 1);
    EXPECT_EQ(Player::AddItemToBag("EQ2001", false), 2);
    EXPECT_EQ(Player::m_listDropS, std::vector<std::string>{"EQ2001"});
    EXPECT_EQ(Player::AddItemToBag("EQ2003", false), 0);  // rank A: armour bag, not recorded
    EXPECT_EQ(Player::m_listDropS.size(), 1u);
}

TEST_F(Bags, FullBagTips) {
    struct Case {
        const char* id;
        std::function<void()> fill;
        const char* zh;
        const char* en;
    };
    // Gives each slot its own object. These bags hold pointers, so filling them with one piece
    // would make the slots share it, whereas the bags of plain ids below can use fill.
    auto fillPieces = [](Player::Bag<EquipmentObject*>& bag, const char* id) {
        for (auto& slot : bag) slot = EquipmentObject::GetOneID(id);
    };
    const Case cases[] = {
        {"EQ1001", [&] { fillPieces(Player::m_bagWeapon, "EQ1001"); }, "武器背包已满", "The weapon bag is full."},
        {"EQ1028", [&] { fillPieces(Player::m_bagArmor, "EQ1028"); }, "护甲背包已满", "The armor bag is full."},
        {"EQ1054", [&] { fillPieces(Player::m_bagShoes, "EQ1054"); }, "鞋背包已满", "The shoes bag is full."},
        {"EQ1082", [&] { fillPieces(Player::m_bagRings, "EQ1082"); }, "饰品背包已满", "The ornament bag is full."},
        {"EM1012", [] { Player::m_bagEnhanceMaterial.fill("EM1013"); }, "材料背包已满", "The material bag is full."},
        {"DR1001", [] { Player::m_bagDrug.fill("DR1002"); }, "药水背包已满", "The potion bag is full."},
        {"SI1054", [] { for (auto& s : Player::m_bagSpecialItem) s = BagItem::GetOne("SI1084", 1); },
         "特殊背包已满", "The special bag is full."},
        {"SK1001", [] { Player::m_bagSkill.fill("SK1010"); }, "技能背包已满", "The skill bag is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (Language lang : {Language::Chinese, Language::English}) {
            // Starting over in each round leaves one full bag, the one filled next, so the tip
            // can't come from a bag filled by an earlier case.
            FreshBags();
            c.fill();
            GlobalCtrl::m_language = lang;
            // The stackable special item is tried against a bag full of a different id, since a
            // held id would join its stack and succeed.
            EXPECT_EQ(Player::AddItemToBag(c.id, false), -1);
            EXPECT_EQ(LastTip(), lang == Language::English ? c.en : c.zh);
        }
    }
    GlobalCtrl::m_language = Language::English;
    // An unknown id fails like a full bag does, with -1, but its tip stays Chinese even though the
    // language is English here.
    EXPECT_EQ(Player::AddItemToBag("XX0001", false), -1);
    EXPECT_EQ(LastTip(), "错误：物品ID<XX0001>不存在");
}

TEST_F(Bags, FullBagDropsAChestAheadOfTheHero) {
    GlobalCtrl::m_language = Language::English;
    for (auto& slot : Player::m_bagWeapon) slot = EquipmentObject::GetOneID("EQ1001");
    MakeHero({10, 0, 5}, {0, 90, 0});  // facing +x
    Player::GetItem("EQ2001", false);
    EXPECT_EQ(LastTip(), "The weapon bag is full.");
    ASSERT_EQ(GlobalCtrl::m_listBoxCtrl.size(), 1u);
    BoxCtrl* chest = GlobalCtrl::m_listBoxCtrl[0];
    EXPECT_EQ(chest->m_itemID, "EQ2001");
    EXPECT_EQ(chest->m_itemName, "Piece EQ2001");
    engine::Vector3 p = chest->transform().position();
    // The hero stands at x = 10, so the chest lands 0.9 to 1.1 ahead along the facing direction,
    // with z unchanged. The extra 1e-4 absorbs float rounding.
    EXPECT_GE(p.x, 10.9f - 1e-4f);
    EXPECT_LE(p.x, 11.1f + 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_TRUE(Player::m_listDropS.empty());  // it never reached the bag

    // A bag with room takes it directly.
    Player::m_bagWeapon[4]->Recycle();
    // Recycling does not clear the bag's own pointer, so the slot must be set to null by hand.
    // Slot 4 is then the one free place and the new piece has to land there.
    Player::m_bagWeapon[4] = nullptr;
    Player::GetItem("EQ2001", true);
    EXPECT_EQ(fx::PieceID(Player::m_bagWeapon[4]), "EQ2001");
    EXPECT_EQ(GlobalCtrl::m_listBoxCtrl.size(), 1u);
}

// Without a hero there is no position for a chest. The item ends up in neither the bag nor the
// world, and one log line naming its id is what remains.
TEST_F(Bags, FullBagWithoutAHeroLosesTheItemSafely) {
    for (auto& slot : Player::m_bagWeapon) slot = EquipmentObject::GetOneID("EQ1001");
    Player::GetItem("EQ2001", false);
    EXPECT_TRUE(GlobalCtrl::m_listBoxCtrl.empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("EQ2001"), std::string::npos);
}

// Asking for more than is held removes what there is without failing. Slots keep their places:
// emptying slot 0 does not pull SI1084 forward from slot 1.
TEST_F(Bags, DeleteItems) {
    for (int i = 0; i < 3; ++i) Player::AddItemToBag("SI1054", false);
    Player::AddItemToBag("SI1084", false);
    Player::DeleteItemFromBag("SI1054", 5);  // more than the stack
    EXPECT_EQ(Player::m_bagSpecialItem[0], nullptr);
    EXPECT_EQ(Player::m_bagSpecialItem[1]->m_id, "SI1084");

    for (int i = 0; i < 3; ++i) Player::AddItemToBag("SI1054", false);
    Player::DeleteItemFromBag("SI1054", 2);
    EXPECT_EQ(Player::m_bagSpecialItem[0]->GetNum(), 1);

    // Potions don't stack, so four of them take slots 0 to 3. Deleting three works from the front
    // and leaves the one in slot 3.
    for (int i = 0; i < 4; ++i) Player::AddItemToBag("DR1001", false);
    Player::AddItemToBag("EQ1001", false);
    Player::AddItemToBag("EQ1001", false);
    Player::DeleteItemFromBag("DR1001", 3);
    EXPECT_EQ(Player::m_bagDrug[2], "");
    EXPECT_EQ(Player::m_bagDrug[3], "DR1001");
    // Keep the pointer before the delete clears the slot, so that the piece's return to the pool
    // can still be checked.
    EquipmentObject* second = Player::m_bagWeapon[1];
    Player::DeleteItemFromBag("EQ1001", 10);  // removes every one and ends at the last slot
    EXPECT_EQ(Player::m_bagWeapon[0], nullptr);
    EXPECT_EQ(Player::m_bagWeapon[1], nullptr);
    EXPECT_TRUE(second->IsInPool());
    EXPECT_EQ(Player::GetItemNum("DR1001"), 1);
}

// Moves the same object in and out instead of creating one from an id. A full bag or a null piece
// gives false, and the full bag queues no tip, unlike AddItemToBag.
TEST_F(Bags, MovingPiecesInAndOut) {
    EquipmentObject* piece = EquipmentObject::GetOneID("EQ1054");
    EXPECT_TRUE(Player::AddEquipmentObjectToBag(piece));
    EXPECT_EQ(Player::m_bagShoes[0], piece);
    Player::RemoveEquipmentObjectFromBag(piece);
    EXPECT_EQ(Player::m_bagShoes[0], nullptr);
    EXPECT_FALSE(piece->IsInPool());  // the caller keeps it
    for (auto& slot : Player::m_bagShoes) slot = EquipmentObject::GetOneID("EQ1054");
    EXPECT_FALSE(Player::AddEquipmentObjectToBag(piece));
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty());
    EXPECT_FALSE(Player::AddEquipmentObjectToBag(nullptr));
}

// The string is an output: it is cleared when the check passes and otherwise receives the first
// rejected id. The later steps add bad ids in places that are searched earlier, so the answer
// moves from box 102 to the special bag and then to the material bag.
TEST_F(Bags, CheckBagIDAcrossBagsAndBoxes) {
    std::string id = "stale";
    EXPECT_TRUE(Player::CheckBagID(id));
    EXPECT_EQ(id, "");
    Player::m_dicStorageBox["102"]->m_bagDrug[7] = "DR4040";
    Player::m_dicStorageBox["103"]->m_bagEnhanceMaterial[0] = "EM4040";
    EXPECT_FALSE(Player::CheckBagID(id));
    EXPECT_EQ(id, "DR4040");
    // The hero's own bags come first.
    Player::m_bagSpecialItem[24] = BagItem::GetOne("SI4040", 1);
    EXPECT_FALSE(Player::CheckBagID(id));
    EXPECT_EQ(id, "SI4040");
    Player::m_bagEnhanceMaterial[3] = "EM4041";
    EXPECT_FALSE(Player::CheckBagID(id));
    EXPECT_EQ(id, "EM4041");
}

TEST_F(Bags, RecycledPieceStillHeldIsNotHandedOutAgain) {
    // Empty both pools first, so an object recycled by earlier steps can't be handed out instead
    // of the one under test.
    EquipmentObject::m_listEquipObject.clear();
    BagItem::m_listBagItemPool.clear();
    EquipmentObject* worn = Player::m_wearingEquip[2];
    worn->Recycle();  // a bug elsewhere: recycled but still worn
    EquipmentObject* fresh = EquipmentObject::GetOneID("EQ2001");
    EXPECT_NE(fresh, worn);
    EXPECT_EQ(fx::PieceID(worn), "EQ1054");
    EXPECT_FALSE(logs.empty());
    // The same guard protects stacks.
    Player::AddItemToBag("SI1054", false);
    BagItem* stack = Player::m_bagSpecialItem[0];
    stack->Recycle();
    EXPECT_NE(BagItem::GetOne("SI1084", 1), stack);
    EXPECT_EQ(stack->m_id, "SI1054");
}

TEST_F(Bags, FellowAndPetLimits) {
    struct Case {
        PlayerCareer career;
        GameDifficulty difficulty;
        std::vector<std::string> titles;
        bool hasGetLevel;
        int fellow;
        int pet;
    };
    const Case cases[] = {
        {PlayerCareer::Warrior, GameDifficulty::Hard, {}, false, 60, 100},
        {PlayerCareer::Archer, GameDifficulty::Normal, {}, false, 70, 100},
        {PlayerCareer::Assassin, GameDifficulty::VeryHard, {"GT1007", "GT1019"}, true, 160, 200},
    };
    for (const Case& c : cases) {
        // Each row sets all four inputs, so nothing carries over from the row before.
        Player::m_career = c.career;
        Player::m_difficulty = c.difficulty;
        Player::m_listTitle = c.titles;
        Player::m_hasGetLevel = c.hasGetLevel;
        EXPECT_EQ(Player::GetFellowLevelLimit(), c.fellow);
        EXPECT_EQ(Player::GetPetEnhanceLimit(), c.pet);
    }
}
