#pragma once
// The world map: every place as a marker on the painted map; picking one tells its
// description and its unlock condition or strength cost, Go travels there for that cost
// (asking for the aiming mode first when the hero heads out of the cities), and
// Multiplayer opens the co-op lobby for it.
#include <array>
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

class GamePlace;
class UI_BigMapTagUI;

class UI_BigMapUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_BigMapUI)

    engine::Text* m_textName = nullptr;
    engine::Text* m_textDescription = nullptr;
    engine::Text* m_textUnlock = nullptr;
    engine::Text* m_textGo = nullptr;
    engine::Text* m_textClose = nullptr;
    engine::Text* m_textMultiplayer = nullptr;
    engine::Button* m_buttonGo = nullptr;
    engine::Image* m_imageGoBorder = nullptr;
    std::vector<engine::Image*> m_imagePlace;  // the clickable place pictures
    std::vector<UI_BigMapTagUI*> m_listTag;

    std::shared_ptr<GamePlace> m_place;  // the selection
    int m_confirmType = 0;               // after the aiming choice: 0 travel, 1 co-op
    static UI_BigMapUI* m_UI;

    static void OpenUI();

    void ButtonPlacePress(const std::string& placeID);
    void ButtonGoPress();
    void ButtonMultiplayerPress();
    void ButtonControlTypePress();
    void ButtonClosePress();

    // Go is usable: the place is unlocked, not the current one, and has a scene to enter.
    static bool CanGo(const GamePlace& place);
    // The line under the description: the unlock condition of a locked place, else the
    // strength cost when there is one, else empty.
    static std::string GetUnlockLine(const GamePlace& place);

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    void RefreshSelection();
    void Journey();
};
