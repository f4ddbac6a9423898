// The new-game screen: the two wheels, the slot question, the name, Plus, and the start
// of a run handed to the goddess.
#include "engine/render/Camera.h"
#include "game/core/CameraCtrl.h"
#include "game/menus/MenusFixture.h"
#include "game/screens/menus/UI_ConfirmUI.h"
#include "game/screens/menus/UI_NewGameUI.h"
#include "game/screens/menus/UI_GoddessUI.h"

namespace {
// Finds the object by its path in the scene and presses its Button. A path that leads nowhere, or
// to an object with no Button, gives null and presses nothing. The tests here don't look at the
// result, so a wrong path shows up in the expectations after the press.
engine::Button* Press(const std::string& path) {
    engine::Object* o = engine::Object::Find(path);
    engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (b) b->Press();
    return b;
}
}  // namespace

TEST(NewGameWheelTest, TheCareerWheelWrapsBothWays) {
    // The expected ring, read to the right. One step left is written as (i + 5) % 6 so the index
    // stays positive: from Warrior, i = 0, it gives 5, which is Poisoner.
    const PlayerCareer order[6] = {PlayerCareer::Warrior,  PlayerCareer::Archer,   PlayerCareer::Mage,
                                   PlayerCareer::Summoner, PlayerCareer::Assassin, PlayerCareer::Poisoner};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(UI_NewGameUI::TurnCareer(order[i], true), order[(i + 1) % 6]);
        EXPECT_EQ(UI_NewGameUI::TurnCareer(order[i], false), order[(i + 5) % 6]);
    }
}

// Locked, the wheel is a ring of three (Easy, Normal, Hard); unlocked, VeryHard sits between Hard
// and Easy. A left turn from Easy therefore lands on Hard in the first case and on VeryHard in the
// second.
TEST(NewGameWheelTest, VeryHardIsOnTheDifficultyWheelOnlyWhenUnlocked) {
    using D = GameDifficulty;
    // Turns the wheel five times from Normal and returns the value after each turn; Normal itself
    // is not recorded as the start. Five turns are more than the longest ring of four, so the
    // sequence is seen to come round and repeat.
    auto cycle = [](bool right, bool unlocked) {
        std::vector<D> seen;
        D d = D::Normal;
        // The assignment inside push_back both records the new value and makes it the start of the
        // next turn.
        for (int i = 0; i < 5; ++i) seen.push_back(d = UI_NewGameUI::TurnDifficulty(d, right, unlocked));
        return seen;
    };
    EXPECT_EQ(cycle(true, false), (std::vector<D>{D::Hard, D::Easy, D::Normal, D::Hard, D::Easy}));
    EXPECT_EQ(cycle(false, false), (std::vector<D>{D::Easy, D::Hard, D::Normal, D::Easy, D::Hard}));
    EXPECT_EQ(cycle(true, true), (std::vector<D>{D::Hard, D::VeryHard, D::Easy, D::Normal, D::Hard}));
    EXPECT_EQ(cycle(false, true), (std::vector<D>{D::Easy, D::VeryHard, D::Hard, D::Normal, D::Easy}));
}

// Reopening puts the two wheels back to Warrior and Normal, while the typed name and the Plus
// toggle stay. The pointer s is used again after the screen was closed, so the test also relies on
// the same screen object being reopened.
TEST_F(MenusTest, NewGameOpensFromTheStartMenuAtWarriorAndNormalKeepingNameAndPlus) {
    UI_NewGameUI::OpenUI();
    Frames(2);
    ASSERT_EQ(CurrentScreen(), "UI_NewGameUI");
    UI_NewGameUI* s = UI_NewGameUI::m_UI;
    EXPECT_FALSE(UI_StartMenuUI::m_UI->object()->activeSelf()) << "the start screen is hidden";
    EXPECT_EQ(s->m_textCareerName->text(), Player::GetCareerStr(PlayerCareer::Warrior, false));
    EXPECT_EQ(s->m_textDifficulty->text(), "正 常");
    EXPECT_EQ(s->m_textPlaceHolder->text(), "玩家");
    // One step left from Warrior wraps to Poisoner and one step right from Normal gives Hard. Both
    // differ from the opening values, so the reset checked at the end can be told from a wheel
    // that was never moved.
    Press("NewGameUI/PartCareer/ButtonCareerLeft");
    Press("NewGameUI/PartSetting/ButtonDifficultyRight");
    EXPECT_EQ(s->m_career, PlayerCareer::Poisoner);
    EXPECT_EQ(s->m_textDifficulty->text(), "困 难");
    s->m_inputFieldName->SetText("小明");
    // Set without notifying: a notified switch-on opens the Plus pop-up, and the Escape below
    // would then close the pop-up instead of this screen.
    s->m_togglePlus->SetIsOnWithoutNotify(true);

    PressEscape();
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI");
    EXPECT_TRUE(UI_StartMenuUI::m_UI->object()->activeSelf());
    ASSERT_NE(PlayerDisplayCtrl::m_instance, nullptr);
    ASSERT_NE(PlayerDisplayCtrl::m_instance->m_camera, nullptr);
    EXPECT_FALSE(PlayerDisplayCtrl::m_instance->m_camera->object()->activeSelf()) << "Escape hides the preview";

    UI_NewGameUI::OpenUI();
    Frames(2);
    // Without the reset on opening these would still be Poisoner and Hard from the first visit.
    EXPECT_EQ(s->m_career, PlayerCareer::Warrior);
    EXPECT_EQ(s->m_difficulty, GameDifficulty::Normal);
    EXPECT_EQ(s->m_inputFieldName->text(), "小明");
    EXPECT_TRUE(s->m_togglePlus->isOn());
}

// The question depends on both the file and its state. "empty" and "in progress" both carry state
// 0, and what separates them is that the first has no career file at all.
TEST_F(MenusTest, OnlyASlotWithAGameInProgressAsksBeforeANewRun) {
    struct Case {
        const char* what;
        bool empty;
        int state;
        bool asks;
    } cases[] = {{"empty", true, 0, false}, {"cleared", false, 1, false}, {"failed", false, 2, false},
                 {"in progress", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An Archer file left by an earlier test would turn this into another case, so it is
        // removed. WriteRun does more than write the file: it also makes the live Player an Archer
        // named 旧存档, which the Cancel check below reads.
        if (c.empty) std::remove(SaveLoadManager::GetFilePath(PlayerCareer::Archer).c_str());
        else WriteRun(PlayerCareer::Archer, c.state, "旧存档");
        UI_NewGameUI::OpenUI();
        Frames(2);
        ASSERT_EQ(CurrentScreen(), "UI_NewGameUI");
        // The screen opens at Warrior in each round, so one step right selects Archer, the slot
        // prepared above.
        Press("NewGameUI/PartCareer/ButtonCareerRight");
        UI_NewGameUI::m_UI->m_inputFieldName->SetText("新人");
        Press("NewGameUI/PartSetting/ButtonStart");
        Frames(2);
        if (!c.asks) {
            EXPECT_EQ(CurrentScreen(), "UI_GoddessUI");
            EXPECT_EQ(Player::m_playerName, "新人");
            EXPECT_EQ(Player::m_career, PlayerCareer::Archer);
            // The started run is left at the goddess screen. Hiding all screens lets the next case
            // open the new-game screen again.
            GlobalCtrl::HideAllUI();
            Frames(2);
            continue;
        }
        ASSERT_EQ(CurrentScreen(), "UI_ConfirmUI");
        EXPECT_EQ(UI_ConfirmUI::m_tips, "是否放弃已有记录，重新开始游戏?");
        Press("ConfirmUI/Panel/ButtonCancel");
        Frames(3);
        EXPECT_EQ(CurrentScreen(), "UI_NewGameUI") << "Cancel keeps the screen as it was";
        // The live player still has the name WriteRun gave it, although 新人 is already typed:
        // nothing of the new run may be applied before OK.
        EXPECT_EQ(Player::m_playerName, "旧存档");
        // Cancel does not count as an answer for later, so Start has to ask again. The name typed
        // before Cancel must still be in the field, since the run started by OK takes it.
        Press("NewGameUI/PartSetting/ButtonStart");
        Frames(2);
        Press("ConfirmUI/Panel/ButtonOK");
        Frames(3);
        EXPECT_EQ(CurrentScreen(), "UI_GoddessUI") << "OK starts the run";
        EXPECT_EQ(Player::m_playerName, "新人");
    }
}

TEST_F(MenusTest, TheRunStartsWithTheCleanedNameOrThePlaceholder) {
    struct Case {
        Language lang;
        const char* typed;
        const char* name;
        PlayerCareer career;
        NPCGender gender;
    } cases[] = {
        {Language::Chinese, "", "玩家", PlayerCareer::Warrior, NPCGender::Male},
        {Language::English, "", "Player", PlayerCareer::Assassin, NPCGender::Female},
        // The field holds as many characters as a name may; cleaning works on what it holds.
        {Language::Chinese, "<color=#f>\x01", "玩家", PlayerCareer::Poisoner, NPCGender::Female},
        {Language::English, "</color>Kay\n", "Kay", PlayerCareer::Mage, NPCGender::Male},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        GlobalCtrl::m_language = c.lang;
        UI_NewGameUI::OpenUI();
        Frames(2);
        UI_NewGameUI* s = UI_NewGameUI::m_UI;
        // The career is set directly and StartNewGame is called without going through the wheel or
        // the start button, so the case depends on neither.
        s->m_career = c.career;
        s->m_inputFieldName->SetText(c.typed);
        // The language also decides Plus here: the two English cases run with Plus on and expect
        // 20 lives, the two Chinese ones run with it off and expect 9.
        s->m_togglePlus->SetIsOnWithoutNotify(c.lang == Language::English);
        s->StartNewGame();
        Frames(2);
        // For example "</color>Kay\n" loses its tag and line break and leaves "Kay". "<color=#f>"
        // followed by a control character leaves nothing, so the placeholder of the current
        // language is taken, as for an empty field.
        EXPECT_EQ(Player::m_playerName, c.name);
        EXPECT_EQ(Player::m_gender, c.gender);
        EXPECT_EQ(Player::m_race, NPCRace::Human);
        EXPECT_EQ(Player::m_isPlus, c.lang == Language::English);
        EXPECT_EQ(Player::GetLife(), c.lang == Language::English ? 20 : 9);
        EXPECT_EQ(Player::m_day, 0) << "the first daily refresh ran";
        EXPECT_EQ(CurrentScreen(), "UI_GoddessUI");
        EXPECT_EQ(UI_GoddessUI::m_openType, 0);
        GlobalCtrl::HideAllUI();
        Frames(2);
    }
}

TEST_F(MenusTest, SwitchingPlusOnExplainsItAndSwitchingItOffDoesNot) {
    UI_NewGameUI::OpenUI();
    Frames(2);
    engine::Toggle* plus = UI_NewGameUI::m_UI->m_togglePlus;
    // The toggle keeps its value between visits, so it is first put to off silently. The next line
    // is then a real change from off to on, whatever was there before.
    plus->SetIsOnWithoutNotify(false);
    plus->SetIsOn(true);
    Frames(2);
    ASSERT_EQ(CurrentScreen(), "UI_PlusUI");
    EXPECT_TRUE(UI_NewGameUI::m_UI->object()->activeSelf()) << "the pop-up lies over the screen";
    PressEscape();
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_NewGameUI");
    plus->SetIsOn(false);
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_NewGameUI");
    EXPECT_TRUE(plus->object()->activeSelf());
}
