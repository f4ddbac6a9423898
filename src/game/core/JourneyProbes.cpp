#include "game/core/JourneyProbes.h"

#include <limits>
#include <string>

#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/screens/travel/UI_NavigateUI.h"

void RegisterJourneyProbes() {
    using engine::PlayScript;
    // Starts the hero walking on the navigation mesh to the nearest live monster, as a
    // player heading for a fight would: "walking", or "none" with no monster or hero.
    PlayScript::RegisterProbe("walkToMonster", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("none");
        const engine::Vector3 at = hero->transform().position();
        CommonMonsterCtrl* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
            if (!m || m->m_isDying || !m->object()->activeInHierarchy()) continue;
            float d = (m->transform().position() - at).SqrMagnitude();
            if (d < best) best = d, nearest = m;
        }
        if (!nearest) return std::string("none");
        UI_NavigateUI::AutoWalk(nearest->transform().position());
        return std::string("walking");
    });
    // Chests lying in the place, dropped by monsters or a full bag.
    PlayScript::RegisterProbe("chests", [] { return std::to_string(GlobalCtrl::m_listBoxCtrl.size()); });
}
