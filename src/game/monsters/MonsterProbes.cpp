#include "game/monsters/MonsterProbes.h"

#include <functional>
#include <string>

#include "engine/script/PlayScript.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/SkillRangeCtrl.h"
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
bool OfKind(CommonMonsterCtrl& m, const std::string& icon) { return m.m_monster && m.m_monster->m_iconID == icon; }

// An effect of that name playing within `dis` of the monster, on the ground plane.
bool EffectNear(CommonMonsterCtrl& m, const char* name, float dis) {
    engine::Vector3 at = m.transform().position();
    for (engine::Object* o : engine::Object::Roots()) {
        if (!o->activeSelf() || o->name() != name) continue;
        engine::Vector3 p = o->transform().position();
        if ((p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z) < dis * dis) return true;
    }
    return false;
}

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
    // "true" while a live monster of the kind has just arrived about 1.5 behind the local
    // hero facing the hero's way, its arrival effect still playing at its feet (the demon
    // king's jump; walking up to the hero never looks like that).
    engine::PlayScript::RegisterArgProbe("monsterBehindHero", [](const std::string& icon) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("false");
        engine::Vector3 forward = hero->transform().forward();
        engine::Vector3 behind = hero->transform().position() - forward * 1.5f;
        return std::string(CountLive([&](CommonMonsterCtrl& m) {
                               engine::Vector3 d = m.transform().position() - behind;
                               return OfKind(m, icon) && !m.m_isDying && d.x * d.x + d.z * d.z < 1.2f * 1.2f &&
                                      engine::Vector3::Dot(m.transform().forward(), forward) > 0.95f &&
                                      EffectNear(m, "Transfer", 1);
                           }) != "0" ? "true" : "false");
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
    engine::PlayScript::RegisterProbe("monsterKills", [] {
        int n = 0;
        for (const auto& [id, kills] : Player::m_dicKillNum) n += kills;
        return std::to_string(n);
    });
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
