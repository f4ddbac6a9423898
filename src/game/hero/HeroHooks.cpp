// What the hero does for the folders below it (their hooks are declared in
// game/core/GameHooks.h): let go of held controls when a screen closes, give its body's
// transform, die, level up and go through doors, refresh the HUD.
#include "game/allies/PetCtrl.h"
#include "game/core/GameHooks.h"
#include "game/core/SoundManager.h"
#include "game/hero/AttackControl.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"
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

bool IsLocalHero(const engine::Object* o) {
    const PlayerCtrl* own = Player::m_playerCtrl.Get();
    return own && o && o->GetComponentInParent<PlayerCtrl>() == own;
}

void HeroDown() {
    if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) hero->StartDeath();
}

// The show needs a hero in a place; the level-up itself does not.
void HeroLevelUp() {
    if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) {
        engine::Transform* t = &hero->transform();
        SoundManager::Play3D(SoundType::LevelUp, t->position(), 1);
        InstantEffectCtrl::GenOne("LevelUp", t, engine::Vector3{0, 0, 0}, -1);
        HUD_Damage::GetOne(t, "Level Up", 30, 1, 1, 1);
    }
}

void HeroMoved(engine::Vector3 pos) {
    if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) hero->SetPosition(pos, true);
    if (PetCtrl* pet = Player::m_petCtrl.Get()) pet->SetPosition(pos);
}

const bool kHooked = [] {
    GameHooks& hooks = GameHooks::Get();
    hooks.hide.push_back(&ReleaseHeroControls);
    hooks.heroTransform = &HeroTransform;
    hooks.hudChanged = &UI_GameUI::RefreshStatic;
    hooks.isLocalHero = &IsLocalHero;
    hooks.heroDown = &HeroDown;
    hooks.heroAutoAim = [] { return PlayerCtrl::m_isAutoAim; };
    hooks.heroLevelUp = &HeroLevelUp;
    hooks.heroMoved = &HeroMoved;
    hooks.outdoorChanged = &UI_GameUI::RefreshOutdoorParts;
    return true;
}();
}  // namespace
