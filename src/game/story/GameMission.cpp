/*
 * Loads the mission table into shared definitions and keeps the missions offered today. InitAll
 * fills the id dictionary and the NPC and adventure lists; the daily refresh draws from those
 * lists into m_listRandomMission and notes the clients in m_listRandomClientID. The marker hook
 * reads that state through the two query methods, and AcceptOffer moves an offer into the player's
 * accepted missions. InitAll must run before a refresh, and the NPC dictionary must be filled
 * before either.
 */
#include "game/story/GameMission.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"

#include "game/content/NPC.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/TalkHooks.h"
#include "game/player/Player.h"
#include "game/story/GameCondition.h"
#include "game/story/MissionObject.h"
#include "game/world/MiniMapTagCtrl.h"

engine::JsonDocument GameMission::m_jsonData;
std::vector<std::shared_ptr<GameMission>> GameMission::m_listNPCMission;
std::vector<std::shared_ptr<GameMission>> GameMission::m_listAdventureMission;
std::vector<std::shared_ptr<MissionObject>> GameMission::m_listRandomMission;
std::vector<std::string> GameMission::m_listRandomClientID;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameMission::m_jsonData, GameMission::m_listNPCMission,
                                                 GameMission::m_listAdventureMission, GameMission::m_listRandomMission,
                                                 GameMission::m_listRandomClientID);
}  // namespace

void GameMission::InitAll() {
    auto& dic = GlobalCtrl::m_dicMission;
    dic.clear();
    m_listNPCMission.clear();
    m_listAdventureMission.clear();
    ForEachRow(m_jsonData, "Mission", [&](const TableRow& r) {
        auto m = std::make_shared<GameMission>();
        m->m_id = r.Str("id");
        m->m_name = r.Info("name");
        m->m_description = r.Info("description");
        m->m_dialog = r.Info("dialog");
        m->m_conversationID = r.Str("conversationID");
        m->m_timeLimit = r.Int("timeLimit");
        m->m_cd = r.Int("cd");
        int type = r.Int("type");
        if (type < 0 || type > 2) r.Fail("type", "must be 0 (NPC), 1 (gather) or 2 (kill)");
        m->m_type = (GameMissionType)type;
        int level = r.Int("level");
        if (level < 0 || level > 5) r.Warn("level", "is not 0 (E) .. 5 (S)");
        m->m_level = (CareerLevel)level;
        m->m_listCondition = r.List("condition");
        m->m_listClient = r.List("client");
        // An unknown client keeps its place in the list, so the refresh looks each id up again.
        // With the NPC dictionary still empty, every client would be warned about here.
        for (const std::string& id : m->m_listClient)
            if (!GlobalCtrl::m_dicNPC.count(id)) r.Warn("client", "no NPC \"" + id + "\"; it is never offered for them");
        if (m->m_listClient.empty()) r.Warn("client", "no client; the mission is never offered");
        m->m_listGather = r.List("gather");
        m->m_listKill = r.List("kill");
        m->m_killNum[0] = r.Int("killNum1");
        m->m_killNum[1] = r.Int("killNum2");
        m->m_money = r.Int("money");
        m->m_score = r.Int("score");
        m->m_relationship = r.Int("relationship");
        m->m_listReward = r.List("reward");
        if (!dic.emplace(m->m_id, m).second) r.Fail("id", "duplicate id");
        (m->m_type == GameMissionType::Common ? m_listNPCMission : m_listAdventureMission).push_back(m);
    });
}

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Held in memory for the whole run, so the daily refresh makes no new lists.
std::vector<std::string> m_tmpListClient;   // busy clients
std::vector<std::string> m_tmpListClient2;  // candidate clients
// Ids of the accepted missions. Eligible reads this list, so it must be filled before the first
// candidate is tested.
std::vector<std::string> m_tmpListMissionID;
std::vector<std::shared_ptr<GameMission>> m_tmpListMission;

bool IsNPC(const std::string& id) { return GlobalCtrl::m_dicNPC.count(id) > 0; }

// Whether `m` may be offered today: its conditions hold, it is not accepted, no cool-down.
bool Eligible(const GameMission& m) {
    return !Contains(m_tmpListMissionID, m.m_id) && !Player::m_dicMissionCD.count(m.m_id) &&
           GameCondition::MeetConditionSafe(m.m_listCondition, "Mission " + m.m_id);
}

// Makes an offer; a mission whose content cannot make one is logged and passed by.
bool Offer(const std::shared_ptr<GameMission>& m, const std::string& clientID) {
    // GetOne finishes before push_back adds anything, so a throw from it leaves the offer list as
    // it was. The false result lets the NPC loop keep that client free for a later mission.
    try {
        GameMission::m_listRandomMission.push_back(MissionObject::GetOne(m, clientID));
        return true;
    } catch (const std::exception& e) {
        engine::LogWarning("mission " + m->m_id + " is not offered: " + e.what());
        return false;
    }
}
}  // namespace

namespace {
// The marker over an NPC's head shows whether it offers a mission or has one to hand in.
const bool kTagHooked = [] {
    TalkHooks::MissionTagHook() = [](MissionTagCtrl* tag, engine::Vector3 pos,
                                      const std::string& npcID) -> MissionTagCtrl* {
        // An NPC can have both a finished mission and an offer; the hand-in look then wins, since
        // SetHandIn gets handIn alone. An empty npcID counts as neither.
        const bool handIn = !npcID.empty() && GameMission::HasMissionToHandIn(npcID);
        const bool offer = !npcID.empty() && GameMission::OffersMission(npcID);
        if (!handIn && !offer) {
            if (tag) tag->Recycle();
            return nullptr;
        }
        if (!tag) tag = MissionTagCtrl::GetOne();
        if (!tag) return nullptr;
        tag->SetPosition(pos);
        tag->SetHandIn(handIn);
        return tag;
    };
    return true;
}();
}  // namespace

// The day turns here, with the missions it offers.
void GlobalCtrl::RefreshOneDay() {
    ++Player::m_day;
    Player::m_dayRandomA = engine::Random::Range(0, 10);
    Player::m_dayRandomB = engine::Random::Range(0, 100);
    RefreshAllNPCPos();
    for (auto& [id, npc] : m_dicNPC)
        if (npc) npc->ClearOneDayData();
    Player::UpdateOneDay();
    // After the tick, so missions that failed or cooled down today are settled first.
    GameMission::RefreshRandomMission();
}

void GameMission::RefreshRandomMission() {
    for (auto& mo : m_listRandomMission)
        if (mo) mo->Recycle();
    m_listRandomMission.clear();
    m_tmpListClient.clear();
    m_tmpListMissionID.clear();
    for (const auto& mo : Player::m_listMissionObject) {
        if (!mo || !mo->m_mission) continue;
        // The client of an accepted mission is busy: neither kind of mission is drawn for it while
        // that mission is still in the player's list.
        m_tmpListClient.push_back(mo->m_clientID);
        m_tmpListMissionID.push_back(mo->m_mission->m_id);
    }

    // Adventure missions: one a level, drawn among that level's candidates.
    m_tmpListMission.clear();
    for (const auto& m : m_listAdventureMission)
        if (m && !m->m_listClient.empty() && IsNPC(m->m_listClient[0]) && !Contains(m_tmpListClient, m->m_listClient[0]) &&
            Eligible(*m))
            m_tmpListMission.push_back(m);
    // Each pass takes out the drawn mission's whole level, itself included, even when Offer
    // failed, so the loop must end. With candidates of levels 0, 0 and 2 it runs twice and makes
    // at most two offers.
    while (!m_tmpListMission.empty()) {
        // A copy of the pointer, not a reference: erase_if below moves and destroys elements of
        // this list while its predicate still reads m. The index relies on Range leaving out its
        // upper bound.
        std::shared_ptr<GameMission> m = m_tmpListMission[(size_t)engine::Random::Range(0, (int)m_tmpListMission.size())];
        // The poster is not added to the busy clients, so one NPC may post missions of several
        // levels and still be drawn for an NPC mission below.
        Offer(m, m->m_listClient[0]);
        std::erase_if(m_tmpListMission, [&m](const auto& c) { return c->m_level == m->m_level; });
    }

    // NPC missions: one a day for each NPC who is free and likes the hero well enough.
    for (const auto& m : m_listNPCMission) {
        if (!m || !Eligible(*m)) continue;
        m_tmpListClient2.clear();
        for (const std::string& id : m->m_listClient) {
            auto it = GlobalCtrl::m_dicNPC.find(id);
            if (it == GlobalCtrl::m_dicNPC.end() || !it->second || Contains(m_tmpListClient, id)) continue;
            if (it->second->GetRelationship() >= -10) m_tmpListClient2.push_back(id);
        }
        if (m_tmpListClient2.empty()) continue;
        const std::string client = m_tmpListClient2[(size_t)engine::Random::Range(0, (int)m_tmpListClient2.size())];
        // The client becomes busy only once the offer exists. Missions are tried in table order,
        // so an earlier row gets first pick of the free NPCs.
        if (Offer(m, client)) m_tmpListClient.push_back(client);
    }

    // Collected before the sort, so the ids stand in the order the offers were made: adventure
    // clients first, then those of the NPC missions.
    m_listRandomClientID.clear();
    for (const auto& mo : m_listRandomMission)
        if (!Contains(m_listRandomClientID, mo->m_clientID)) m_listRandomClientID.push_back(mo->m_clientID);

    // Highest level first, by this exchange walk; it settles the order of equal levels.
    auto& list = m_listRandomMission;
    // The inner loop has to start at 0; from i + 1 the same test would put the lowest level first.
    // Levels 1, 3, 2 stay as they are for i = 0, become 3, 1, 2 for i = 1 and end as 3, 2, 1.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < list.size(); ++j)
            if ((int)list[j]->m_mission->m_level < (int)list[i]->m_mission->m_level) std::swap(list[i], list[j]);
}

bool GameMission::OffersMission(const std::string& npcID) { return Contains(m_listRandomClientID, npcID); }

bool GameMission::HasMissionToHandIn(const std::string& npcID) {
    return std::any_of(Player::m_listMissionObject.begin(), Player::m_listMissionObject.end(),
                       [&npcID](const auto& mo) { return mo && mo->m_clientID == npcID && mo->IsComplete(); });
}

void GameMission::AcceptOffer(const std::shared_ptr<MissionObject>& offer) {
    if (!offer || !offer->m_mission) return;
    Player::m_listMissionObject.push_back(offer);
    // The accepted offer leaves the list first, because the loop below recycles by client id and
    // would otherwise recycle the object the player now holds.
    std::erase(m_listRandomMission, offer);
    // Walks from the back, so an erase shifts only entries already visited.
    for (int i = (int)m_listRandomMission.size() - 1; i >= 0; --i) {
        if (m_listRandomMission[i]->m_clientID != offer->m_clientID) continue;
        m_listRandomMission[i]->Recycle();
        m_listRandomMission.erase(m_listRandomMission.begin() + i);
    }
    std::erase(m_listRandomClientID, offer->m_clientID);
    Player::m_listNewMission.push_back(offer->m_mission->m_id);
}
