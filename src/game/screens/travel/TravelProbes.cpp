/*
 * Registers named queries that let a play script read travel state and open travel screens. Each
 * probe looks up the hero, the place or the NPC bodies when it is asked and answers with a string.
 * A missing hero or an unknown name gives "refused" or "false" instead of an error.
 */
#include "game/screens/travel/TravelProbes.h"

#include <functional>
#include <map>
#include <string>

#include "engine/script/PlayScript.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/screens/travel/UI_BigMapUI.h"
#include "game/screens/travel/UI_MiniMapUI.h"
#include "game/screens/travel/UI_NavigateUI.h"
#include "game/screens/travel/UI_PotionUI.h"
#include "game/screens/travel/UI_TeamUI.h"
#include "game/screens/travel/UI_TransferUI.h"
#include "game/world/NPCCtrl.h"

void RegisterTravelProbes() {
    using engine::PlayScript;
    PlayScript::RegisterProbe("strength", [] { return std::to_string(Player::GetStrength()); });
    PlayScript::RegisterArgProbe("openScreen", [](const std::string& name) {
        static const std::map<std::string, std::function<void()>> openers = {
            {"BigMap", &UI_BigMapUI::OpenUI},     {"MiniMap", &UI_MiniMapUI::OpenUI},
            {"Transfer", &UI_TransferUI::OpenUI}, {"Navigate", &UI_NavigateUI::OpenUI},
            {"Team", &UI_TeamUI::OpenUI},         {"Potion", &UI_PotionUI::OpenUI}};
        auto it = openers.find(name);
        // Both the name and a living hero object are needed before an opener runs. "open" means
        // the opener was called, not that the screen is known to show.
        if (it == openers.end() || !Player::m_playerCtrl.Get()) return std::string("refused");
        it->second();
        return std::string("open");
    });
    PlayScript::RegisterArgProbe("heroAtPoint", [](const std::string& name) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        // Without a current place the iterator is set to end(), so one test below covers both no
        // place and a place with no teleport points.
        auto list = Player::m_curPlace ? Player::m_dicTransferInfo.find(Player::m_curPlace->m_id)
                                       : Player::m_dicTransferInfo.end();
        if (!hero || list == Player::m_dicTransferInfo.end()) return std::string("false");
        for (const TransferInfo& t : list->second) {
            engine::Vector3 d = hero->transform().position() - t.m_pos;
            // Height is ignored, and 0.25 is 0.5 squared: offsets of 0.3 and 0.3 give 0.18 and
            // "true", while 0.3 and 0.4 give exactly 0.25 and "false".
            if (t.m_name == name) return std::string(d.x * d.x + d.z * d.z < 0.25f ? "true" : "false");
        }
        return std::string("false");
    });
    PlayScript::RegisterProbe("autoWalk", [] { return std::string(Player::m_isAutoGoing ? "true" : "false"); });
    PlayScript::RegisterArgProbe("nearNPC", [](const std::string& id) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        // The first body with this ID decides the answer, even if a later one with the same ID is
        // closer.
        for (NPCCtrl* body : GlobalCtrl::m_listNPCCtrl)
            if (hero && body && body->m_npc && body->m_npc->m_id == id)
                return std::string((hero->transform().position() - body->transform().position()).Magnitude() < 3 ? "true"
                                                                                                                    : "false");
        return std::string("false");
    });
}
