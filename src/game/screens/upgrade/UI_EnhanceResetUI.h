#pragma once
// The enhancement reset screen: a craftsman undoes, free of charge, every enhancement of a
// carried or worn piece, so that it can be enhanced again from the start. Element,
// enchantment, wear and any extra enhance limit stay.
#include <array>

#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"

class EquipmentObject;

class UI_EnhanceResetUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_EnhanceResetUI)
    static constexpr int kPageNum = 4;
    static UI_EnhanceResetUI* m_UI;

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, kPageNum> m_textPage{};
    std::array<engine::Image*, kPageNum> m_imagePage{};
    UI_MyButton* m_buttonRepair = nullptr;
    engine::Text* m_textRepair = nullptr;
    std::array<engine::Image*, items::kSlotNum> m_buttonBox{};
    std::array<engine::Image*, 5> m_buttonWearing{};
    std::array<engine::Image*, 2> m_imageSelTag{};  // 0 in the bag, 1 on the worn slots

    int m_curPage = -1;  // weapons, armour, shoes, rings
    EquipmentObject* m_curSelItem = nullptr;
    int m_curSelTag = -1;
    int m_curSelIndex = -1;

    static void OpenUI();

    void ButtonPagePress(int index);
    void ButtonItemPress(int index);
    void ButtonWearingBoxPress(int index);
    void ButtonRepairPress();
    void ButtonClosePress();

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void StartStep();
    void RefreshStatic();
    void RefreshPage();
    void RefreshBag();
    void RefreshSelectInfo();

    items::NpcPart m_npc;
    items::Tabs m_tabs;
    items::InfoPanel m_info;
};
