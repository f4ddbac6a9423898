#pragma once
// The workshop screens where an NPC makes an item from what the hero carries: cooking and
// forging, and stone synthesis. Each shows the NPC, the offered products 25 to a page, the selected product with its fee
// and requirement lines (white when carried, red when short) and one button that makes it.
#include <array>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/player/Recipe.h"
#include "game/screens/items/ItemsLayout.h"

class CommonItem;

class CraftScreen : public UI_Base {
public:
    static constexpr int kBoxNum = 25;
    static constexpr int kLineNum = 10;
    static inline const engine::Color kHave{1, 1, 1, 1};
    static inline const engine::Color kShort{1, 0, 0, 1};

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, 2> m_textSubtitle{};  // the fee heading, the ingredient heading
    engine::Text* m_textFee = nullptr;
    std::array<engine::Text*, kLineNum> m_textIngredients{};
    UI_MyButton* m_buttonMake = nullptr;
    engine::Text* m_textMake = nullptr;
    engine::Image* m_imageNPCCG = nullptr;
    engine::Text* m_textNPCName = nullptr;
    engine::Text* m_textMoney = nullptr;
    engine::Text* m_textMagicStone = nullptr;  // forging only
    std::array<engine::Image*, kBoxNum> m_imageBox{};
    engine::Image* m_imageSelTag = nullptr;

    UI_MyButton* m_buttonPrev = nullptr;  // the list's page turns, shown past 25 products
    UI_MyButton* m_buttonNext = nullptr;
    engine::Text* m_textListPage = nullptr;

    int m_curSelIndex = -1;  // in the offered list
    int m_listPage = 0;      // the 25 products shown
    recipe::Held m_tmpDicItemNum;  // rebuilt at each refresh with a selection

    // Box `index` of the page shown.
    void ButtonItemPress(int index);
    // Turns the list by `step` pages.
    void ButtonListPagePress(int step);
    int ListPageNum() const;
    void ButtonClosePress();
    // The requirements of the selection, as read from its table entries.
    const std::vector<RecipeNeed>& Needs() const { return m_needs; }

    void Start() override { StartStep(); }
    void Update() override;

protected:
    // Lays out the screen on `root`; `magicStone` adds the stone line under the money.
    void Build(engine::Object* root, bool magicStone);
    void StartStep();
    void RefreshList();
    void RefreshSelectInfo();
    // The hero's screen position of the selected box (for the effect).
    engine::Vector2 SelectedBoxPos() const;
    // The shared making: the needs checked against the last refresh, the product put in
    // its bag (a full bag refuses and spends nothing), then the needs taken out and the tip.
    bool MakeProduct(const std::string& productId, const std::string& productName);

    virtual const std::vector<std::string>& Offered() const = 0;
    // Selects offered product `index`: the item shown and its needs (null when unknown).
    virtual CommonItem* SelectAt(int index, std::vector<RecipeNeed>& needs) = 0;
    virtual void RefreshStatic() = 0;
    // The fee line of the selection, "-" or "" without one.
    virtual std::string FeeText(bool selected) const = 0;
    // Lines after the needs (the forge's magic stones), starting at line `next`.
    virtual void ExtraLines(int next) { (void)next; }
    // The make button (Cook, Forge).
    virtual void OnMakePress() = 0;

    CommonItem* m_selected = nullptr;
    std::vector<RecipeNeed> m_needs;
    items::InfoPanel m_info;

private:
    items::NpcPart m_npc;
};

namespace craft {
// The product's name for the tip "获得<...>" and the requirement lines.
std::string ItemName(const std::string& id);
}  // namespace craft
