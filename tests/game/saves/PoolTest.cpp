// Loading takes pieces and stacks from their pools with a cheap held check; it must still
// never hand out one that a slot holds, and must not drop free ones from the pool.
#include <set>
#include <string>

#include "LateGame.h"
#include "SavesFixture.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/StorageBox.h"

namespace {

// Every holder slot names a different piece and a different stack.
void ExpectNoSharedInstances() {
    std::multiset<const void*> pieces, stacks;
    Player::ForEachHeldEquipment([&](EquipmentObject* eo) { pieces.insert(eo); });
    Player::ForEachHeldBagItem([&](BagItem* item) { stacks.insert(item); });
    for (const void* p : pieces) EXPECT_EQ(pieces.count(p), 1u) << "a piece is held twice";
    for (const void* s : stacks) EXPECT_EQ(stacks.count(s), 1u) << "a stack is held twice";
}

}  // namespace

TEST_F(SavesTest, LoadNeverHandsOutAnInstanceStillHeld) {
    NewGame(PlayerCareer::Warrior);
    lategame::Fill(2, 2);
    SaveLoadManager::Save(true);
    ASSERT_EQ(TipCount(), 0u) << LastTip();

    // Faults elsewhere: recycled while still held, by a box the file does not name and by
    // the worn slot the file refills in place. They are the first the pools would hand out.
    auto box = std::make_shared<StorageBox>();
    box->m_bagArmor[3] = EquipmentObject::GetOneID("EQ1001");
    box->m_bagSpecialItem[0] = BagItem::GetOne("SI1054", 5);
    Player::m_dicStorageBox["999"] = box;
    EquipmentObject* worn = Player::m_wearingEquip[0];
    const std::string wornID = worn->m_equip->m_id;
    EquipmentObject::m_listEquipObject.clear();
    BagItem::m_listBagItemPool.clear();
    worn->Recycle();
    box->m_bagArmor[3]->Recycle();
    box->m_bagSpecialItem[0]->Recycle();

    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Warrior)) << LastTip();
    ExpectNoSharedInstances();
    EXPECT_EQ(Player::m_wearingEquip[0], worn);
    EXPECT_EQ(worn->m_equip->m_id, wornID);
    EXPECT_EQ(box->m_bagArmor[3]->m_equip->m_id, "EQ1001");
    EXPECT_EQ(box->m_bagSpecialItem[0]->m_id, "SI1054");
    EXPECT_EQ(box->m_bagSpecialItem[0]->GetNum(), 5);
}

TEST_F(SavesTest, RepeatedLoadsReuseEveryFreeInstance) {
    NewGame(PlayerCareer::Summoner);
    lategame::Fill(5, 4);
    SaveLoadManager::Save(true);
    // A short pool, so that the pieces a load recycles come up again in the same load.
    EquipmentObject::m_listEquipObject.clear();
    BagItem::m_listBagItemPool.clear();
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Summoner));
    // Each load returns every piece and stack it replaces and takes as many again: a free
    // one taken for held would leave the pool and a new one would be made.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::set<const void*> known(EquipmentObject::m_listEquipObject.begin(), EquipmentObject::m_listEquipObject.end());
        known.insert(BagItem::m_listBagItemPool.begin(), BagItem::m_listBagItemPool.end());
        Player::ForEachHeldEquipment([&](EquipmentObject* eo) { known.insert(eo); });
        Player::ForEachHeldBagItem([&](BagItem* item) { known.insert(item); });
        ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Summoner));
        size_t made = 0;
        Player::ForEachHeldEquipment([&](EquipmentObject* eo) { made += known.count(eo) == 0; });
        Player::ForEachHeldBagItem([&](BagItem* item) { made += known.count(item) == 0; });
        EXPECT_EQ(made, 0u);
    }
    ExpectNoSharedInstances();
}

// Inside a load scope, an instance handed out after the last marking and recycled while a
// slot holds it is caught too; one handed out and dropped is handed out again.
TEST_F(SavesTest, LoadScopeCatchesInstancesHandedOutSinceTheMarking) {
    NewGame(PlayerCareer::Mage);
    EquipmentObject::m_listEquipObject.clear();
    BagItem::m_listBagItemPool.clear();
    EquipmentObject::LoadScope pieceScope;
    BagItem::LoadScope stackScope;
    EquipmentObject* dropped = EquipmentObject::GetOneID("EQ1001");
    dropped->Recycle();
    EXPECT_EQ(EquipmentObject::GetOne(nullptr), dropped);  // marks the held ones

    EquipmentObject* kept = EquipmentObject::GetOneID("EQ1001");
    Player::m_bagWeapon[20] = kept;
    kept->Recycle();
    EquipmentObject* next = EquipmentObject::GetOne(nullptr);
    EXPECT_NE(next, kept);
    EXPECT_EQ(Player::m_bagWeapon[20], kept);

    BagItem* stack = BagItem::GetOne("SI1054", 2);
    stack->Recycle();
    EXPECT_EQ(BagItem::GetOne("SI1054", 1), stack);
    BagItem* held = BagItem::GetOne("SI1054", 3);
    Player::m_bagSpecialItem[20] = held;
    held->Recycle();
    EXPECT_NE(BagItem::GetOne("SI1084", 1), held);
    EXPECT_EQ(held->GetNum(), 3);
    Player::m_bagWeapon[20] = nullptr;
    Player::m_bagSpecialItem[20] = nullptr;
}
