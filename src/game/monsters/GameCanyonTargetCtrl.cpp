/*
 * Keeps the defended object's HP and its floating bar. Start publishes the object through a static
 * pointer and takes a bar only on the host or in single-player play; ReduceHP drains the HP there,
 * and the hit that empties it tells the canyon controller to stop, frees the bar and latches the
 * broken flag. LateUpdate places and colours the bar after movement and does nothing while no bar
 * is held.
 */
#include "game/monsters/GameCanyonTargetCtrl.h"

#include "engine/render/Camera.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/monsters/GameCanyonCtrl.h"

ZARN_REGISTER_BEHAVIOUR(GameCanyonTargetCtrl);

namespace {
const bool kReader = [] {
    engine::Templates::RegisterComponentReader(
        "GameCanyonTargetCtrl", [](engine::Object& obj, engine::JsonValue) { obj.AddComponent<GameCanyonTargetCtrl>(); });
    return true;
}();
}  // namespace

void GameCanyonTargetCtrl::Start() {
    m_targetCtrl = this;
    m_transform = &transform();
    m_hp = kHPLimit;
    m_isBroken = false;
    // Only the copy that takes damage shows how much is left.
    if (NetworkPlayer::IsMasterOrSingle() && !m_hud) m_hud = HUD_Blood::GetOne(false, "");
}

float GameCanyonTargetCtrl::BeAttack(BattleAttribute, float attackVal, float) {
    // The damage goes straight to the HP; the attribute and poison arguments are unused, and the 0
    // returned means nothing rebounds.
    ReduceHP(attackVal, false);
    return 0;
}

void GameCanyonTargetCtrl::ReduceHP(double damage, bool) {
    if (!NetworkPlayer::IsMasterOrSingle() || m_isBroken) return;
    m_hp -= damage;
    if (m_hp > 0) return;
    if (GameCanyonCtrl* canyon = GameCanyonCtrl::m_canyonCtrl.Get()) canyon->StopMonster();
    FreeBar();
    m_isBroken = true;
}

// Both bounds are strict: 21000 of 30000 HP is a share of 0.7 and already takes the middle colour.
engine::Color GameCanyonTargetCtrl::BarColor(float share) {
    if (share > 0.7f) return {0, 0.6f, 0, 1};
    if (share > 0.3f) return {0.5f, 0.5f, 0, 1};
    return {0.5f, 0.15f, 0, 1};
}

void GameCanyonTargetCtrl::LateUpdate() {
    if (!m_hud) return;
    engine::Camera* cam = engine::Camera::main();
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    engine::Vector3 target = transform().position();
    bool inFront = false;
    if (cam && hero) {
        engine::Vector3 c = cam->transform().position();
        // A positive dot product means target and hero lie less than 90 degrees apart as seen from
        // the camera, so the hero's side counts as the front.
        inFront = engine::Vector3::Dot(c - target, c - hero->transform().position()) > 0;
    }
    if (!inFront) {
        // Far off the screen hides the bar without giving it back.
        m_hud->SetScreenPosition({5000, 5000, 1});
        return;
    }
    m_hud->SetScreenPosition(cam->WorldToScreenPoint(target + engine::Vector3{0, 3, 0}));
    float share = (float)(m_hp / kHPLimit);
    if (m_hud->m_slider) m_hud->m_slider->SetValue(share);
    if (m_hud->m_image) m_hud->m_image->color = BarColor(share);
}

void GameCanyonTargetCtrl::FreeBar() {
    if (m_hud) m_hud->Recycle();
    m_hud = nullptr;
}

void GameCanyonTargetCtrl::OnDestroy() {
    FreeBar();
    // Clears the pointer only if it is still this one, so a target that registered later is kept.
    if (m_targetCtrl == this) m_targetCtrl = nullptr;
}
