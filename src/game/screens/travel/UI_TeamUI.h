#pragma once
// The fellow team: up to three fellows with their numbers, and the team's level against
// its limit; a fellow can be sent away. Closing refreshes the HUD's fellow icons.
#include <array>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"

class UI_TeamRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_TeamRowUI)
    engine::Image* m_imageIcon = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textLeave = nullptr;
    std::array<engine::Text*, 6> m_textInfoStatic{};
    std::array<engine::Text*, 6> m_textInfoDynamic{};
};

class UI_TeamUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_TeamUI)
    static constexpr int kRows = 3;
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textNum = nullptr;
    std::array<UI_TeamRowUI*, kRows> m_teamRowUI{};
    static UI_TeamUI* m_UI;

    static void OpenUI();
    void ButtonLeavePress(int index);
    void ButtonClosePress();

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    void RefreshDynamic();
};
