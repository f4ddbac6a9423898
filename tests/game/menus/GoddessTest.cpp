// The goddess: the new hero's greeting and first skill, the revival after a death, the
// end of a run without lives, and what she does when her content is missing.
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/core/GodessDisplayCtrl.h"
#include "game/menus/MenusFixture.h"
#include "game/screens/menus/UI_GoddessUI.h"

// Walks through the goddess's talk by clicking, after each line has been typed out. OpenUI(0) is
// the new hero's talk: m_curState counts its steps from 0 to 3, with the choice of a skill between
// 1 and 2. OpenUI(1) follows a death and either revives the hero or ends the run, depending on the
// lives in Player. NewRun has to come before the screen opens, since the lines use the name, lives
// and skills it sets up. A talk that lacks needed content is marked broken and leads back to the
// start screen.
class GoddessTest : public MenusTest {
protected:
    static UI_GoddessUI* G() { return UI_GoddessUI::m_UI; }
    // The hint below the dialog becomes active only when the line is complete, which makes it the
    // sign that typing has ended.
    static bool HintShown() { return G()->m_textTips->object()->activeSelf(); }
    // Lets the line finish typing.
    static void TypeOut() { ASSERT_TRUE(RunUntil(HintShown, 600)) << "the line never finished"; }
    static std::string Line() { return G()->m_textDialog->text(); }

    // The name is set before Init and has to survive it, as the greeting begins with it. The plus
    // flag decides the lives: 9 without it, 20 with it.
    void NewRun(PlayerCareer career, bool plus) {
        Player::m_playerName = "勇者";
        Player::Init(career);
        Player::SetDifficulty(GameDifficulty::Normal, plus);
        GlobalCtrl::RefreshOneDay();
    }
};

TEST_F(GoddessTest, ANewHeroIsGreetedGivenASkillAndSentHome) {
    NewRun(PlayerCareer::Summoner, false);
    // Slot 0 is filled beforehand so that the chosen skill has something to replace.
    Player::m_wearingSkill[0] = "SK1030";
    UI_GoddessUI::OpenUI(0);
    Frames(2);
    ASSERT_EQ(CurrentScreen(), "UI_GoddessUI");
    ASSERT_TRUE(GodessDisplayCtrl::m_instance && GodessDisplayCtrl::m_instance->object()->activeSelf());
    EXPECT_EQ(G()->m_textName->text(), GlobalCtrl::m_dicNPC["NPC1028"]->m_name.GetStr());
    EXPECT_EQ(G()->m_textSkillDescription[1]->text(), "一定时间内提高自身和召唤物防御力。") << "a Summoner's summons too";
    EXPECT_EQ(G()->m_textTips->text(), "点击方框继续...");

    // The greeting types one character a frame; clicks and Escape cannot hurry it.
    const std::string partial = Line();
    // Two frames after opening, the line is begun but far from complete, so the click and Escape
    // below arrive in mid-typing.
    EXPECT_FALSE(partial.empty());
    G()->ButtonDialogPress();
    PressEscape();
    EXPECT_EQ(G()->m_curState, 0);
    EXPECT_EQ(CurrentScreen(), "UI_GoddessUI");
    EXPECT_NE(Line(), partial) << "still typing";
    TypeOut();
    EXPECT_EQ(Line().rfind("勇者你好，感谢你回应我的召唤。", 0), 0u);

    G()->ButtonDialogPress();
    EXPECT_EQ(G()->m_curState, 1);
    TypeOut();
    // The click after the second line opens no new line: it swaps the dialog for the skill panel,
    // and the talk waits there for a choice.
    G()->ButtonDialogPress();
    EXPECT_TRUE(G()->m_partSkill->activeSelf());
    EXPECT_FALSE(G()->m_partDialog->activeSelf());

    // The third button stands for SK1003. Pressing it equips the skill and moves the talk on to
    // step 2.
    G()->ButtonSkillPress(2);
    EXPECT_EQ(Player::m_wearingSkill[0], "SK1003") << "slot 0 is overwritten";
    EXPECT_EQ(G()->m_curState, 2);
    TypeOut();
    EXPECT_EQ(Line(), "希望<" + GlobalCtrl::m_dicSkill["SK1003"]->GetName() + ">能对你有帮助，另外，你有9次复活的机会，请珍惜生命。");
    G()->ButtonDialogPress();
    TypeOut();
    EXPECT_EQ(G()->m_curState, 3);
    G()->ButtonDialogPress();
    Frames(2);
    EXPECT_NE(CurrentScreen(), "UI_GoddessUI");
    EXPECT_FALSE(GodessDisplayCtrl::m_instance->object()->activeSelf());
}

TEST_F(GoddessTest, AnEnglishPlusRunIsToldTwentyLivesInSimplifiedChinese) {
    NewRun(PlayerCareer::Archer, true);
    // The skill texts follow the language while her spoken lines stay Chinese, so the line checks
    // below look for Chinese text.
    GlobalCtrl::m_language = Language::English;
    UI_GoddessUI::OpenUI(0);
    Frames(2);
    EXPECT_EQ(G()->m_textSkillDescription[1]->text(), "Increase defence in a certain time.");
    TypeOut();
    G()->ButtonDialogPress();
    TypeOut();
    G()->ButtonDialogPress();
    G()->ButtonSkillPress(0);
    TypeOut();
    EXPECT_NE(Line().find("你有20次复活的机会"), std::string::npos) << Line();
    EXPECT_EQ(Line().rfind("希望<", 0), 0u);
}

TEST_F(GoddessTest, ADeathWithLivesLeftRevivesAndOneWithoutEndsTheRun) {
    NewRun(PlayerCareer::Mage, false);
    // A hero must stand in the world so that the end of the test can check that he has left it.
    MakeHero();
    struct Case {
        int lives;
        std::string line;
    } cases[] = {
        {3, "别担心，我现在就复活你。你还剩3次复活机会。"},
        {0, "别担心，我现在就复活你。你已经没有复活机会了，请千万小心。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        // The screen takes the lives as they are and does not subtract one: 3 is announced as 3, 0
        // still revives with a warning, and only -1, further down, ends the run.
        Player::SetLife(c.lives);
        // Nearly dead, so full HP after the click can only come from the revival.
        Player::SetHP(1);
        UI_GoddessUI::OpenUI(1);
        Frames(2);
        TypeOut();
        EXPECT_EQ(Line(), c.line);
        EXPECT_EQ(Player::m_gameState, 0);
        G()->ButtonDialogPress();
        Frames(2);
        EXPECT_NE(CurrentScreen(), "UI_GoddessUI");
        EXPECT_FLOAT_EQ(Player::GetHP(), Player::GetHPLimit(true)) << "revived with full HP";
    }
    // The saves are read again from disk; index 2 is the slot of the Mage played here.
    SaveLoadManager::RefreshAllSaveInfo();
    EXPECT_FALSE(SaveLoadManager::m_saveInfo[2].m_isEmpty) << "each death saves";

    Player::SetLife(-1);
    UI_GoddessUI::OpenUI(1);
    Frames(2);
    EXPECT_EQ(Player::m_gameState, 2) << "marked failed before she speaks";
    SaveLoadManager::RefreshAllSaveInfo();
    EXPECT_EQ(SaveLoadManager::m_saveInfo[2].m_gameState, 2) << "and saved so";
    TypeOut();
    EXPECT_EQ(Line(), "你已经无法复活了，重新开始吧。");
    G()->ButtonDialogPress();
    ASSERT_TRUE(RunUntil([] { return UI_StartMenuUI::m_UI && UI_StartMenuUI::m_UI->IsCurrentUI(); }, 300))
        << "back at the start screen";
    EXPECT_FALSE(Player::m_playerCtrl) << "the hero left the world";
    // Read once more after the return to the start screen, to show that leaving did not write the
    // failed run back as playable.
    SaveLoadManager::RefreshAllSaveInfo();
    EXPECT_EQ(SaveLoadManager::m_saveInfo[2].m_gameState, 2);
}

TEST_F(GoddessTest, AMissingGoddessNameIsToldAndTheTalkGoesOn) {
    // The entry is kept so that it can be put back at the end, since the content tables are shared
    // by the tests.
    auto npc = GlobalCtrl::m_dicNPC["NPC1028"];
    GlobalCtrl::m_dicNPC.erase("NPC1028");
    NewRun(PlayerCareer::Warrior, false);
    UI_GoddessUI::OpenUI(0);
    Frames(2);
    EXPECT_NE(Tips().find("错误：NPC的ID<NPC1028>不存在"), std::string::npos) << Tips();
    EXPECT_FALSE(G()->IsBroken());
    TypeOut();
    G()->ButtonDialogPress();
    EXPECT_EQ(G()->m_curState, 1);
    GlobalCtrl::m_dicNPC["NPC1028"] = npc;
}

TEST_F(GoddessTest, MissingSkillsOrHomeGiveTheTipAndAWayBackToTheStartScreen) {
    // The third row keeps the place but names a scene that does not exist, so it is the arrival
    // point P2 that cannot be found.
    struct Case {
        const char* what;
        std::function<void()> remove;
        std::string tip;
    } cases[] = {
        {"skill", [] { GlobalCtrl::m_dicSkill.erase("SK1002"); }, "错误：技能的ID<SK1002>不存在"},
        {"place", [] { GlobalCtrl::m_dicPlace.erase("GP1001"); }, "错误：地点的ID<GP1001>不存在"},
        {"arrival", [] { GlobalCtrl::m_dicPlace["GP1001"]->m_sceneName = "NoSuchScene"; }, "没有到达点<P2>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skills = GlobalCtrl::m_dicSkill;
        auto places = GlobalCtrl::m_dicPlace;
        // Putting the copied tables back restores erased entries, but the scene name is changed
        // inside a place the copy may share, so it is saved and restored on its own.
        const std::string scene = places["GP1001"]->m_sceneName;
        c.remove();
        NewRun(PlayerCareer::Warrior, false);
        UI_GoddessUI::OpenUI(0);
        Frames(2);
        EXPECT_TRUE(G()->IsBroken());
        EXPECT_NE(Tips().find(c.tip), std::string::npos) << Tips();
        // Even a broken talk types out a line first; the click after it leads to the start screen.
        TypeOut();
        G()->ButtonDialogPress();
        Frames(2);
        EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI");
        EXPECT_TRUE(UI_StartMenuUI::m_UI->object()->activeSelf());
        GlobalCtrl::m_dicSkill = skills;
        GlobalCtrl::m_dicPlace = places;
        GlobalCtrl::m_dicPlace["GP1001"]->m_sceneName = scene;
    }
    // With everything back she greets as ever.
    UI_GoddessUI::OpenUI(0);
    Frames(2);
    // The broken mark belongs to one opening and must be cleared by the next.
    EXPECT_FALSE(G()->IsBroken());
}
