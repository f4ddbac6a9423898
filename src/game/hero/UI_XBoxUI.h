#pragma once
// The game-pad notice, shown when the player switches the pad setting on.
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_XBoxUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_XBoxUI)
    static UI_XBoxUI* m_UI;
    engine::Text* m_textTips = nullptr;
    engine::Text* m_textOK = nullptr;

    // Shows the notice over the current screen (which stays visible).
    static UI_XBoxUI* OpenUI();
    void ButtonOKPress();
    void RefreshText();

    void OnEnable() override { RefreshText(); }
    void Update() override;
    void OnDestroy() override {
        if (m_UI == this) m_UI = nullptr;
    }
    static engine::Object* Create(engine::Transform* parent);
};
