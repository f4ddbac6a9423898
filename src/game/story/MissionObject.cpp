#include "game/story/MissionObject.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/core/GameHooks.h"
#include "game/player/Player.h"
#include "game/story/GameMission.h"
#include "game/story/GameTrigger.h"
#include "game/story/UI_ConversationUI.h"

std::vector<std::shared_ptr<MissionObject>> MissionObject::m_listPool;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(MissionObject::m_listPool);
}  // namespace

std::shared_ptr<MissionObject> MissionObject::GetOne(const std::shared_ptr<GameMission>& mission,
                                                     const std::string& clientID) {
    std::shared_ptr<MissionObject> mo;
    if (!m_listPool.empty()) {
        mo = m_listPool.front();
        m_listPool.erase(m_listPool.begin());
    } else {
        mo = std::make_shared<MissionObject>();
    }
    if (mission) {
        mo->m_mission = mission;
        mo->m_clientID = clientID;
        mo->m_leftDay = mission->m_timeLimit;
        mo->m_curKillNum = 0;
        // The target is drawn by the story engine; a reused instance keeps none of its old one.
        mo->m_itemID.clear();
        mo->m_targetNum = 0;
    }
    return mo;
}

void MissionObject::Recycle() {
    auto self = shared_from_this();
    if (std::find(m_listPool.begin(), m_listPool.end(), self) == m_listPool.end()) m_listPool.push_back(self);
}

bool MissionObject::IsComplete() const {
    if (m_mission && m_mission->m_type == GameMissionType::AdventureKill) return m_curKillNum >= m_targetNum;
    return Player::GetItemNum(m_itemID) >= m_targetNum;
}

void MissionObject::CheckKillNum(const std::string& monsterID) {
    if (!m_mission || m_mission->m_type != GameMissionType::AdventureKill) return;
    const auto& kills = m_mission->m_listKill;
    if (std::find(kills.begin(), kills.end(), monsterID) != kills.end()) ++m_curKillNum;
}

namespace {
void RemoveNewMission(const std::string& id) { std::erase(Player::m_listNewMission, id); }

// A day passed: every taken mission counts down, and one out of days fails and cools down.
void MissionsOneDay() {
    for (int i = (int)Player::m_listMissionObject.size() - 1; i >= 0; --i) {
        auto mo = Player::m_listMissionObject[i];
        if (--mo->m_leftDay > 0) continue;
        std::string id;
        if (mo->m_mission) {
            id = mo->m_mission->m_id;
            Player::m_dicMissionCD[id] = mo->m_mission->m_cd;
        }
        mo->ExecuteFail();
        mo->Recycle();
        Player::m_listMissionObject.erase(Player::m_listMissionObject.begin() + i);
        RemoveNewMission(id);
    }
}
const bool kDayHooked = (GameHooks::Get().dayMissions = &MissionsOneDay, true);

// A new game: the taken missions go back to their pool and the triggers start afresh.
void PlayerCleared() {
    for (auto& mo : Player::m_listMissionObject) mo->Recycle();
    Player::m_listMissionObject.clear();
    GameTrigger::ClearRuntimeData();
}
const bool kClearHooked = (GameHooks::Get().playerCleared = &PlayerCleared, true);
}  // namespace

bool Player::CheckMissionComplete() {
    for (size_t i = 0; i < m_listMissionObject.size(); ++i) {
        auto mo = m_listMissionObject[i];
        if (mo->m_clientID != m_curNPC || !mo->IsComplete()) continue;
        std::string id;
        if (mo->m_mission) {
            id = mo->m_mission->m_id;
            m_dicMissionCD[id] = mo->m_mission->m_cd;
        }
        mo->ExecuteFinish();
        if (mo->m_mission && !mo->m_mission->m_conversationID.empty())
            UI_ConversationUI::ShowOne(mo->m_mission->m_conversationID);
        mo->Recycle();
        std::erase(m_listMissionObject, mo);
        RemoveNewMission(id);
        GameHooks::Call(GameHooks::Get().hudChanged);
        return true;
    }
    return false;
}
