#pragma once
// The pop-up that chooses how the hero aims outside cities: ask before each departure,
// manual aim or automatic aim (the last two described for the current career). Opened by
// the world map's control-type button; closing keeps the choice in the settings file.
#include <array>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_ControlTypeUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ControlTypeUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textClose = nullptr;
    std::array<engine::Text*, 3> m_textOption{};
    std::array<engine::Toggle*, 3> m_toggleOption{};
    static UI_ControlTypeUI* m_UI;

    static void OpenUI();

    // Labels, and the option of the stored control type switched on.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);
};
