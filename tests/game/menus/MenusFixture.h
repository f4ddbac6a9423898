#pragma once
// The headless game started to its menu with the demo content (no store login), and what
// the menu tests share: career files written from the live model, the tips asked for, and
// presses of the screens' buttons as a player makes them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/WorldSystems.h"
#include "engine/core/Files.h"
#include "engine/resources/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/core/UI_TipsCenterRowUI.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/startup/GameFixture.h"

class MenusTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::InstallWorldSystems();  // places load with their navmesh and physics
        UI_StartMenuUI::m_versionType = 0;
        // An earlier case in this process left the menu shown: without the reset the wait ends
        // before the scene loads, and the load then destroys what the case made.
        UI_StartMenuUI::m_menuShownMs = -1;
        engine::SceneManager::LoadScene("StartMenu");
        ASSERT_TRUE(RunUntil([] { return UI_StartMenuUI::m_menuShownMs >= 0; })) << "the menu never showed";
    }

    static std::string CurrentScreen() {
        UI_Base* cur = GlobalCtrl::GetCurUI();
        return cur ? cur->ClassName() : "none";
    }

    // Every tip asked for and not yet gone, on screen or waiting, joined by " | ".
    static std::string Tips() {
        std::string s;
        auto add = [&s](const std::string& t) { s += (s.empty() ? "" : " | ") + t; };
        for (UI_TipsCenterRowUI* row : UI_TipsCenterRowUI::m_listShowRow)
            if (row->m_textTips) add(row->m_textTips->text());
        for (const std::string& t : GlobalCtrl::m_listCenterTipsWaiting) add(t);
        return s;
    }

    // A new run of `career` as the new-game screen starts one, with the run state given,
    // written to its career file.
    static void WriteRun(PlayerCareer career, int gameState, const std::string& name = "勇者",
                         GameDifficulty difficulty = GameDifficulty::Normal) {
        Player::m_playerName = name;
        Player::Init(career);
        Player::SetDifficulty(difficulty, false);
        GlobalCtrl::RefreshOneDay();
        Player::m_wearingSkill[0] = "SK1001";
        Player::m_gameState = gameState;
        ASSERT_TRUE(engine::WriteFileAtomic(SaveLoadManager::GetFilePath(career), SaveLoadManager::WriteCareerFile(false)));
    }

    // A hero body standing in for the hero controller, so saves have a hero to save.
    engine::Object* MakeHero() {
        engine::Object* o = engine::Object::Create("Hero");
        Player::m_playerCtrl.Reset(o->AddComponent<PlayerCtrl>());
        return o;
    }
};
