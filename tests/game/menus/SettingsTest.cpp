// The settings and control-type screens from the start screen, the help list, and the
// about screens' fixed texts.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/App.h"
#include "game/content/GameTips.h"
#include "game/core/GameSetting.h"
#include "game/hero/UI_XBoxUI.h"
#include "game/menus/MenusFixture.h"
#include "game/screens/menus/UI_AboutScreens.h"
#include "game/screens/menus/UI_ControlTypeUI.h"
#include "game/screens/menus/UI_HelpUI.h"
#include "game/screens/menus/UI_SettingUI.h"

namespace {
// Holds no value when there is no settings file, which lets the test tell "nothing written" from
// "written".
std::optional<std::string> SettingsOnDisk() { return engine::ReadFile(GameSetting::FilePath()); }
}  // namespace

TEST_F(MenusTest, OpeningTheSettingsShowsTheStoredValuesAndRunsNoHandler) {
    // A file left by an earlier test would look like a write made by opening the screen.
    std::filesystem::remove(GameSetting::FilePath());
    GameSetting::m_checkBGM = false;
    GameSetting::m_volumeBGM = 0.3f;
    GameSetting::m_horizontalRotation = 0;
    GameSetting::m_fixedMiniMap = false;
    GameSetting::m_frameRate = 7;  // a damaged file's index, shown as the nearest option
    // Picking the third frame rate turns vsync on, as the next test shows. The value from before
    // the opening is kept to notice if merely showing that option applied it.
    const bool vsync = engine::App::vsync;
    UI_SettingUI::OpenUI();
    Frames(2);
    ASSERT_EQ(CurrentScreen(), "UI_SettingUI");
    UI_SettingUI* s = UI_SettingUI::m_UI;
    EXPECT_FALSE(s->m_toggleBGM->isOn());
    EXPECT_FLOAT_EQ(s->m_sliderBGM->value(), 0.3f);
    EXPECT_TRUE(s->m_toggleHorizontalRotation[0]->isOn());
    EXPECT_FALSE(s->m_toggleHorizontalRotation[1]->isOn());
    EXPECT_FALSE(s->m_toggleFixedMinimap->isOn());
    // Index 7 is clamped to 2, the last of the three frame rates.
    EXPECT_TRUE(s->m_toggleFrameRate[2]->isOn());
    EXPECT_EQ(engine::App::vsync, vsync) << "showing the frame rate does not apply it";
    EXPECT_FALSE(SettingsOnDisk()) << "opening writes nothing";

    // Closing from the start screen saves; the HUD refresh has no hero to refresh.
    PressEscape();
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI");
    auto bytes = SettingsOnDisk();
    ASSERT_TRUE(bytes);
    // The values set at the top are still in memory. Resetting them first means the expectations
    // below are met by the bytes from disk and not by what was left in the statics.
    GameSetting::ResetDefaults();
    GameSetting::FromBytes(*bytes);
    EXPECT_EQ(GameSetting::m_frameRate, 2) << "the clamped index is what the save wrote";
    EXPECT_FLOAT_EQ(GameSetting::m_volumeBGM, 0.3f);
    EXPECT_FALSE(GameSetting::m_checkBGM);
}

// Toggles and sliders are changed through the notifying setters, so their handlers run, and the
// stored setting is checked right after each change without closing the screen.
TEST_F(MenusTest, EachSettingTakesEffectWhenItsControlChanges) {
    UI_SettingUI::OpenUI();
    Frames(2);
    UI_SettingUI* s = UI_SettingUI::m_UI;
    struct Rate {
        int index;
        // With vsync on there is no target frame rate to compare; -1 marks that row and the check
        // below skips it.
        bool vsync;
        int target;
    } rates[] = {{0, false, 50}, {1, false, 60}, {2, true, -1}};
    for (const Rate& r : rates) {
        s->m_toggleFrameRate[r.index]->SetIsOn(true);
        EXPECT_EQ(GameSetting::m_frameRate, r.index);
        EXPECT_EQ(engine::App::vsync, r.vsync) << r.index;
        if (r.target > 0) {
            EXPECT_EQ(engine::App::targetFrameRate, r.target) << r.index;
        }
    }
    s->m_toggleVerticalRotation[2]->SetIsOn(true);
    EXPECT_EQ(GameSetting::m_verticalRotation, 2);
    // The attack button's place is stored in m_rightDownPos, as the index of the chosen option.
    s->m_toggleAttackButton[0]->SetIsOn(true);
    EXPECT_EQ(GameSetting::m_rightDownPos, 0);
    s->m_sliderSound->SetValue(0.25f);
    EXPECT_FLOAT_EQ(GameSetting::m_volumeSound, 0.25f);
    s->m_toggleFixedRocker->SetIsOn(true);
    EXPECT_TRUE(GameSetting::m_fixedRocker);
    // The pad switched on opens its notice over the settings; closing it returns here.
    s->m_toggleXBoxController->SetIsOn(true);
    // The notice is waited for before the current screen is read.
    Frames(2);
    EXPECT_TRUE(GameSetting::m_xboxController);
    EXPECT_EQ(CurrentScreen(), "UI_XBoxUI");
    PressEscape();
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_SettingUI");
    s->m_toggleXBoxController->SetIsOn(false);
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_SettingUI") << "switching it off opens nothing";
}

// Two careers are run so that the label texts can be compared with each other at the end. If both
// careers had the same description, the checks inside the loop would pass even for labels that
// ignore the career.
TEST_F(MenusTest, TheControlTypeOptionsDescribeTheCareerAndClosingKeepsTheChoice) {
    std::vector<std::string> manual;
    for (PlayerCareer career : {PlayerCareer::Warrior, PlayerCareer::Mage}) {
        Player::Init(career);
        manual.push_back(Player::GetCareerDescriptionManual());
        // Put back to 1 in each round, because the round before leaves it at 2 and choosing option
        // 2 would then change nothing.
        GameSetting::m_controlType = 1;
        UI_ControlTypeUI::OpenUI();
        Frames(2);
        UI_ControlTypeUI* c = UI_ControlTypeUI::m_UI;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_textOption[1]->text(), Player::GetCareerDescriptionManual());
        EXPECT_EQ(c->m_textOption[2]->text(), Player::GetCareerDescriptionAuto());
        EXPECT_TRUE(c->m_toggleOption[1]->isOn());
        c->m_toggleOption[2]->SetIsOn(true);
        // The choice is checked after closing, so it has to survive the close as well as the
        // toggle change.
        c->ButtonClosePress();
        Frames(2);
        EXPECT_EQ(GameSetting::m_controlType, 2);
    }
    EXPECT_NE(manual[0], manual[1]) << "the labels follow the career";
}

TEST_F(MenusTest, TheHelpListGrowsWithTheTipsAndTheAboutScreensStayChinese) {
    // A copy of the shared tip list. The loop overwrites the list itself, and the copy is both the
    // source for each case and what is put back afterwards.
    auto saved = GlobalCtrl::m_listTips;
    struct Case {
        size_t tips;
        // Five and three tips both give 760, the lowest height here, and eight give 880. Three
        // comes after eight so the list also has to shrink again and hide rows it has already
        // made.
        float height;
    } cases[] = {{5, 760}, {8, 880}, {3, 760}};
    for (const Case& c : cases) {
        // Takes as many loaded tips as there are, and the next line fills up with copies of the
        // first. With six loaded, the case of eight gets those six and the first one twice more.
        // At least one tip must be loaded.
        GlobalCtrl::m_listTips.assign(saved.begin(), saved.begin() + std::min(c.tips, saved.size()));
        while (GlobalCtrl::m_listTips.size() < c.tips) GlobalCtrl::m_listTips.push_back(saved.front());
        UI_HelpUI::OpenUI();
        Frames(2);
        ASSERT_EQ(CurrentScreen(), "UI_HelpUI");
        UI_HelpUI* h = UI_HelpUI::m_UI;
        EXPECT_FLOAT_EQ(h->m_parentTransform->sizeDelta().y, c.height) << c.tips;
        int shown = 0;
        // Active rows are counted, not the size of m_listRow, because rows from a longer list may
        // remain there hidden.
        for (auto* row : h->m_listRow) shown += row->object()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, (int)c.tips);
        EXPECT_EQ(h->m_listRow[0]->m_textName->text(), GlobalCtrl::m_listTips[0]->m_name.GetStr());
        h->ButtonClosePress();
        Frames(2);
    }
    GlobalCtrl::m_listTips = saved;

    // English is set so that the Chinese titles below show that these screens don't follow the
    // language.
    GlobalCtrl::m_language = Language::English;
    UI_AboutGameUI::OpenUI();
    Frames(2);
    EXPECT_EQ(UI_AboutGameUI::m_UI->m_textTitle->text(), "关于游戏");
    EXPECT_EQ(UI_AboutGameUI::m_UI->m_textPlayer->text(), "亲爱的玩家");
    UI_AboutGameUI::m_UI->ButtonClosePress();
    UI_AboutModUI::OpenUI();
    Frames(2);
    const std::string text = UI_AboutModUI::m_UI->m_textDescription->text();
    EXPECT_EQ(UI_AboutModUI::m_UI->m_textTitle->text(), "关于Mod");
    EXPECT_NE(text.find(UI_AboutModUI::ModFolder()), std::string::npos) << "names the folder this machine reads";
    EXPECT_EQ(text.find("/storage/emulated"), std::string::npos) << "not a phone's folder";
}
