// What the monsters tell the folders below them (hooks of game/core/GameHooks.h).
#include <string>

#include "game/content/Monster.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"

namespace {
int MonstersInScene(const std::string& id) {
    int n = 0;
    // Monsters still playing their death stay in the list and count.
    for (const CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
        if (m && m->m_monster && m->m_monster->m_id == id) ++n;
    return n;
}

const bool kHooked = (GameHooks::Get().monstersInScene = &MonstersInScene, true);
}  // namespace
