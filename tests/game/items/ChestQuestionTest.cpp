// The chest question: asking or picking up at once, the don't-ask toggle, a full bag, and
// what the chest and the bag hold afterwards.
#include "game/items/ItemsFixture.h"

#include <algorithm>

#include "game/screens/items/UI_ConfirmChestUI.h"
#include "game/world/BoxCtrl.h"

namespace {

class ChestQuestionTest : public ItemsTest {
protected:
    static BoxCtrl* Chest(const std::string& id = "EQ1002") {
        BoxCtrl* box = BoxCtrl::GetOne(id);
        return box;
    }
    static bool Listed(BoxCtrl* box) {
        auto& l = GlobalCtrl::m_listBoxCtrl;
        return std::find(l.begin(), l.end(), box) != l.end();
    }
    static int Weapons() {
        return (int)std::count_if(Player::m_bagWeapon.begin(), Player::m_bagWeapon.end(), [](auto* p) { return p; });
    }
    static bool Asking() { return UI_ConfirmChestUI::m_UI && UI_ConfirmChestUI::m_UI->IsCurrentUI(); }
};

TEST_F(ChestQuestionTest, TheQuestionAndTheToggleDecideWhatAPickUpDoes) {
    enum class Press { OK, Cancel };
    struct Case {
        const char* name;
        bool toggle;   // the don't-ask box ticked before the press
        Press press;
        bool bagFull;
        // expected
        bool taken;    // in the bag, the chest gone from the world
        bool stillAsking;
        bool jumpAfter;
    };
    const Case cases[] = {
        {"OK picks up", false, Press::OK, false, true, false, false},
        {"OK with the box ticked also stops asking", true, Press::OK, false, true, false, true},
        {"Cancel leaves the chest", false, Press::Cancel, false, false, false, false},
        {"Cancel with the box ticked also stops asking", true, Press::Cancel, false, false, false, true},
        {"a full bag keeps the chest and the question", true, Press::OK, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyBags();
        Player::m_jumpChestUI = false;
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        if (c.bagFull)
            for (auto& p : Player::m_bagWeapon) p = Piece("EQ1003");
        const int before = Weapons();
        BoxCtrl* box = Chest();
        UI_ConfirmChestUI::OpenUI(box);
        Play(2);
        ASSERT_TRUE(Asking());
        UI_ConfirmChestUI* ui = UI_ConfirmChestUI::m_UI;
        EXPECT_EQ(ui->m_textSelectName->text(), GlobalCtrl::GetCommonItem("EQ1002")->GetName());
        EXPECT_EQ(ui->m_textOK->text(), "捡起");
        ui->m_toggleJumpUI->SetIsOnWithoutNotify(c.toggle);
        if (c.press == Press::OK) ui->ButtonOKPress();
        else ui->ButtonClosePress();
        Play(2);
        EXPECT_EQ(Weapons() - before, c.taken ? 1 : 0);
        EXPECT_EQ(Listed(box), !c.taken);
        EXPECT_EQ(box->object()->activeSelf(), !c.taken);
        EXPECT_EQ(Asking(), c.stillAsking);
        EXPECT_EQ(Player::m_jumpChestUI, c.jumpAfter);
        EXPECT_EQ(Tips().find("已捡起"), std::string::npos);  // the question's own path shows no tip
        if (Asking()) UI_ConfirmChestUI::m_UI->ButtonClosePress();
        Play(2);
        if (Listed(box)) {
            GlobalCtrl::m_listBoxCtrl.erase(std::find(GlobalCtrl::m_listBoxCtrl.begin(), GlobalCtrl::m_listBoxCtrl.end(), box));
            box->Recycle();
        }
    }
}

// Once the question is off, a chest goes straight into the bag with the tip naming it.
TEST_F(ChestQuestionTest, WithTheQuestionOffAChestIsTakenAtOnceAndTheTipNamesItsItem) {
    Player::m_jumpChestUI = true;
    BoxCtrl* box = Chest("EQ1002");
    UI_ConfirmChestUI::OpenUI(box);
    EXPECT_FALSE(Asking());
    EXPECT_EQ(Weapons(), 1);
    EXPECT_FALSE(Listed(box));
    EXPECT_EQ(UI_ConfirmChestUI::m_pickedID, "EQ1002");
    EXPECT_NE(Tips().find("已捡起<" + GlobalCtrl::GetCommonItem("EQ1002")->GetName() + ">"), std::string::npos);
    // A chest already taken (parked, inactive) is left alone.
    UI_ConfirmChestUI::OpenUI(box);
    EXPECT_EQ(Weapons(), 1);
    EXPECT_FALSE(Asking());
}

}  // namespace
