#pragma once
// The stone synthesis screen: a craftsman makes a higher enhancement stone from lower ones.
// Every material with a recipe is offered, 25 to a page; a synthesis always succeeds and
// costs the base stones, 100 money and 10 magic stones (50 for rarities A and S).
#include <memory>
#include <string>
#include <vector>

#include "game/content/EnhanceMaterial.h"
#include "game/screens/items/CraftScreen.h"

class UI_SynthesisStoneUI : public CraftScreen {
public:
    ZARN_BEHAVIOUR(UI_SynthesisStoneUI)
    static constexpr int kFee = 100;
    static UI_SynthesisStoneUI* m_UI;
    // The craftable stones, in table order (the table build fills it).
    static std::vector<std::shared_ptr<EnhanceMaterial>>& m_listStone;

    EnhanceMaterial* m_curSelItem = nullptr;

    static void OpenUI();
    // The magic stones a synthesis of a product of this rarity costs.
    static int StoneCost(ItemRare rare);

    void ButtonSynthesizePress();
    // Takes the base stones from the lowest material slots, then adds the product.
    bool ExecuteSynthesis();

    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

protected:
    const std::vector<std::string>& Offered() const override;
    CommonItem* SelectAt(int index, std::vector<RecipeNeed>& needs) override;
    void RefreshStatic() override;
    std::string FeeText(bool selected) const override;
    void ExtraLines(int next) override;
    void OnMakePress() override { ButtonSynthesizePress(); }

private:
    mutable std::vector<std::string> m_ids;
};
