// Teleport points: five per place with names unique within the place, kept short and
// shown escaped; teleporting, deleting after a confirmation, and surviving a save.
#include "game/travel/TravelFixture.h"

#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/UI_ConfirmUI.h"
#include "game/screens/travel/UI_TransferUI.h"

namespace {

// Drives the teleport-point screen through its button handlers in place GP1001 and compares its
// rows with the lists in Player::m_dicTransferInfo, which hold the points by place. The place is
// loaded before the screen opens, because the screen shows the points of the place the hero is in.
// Tests that write this place's list directly close and reopen the screen to refresh its rows and
// go on using the same pointer, so reopening must keep the one screen object.
class TransferTest : public TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        Load("GP1001", 0);
        UI_TransferUI::OpenUI();
        t = UI_TransferUI::m_UI;
        ASSERT_NE(t, nullptr);
    }
    void Add(const std::string& name) {
        t->ButtonAddPress();
        t->m_inputFieldName->SetText(name);
        t->ButtonOKPress();
    }
    // Indexing creates an empty list for a place that has none, so a size check reads 0 there.
    std::vector<TransferInfo>& Points(const std::string& place = "GP1001") { return Player::m_dicTransferInfo[place]; }
    int ShownRows() const {
        int n = 0;
        for (auto* row : t->m_transferRow) n += row->activeSelf() ? 1 : 0;
        return n;
    }
    UI_TransferUI* t = nullptr;
};

TEST_F(TransferTest, FivePointsAtMostWithNamesUniqueInThePlace) {
    Add("");
    EXPECT_NE(Tips().find("名称不能为空"), std::string::npos);
    EXPECT_TRUE(t->m_partInputName->activeSelf()) << "the naming view stays";
    t->ButtonCancelPress();
    Player::m_dicTransferInfo["GP1002"].push_back({"Gate", {1, 2, 3}});
    for (const char* name : {"Gate", "Well", "Mill", "Shop", "Farm"}) Add(name);  // another place's name is free here
    EXPECT_EQ(Points().size(), 5u);
    EXPECT_EQ(ShownRows(), 5);
    EXPECT_FALSE(t->m_buttonAdd->interactable());
    // Calling the handlers directly gets past the disabled button, so both Add and OK have to hold
    // the limit themselves.
    t->ButtonAddPress();
    EXPECT_TRUE(t->m_partList->activeSelf()) << "no sixth point";
    t->m_inputFieldName->SetText("Sixth");
    t->ButtonOKPress();
    EXPECT_EQ(Points().size(), 5u);

    // Removes Farm, the last of the five. With room for a point again, the refusal of Well below
    // can come only from its name.
    t->ButtonDeletePress(4);
    Frames(1);  // the dialog shows
    UI_ConfirmUI::m_UI->ButtonOKPress();
    Frames(2);
    ASSERT_EQ(Points().size(), 4u);
    Add("Well");
    EXPECT_NE(Tips().find("名称不能重复"), std::string::npos);
    EXPECT_EQ(Points().size(), 4u);
    EXPECT_EQ(Player::m_dicTransferInfo["GP1002"].size(), 1u) << "other places untouched";
}

TEST_F(TransferTest, NamesAreCutToTheLimitAndShownEscaped) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"  Home  ", "Home"},
        {"a\tb\nc", "abc"},
        {"一二三四五六七八九十一二三四", "一二三四五六七八九十一二"},
        {"\xff\xfeOK", "\xef\xbf\xbd\xef\xbf\xbdOK"},
    };
    // Outer spaces, tabs and line breaks go, each invalid byte becomes one U+FFFD, and the limit
    // counts characters, not bytes: 14 typed leave 12.
    for (const Case& c : cases) EXPECT_EQ(UI_TransferUI::CleanName(c.typed), c.kept) << c.typed;

    const std::string tag = "<color=red>X";
    Points().push_back({tag, {}});
    t->ButtonClosePress();
    UI_TransferUI::OpenUI();
    EXPECT_EQ(t->m_textTransfer[0]->text(), GlobalCtrl::EscapeRichText(tag));
    // Without this, an escape that returned its input unchanged would pass the check above.
    EXPECT_NE(t->m_textTransfer[0]->text(), tag);
    t->ButtonDeletePress(0);
    EXPECT_EQ(UI_ConfirmUI::m_tips, "确认删除<" + GlobalCtrl::EscapeRichText(tag) + ">吗?");
    UI_ConfirmUI::m_UI->ButtonCancelPress();
    Frames(2);
    EXPECT_EQ(Points().size(), 1u) << "cancel keeps it";
}

TEST_F(TransferTest, ASaveWithMoreThanFivePointsShowsFiveAndUsesNoneBeyond) {
    for (int i = 0; i < 7; ++i) Points().push_back({"P" + std::to_string(i), {float(i), 0, 0}});
    t->ButtonClosePress();
    UI_TransferUI::OpenUI();
    EXPECT_EQ(ShownRows(), 5);
    EXPECT_FALSE(t->m_buttonAdd->interactable());
    engine::Vector3 before = Player::m_playerCtrl->transform().position();
    // Indices 6 and 5 exist in the list of seven but have no row, so a check against the list's
    // size would let them through.
    t->ButtonTransferPress(6);
    t->ButtonDeletePress(5);
    Frames(2);
    EXPECT_EQ(Points().size(), 7u);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), t);
    EXPECT_EQ(Player::m_playerCtrl->transform().position().x, before.x);
}

TEST_F(TransferTest, TeleportingMovesTheHeroToThePointAndThePointsSurviveASave) {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    ASSERT_NE(hero, nullptr);
    const engine::Vector3 spot = hero->transform().position();
    Add("Spot");
    ASSERT_EQ(Points().size(), 1u);
    // Puts the hero about 7.2 units away, so only the teleport can bring the distance under 0.5.
    hero->SetPosition(spot + engine::Vector3{6, 0, 4}, true);
    Frames(2);
    t->ButtonTransferPress(0);
    EXPECT_NE(GlobalCtrl::GetCurUI(), t);
    EXPECT_LT((hero->transform().position() - spot).Magnitude(), 0.5f);

    Player::m_dicTransferInfo["GP1004"].push_back({"Camp", {7, 8, 9}});
    SaveLoadManager::Save(true);
    // Emptied so that what is found after loading can come only from the file.
    Player::m_dicTransferInfo.clear();
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Warrior));
    ASSERT_EQ(Points().size(), 1u);
    EXPECT_EQ(Points()[0].m_name, "Spot");
    EXPECT_LT((Points()[0].m_pos - spot).Magnitude(), 0.01f);
    ASSERT_EQ(Points("GP1004").size(), 1u);
    EXPECT_EQ(Points("GP1004")[0].m_pos.z, 9);
}

}  // namespace
