/*
 * Resets the static state that saving and loading work on, then gives a test its own temporary
 * folder and a cleared world with a hero and a camera focus. A test starts a run with NewGame,
 * calls SaveLoadManager, and compares the file's bytes or the latest tip. Player, preferences and
 * tips are shared statics, so SetUp clears what an earlier test left there. NewGame relies on
 * SetUp having built the tables, since it looks its place up in them.
 */
#pragma once
// The built content, a fresh data folder per test, the hero and the camera focus that a
// save reads, and helpers to start a game and read the tips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/player/SMAddition.h"
#include "game/player/SaveLoadManager.h"
#include "game/player/StorageBox.h"
#include "game/screens/menus/UI_LogUI.h"

class SavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Clear();
        // Money and life are read from the preferences, so values left by an earlier test would
        // show up in this one.
        engine::Prefs::DeleteAll();
        engine::Random::Seed(77);
        Player::SeedRandomQueues(5);
        engine::Resources::SetRoot(ZARN_ASSET_DIR);
        GlobalCtrl::m_language = Language::Chinese;
        GlobalCtrl::InitAllDictionary(true);
        ASSERT_FALSE(GlobalCtrl::m_contentError.has_value()) << "the demo tables do not build";
        ModManager::m_state = 0;
        ModManager::m_modName.clear();
        UI_LogUI::m_state = false;
        for (auto& [key, box] : Player::m_dicStorageBox) box->Clear();
        Player::m_dicStorageBox.clear();  // a new game makes "101"-"103" again
        char tmpl[] = "/tmp/zarn-saves-XXXXXX";
        // mkdtemp writes the final name over the X's, so the template must be a writable array;
        // `dir` is copied from it only afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        SaveLoadManager::SetFolder(dir);
        hero = engine::Object::Create("Hero")->AddComponent<PlayerCtrl>();
        Player::m_playerCtrl = hero;
        focus = engine::Object::Create("CameraFocus");
        CameraCtrl::m_focus = &focus->transform();
        CameraCtrl::m_cameraDis = CameraCtrl::kDefaultDis;
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        engine::SetStderrLevel(engine::LogLevel::Error);
    }

    void TearDown() override {
        // The statics let go of the hero and the focus before the world that holds them is
        // cleared, so none points at a destroyed object.
        Player::m_playerCtrl.Reset(nullptr);
        CameraCtrl::m_focus = nullptr;
        Player::m_curPlace.reset();
        engine::World::Clear();
        SaveLoadManager::SetFolder("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A new game as the new-game screen starts it, standing in `placeID`.
    static void NewGame(PlayerCareer career, GameDifficulty difficulty = GameDifficulty::Normal, bool isPlus = false,
                        const std::string& placeID = "GP1001") {
        Player::m_gender = NPCGender::Male;
        Player::m_race = NPCRace::Human;
        Player::m_playerName = "存档测试";
        Player::Init(career);
        Player::SetDifficulty(difficulty, isPlus);
        GlobalCtrl::RefreshOneDay();
        Player::m_wearingSkill[0] = "SK1001";
        EnterPlace(placeID);
        GlobalCtrl::m_listCenterTipsWaiting.clear();  // the demo NPC placement's own notes
    }

    static void EnterPlace(const std::string& placeID) {
        auto it = GlobalCtrl::m_dicPlace.find(placeID);
        // A failed ASSERT returns from this helper only: the test is marked failed, but the caller
        // carries on with the old place.
        ASSERT_NE(it, GlobalCtrl::m_dicPlace.end()) << placeID;
        Player::m_curPlace = it->second;
        Player::m_isIndoor = false;
    }

    std::string PathOf(PlayerCareer career) const { return SaveLoadManager::GetFilePath(career); }

    // A missing file and an empty one both give "", so a test that must tell them apart checks
    // FileExists.
    std::string FileBytes(PlayerCareer career) const { return engine::ReadFile(PathOf(career)).value_or(""); }

    void WriteBytes(PlayerCareer career, const std::string& bytes) const {
        ASSERT_TRUE(engine::WriteFileAtomic(PathOf(career), bytes));
    }

    static std::string LastTip() {
        auto& tips = GlobalCtrl::m_listCenterTipsWaiting;
        return tips.empty() ? "" : tips.back();
    }

    static size_t TipCount() { return GlobalCtrl::m_listCenterTipsWaiting.size(); }

    std::string dir;
    PlayerCtrl* hero = nullptr;
    engine::Object* focus = nullptr;
};
