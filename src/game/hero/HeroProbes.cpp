// What play scripts may ask about the local hero: how far it stands from the place's
// arrival point, whether the camera has caught up with it, and its animation state.
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/script/PlayScript.h"
#include "game/core/CameraCtrl.h"
#include "game/hero/HeroProbes.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/world/PosCtrl.h"
#include "game/world/PosInfo.h"

void RegisterHeroProbes() {
    using engine::PlayScript;
    // Whole units on the ground from "P1"; "none" without a hero or point.
    PlayScript::RegisterProbe("heroTravel", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        auto it = PosCtrl::m_dicPlayerPos.find("P1");
        if (!hero || it == PosCtrl::m_dicPlayerPos.end()) return std::string("none");
        engine::Vector3 d = hero->transform().position() - it->second->m_pos;
        return std::to_string((int)std::floor(std::sqrt(d.x * d.x + d.z * d.z)));
    });
    // The camera focus within a unit of the hero.
    PlayScript::RegisterProbe("cameraFollows", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero || !CameraCtrl::m_focus) return std::string("false");
        float d = engine::Vector3::Distance(CameraCtrl::m_focus->position(), hero->transform().position());
        return std::string(d < 1 ? "true" : "false");
    });
    PlayScript::RegisterProbe("heroAnimState", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        return hero && hero->m_animator ? std::to_string(hero->m_animator->GetInteger("AnimState")) : std::string("none");
    });
}
