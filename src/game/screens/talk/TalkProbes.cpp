#include "game/screens/talk/TalkProbes.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/script/PlayScript.h"
#include "game/content/NPC.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/screens/travel/UI_NavigateUI.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"
#include "game/world/NPCCtrl.h"

void RegisterTalkProbes() {
    using engine::PlayScript;
    // Walks the hero up to the NPC's body in this place, as the navigation list does:
    // "walking", or "none" when the NPC is not here.
    PlayScript::RegisterArgProbe("walkToNPC", [](const std::string& id) {
        for (NPCCtrl* body : GlobalCtrl::m_listNPCCtrl)
            if (body && body->m_npc && body->m_npc->m_id == id && Player::m_playerCtrl.Get()) {
                UI_NavigateUI::AutoWalk(body->transform().position());
                return std::string("walking");
            }
        return std::string("none");
    });
    // Walks the hero to the first NPC here whose menu lists the option (who is in town varies
    // by day): that NPC's id, or "none".
    PlayScript::RegisterArgProbe("walkToNPCOffering", [](const std::string& option) {
        for (NPCCtrl* body : GlobalCtrl::m_listNPCCtrl) {
            if (!body || !body->m_npc || !Player::m_playerCtrl.Get()) continue;
            const auto& options = body->m_npc->m_listOptionID;
            if (std::find(options.begin(), options.end(), option) == options.end()) continue;
            UI_NavigateUI::AutoWalk(body->transform().position());
            return body->m_npc->m_id;
        }
        return std::string("none");
    });
    // Walks the hero to the nearest live monster that an accepted hunt counts, as a player
    // out on a job would: "walking", or "none" when no such monster is here.
    PlayScript::RegisterProbe("walkToMissionMonster", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("none");
        auto wanted = [](const CommonMonsterCtrl* m) {
            if (!m || m->m_isDying || !m->object()->activeInHierarchy() || !m->m_monster) return false;
            return std::any_of(Player::m_listMissionObject.begin(), Player::m_listMissionObject.end(), [m](const auto& mo) {
                const auto& kills = mo->m_mission->m_listKill;
                return std::find(kills.begin(), kills.end(), m->m_monster->m_id) != kills.end();
            });
        };
        const engine::Vector3 at = hero->transform().position();
        CommonMonsterCtrl* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
            if (!wanted(m)) continue;
            float d = (m->transform().position() - at).SqrMagnitude();
            if (d < best) best = d, nearest = m;
        }
        if (!nearest) return std::string("none");
        UI_NavigateUI::AutoWalk(nearest->transform().position());
        return std::string("walking");
    });
    // Today's offers, "mission@client" in list order; "none" without any.
    PlayScript::RegisterProbe("offers", [] {
        std::string s;
        for (const auto& mo : GameMission::m_listRandomMission)
            if (mo && mo->m_mission) s += (s.empty() ? "" : " ") + mo->m_mission->m_id + "@" + mo->m_clientID;
        return s.empty() ? std::string("none") : s;
    });
    // The accepted missions, "mission@client count/target days" each; "none" without any.
    PlayScript::RegisterProbe("missions", [] {
        std::string s;
        for (const auto& mo : Player::m_listMissionObject) {
            if (!mo || !mo->m_mission) continue;
            s += (s.empty() ? "" : " | ") + mo->m_mission->m_id + "@" + mo->m_clientID + " " +
                 std::to_string(mo->GetCurNum()) + "/" + std::to_string(mo->m_targetNum) + " " +
                 std::to_string(mo->m_leftDay) + "d";
        }
        return s.empty() ? std::string("none") : s;
    });
    // How many of the missions taken still want kills or items.
    PlayScript::RegisterProbe("missionsLeft", [] {
        int n = 0;
        for (const auto& mo : Player::m_listMissionObject)
            if (mo && mo->m_mission && mo->GetCurNum() < mo->m_targetNum) ++n;
        return std::to_string(n);
    });
    // Days of cool-down a mission has left ("0" for none).
    PlayScript::RegisterArgProbe("missionCD", [](const std::string& id) {
        auto it = Player::m_dicMissionCD.find(id);
        return std::to_string(it == Player::m_dicMissionCD.end() ? 0 : it->second);
    });
    // An NPC's favour ("none" for an id no NPC has).
    PlayScript::RegisterArgProbe("npcFavor", [](const std::string& id) {
        auto it = GlobalCtrl::m_dicNPC.find(id);
        return it == GlobalCtrl::m_dicNPC.end() || !it->second ? std::string("none") : std::to_string(it->second->m_favor);
    });
}
