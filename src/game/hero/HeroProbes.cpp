// What play scripts may ask about the heroes: how far the local hero stands from the place's
// arrival point, how many other players' heroes stand in the place and whether the first has
// walked away, whether the camera has caught up with the hero, and its animation state; the
// hero's HP and MP below their limits, a skill slot's cool-down, dying, items held. Some
// probes act, for scripts that play a fight without a monster or a skill screen: "heroHit"
// (a hit of the given attack, as a monster deals it), "heroGive" (an item into the bags) and
// "heroSkillExp" (a skill's experience).
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/script/PlayScript.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/CameraCtrl.h"
#include "game/hero/HeroProbes.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"
#include "game/world/PosCtrl.h"
#include "game/world/PosInfo.h"

namespace {
// Whole units on the ground from "P1"; "none" without a hero or point.
std::string Travel(PlayerCtrl* hero) {
    auto it = PosCtrl::m_dicPlayerPos.find("P1");
    if (!hero || it == PosCtrl::m_dicPlayerPos.end()) return "none";
    engine::Vector3 d = hero->transform().position() - it->second->m_pos;
    return std::to_string((int)std::floor(std::sqrt(d.x * d.x + d.z * d.z)));
}

// The other players' heroes standing in this place, in the order they arrived (a copy whose
// owner has not sent its first state yet still waits far below the ground).
std::vector<PlayerCtrl*> RemoteHeroes() {
    std::vector<PlayerCtrl*> out;
    for (const auto& h : NetworkPlayer::m_listPlayerCtrl)
        if (PlayerCtrl* p = h.Get(); p && p != Player::m_playerCtrl.Get() && p->object()->activeSelf() &&
                                     p->transform().position().y > -100)
            out.push_back(p);
    return out;
}
}  // namespace

void RegisterHeroProbes() {
    using engine::PlayScript;
    PlayScript::RegisterProbe("heroTravel", [] { return Travel(Player::m_playerCtrl.Get()); });
    // Room games: lets a script wait for the other player before acting.
    PlayScript::RegisterProbe("remoteHeroes", [] { return std::to_string(RemoteHeroes().size()); });
    // "true" once the first other hero has walked 3 units or more from "P1" (heroes arrive
    // a unit or so apart).
    PlayScript::RegisterProbe("remoteHeroAway", [] {
        auto heroes = RemoteHeroes();
        std::string t = Travel(heroes.empty() ? nullptr : heroes.front());
        return std::string(t != "none" && std::stoi(t) >= 3 ? "true" : "false");
    });
    // The camera focus within a unit of the hero.
    PlayScript::RegisterProbe("cameraFollows", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero || !CameraCtrl::m_focus) return std::string("false");
        float d = engine::Vector3::Distance(CameraCtrl::m_focus->position(), hero->transform().position());
        return std::string(d < 1 ? "true" : "false");
    });
    // Whole points below the limits (0 when full).
    PlayScript::RegisterProbe("heroHPGap", [] {
        return std::to_string((int)std::lround(Player::GetHPLimit(true) - Player::GetHP()));
    });
    // Whether HP is below a share of its limit ("0.5": under half), the cue to drink.
    PlayScript::RegisterArgProbe("heroHPBelow", [](const std::string& arg) {
        char* end = nullptr;
        double share = std::strtod(arg.c_str(), &end);
        if (arg.empty() || *end != '\0') return std::string("refused");
        return std::string(Player::GetHP() < share * Player::GetHPLimit(true) ? "true" : "false");
    });
    PlayScript::RegisterProbe("heroMPGap", [] {
        return std::to_string((int)std::lround(Player::GetMPLimit(true) - Player::GetMP()));
    });
    PlayScript::RegisterProbe("heroDying", [] { return std::string(Player::m_isDying ? "true" : "false"); });
    PlayScript::RegisterProbe("heroLives", [] { return std::to_string(Player::GetLife()); });
    PlayScript::RegisterArgProbe("skillCD", [](const std::string& slot) {
        int i = std::atoi(slot.c_str());
        if (i < 0 || i >= UI_GameUI::kSkillNum) return std::string("none");
        return std::to_string((int)UI_GameUI::m_skillCD[i]);
    });
    PlayScript::RegisterArgProbe("itemNum", [](const std::string& id) { return std::to_string(Player::GetItemNum(id)); });
    PlayScript::RegisterArgProbe("heroHit", [](const std::string& attack) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("none");
        hero->BeAttack(BattleAttribute::Physic, (float)std::atof(attack.c_str()), 0);
        return std::string("hit");
    });
    PlayScript::RegisterArgProbe("heroGive", [](const std::string& id) {
        Player::GetItem(id, false);
        return std::to_string(Player::GetItemNum(id));
    });
    // "SK1040/2000": experience for an owned skill, as a trainer's lessons pay it; the skill's level.
    PlayScript::RegisterArgProbe("heroSkillExp", [](const std::string& arg) {
        size_t slash = arg.find('/');
        if (slash == std::string::npos) return std::string("refused");
        const std::string id = arg.substr(0, slash);
        char* end = nullptr;
        long exp = std::strtol(arg.c_str() + slash + 1, &end, 10);
        if (!GlobalCtrl::m_dicSkill.count(id) || *end != '\0' || exp <= 0 || exp > 100000) return std::string("refused");
        Player::AddSkillExp(id, (int)exp);
        return std::to_string(Player::GetSkillLevel(id));
    });
    // Area effects and skill objects alive in the place.
    PlayScript::RegisterProbe("liveEffects", [] { return std::to_string(GlobalCtrl::m_listCommonEffect.size()); });
    PlayScript::RegisterProbe("heroAnimState", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        return hero && hero->m_animator ? std::to_string(hero->m_animator->GetInteger("AnimState")) : std::string("none");
    });
}
