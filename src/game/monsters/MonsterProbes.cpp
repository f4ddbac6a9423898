#include "game/monsters/MonsterProbes.h"

#include <functional>
#include <string>

#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

namespace {
std::string CountLive(const std::function<bool(CommonMonsterCtrl&)>& test) {
    int n = 0;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
        if (m && m->object()->activeInHierarchy() && test(*m)) ++n;
    return std::to_string(n);
}
}  // namespace

void RegisterMonsterProbes() {
    engine::PlayScript::RegisterProbe("monsterNearHero", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("0");
        engine::Vector3 at = hero->transform().position();
        return CountLive([&](CommonMonsterCtrl& m) { return (m.transform().position() - at).SqrMagnitude() < 2.5f * 2.5f; });
    });
    engine::PlayScript::RegisterProbe("monsterAttacking", [] {
        return CountLive([](CommonMonsterCtrl& m) { return !m.m_isDying && m.m_attackTime > 0; });
    });
    engine::PlayScript::RegisterProbe("monsterDying", [] {
        return CountLive([](CommonMonsterCtrl& m) { return m.m_isDying; });
    });
}
