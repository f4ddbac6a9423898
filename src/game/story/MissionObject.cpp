#include "game/story/MissionObject.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/player/Player.h"
#include "game/story/GameMission.h"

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
