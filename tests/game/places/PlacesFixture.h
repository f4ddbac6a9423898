/*
 * Builds a complete headless game for each test and takes it down again afterwards. SetUp goes
 * from the engine through the tables and the HUD to a new game, and stops before any place is
 * loaded, so a test starts with no current place. Tests then call Load, which starts the loading
 * screen and steps frames through RunUntil until it has finished. Most game state is static and
 * shared, so the order of steps in SetUp and TearDown matters. Log lines are collected in the
 * fixture for later checks.
 */
#pragma once
// The headless game with the built-in tables, the world systems and a new Warrior game,
// stepped at 60 frames per second, for loading places and meeting what stands in them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Media.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/resources/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/app/WorldSystems.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/DeveloperGame.h"
#include "game/player/Player.h"
#include "game/world/PosCtrl.h"
#include "game/screens/travel/UI_LoadingUI.h"

class PlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zarn-places-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dataDir;
        // A failed ASSERT leaves SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(engine::App::Init(o));
        ASSERT_TRUE(engine::Window::Init());
        engine::InstallMedia();
        engine::InstallWorldSystems();
        // A fixed seed makes the random draws the same in each run.
        engine::Random::Seed(5);
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                // The lambda captures nothing, so the fixture reaches it through the self pointer.
                auto* t = static_cast<PlacesTest*>(self);
                t->logs.emplace_back(m);
                if (l == engine::LogLevel::Error) t->errors.emplace_back(m);
            },
            this);
        ModManager::m_state = 0;
        GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
        GlobalCtrl::InitAllDictionaryThread();
        ASSERT_FALSE(GlobalCtrl::m_contentError);
        GlobalCtrl::InitCenterTips();
        engine::Object* hud = engine::Templates::Instantiate("UIPrefab/GameUI");
        ASSERT_NE(hud, nullptr);
        // The HUD has to survive the scene changes that loading a place brings.
        engine::Object::DontDestroyOnLoad(hud);
        developer::NewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "测试", 0);
    }
    void TearDown() override {
        GlobalCtrl::JoinInitThread();  // the start screen, when a test ends there, builds the tables
        // The sink holds a pointer to this fixture, so it must be removed before the object goes
        // away.
        engine::SetLogSink(nullptr, nullptr);
        PosCtrl::ClearAll();
        engine::World::Clear();
        engine::NavMesh::Clear();
        std::error_code ec;
        // Links are removed without following them, so assets linked into dataDir stay untouched.
        // With the error code, a failed removal does not throw.
        std::filesystem::remove_all(dataDir, ec);
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::App::Frame(1.0 / 60);
    }
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before each frame, so one that already holds costs no frame; the
        // last call covers the final frame.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }
    static std::shared_ptr<GamePlace> Place(const std::string& id) { return GlobalCtrl::m_dicPlace.at(id); }
    // Loads the place and runs frames until the overlay hides; the frames it took.
    static int Load(const std::shared_ptr<GamePlace>& place, int loadType) {
        int start = engine::Time::frameCount;
        UI_LoadingUI::LoadPlace(place, loadType, false);
        EXPECT_TRUE(RunUntil([] { return !UI_LoadingUI::IsLoading(); }));
        return engine::Time::frameCount - start;
    }
    static int Load(const std::string& id, int loadType) { return Load(Place(id), loadType); }
    // The tips asked for so far, on screen or waiting.
    static std::string Tips() {
        std::string s;
        // Each tip ends in "|", so a search cannot match across two tips.
        for (const std::string& t : GlobalCtrl::m_listCenterTipsWaiting) s += t + "|";
        return s;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string dataDir;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
};
