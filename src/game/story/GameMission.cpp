#include "game/story/GameMission.h"

#include "engine/core/Statics.h"

#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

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
