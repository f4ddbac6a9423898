// The desktop's ways into the bag: B or I opens it from the HUD and closes it again, a
// double click uses or puts on an item as Use does, and the mouse drags as a finger does.
#include "game/items/ItemsFixture.h"

namespace {

using K = engine::InputEvent::Kind;

// Input goes into the engine's queue and is read only as frames run, so Key and Click play a frame
// after each press and each release.
class DesktopTest : public ItemsTest {
protected:
    static void Push(K kind, int code, engine::Vector2 pos = {}) {
        engine::InputEvent e;
        e.kind = kind;
        e.code = code;
        e.position = pos;
        engine::Input::Push(e);
    }
    static void Key(int code) {
        Push(K::KeyDown, code);
        Play(1);
        Push(K::KeyUp, code);
        Play(1);
    }
    // The move comes first so that the press finds the pointer already in place. Each click takes
    // two frames, so two calls in a row put their presses two frames apart, close enough for a
    // double click.
    static void Click(engine::Vector2 at) {
        Push(K::MouseMove, 0, at);
        Push(K::MouseDown, (int)engine::MouseButton::Left, at);
        Play(1);
        Push(K::MouseUp, (int)engine::MouseButton::Left, at);
        Play(1);
    }
};

TEST_F(DesktopTest, BOrIOpensTheBagFromTheHUDAndClosesIt) {
    for (int key : {engine::Key::B, engine::Key::I}) {
        SCOPED_TRACE(key);
        Key(key);
        ASSERT_NE(UI_BagUI::m_UI, nullptr);
        EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_BagUI::m_UI);
        Play(20);
        Key(key);
        Play(20);
        EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_GameUI::m_UI);
    }
}

TEST_F(DesktopTest, ADoubleClickPutsOnAPieceAndDrinksAPotion) {
    UI_BagUI* bag = OpenBag();
    Play(20);
    EquipmentObject* sword = Piece("EQ1002");
    // The slot is filled behind the screen's back, so RefreshBag has to run before the box is
    // clicked.
    Player::m_bagWeapon[4] = sword;
    bag->RefreshBag();
    Play(1);
    const engine::Vector2 at = At(bag->m_imageBagBox[4]);
    Click(at);
    EXPECT_EQ(Player::m_wearingEquip[0] == sword, false) << "one click only selects";
    EXPECT_EQ(bag->m_curSelIndex, 4);
    // Thirty frames keep the lone click from pairing with the next one. Otherwise the sword would
    // go on one click early and the last click would hit an emptied slot.
    Play(30);
    Click(at);
    Click(at);
    EXPECT_EQ(Player::m_wearingEquip[0], sword);

    // With the confirmation off, the second click alone must empty the slot, as nothing here
    // answers a question.
    Player::m_confirmBagUse = false;
    Player::m_bagDrug[6] = "DR1001";
    bag->ButtonPagePress(5);
    Play(1);
    Click(At(bag->m_imageBagBox[6]));
    Click(At(bag->m_imageBagBox[6]));
    EXPECT_EQ(Player::m_bagDrug[6], "");
}

TEST_F(DesktopTest, TheLeftButtonHeldDragsLikeAFinger) {
    UI_BagUI* bag = OpenBag();
    Play(20);
    Player::m_bagWeapon[0] = Piece("EQ1002");
    EquipmentObject* sword = Player::m_bagWeapon[0];
    bag->RefreshBag();
    Play(1);
    const engine::Vector2 from = At(bag->m_imageBagBox[0]);
    Push(K::MouseMove, 0, from);
    Push(K::MouseDown, (int)engine::MouseButton::Left, from);
    // Holding still for 20 frames is what starts the drag: it is already on before the pointer
    // moves.
    Play(20);
    EXPECT_TRUE(UI_BagUI::m_drag.m_isDragging);
    const engine::Vector2 to = At(bag->m_imageBagBox[12]);
    Push(K::MouseMove, 0, to);
    Play(2);
    Push(K::MouseUp, (int)engine::MouseButton::Left, to);
    Play(2);
    EXPECT_EQ(Player::m_bagWeapon[12], sword);
    EXPECT_EQ(Player::m_bagWeapon[0], nullptr);
}

}  // namespace
