// The daily refresh over the demo content: every NPC shown in a city stands on a point the
// city's scene has, and none is ever left without one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/world/PosCtrl.h"

namespace {

TEST(DemoCity, RefreshOneDayPutsShownNPCsOnScenePoints) {
    engine::World::Clear();
    ModManager::m_state = 0;
    GlobalCtrl::m_contentError.reset();
    GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    GlobalCtrl::InitAllDictionaryThread();
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    Player::Clear();
    Player::ClearRuntimeData();
    for (auto& [id, npc] : GlobalCtrl::m_dicNPC) npc->ClearRuntimeData();
    engine::Random::Seed(2024);

    int checkedCities = 0;
    for (auto& [placeID, place] : GlobalCtrl::m_dicPlace) {
        if (place->m_type != PlaceType::City || !engine::Resources::Exists("ScenePos/" + place->m_sceneName + ".bytes"))
            continue;
        ++checkedCities;
        PosCtrl::GetScenePos(place->m_sceneName);
        std::set<std::string> moved;
        for (int day = 0; day < 40; ++day) {
            GlobalCtrl::m_listCenterTipsWaiting.clear();
            GlobalCtrl::RefreshOneDay();
            // Every movable NPC has a point of its own besides the shared ones, so nobody is
            // ever left without a place to stand (that would be an error tip every few days).
            for (const std::string& tip : GlobalCtrl::m_listCenterTipsWaiting)
                ADD_FAILURE() << placeID << " day " << day << ": " << tip;
            std::set<std::string> taken;
            for (const auto& npc : place->m_listNPC) {
                if (!npc->m_isShow) continue;
                EXPECT_TRUE(PosCtrl::m_dicNPCPos.count(npc->m_posID)) << npc->m_id << " at " << npc->m_posID;
                EXPECT_TRUE(taken.insert(npc->m_posID).second) << npc->m_id << " shares " << npc->m_posID;
                if (npc->m_listPosID.size() > 1) moved.insert(npc->m_id + "@" + npc->m_posID);
            }
        }
        // The movable NPCs really move between their points.
        EXPECT_GT(moved.size(), 4u) << placeID;
        PosCtrl::ClearAll();
    }
    EXPECT_GE(checkedCities, 1);
    engine::World::Clear();
}

}  // namespace
