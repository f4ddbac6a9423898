// A chest's floating name is a HUD widget: BoxCtrl's label members live with the widgets.
#include "engine/core/Time.h"
#include "game/hero/HUD_Widgets.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/world/BoxCtrl.h"

void BoxCtrl::FreeLabel() {
    if (m_hud) m_hud->Recycle();
    m_hud = nullptr;
}

void BoxCtrl::Update() {
    // The label rule, on one frame in ten.
    if (engine::Time::frameCount % 10 == 0) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        bool near = hero && (transform().position() - hero->transform().position()).SqrMagnitude() < kLabelSqrDistance;
        if (near && !m_hud) {
            m_hud = HUD_Chest::GetOne();
            if (m_hud && m_hud->m_textName) m_hud->m_textName->SetText(m_itemName);
        } else if (!near) {
            FreeLabel();
        }
    }
    if (m_hud && m_hud->m_transform) HUDPlace::AtWorld(m_hud->m_transform, transform().position() - engine::Vector3{0, 0.5f, 0});
}
