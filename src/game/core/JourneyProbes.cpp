#include "game/core/JourneyProbes.h"

#include <limits>
#include <string>

#include "engine/resources/Json.h"
#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/content/Monster.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/screens/life/LifeProbes.h"
#include "game/screens/travel/UI_NavigateUI.h"
#include "game/world/InteractCtrl.h"

namespace {

bool Fights(const CommonMonsterCtrl* m) { return m && !m->m_isDying && m->object()->activeInHierarchy(); }

// Starts the hero walking to the nearest live monster (of the kind `icon` unless empty).
std::string WalkToNearest(const std::string& icon) {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (!hero) return "none";
    const engine::Vector3 at = hero->transform().position();
    CommonMonsterCtrl* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        if (!Fights(m) || (!icon.empty() && (!m->m_monster || m->m_monster->m_iconID != icon))) continue;
        float d = (m->transform().position() - at).SqrMagnitude();
        if (d < best) best = d, nearest = m;
    }
    if (!nearest) return "none";
    UI_NavigateUI::AutoWalk(nearest->transform().position());
    return "walking";
}

}  // namespace

void RegisterJourneyProbes() {
    using engine::PlayScript;
    // Starts the hero walking on the navigation mesh to the nearest live monster, as a
    // player heading for a fight would: "walking", or "none" with no monster or hero.
    PlayScript::RegisterProbe("walkToMonster", [] { return WalkToNearest(""); });
    // The same toward the nearest live monster of one kind (its icon, "Lucifer"; empty: of
    // any kind): a boss sought out past its guards.
    PlayScript::RegisterArgProbe("walkToMonsterOf", [](const std::string& icon) { return WalkToNearest(icon); });
    // Live monsters within the given units of the hero: where a shooter stops to fight
    // ("refused" for a reach that is no number).
    PlayScript::RegisterArgProbe("monstersWithin", [](const std::string& arg) {
        float reach = 0;
        if (!engine::cell::ParseFloat(arg, reach)) return std::string("refused");
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("0");
        const engine::Vector3 at = hero->transform().position();
        int n = 0;
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
            if (Fights(m) && (m->transform().position() - at).SqrMagnitude() < reach * reach) ++n;
        return std::to_string(n);
    });
    // Walks the hero on the navigation mesh up to the object (the bed, a box, a trigger of
    // the scene), as a player heads for it: "walking", or "none" without such an object or
    // hero.
    PlayScript::RegisterArgProbe("walkTo", [](const std::string& name) {
        InteractCtrl* c = FindInteractable(name);
        engine::Object* o = c ? c->object() : engine::Object::Find(name);
        if (!o || !Player::m_playerCtrl.Get()) return std::string("none");
        UI_NavigateUI::AutoWalk(o->transform().position());
        return std::string("walking");
    });
    // Monster blows of the given attack until the hero falls, as a pack would deal them: a
    // rolled dodge only delays the fall. "fell", "stood" after twenty blows, "none" with no
    // hero, or "refused" for an attack that is no number.
    PlayScript::RegisterArgProbe("heroFalls", [](const std::string& arg) {
        float attack = 0;
        if (!engine::cell::ParseFloat(arg, attack)) return std::string("refused");
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("none");
        for (int i = 0; i < 20 && !Player::m_isDying && Player::GetHP() > 0; ++i)
            hero->BeAttack(BattleAttribute::Physic, attack, 0);
        return std::string(Player::m_isDying || Player::GetHP() <= 0 ? "fell" : "stood");
    });
    // Strength below its limit: a night's sleep brings it to 0 at any level.
    PlayScript::RegisterProbe("strengthGap",
                              [] { return std::to_string(Player::m_strengthLimit - Player::GetStrength()); });
    // Chests lying in the place, dropped by monsters or a full bag.
    PlayScript::RegisterProbe("chests", [] { return std::to_string(GlobalCtrl::m_listBoxCtrl.size()); });
}
