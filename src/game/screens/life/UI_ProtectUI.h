#pragma once
// The rest reminder after four hours of continuous play; from the bed its OK returns to
// the start screen.
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_ProtectUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ProtectUI)

    engine::Text* m_textTips = nullptr;
    engine::Text* m_textOK = nullptr;

    static int m_openType;  // 0 from the bed
    static UI_ProtectUI* m_UI;

    static void OpenUI(int openType);
    void ButtonOKPress();

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);
};
