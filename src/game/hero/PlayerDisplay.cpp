// The new-game preview's hero body: PlayerDisplayCtrl's members that take a body from the
// hero pool and give it back live with the hero.
#include "engine/render/Camera.h"
#include "game/core/CameraCtrl.h"
#include "game/hero/PlayerCtrl.h"

void PlayerDisplayCtrl::ShowOne(PlayerCareer career) {
    if (!m_instance) return;
    if (PlayerCtrl* shown = m_instance->m_playerCtrl.Get()) shown->Recycle();
    PlayerCtrl* hero = PlayerCtrl::GetOne(career);
    m_instance->m_playerCtrl.Reset(hero);
    if (!hero) return;
    if (hero->m_weapon) hero->m_weapon->SetActive(true);
    if (hero->m_weapon2) hero->m_weapon2->SetActive(true);
    hero->transform().SetPosition(m_instance->transform().position());
    hero->transform().SetRotation(m_instance->transform().rotation());
    hero->PlayBattleIdleAnimation();
    // The stand shows the hero, not the field's aim arrow that the ready pose brings along.
    hero->SetArrowProjector(false);
}

void PlayerDisplayCtrl::HideCamera() {
    if (m_instance && m_instance->m_camera) m_instance->m_camera->object()->SetActive(false);
    PlayerCtrl::RecycleAll();
    // The bodies are back in the pool and may become the game's hero: forget the one shown.
    if (m_instance) m_instance->m_playerCtrl.Reset(nullptr);
}
