#pragma once
// The cooking screen: an NPC turns carried ingredients into a dish (or, with another open
// type, a synthesised special item) for a fixed fee.
#include <string>
#include <vector>

#include "game/screens/items/CraftScreen.h"

class SpecialItem;

class UI_CookUI : public CraftScreen {
public:
    ZARN_BEHAVIOUR(UI_CookUI)
    static std::vector<std::string> m_listFood;
    static int m_cookFee;
    static int m_openType;  // 0 cooking, else synthesis (labels only)
    static UI_CookUI* m_UI;

    SpecialItem* m_curSelItem = nullptr;

    static void OpenUI(const std::vector<std::string>& listFood, int fee, int openType);
    void ButtonCookPress();
    bool ExecuteCook();

    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

protected:
    const std::vector<std::string>& Offered() const override { return m_listFood; }
    CommonItem* SelectAt(int index, std::vector<RecipeNeed>& needs) override;
    void RefreshStatic() override;
    std::string FeeText(bool) const override { return "$" + std::to_string(m_cookFee); }
    void OnMakePress() override { ButtonCookPress(); }
};
