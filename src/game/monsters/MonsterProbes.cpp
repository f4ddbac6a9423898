#include "game/monsters/MonsterProbes.h"

#include <functional>
#include <string>

#include "engine/core/Statics.h"
#include "engine/script/PlayScript.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/SkillRangeCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/monsters/kinds/M_LuciferCtrl.h"
#include "game/player/Player.h"

namespace {
std::string CountLive(const std::function<bool(CommonMonsterCtrl&)>& test) {
    int n = 0;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
        if (m && m->object()->activeInHierarchy() && test(*m)) ++n;
    return std::to_string(n);
}
int KillTotal() {
    int n = 0;
    for (const auto& [id, kills] : Player::m_dicKillNum) n += kills;
    return n;
}
// The kill total when a script last marked it: a shared stretch counts its own kills,
// whatever the career's earlier fights left in the save.
int g_killMark = 0;
const bool kFresh = engine::Statics::Keep(g_killMark);

bool OfKind(CommonMonsterCtrl& m, const std::string& icon) { return m.m_monster && m.m_monster->m_iconID == icon; }

// A telegraph's effect plays at the caster's feet or a little above.
bool Telegraphing(CommonMonsterCtrl& m) {
    engine::Vector3 at = m.transform().position();
    for (engine::Object* o : engine::Object::Roots()) {
        const std::string& n = o->name();
        if (!o->activeSelf() || (n != "FirePrepare" && n != "EarthPrepare" && n != "DarkStorm")) continue;
        engine::Vector3 p = o->transform().position();
        if ((p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z) < 1.5f * 1.5f) return true;
    }
    return false;
}
}  // namespace

void RegisterMonsterProbes() {
    // "true" while a live monster of the kind (its icon) shows its red warning decal.
    engine::PlayScript::RegisterArgProbe("monsterDecal", [](const std::string& icon) {
        return std::string(CountLive([&](CommonMonsterCtrl& m) {
                               SkillRangeCtrl* d = m.skillRange();
                               return OfKind(m, icon) && d && d->object()->activeSelf();
                           }) != "0" ? "true" : "false");
    });
    // "true" while a live monster of the kind plays its skill's telegraph.
    engine::PlayScript::RegisterArgProbe("monsterTelegraph", [](const std::string& icon) {
        return std::string(CountLive([&](CommonMonsterCtrl& m) { return OfKind(m, icon) && Telegraphing(m); }) != "0"
                               ? "true"
                               : "false");
    });
    // How many times the live demon kings have jumped behind the hero.
    engine::PlayScript::RegisterProbe("luciferJumps", [] {
        int n = 0;
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
            if (auto* l = dynamic_cast<M_LuciferCtrl*>(m); l && l->object()->activeInHierarchy()) n += l->jumpCount();
        return std::to_string(n);
    });
    // Live monsters of the kind (dying ones included).
    engine::PlayScript::RegisterArgProbe("monsterAlive", [](const std::string& icon) {
        return CountLive([&](CommonMonsterCtrl& m) { return OfKind(m, icon); });
    });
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
    // Kills the player has counted, of every kind.
    engine::PlayScript::RegisterProbe("monsterKills", [] { return std::to_string(KillTotal()); });
    engine::PlayScript::RegisterProbe("markKills", [] {
        g_killMark = KillTotal();
        return std::string("marked");
    });
    engine::PlayScript::RegisterProbe("killsSinceMark", [] { return std::to_string(KillTotal() - g_killMark); });
    // What kills have paid since the first time a script asked: "none", "money", "exp" or
    // "money and exp" (a level gained counts as experience).
    engine::PlayScript::RegisterProbe("rewardsSinceFirstAsked", [] {
        static const int money = Player::GetMoney(), level = Player::m_info.m_level, exp = Player::m_exp;
        bool m = Player::GetMoney() > money;
        bool e = Player::m_info.m_level > level || (Player::m_info.m_level == level && Player::m_exp > exp);
        return std::string(m && e ? "money and exp" : m ? "money" : e ? "exp" : "none");
    });
    // "true" once the local hero has lost HP.
    engine::PlayScript::RegisterProbe("heroHurt", [] {
        return std::string(Player::m_playerCtrl.Get() && Player::GetHP() < Player::GetHPLimit(true) ? "true" : "false");
    });
}
