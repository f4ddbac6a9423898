#pragma once
// The settings screen: music and sound, camera sensitivity, the attack buttons' place, the
// frame rate and its counter, the screen orientation (no meaning on a desktop), the fixed
// stick and minimap, and the pad. Every change takes effect at once; closing writes the
// settings file and refreshes the HUD.
#include <array>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_SettingUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SettingUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textClose = nullptr;
    engine::Text* m_textBGM = nullptr;
    engine::Toggle* m_toggleBGM = nullptr;
    engine::Slider* m_sliderBGM = nullptr;
    engine::Text* m_textSound = nullptr;
    engine::Toggle* m_toggleSound = nullptr;
    engine::Slider* m_sliderSound = nullptr;
    engine::Text* m_textVerticalRotation = nullptr;
    std::array<engine::Text*, 3> m_textVerticalRotationOption{};
    std::array<engine::Toggle*, 3> m_toggleVerticalRotation{};
    engine::Text* m_textHorizontalRotation = nullptr;
    std::array<engine::Text*, 3> m_textHorizontalRotationOption{};
    std::array<engine::Toggle*, 3> m_toggleHorizontalRotation{};
    engine::Text* m_textAttackButton = nullptr;
    std::array<engine::Text*, 3> m_textAttackButtonOption{};
    std::array<engine::Toggle*, 3> m_toggleAttackButton{};
    engine::Text* m_textFrameRate = nullptr;
    std::array<engine::Toggle*, 3> m_toggleFrameRate{};
    engine::Text* m_textShowFPS = nullptr;
    engine::Toggle* m_toggleShowFPS = nullptr;
    engine::Text* m_textRightScreen = nullptr;
    engine::Toggle* m_toggleRightScreen = nullptr;
    engine::Text* m_textFixedRocker = nullptr;
    engine::Toggle* m_toggleFixedRocker = nullptr;
    engine::Text* m_textFixedMinimap = nullptr;
    engine::Toggle* m_toggleFixedMinimap = nullptr;
    engine::Text* m_textXBoxController = nullptr;
    engine::Toggle* m_toggleXBoxController = nullptr;
    static UI_SettingUI* m_UI;

    static void OpenUI();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RefreshText();
    // Sets every control from the settings without running its change handler.
    void UpdateSettingToUI();

    void ButtonClosePress();
    void ToggleBGMChange();
    void SliderBGMChange();
    void ToggleSoundChange();
    void SliderSoundChange();
    void ToggleVerticalRotationChange();
    void ToggleHorizontalRotationChange();
    void ToggleAttackButtonChange();
    void ToggleFrameRateChange();
    void ToggleShowFPSChange();
    void ToggleRightScreenChange();
    void ToggleFixedRockerChange();
    void ToggleFixedMinimapChange();
    void ToggleXBoxControllerChange();

    static engine::Object* Create(engine::Transform* parent);
};
