// The storage box beside the bag: merging the goods page, and moving items both ways with
// the same hold-to-drag gesture as the bag.
#include "game/items/ItemsFixture.h"

#include "game/content/GoodsItem.h"

namespace {

using K = engine::InputEvent::Kind;

class StorageTest : public ItemsTest {
protected:
    UI_HomeBagUI* OpenBox() {
        box = std::make_shared<StorageBox>();
        Player::m_dicStorageBox["Storage1"] = box;
        UI_HomeBagUI::OpenUI(box);
        Play(2);
        return UI_HomeBagUI::m_UI;
    }
    std::shared_ptr<StorageBox> box;
};

TEST_F(StorageTest, TheGoodsPageMergesTheBoxStacksIntoTheBagStackOfTheirKind) {
    UI_HomeBagUI* screen = OpenBox();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_curPage, 0);
    Player::m_bagSpecialItem[2] = BagItem::GetOne("SI1011", 3);
    Player::m_bagSpecialItem[5] = BagItem::GetOne("SI1021", 1);
    box->m_bagSpecialItem[0] = BagItem::GetOne("SI1011", 4);
    box->m_bagSpecialItem[7] = BagItem::GetOne("SI1011", 5);
    box->m_bagSpecialItem[9] = BagItem::GetOne("SI1012", 2);  // no stack of its kind in the bag
    screen->ButtonPagePress(6);
    EXPECT_EQ(Player::m_bagSpecialItem[2]->GetNum(), 12);
    EXPECT_EQ(Player::m_bagSpecialItem[5]->GetNum(), 1);
    EXPECT_EQ(box->m_bagSpecialItem[0], nullptr);
    EXPECT_EQ(box->m_bagSpecialItem[7], nullptr);
    ASSERT_NE(box->m_bagSpecialItem[9], nullptr);
    EXPECT_EQ(box->m_bagSpecialItem[9]->GetNum(), 2);
    EXPECT_NE(Tips().find("已合并"), std::string::npos);
    EXPECT_EQ(screen->m_textBagBoxNum[2]->text(), "12");
    EXPECT_FALSE(screen->m_imageStorageBox[0]->enabled());
}

// The box holds 100000 worth of goods, enough for the collector's title: only a move that
// was made runs the check.
TEST_F(StorageTest, ADropOnItsOwnSlotMovesNothingAndChecksNoTitle) {
    UI_HomeBagUI* screen = OpenBox();
    box->m_bagSpecialItem[0] = BagItem::GetOne("SI1030", 100000 / GlobalCtrl::m_dicSpecialItem.at("SI1030")->m_price);
    EquipmentObject* sword = Piece("EQ1002");
    box->m_bagWeapon[3] = sword;
    screen->RefreshStorage();
    screen->ButtonStorageBoxPress(3);
    screen->FinishDrag(1, 3);
    EXPECT_EQ(box->m_bagWeapon[3], sword);
    EXPECT_EQ(screen->m_curSelTag, 1);
    EXPECT_EQ(screen->m_curSelIndex, 3);
    EXPECT_FALSE(Player::HasTitle("GT1007"));
    screen->FinishDrag(0, 8);
    EXPECT_EQ(Player::m_bagWeapon[8], sword);
    EXPECT_EQ(box->m_bagWeapon[3], nullptr);
    EXPECT_TRUE(Player::HasTitle("GT1007"));
}

TEST_F(StorageTest, ABoxItemDraggedOntoAnEmptyBagSlotLeavesTheBoxSlotEmpty) {
    UI_HomeBagUI* screen = OpenBox();
    EquipmentObject* sword = Piece("EQ1002");
    EquipmentObject* axe = Piece("EQ1003");
    box->m_bagWeapon[4] = sword;
    Player::m_bagWeapon[1] = axe;
    screen->RefreshStorage();
    screen->RefreshBag();
    Play(2);
    auto drag = [&](engine::Vector2 from, engine::Vector2 to) {
        Finger(K::FingerDown, 1, from);
        Play(20);
        Finger(K::FingerMove, 1, to);
        Play(2);
        Finger(K::FingerUp, 1, to);
        Play(2);
    };
    drag(At(screen->m_imageStorageBox[4]), At(screen->m_imageBagBox[9]));
    EXPECT_EQ(Player::m_bagWeapon[9], sword);
    EXPECT_EQ(box->m_bagWeapon[4], nullptr);
    EXPECT_FALSE(screen->m_imageStorageBox[4]->enabled());
    EXPECT_EQ(screen->m_curSelTag, 0);
    EXPECT_EQ(screen->m_curSelIndex, 9);
    // And the other way into a filled slot: the two exchange.
    drag(At(screen->m_imageBagBox[1]), At(screen->m_imageStorageBox[4]));
    EXPECT_EQ(box->m_bagWeapon[4], axe);
    EXPECT_EQ(Player::m_bagWeapon[1], nullptr);
    // Let go outside every slot: nothing moves.
    drag(At(screen->m_imageStorageBox[4]), {960, 1000});
    EXPECT_EQ(box->m_bagWeapon[4], axe);
    EXPECT_TRUE(screen->m_imageStorageBox[4]->enabled());
}

}  // namespace
