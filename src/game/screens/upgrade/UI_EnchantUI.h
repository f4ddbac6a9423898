#pragma once
// The enchanting screen: an enchanter gives one carried or worn weapon or armour piece one
// permanent property, for an enchanted stone and (rarity + 1) x 100 magic stones. The
// Enchant button opens the chooser of the five properties on top; the choice is applied
// to the piece that was selected when Enchant was pressed.
#include <array>

#include "engine/ui/UI.h"
#include "game/core/Enums.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"

class EquipmentObject;

class UI_EnchantUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_EnchantUI)
    static constexpr int kPageNum = 2;  // weapons, armour
    static UI_EnchantUI* m_UI;

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, kPageNum> m_textPage{};
    std::array<engine::Image*, kPageNum> m_imagePage{};
    engine::Text* m_textStoneNum = nullptr;
    engine::Text* m_textMagicStoneNum = nullptr;
    UI_MyButton* m_buttonEnchant = nullptr;
    engine::Text* m_textEnchant = nullptr;
    std::array<engine::Image*, items::kSlotNum> m_buttonBox{};
    std::array<engine::Image*, 5> m_buttonWearing{};
    std::array<UI_SlotButton*, 5> m_pressWearing{};
    std::array<engine::Image*, 2> m_imageSelTag{};  // 0 in the bag, 1 on the worn slots

    int m_curPage = -1;  // 0 weapons, 1 armour
    EquipmentObject* m_curSelItem = nullptr;
    int m_curSelTag = -1;
    int m_curSelIndex = -1;
    // The piece the open chooser enchants, and where it was selected.
    EquipmentObject* m_enchantItem = nullptr;
    int m_enchantTag = -1;
    int m_enchantIndex = -1;

    static void OpenUI();
    // The magic stones an enchantment of a piece of this rarity costs: 100 for D to 500 for S.
    static int StoneCost(ItemRare rare);
    // The property option `index` (0-4) sets on a weapon or on any other piece.
    static EquipMagic OptionMagic(bool weapon, int index);
    // Enchanted stones held: every stone of every stack of that type.
    static int StoneNum();

    void ButtonPagePress(int index);
    void ButtonItemPress(int index);
    void ButtonWearingBoxPress(int index);
    void ButtonEnchantPress();
    void ButtonClosePress();

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void StartStep();
    void RefreshStatic();
    void RefreshStoneNum();
    void RefreshPage();
    void RefreshBag();
    void RefreshSelectInfo();
    // Applies the chooser's option to the piece taken when Enchant was pressed.
    void ApplyEnchant(int option);

    items::NpcPart m_npc;
    items::Tabs m_tabs;
    items::InfoPanel m_info;
};
