#pragma once
// The help screen: one row per tip of the tips table, and the way to the about-game letter.
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_HelpRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_HelpRowUI)
    engine::Text* m_textName = nullptr;
    engine::Text* m_textDescription = nullptr;
};

class UI_HelpUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_HelpUI)

    static constexpr float kRowHeight = 110;

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textAboutGame = nullptr;
    engine::RectTransform* m_parentTransform = nullptr;  // the list's content
    engine::ScrollRect* m_scroll = nullptr;
    std::vector<UI_HelpRowUI*> m_listRow;  // made so far; never destroyed, only hidden
    static UI_HelpUI* m_UI;

    static void OpenUI();

    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;

    // Labels, the list's height and one row per tip.
    void InitUI();
    void ButtonAboutGamePress();
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);

private:
    UI_HelpRowUI* MakeRow();
};
