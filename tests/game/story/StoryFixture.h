/*
 * Gives each story test an empty set of story records and a newly started Warrior game. The Add
 * helpers store a record in the GlobalCtrl tables and hand back the same shared pointer, so a test
 * can fill in more fields after adding it. Tests that call executors directly build on StoryTest;
 * those that need the queue to run by itself use StoryGameTest, which starts the headless app and
 * advances it with Frames. The tables, the queue and the tips are static, so SetUp and TearDown
 * have to empty them between tests.
 */
#pragma once
// The player model's small content set plus story records made in the test: events,
// plots, triggers, NPCs, monsters and places, with helpers to read the queue and the tips.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Media.h"
#include "engine/core/App.h"
#include "engine/app/WorldSystems.h"
#include "engine/render/Window.h"
#include "engine/resources/Templates.h"
#include "engine/ui/UI.h"
#include "game/core/UI_TipsCenterRowUI.h"

#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/PlayerFixture.h"
#include "game/startup/GameFixture.h"
#include "game/content/EventCondition.h"
#include "game/story/GameEvent.h"
#include "game/story/GamePlot.h"
#include "game/story/GameTrigger.h"

class StoryTest : public PlayerTest {
protected:
    // The tables and lists are emptied before StartNewGame, so the new game starts without records
    // from an earlier test.
    void SetUp() override {
        PlayerTest::SetUp();
        GlobalCtrl::m_dicEvent.clear();
        GlobalCtrl::m_dicPlot.clear();
        GlobalCtrl::m_dicTrigger.clear();
        GlobalCtrl::m_dicMonster.clear();
        GlobalCtrl::m_dicPlace.clear();
        GlobalCtrl::m_listMonsterCtrl.clear();
        GlobalCtrl::m_listNPCCtrl.clear();
        GlobalCtrl::m_curConditionResult = false;
        GlobalCtrl::m_curTrigger.reset();
        GlobalCtrl::m_sendGiftID.clear();
        EventCondition::m_eventRandomVal = 0;
        GameEvent::ClearQueue();
        StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
        // Comes last, so that tips raised while the game starts are not taken for a test's own.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }
    // The queue and body lists are emptied while the player state still exists; the base teardown
    // follows.
    void TearDown() override {
        GameEvent::ClearQueue();
        GlobalCtrl::m_listMonsterCtrl.clear();
        GlobalCtrl::m_listNPCCtrl.clear();
        PlayerTest::TearDown();
    }

    // The type is a plain int so that tests can make events outside the enum's table, such as 17
    // or 30. Adding an id again replaces the table entry, while a queue or test holding the old
    // record keeps it alive.
    static std::shared_ptr<GameEvent> AddEvent(const std::string& id, int type = 0, int valueInt = 0,
                                               float valueFloat = 0, const std::string& strID = "") {
        auto e = std::make_shared<GameEvent>();
        e->m_id = id;
        e->m_eventType = (GameEventType)type;
        e->m_valueInt = valueInt;
        e->m_valueFloat = valueFloat;
        e->m_strID = strID;
        GlobalCtrl::m_dicEvent[id] = e;
        return e;
    }
    // The name is built from the id, so a tip can be predicted: NPC1 shows as 人NPC1, or NPC NPC1
    // in English.
    static std::shared_ptr<NPC> AddNPC(const std::string& id, NPCGender gender = NPCGender::Female,
                                       const std::string& icon = "") {
        auto n = std::make_shared<NPC>();
        n->m_id = id;
        n->m_name.m_str = "人" + id;
        n->m_name.m_strTc = "人" + id;
        n->m_name.m_strEn = "NPC " + id;
        n->m_gender = gender;
        n->m_iconID = icon;
        GlobalCtrl::m_dicNPC[id] = n;
        return n;
    }
    static std::shared_ptr<GamePlot> AddPlot(const std::string& id, std::vector<std::string> cond = {}) {
        auto p = std::make_shared<GamePlot>();
        p->m_id = id;
        p->m_listCondition = std::move(cond);
        GlobalCtrl::m_dicPlot[id] = p;
        return p;
    }
    static std::shared_ptr<Monster> AddMonster(const std::string& id) {
        auto m = std::make_shared<Monster>();
        m->m_id = id;
        GlobalCtrl::m_dicMonster[id] = m;
        return m;
    }
    static std::shared_ptr<GamePlace> AddPlace(const std::string& id, std::vector<std::string> cond = {},
                                               PlaceType type = PlaceType::City) {
        auto p = std::make_shared<GamePlace>();
        p->m_id = id;
        p->m_type = type;
        p->m_listCondition = std::move(cond);
        GlobalCtrl::m_dicPlace[id] = p;
        return p;
    }
    // Returned by value and not stored in a table; the caller decides where it belongs.
    static EventCondition EC(std::vector<std::string> cond, std::vector<std::string> events, bool isElse = false,
                             bool refresh = false) {
        EventCondition ec;
        ec.m_listCondition = std::move(cond);
        ec.m_listEvent = std::move(events);
        ec.m_else = isElse;
        ec.m_refreshRandom = refresh;
        return ec;
    }

    // The queued event ids, space-separated, oldest first.
    static std::string Queued() {
        std::string s;
        // The separator goes in only once there is text, so two events give "EV1 EV10" with no
        // leading space.
        for (const auto& e : GameEvent::m_queueEvent) s += (s.empty() ? "" : " ") + e->m_id;
        return s;
    }
    // Every tip waiting to be shown, joined by '|', and forgotten.
    static std::string TakeTips() {
        std::string s;
        for (const auto& t : GlobalCtrl::m_listCenterTipsWaiting) s += (s.empty() ? "" : "|") + t;
        // Reading empties the list, so a second call returns only tips raised since.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        return s;
    }
};

// The same with the headless game running: frames, physics, step routines, the world
// update object with its story event queue, and the centre tips.
class StoryGameTest : public StoryTest {
protected:
    // The app starts after the new game is set up, and the update object is made once the world
    // systems are installed. One frame then passes before the test begins.
    void SetUp() override {
        StoryTest::SetUp();
        dataDir = StartHeadlessApp();
        // A failed assertion returns from SetUp at once, so nothing below runs without a data
        // folder.
        ASSERT_FALSE(dataDir.empty());
        engine::InstallWorldSystems();
        GlobalCtrl::InitCenterTips();
        engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("GlobalUpdate"));
        Frames();
    }
    // The data folder is removed after the game state is torn down, and a failed removal is
    // ignored.
    void TearDown() override {
        StoryTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    // At the default step, 60 frames make one second of game time.
    static void Frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::App::Frame(dt);
    }
    // Tips on screen and waiting, in order.
    static std::string AllTips() {
        // Unlike TakeTips this leaves the tips in place, so it can be called again, for example in
        // a failure message.
        std::string s;
        for (auto* row : UI_TipsCenterRowUI::m_listShowRow) s += (s.empty() ? "" : "|") + row->m_textTips->text();
        for (const auto& t : GlobalCtrl::m_listCenterTipsWaiting) s += (s.empty() ? "" : "|") + t;
        return s;
    }
    std::string dataDir;
};
