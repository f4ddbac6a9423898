#pragma once
// The quick potions: every temporary potion in the bag once, in slot order; choosing one
// drinks it from the first slot that holds it. The HUD stays visible below.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/UI_Base.h"

class UI_PotionUI;

class UI_PotionRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_PotionRowUI)
    engine::Image* m_imageIcon = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textDescription = nullptr;
    UI_PotionUI* m_baseUI = nullptr;
    int m_index = 0;
    void ButtonPress();
};

class UI_PotionUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_PotionUI)
    static constexpr float kRowHeight = 112, kMinContentHeight = 560;

    engine::RectTransform* m_parentTransform = nullptr;
    engine::ScrollRect* m_scroll = nullptr;
    engine::Text* m_textTitle = nullptr;
    std::vector<UI_PotionRowUI*> m_listRow;
    std::vector<std::string> m_listPotion;
    static UI_PotionUI* m_UI;

    static void OpenUI();
    void RowPress(int index);
    void ButtonClosePress();

    // The potion ids the screen lists: each temporary potion of the bag once, in slot order.
    static std::vector<std::string> ListPotions();
    static float ContentHeight(int rows);

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    UI_PotionRowUI* MakeRow();
};
