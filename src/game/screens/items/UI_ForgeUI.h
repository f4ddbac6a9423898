#pragma once
// The forge: an NPC craftsman makes a piece of equipment from carried materials, for a
// fee that falls with the materials' worth and a fixed 200 magic stones.
#include <string>
#include <vector>

#include "game/screens/items/CraftScreen.h"

class Equipment;

class UI_ForgeUI : public CraftScreen {
public:
    ZARN_BEHAVIOUR(UI_ForgeUI)
    static constexpr int kStoneCost = 200;
    static std::vector<std::string> m_listForge;
    static UI_ForgeUI* m_UI;

    Equipment* m_curSelItem = nullptr;

    static void OpenUI(const std::vector<std::string>& listForge);
    void ButtonForgePress();
    bool ExecuteForge();

    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

protected:
    const std::vector<std::string>& Offered() const override { return m_listForge; }
    CommonItem* SelectAt(int index, std::vector<RecipeNeed>& needs) override;
    void RefreshStatic() override;
    std::string FeeText(bool selected) const override;
    void ExtraLines(int next) override;
    void OnMakePress() override { ButtonForgePress(); }
};
