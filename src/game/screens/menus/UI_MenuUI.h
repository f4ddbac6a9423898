#pragma once
// The pause menu of single-player play: continue, help, settings, and quit to the start
// screen with a save, which only a city allows. Opened by the HUD's menu button (which
// hides the HUD); outside a city the world stands still under it.
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_MenuUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_MenuUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textHelp = nullptr;
    engine::Text* m_textSetting = nullptr;
    engine::Text* m_textContinue = nullptr;
    engine::Text* m_textQuit = nullptr;
    engine::Button* m_buttonQuit = nullptr;
    engine::Text* m_textTips = nullptr;
    static UI_MenuUI* m_UI;

    static void OpenUI();

    void Start() override { RefreshText(); }
    void Update() override;
    void OnDestroy() override;

    // The captions in the current language, and the quit button and its hint by the place.
    void RefreshText();
    void ButtonContinuePress();
    void ButtonHelpPress();
    void ButtonSettingPress();
    void ButtonQuitPress();

    static engine::Object* Create(engine::Transform* parent);
};
