#pragma once
// The gift screen: the player gives the NPC he is dealing with one item from his bags. A
// weapon the NPC can use and that is not weaker than its own becomes its weapon; any other
// gift is used up. The story judges the gift afterwards from its id and the end mode.
#include <array>
#include <memory>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/TradeLayout.h"

class CommonItem;

class UI_SendUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SendUI)

    static constexpr int kPageNum = 7;
    static UI_SendUI* m_UI;

    int m_curPage = -1;
    CommonItem* m_curSelItem = nullptr;
    int m_curSelIndex = -1;

    engine::Text* m_textTitle = nullptr;
    engine::Button* m_buttonSend = nullptr;
    engine::Text* m_textSend = nullptr;
    std::array<engine::Text*, kPageNum> m_textPage{};
    std::array<engine::Image*, kPageNum> m_imagePage{};
    std::array<engine::Image*, items::kSlotNum> m_imageBagBox{};
    std::array<engine::Text*, items::kSlotNum> m_textBoxNum{};
    engine::Image* m_imageNPCCG = nullptr;
    engine::Text* m_textNPCName = nullptr;
    engine::Image* m_imageSelTag = nullptr;
    engine::Text* m_textSelectName = nullptr;

    static void OpenUI();

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;

    void StartStep();
    void RefreshStatic();
    void RefreshPage();
    void RefreshBag();
    void RefreshSelectInfo();
    void ButtonPagePress(int index);
    void ButtonBagBoxPress(int index);
    void ButtonSendPress();
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);

private:
    items::Trade m_trade;
    std::shared_ptr<NPC> m_npc;
    items::Shelf PageShelf() const { return items::Shelf(items::Bags::OfPlayer(), m_curPage); }
};
