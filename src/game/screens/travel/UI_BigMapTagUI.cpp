/*
 * Draws one place's tag on the big map from the place table and the player's progress. Refresh
 * looks up m_placeID, hides the tag's parts if the place is unknown, and otherwise sets name,
 * sprites and tint by the result of GetState.
 */
#include "game/screens/travel/UI_BigMapTagUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"

ZARN_REGISTER_BEHAVIOUR(UI_BigMapTagUI);

// The order of the tests sets the priority: a locked place reports Locked even when the player is
// in it, and the current place reports Current whether or not it is in the visited list.
UI_BigMapTagUI::State UI_BigMapTagUI::GetState() const {
    auto it = GlobalCtrl::m_dicPlace.find(m_placeID);
    if (it == GlobalCtrl::m_dicPlace.end() || !it->second) return State::Unknown;
    if (it->second->IsLock()) return State::Locked;
    if (Player::m_curPlace && Player::m_curPlace->m_id == m_placeID) return State::Current;
    const auto& visited = Player::m_listVisitedPlace;
    return std::find(visited.begin(), visited.end(), m_placeID) != visited.end() ? State::Visited : State::New;
}

void UI_BigMapTagUI::Refresh() {
    if (!m_textName) return;  // enabled while the map is still being built
    auto it = GlobalCtrl::m_dicPlace.find(m_placeID);
    const bool known = it != GlobalCtrl::m_dicPlace.end() && it->second;
    // A table without this place (a mod) leaves an empty spot on the map.
    m_imagePlace->object()->SetActive(known);
    m_imageTag->transform().parent()->object()->SetActive(known);
    if (!known) {
        m_imageLock->object()->SetActive(false);
        m_imageNew->object()->SetActive(false);
        return;
    }
    const GamePlace& place = *it->second;
    m_textName->SetText(place.m_name.GetStr());
    m_imageTag->SetSprite(place.GetTagSpritePath());
    const State state = GetState();
    // One image serves two states, showing the lock or the current-place sprite; in the other
    // states it is hidden.
    m_imageLock->object()->SetActive(state == State::Locked || state == State::Current);
    if (state == State::Locked) m_imageLock->SetSprite(GamePlace::kSpriteLockPath);
    if (state == State::Current) m_imageLock->SetSprite(GamePlace::kSpriteCurrentPath);
    m_imageNew->object()->SetActive(state == State::New);
    m_imagePlace->color = state == State::Locked ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(1, 1, 1, 1);
    m_imagePlace->alphaHitTestMinimumThreshold = kAlphaHitThreshold;
}
