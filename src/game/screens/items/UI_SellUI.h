#pragma once
// The sell screen: the NPC the player deals with buys the items of one bag (or, in listed
// mode, the special stacks the story names) at a price factor, one unit per press. The
// story opens it and reads back whether anything was sold.
#include <array>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/TradeLayout.h"

class CommonItem;

class UI_SellUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SellUI)

    static constexpr int kBoxNum = 25;
    // Kinds: 0-3 the equipment bags, 4 potions, 5 materials, 6-12 special stacks by type
    // (seeds, fertilizer, insecticide, bait, fish, food, enchanted stones).
    static int m_type;
    static float m_priceFactor;
    static bool m_isListed;
    static std::vector<std::string> m_listSellItemID;
    static std::array<CommonItem*, kBoxNum> m_bagItem;  // what box i offers (null: empty)
    static UI_SellUI* m_UI;

    CommonItem* m_curSelItem = nullptr;
    int m_curSelIndex = -1;

    engine::Text* m_textTitle = nullptr;
    engine::Button* m_buttonSell = nullptr;
    engine::Text* m_textSell = nullptr;
    engine::Image* m_imageNPCCG = nullptr;
    engine::Text* m_textNPCName = nullptr;
    engine::Text* m_textMoney = nullptr;
    std::array<engine::Image*, kBoxNum> m_imageBox{};
    std::array<engine::Text*, kBoxNum> m_textBoxPrice{};
    std::array<engine::Text*, kBoxNum> m_textBoxNum{};
    engine::Image* m_imageSelTag = nullptr;
    engine::Text* m_textSelectName = nullptr;
    engine::Text* m_textSelectPrice = nullptr;

    static void OpenUI(int type, float priceFactor, bool isListed, const std::vector<std::string>& listItemID);

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;

    void StartStep();
    void RefreshStatic();
    void RefreshList();
    void RefreshSelectInfo();
    void ButtonItemPress(int index);
    void ButtonSellPress();
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);

private:
    items::Trade m_trade;
    // The bag page the current kind reads (-1 for a kind without one).
    static int Page();
    static bool StackKind();
};
