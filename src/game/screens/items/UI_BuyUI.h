#pragma once
// The shop: an NPC's stock of items with daily counts. The story opens it with a list of
// "id/count" texts and a price factor; what the NPC has sold today lives in the NPC
// (NPC::m_dicSelNum) until its daily refresh, so a reopened shop shows fewer pieces.
// The story reads back whether anything was bought and how much was spent.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/TradeLayout.h"

class CommonItem;
class NPC;

class UI_BuyUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_BuyUI)

    static constexpr int kLineNum = 25;

    static std::shared_ptr<NPC> m_npc;
    static std::vector<std::string> m_listItem;  // in offer order; the first kLineNum show
    static engine::OrderedMap<std::string, int32_t> m_dicItemNum;
    static float m_priceFactor;
    static UI_BuyUI* m_UI;

    const CommonItem* m_curSelItem = nullptr;
    int m_curSelIndex = -1;
    int m_oldMoney = 0;

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textBuy = nullptr;
    engine::Button* m_buttonBuy = nullptr;
    engine::Image* m_imageNPCCG = nullptr;
    engine::Text* m_textNPCName = nullptr;
    engine::Text* m_textMoney = nullptr;
    std::array<engine::Image*, kLineNum> m_imageBox{};
    std::array<engine::Text*, kLineNum> m_textBoxNum{};
    engine::Image* m_imageSelTag = nullptr;
    engine::Text* m_textSelectPrice = nullptr;

    // Fills the stock from "id/count" texts and opens the shop. Throws (nothing shown, the
    // factor kept) for a count that is no number, a missing count or an id given twice.
    static void OpenUI(const std::vector<std::string>& listItemInfo, float priceFactor);

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;
    void OnClose() override;

    void StartStep();
    void RefreshStatic();
    void RefreshList();
    void RefreshSelectInfo();
    void ButtonItemPress(int index);
    void ButtonBuyPress();
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);

private:
    items::Trade m_trade;
    bool m_open = false;  // started and not yet closed: the spent sum is due at the close
};
