#pragma once
// The aiming-mode chooser the world map asks before a journey out of the cities: manual
// or automatic aiming, each with the career's own description. The map reads the answer
// from the statics; closing without a choice leaves m_isFinish clear.
#include <array>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"

class UI_SelectControlTypeUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SelectControlTypeUI)
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textClose = nullptr;
    std::array<engine::Text*, 2> m_textOption{};       // manual, auto
    std::array<engine::Text*, 2> m_textOptionTitle{};  // each card's heading

    static bool m_isFinish;
    static bool m_isAuto;
    static UI_SelectControlTypeUI* m_UI;

    static void OpenUI();
    void ButtonOptionPress(int index);
    void ButtonClosePress();

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
};
