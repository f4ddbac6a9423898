// The demo story run by the story engine: every condition the tables hold reads without a
// content error or a missing-key tip, every event an EC row or place names exists, and
// every demo event of a type that runs now runs without failing in a new game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/Conversation.h"
#include "game/story/DialogOption.h"
#include "game/story/GameCondition.h"
#include "game/story/GameEvent.h"
#include "game/story/GameMission.h"
#include "game/story/GamePlot.h"
#include "game/story/GameTrigger.h"
#include "game/story/StoryError.h"

namespace {

class DemoStoryRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world and the preferences are process-wide, so both are emptied first, or an earlier
        // test could change what a new game looks like.
        engine::World::Clear();
        engine::Prefs::DeleteAll();
        // The resource root and the language are in place before the tables are loaded.
        engine::Resources::SetRoot(ZARN_ASSET_DIR);
        GlobalCtrl::m_language = Language::Chinese;
        GlobalCtrl::InitAllDictionary(true);
        // Everything later reads the tables, so a load error ends the setup here. The message is
        // evaluated only when the assertion fails, so the empty optional is not read on success.
        ASSERT_FALSE(GlobalCtrl::m_contentError.has_value()) << GlobalCtrl::m_contentError->what();
        // mkdtemp writes the final name over the XXXXXX, so this must be a writable array and not
        // a pointer to a literal. Afterwards tmpl holds the real path, which becomes the save
        // folder.
        char tmpl[] = "/tmp/zarn-demo-story-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        SaveLoadManager::SetFolder(tmpl);
        Player::m_playerName = "demo";
        Player::Init(PlayerCareer::Warrior);
        Player::SetDifficulty(GameDifficulty::Normal, false);
        Player::m_playerCtrl = engine::Object::Create("Hero")->AddComponent<PlayerCtrl>();
        // Starting the new game may leave tips or events behind; both are dropped so that the
        // tests see only what they cause themselves.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        GameEvent::ClearQueue();
    }
    void TearDown() override {
        // The static reference to the hero is let go before the world that holds the hero is
        // cleared.
        Player::m_playerCtrl.Reset(nullptr);
        engine::World::Clear();
    }

    // Every EC list of the tables with the name of its owner.
    static void ForEachECList(const std::function<void(const std::string&, const ListEC&)>& visit) {
        // The visitor gets the tables' own lists by reference, and the owner text is what makes a
        // failure traceable to a row. A new table with an EC list has to be added here, or the
        // tests built on this walk will pass over it.
        for (const auto& [id, e] : GlobalCtrl::m_dicEquipment) visit("EquipmentEC " + id, e->m_listPickEC);
        for (const auto& [id, s] : GlobalCtrl::m_dicSpecialItem) visit("SpecialItemEC " + id, s->m_listEC);
        for (const auto& [id, m] : GlobalCtrl::m_dicMonster) visit("MonsterEC " + id, m->m_listDeathEC);
        for (const auto& [id, n] : GlobalCtrl::m_dicNPC) visit("NPCEC " + id, n->m_listInteractEC);
        for (const auto& [id, o] : GlobalCtrl::m_dicNPCOption) visit("NPCOptionEC " + id, o->m_listEC);
        for (const auto& [id, o] : GlobalCtrl::m_dicDialogOption) visit("DialogOptionEC " + id, o->m_listEC);
        for (const auto& [id, t] : GlobalCtrl::m_dicTrigger) visit("GameTriggerEC " + id, t->m_listEC);
        for (const auto& [id, p] : GlobalCtrl::m_dicPlot) visit("PlotEC " + id, p->m_listEC);
        for (const auto& [id, c] : GlobalCtrl::m_dicConversation)
            for (const auto& line : c->m_listDialog) visit("DialogEC " + id, line.m_listEC);
    }
};

TEST_F(DemoStoryRunTest, EveryConditionReadsWithoutAContentErrorOrAMissingName) {
    // Pairs of owner and condition list. The EC rows come from the shared walk; the loops after it
    // add the conditions that plots, places, options, items, missions, event branches and dialog
    // lines carry themselves.
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
    ForEachECList([&](const std::string& owner, const ListEC& list) {
        for (const auto& ec : list) lists.emplace_back(owner, ec.m_listCondition);
    });
    for (const auto& [id, p] : GlobalCtrl::m_dicPlot) lists.emplace_back("Plot " + id, p->m_listCondition);
    for (const auto& [id, p] : GlobalCtrl::m_dicPlace) lists.emplace_back("GamePlace " + id, p->m_listCondition);
    for (const auto& [id, o] : GlobalCtrl::m_dicNPCOption) lists.emplace_back("NPCOption " + id, o->m_listCondition);
    for (const auto& [id, o] : GlobalCtrl::m_dicDialogOption)
        lists.emplace_back("DialogOption " + id, o->m_listCondition);
    for (const auto& [id, s] : GlobalCtrl::m_dicSpecialItem) lists.emplace_back("SpecialItem " + id, s->m_listCondition);
    for (const auto& [id, m] : GlobalCtrl::m_dicMission) lists.emplace_back("Mission " + id, m->m_listCondition);
    for (const auto& [id, e] : GlobalCtrl::m_dicEvent)
        for (const auto& cc : e->m_listCC) lists.emplace_back("GameEventCC " + id, cc.m_listCondition);
    for (const auto& [id, c] : GlobalCtrl::m_dicConversation)
        for (const auto& line : c->m_listDialog) lists.emplace_back("Conversation " + id, line.m_listCondition);
    // Empty tables would let the loops below pass without checking anything, so a minimum amount
    // of content is required.
    ASSERT_GT(lists.size(), 100u);

    // The NPC conditions with who "0" read the NPC being talked to.
    Player::m_curNPC = GlobalCtrl::m_dicNPC.begin()->first;
    for (const auto& [owner, list] : lists) {
        for (const std::string& item : list) {
            // Cleared for each item, so that a tip found afterwards belongs to the item named in
            // the failure.
            GlobalCtrl::m_listCenterTipsWaiting.clear();
            // Every alternative, not only up to the first that holds.
            for (const std::string& alt : GlobalCtrl::TranStringToList(item, '|')) {
                // The result is ignored, because true and false are both fine for a new game. What
                // counts is that the text can be read.
                EXPECT_NO_THROW(GameCondition::MeetCondition(std::string_view(alt))) << owner << ": " << alt;
            }
            // An unknown key or id does not throw but leaves a tip, so tips have to be turned into
            // failures separately.
            for (const auto& tip : GlobalCtrl::m_listCenterTipsWaiting)
                ADD_FAILURE() << owner << ": " << item << " -> " << tip;
        }
    }
}

TEST_F(DemoStoryRunTest, EveryEventAnECRowOrPlaceNamesExists) {
    // A condition that is false in a new game would hide a bad event id from a run, so the ids are
    // looked up directly without evaluating anything.
    ForEachECList([](const std::string& owner, const ListEC& list) {
        for (const auto& ec : list)
            for (const auto& id : ec.m_listEvent) EXPECT_TRUE(GlobalCtrl::m_dicEvent.count(id)) << owner << ": " << id;
    });
    // A place names its arrival events in a plain list without conditions, which the EC walk does
    // not reach.
    for (const auto& [id, p] : GlobalCtrl::m_dicPlace)
        for (const auto& ev : p->m_listEvent) EXPECT_TRUE(GlobalCtrl::m_dicEvent.count(ev)) << id << ": " << ev;
}

TEST_F(DemoStoryRunTest, EveryDemoEventOfATypeThatRunsNowRunsInANewGame) {
    Player::m_curNPC = "NPC1028";
    int ran = 0;
    // The events run one after another in table order on the same player, with no reset between
    // them, so each one meets the state left by those before it. A failure may therefore depend on
    // an earlier event.
    for (const auto& [id, e] : GlobalCtrl::m_dicEvent) {
        if (e->m_eventType == GameEventType::ScreenBlack) continue;  // needs the overlay's screen
        try {
            // Called directly and not through the queue, so an error arrives here instead of being
            // turned into a tip by the world update.
            e->ExecuteEvent();
            ++ran;
        } catch (const StoryError& err) {
            ADD_FAILURE() << id << ": " << err.what();
        }
        // Checked after a failure as well. A flag left set would hold back the whole queue in the
        // game.
        EXPECT_FALSE(GameEvent::m_isExecuting) << id;
    }
    // The skipped type and failed events do not count, so this guards against a loop that hardly
    // ran anything.
    EXPECT_GT(ran, 150);
    // The arrival, pick-up and death reactions queue only events that exist.
    for (const auto& [id, m] : GlobalCtrl::m_dicMonster) m->ExecuteDeathEC();
    // These runners only queue their events. No frame passes in this test, so the events stay in
    // the queue for the last check.
    for (const auto& [id, e] : GlobalCtrl::m_dicEquipment) e->ExecutePickEC();
    EXPECT_FALSE(GameEvent::m_queueEvent.empty());
}

}  // namespace
