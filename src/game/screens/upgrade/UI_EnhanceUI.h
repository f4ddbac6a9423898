#pragma once
// The enhancing screen: a craftsman raises a carried piece's stats with one enhancement
// stone and a fee per try, up to the rarity the story lets him handle. The piece and the
// stone are dragged (or added) from the bag onto the bench's two slots; while there they
// have left their bags, go back whenever the screen closes, and are saved as in the bags.
#include <array>
#include <optional>
#include <string>

#include "engine/ui/UI.h"
#include "game/core/Enums.h"
#include "game/core/UI_Base.h"
#include "game/player/HeldItems.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"
#include "game/screens/items/SlotDrag.h"

class CommonItem;
class EnhanceMaterial;
class EquipmentObject;

class UI_EnhanceUI : public UI_Base, public SlotDrag::Screen, public HeldItems::Holder {
public:
    ZARN_BEHAVIOUR(UI_EnhanceUI)
    static constexpr int kPageNum = 5;  // weapons, armour, shoes, rings, materials

    static UI_EnhanceUI* m_UI;
    static int m_enhanceFee;
    static ItemRare m_maxRare;
    static SlotDrag m_drag;

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, kPageNum> m_textPage{};
    std::array<engine::Image*, kPageNum> m_imagePage{};
    std::array<engine::Text*, 4> m_textSubtitle{};  // fee, equipment, material, rarity cap
    engine::Text* m_textFee = nullptr;
    engine::Text* m_textMaxRarity = nullptr;
    UI_MyButton* m_buttonAdd = nullptr;
    engine::Text* m_textAdd = nullptr;
    UI_MyButton* m_buttonEnhance = nullptr;
    engine::Text* m_textEnhance = nullptr;
    std::array<engine::Image*, 2> m_imageEnhance{};  // 0 the piece, 1 the stone
    std::array<engine::Image*, items::kSlotNum> m_buttonBox{};
    std::array<UI_SlotButton*, items::kSlotNum> m_pressBox{};
    std::array<engine::Image*, 2> m_imageSelTag{};  // 0 on a bag slot, 1 on a bench slot
    engine::Image* m_imageDrag = nullptr;

    int m_curPage = -1;
    CommonItem* m_curSelItem = nullptr;
    int m_curSelTag = -1;  // 0 a bag slot, 1 a bench slot
    int m_curSelIndex = -1;
    EquipmentObject* m_equipObject = nullptr;  // on the bench, out of its bag
    std::string m_matID;                       // on the bench, out of the material bag

    static void OpenUI(int maxRare, int fee);
    // Whether the stone may enhance the piece: its kind fits and it handles the rarity.
    static bool Fits(const EnhanceMaterial& mat, const EquipmentObject& piece);

    void ButtonPagePress(int index);
    void ButtonItemPress(int index);
    void ButtonEnhanceBoxPress(int index);
    void ButtonAddPress();
    void ButtonEnhancePress();
    void ButtonClosePress();

    CommonItem* GetBagItem(int index) const;
    CommonItem* GetEnhanceItem(int index) const;
    // Moves the selected item (m_curSelTag, m_curSelIndex) to a target; index -1 is the
    // bench as a whole. False when refused or nothing moved.
    bool FinishDrag(int toTag, int toIndex);
    void MobileInput() { m_drag.Step(*this, SlotDrag::Pointer::Touch); }
    void DesktopInput() { m_drag.Step(*this, SlotDrag::Pointer::Mouse); }

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;
    void OnCloseUI() override;
    static engine::Object* Create(engine::Transform* parent);

    // SlotDrag::Screen
    bool StartHold(int tag, int index) override;
    std::string BeginDrag(int tag, int index) override;
    void Drop(const std::optional<SlotTarget>& target) override;

    // HeldItems::Holder
    void PutBack() override;
    void TakeOut() override;

private:
    void StartStep();
    void RefreshStatic();
    void RefreshSelectInfo();
    void RefreshEnhanceInfo();
    void RefreshPage();
    void RefreshBag();
    // Both bench items back to their bags.
    void ReturnAll();
    bool Selectable(int index) const;
    items::Shelf CurShelf() const { return items::Shelf(items::Bags::OfPlayer(), m_curPage); }

    items::NpcPart m_npc;
    items::Tabs m_tabs;
    items::InfoPanel m_info;
    bool m_putBackPiece = false;
    int m_putBackMatSlot = -1;
};
