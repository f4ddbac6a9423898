// What the hero does for the folders below it (their hooks are declared in
// game/core/GameHooks.h): let go of held controls when a screen closes, give its body's
// transform, refresh the HUD.
#include "game/core/GameHooks.h"
#include "game/hero/AttackControl.h"
#include "game/hero/MoveControl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/RotateControl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"

namespace {
// A closing screen lets go of every held control, so no press runs on under it.
void ReleaseHeroControls() {
    PlayerCtrl::m_isAttackPressing = false;
    MoveControl::m_isDown = false;
    RotateControl::m_isDown = false;
    AttackControl::m_isDown = false;
    MoveControl::MouseUp();
}

engine::Transform* HeroTransform() {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    return hero ? &hero->transform() : nullptr;
}

const bool kHooked = [] {
    GameHooks& hooks = GameHooks::Get();
    hooks.hide.push_back(&ReleaseHeroControls);
    hooks.heroTransform = &HeroTransform;
    hooks.hudChanged = &UI_GameUI::RefreshStatic;
    return true;
}();
}  // namespace
