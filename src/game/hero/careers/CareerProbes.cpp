#include "game/hero/careers/CareerProbes.h"

#include <string>

#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/ProjectileFlight.h"

void RegisterCareerProbes() {
    using engine::PlayScript;
    // Whole MP below the limit.
    PlayScript::RegisterProbe("heroMPSpent", [] {
        return std::to_string((int)(Player::GetMPLimit(true) - Player::GetMP()));
    });
    // Monsters of the place below their HP limit (the dying included).
    PlayScript::RegisterProbe("monstersHurt", [] {
        int n = 0;
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
            if (m && m->m_hp < m->m_hpLimit) ++n;
        return std::to_string(n);
    });
    PlayScript::RegisterProbe("summons", [] { return std::to_string(GlobalCtrl::m_listSummonCtrl.size()); });
    PlayScript::RegisterProbe("shotsFlying", [] { return std::to_string(ProjectileList::Count()); });
}
