#pragma once
// The repair screen: an NPC restores the durability of a carried or worn weapon or armour,
// up to the rarity the story lets this NPC handle, for a twentieth of its base price.
#include <array>

#include "engine/ui/UI.h"
#include "game/core/Enums.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"

class EquipmentObject;

class UI_RepairUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_RepairUI)
    static ItemRare m_maxRare;
    static UI_RepairUI* m_UI;

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, 2> m_textPage{};
    std::array<engine::Image*, 2> m_imagePage{};
    std::array<engine::Text*, 2> m_textSubtitle{};  // the fee heading, the rarity-cap heading
    engine::Text* m_textFee = nullptr;
    engine::Text* m_textMaxRarity = nullptr;
    UI_MyButton* m_buttonRepair = nullptr;
    engine::Text* m_textRepair = nullptr;
    engine::Image* m_imageNPCCG = nullptr;
    engine::Text* m_textNPCName = nullptr;
    engine::Text* m_textMoney = nullptr;
    std::array<engine::Image*, items::kSlotNum> m_buttonBox{};
    std::array<UI_SlotButton*, items::kSlotNum> m_pressBox{};
    std::array<engine::Image*, 5> m_buttonWearing{};
    std::array<UI_SlotButton*, 5> m_pressWearing{};
    std::array<engine::Image*, 2> m_imageSelTag{};  // 0 in the bag, 1 on the worn slots

    int m_curPage = -1;  // 0 weapons, 1 armour
    EquipmentObject* m_curSelItem = nullptr;
    int m_curSelTag = -1;
    int m_curSelIndex = -1;
    int m_repairFee = 1;

    static void OpenUI(int maxRare);
    // The fee of a piece: a twentieth of its base price.
    static int FeeOf(const EquipmentObject& eo);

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
    bool Repairable(const EquipmentObject* eo) const;
    Player::Bag<EquipmentObject*>& PageBag() const;
    items::NpcPart m_npc;
    items::Tabs m_tabs;
    items::InfoPanel m_info;
};
