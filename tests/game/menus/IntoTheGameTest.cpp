// From the menu into the game and back: a new run ends indoors at home, and a save made
// there is continued where it was made.
#include "game/content/GamePlace.h"
#include "game/menus/MenusFixture.h"
#include "game/screens/menus/UI_ContinueUI.h"
#include "game/screens/menus/UI_NewGameUI.h"
#include "game/screens/menus/UI_GoddessUI.h"
#include "game/screens/travel/UI_LoadingUI.h"

namespace {
bool InPlace(const char* id) {
    return !UI_LoadingUI::IsLoading() && Player::m_curPlace && Player::m_curPlace->m_id == id && Player::m_playerCtrl;
}
}  // namespace

TEST_F(MenusTest, ANewRunStandsIndoorsAtHomeAndContinuesWhereItWasSaved) {
    UI_NewGameUI::OpenUI();
    Frames(2);
    UI_NewGameUI* ng = UI_NewGameUI::m_UI;
    ng->ButtonCareerRightPress();
    ng->m_inputFieldName->SetText("阿箭");
    ng->ButtonOKPress();
    Frames(2);
    UI_GoddessUI* g = UI_GoddessUI::m_UI;
    auto next = [g] {
        ASSERT_TRUE(RunUntil([g] { return g->m_textTips->object()->activeSelf(); }, 600));
        g->ButtonDialogPress();
    };
    next();
    next();
    g->ButtonSkillPress(1);
    next();
    next();
    ASSERT_TRUE(RunUntil([] { return InPlace("GP1001"); }, 1200)) << "the home never loaded";
    EXPECT_TRUE(Player::m_isIndoor);
    EXPECT_EQ(Player::m_wearingSkill[0], "SK1002");
    EXPECT_LT(Player::m_playerCtrl->transform().position().y, -30) << "the home lies below the city";

    // The hero walks a little and the game is saved there, then the run is left.
    const engine::Vector3 spot = Player::m_playerCtrl->transform().position() + engine::Vector3{1.5f, 0, 0.5f};
    Player::m_playerCtrl->transform().SetPosition(spot);
    SaveLoadManager::Save(true);
    Player::QuitToStartMenu(true);
    ASSERT_TRUE(RunUntil([] { return UI_StartMenuUI::m_UI && UI_StartMenuUI::m_UI->IsCurrentUI(); }, 300));
    Player::m_playerName = "别人";

    UI_ContinueUI::OpenUI();
    Frames(2);
    ASSERT_EQ(UI_ContinueUI::m_UI->m_textName[1]->text(), "阿箭");
    UI_ContinueUI::m_UI->ButtonCareerPress(1);
    ASSERT_TRUE(RunUntil([] { return InPlace("GP1001"); }, 1200)) << "the saved place never loaded";
    EXPECT_EQ(Player::m_playerName, "阿箭");
    EXPECT_TRUE(Player::m_isIndoor);
    const engine::Vector3 at = Player::m_playerCtrl->transform().position();
    EXPECT_NEAR(at.x, spot.x, 0.3f);
    EXPECT_NEAR(at.z, spot.z, 0.3f);
}
