#pragma once
// The bag screen: eight pages of 25 slots, the worn equipment (or, on the skill page, the
// worn skills), the hero's statistics and the selected item. Items are put on and taken
// off by dragging them (or with Use), potions and goods are used, items thrown away and a
// page sorted. Worn skills change only in a city.
#include <array>
#include <optional>
#include <string>

#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"
#include "game/screens/items/SlotDrag.h"

class CommonItem;

class UI_BagUI : public UI_Base, public SlotDrag::Screen {
public:
    ZARN_BEHAVIOUR(UI_BagUI)
    static constexpr int kWornNum = 6;
    static constexpr int kStatNum = 26;

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, items::kPageNum> m_textPage{};
    std::array<engine::Image*, items::kPageNum> m_imagePage{};
    engine::Object* m_partBagCover = nullptr;
    engine::Text* m_textSkillTips = nullptr;
    engine::Image* m_imageSelect = nullptr;
    engine::Text* m_textSelectName = nullptr;
    engine::Text* m_textSelectRare = nullptr;
    engine::Text* m_textSelectPrice = nullptr;
    engine::Text* m_textSelectDescription = nullptr;
    engine::Button* m_buttonAbandon = nullptr;
    engine::Text* m_textAbandon = nullptr;
    engine::Button* m_buttonUse = nullptr;
    engine::Text* m_textUse = nullptr;
    engine::Text* m_textSort = nullptr;
    engine::Text* m_textMagicStone = nullptr;
    std::array<engine::Image*, items::kSlotNum> m_imageBagBox{};
    std::array<engine::Text*, items::kSlotNum> m_textBoxNum{};
    engine::Text* m_textPlayerName = nullptr;
    std::array<engine::Text*, kStatNum> m_textPlayerInfoStatic{};
    std::array<engine::Text*, kStatNum> m_textPlayerInfoDynamic{};
    engine::Text* m_textNotice = nullptr;
    std::array<engine::Image*, kWornNum> m_imageWearingBack{};
    std::array<engine::Image*, kWornNum> m_imageWearingBox{};
    // The look of a worn slot's background: 0 normal, 1 a slot the page equips.
    std::array<engine::Color, 2> m_spriteWearingBack{items::kWell, items::kWellLit};
    std::array<engine::Image*, 2> m_imageSelTag{};  // 0 on a bag slot, 1 on a worn slot
    engine::Image* m_imageDrag = nullptr;

    int m_curPage = -1;
    CommonItem* m_curSelItem = nullptr;
    int m_curSelTag = -1;    // 0 a bag slot, 1 a worn slot, -1 none
    int m_curSelIndex = -1;
    int m_confirmType = 0;   // 0 the open question is about abandoning, 1 about using

    static UI_BagUI* m_UI;
    // The drag of the one bag screen.
    static SlotDrag m_drag;

    static void OpenUI();
    // Refreshes the statistic values when the screen exists.
    static void RefreshDynamic();
    // The repair sound and effect at the worn weapon while the bag is the current screen.
    static void GenEquipedWeaponEffect();
    // The B or I key went down this frame (the HUD opens the bag on it, the bag closes).
    static bool BagKeyDown();

    void ButtonPagePress(int index);
    void ButtonBagBoxPress(int index);
    void ButtonWearingBoxPress(int index);
    void ButtonUsePress();
    void ButtonAbandonPress();
    void ButtonSortPress();
    void ButtonPlayerInfoPress();
    void ButtonClosePress();
    // A double click on a bag slot: the Use button's action for its item, when offered.
    void BagBoxDoubleClick(int index);

    CommonItem* GetBagItem(int index) const;
    // The sort order: true when item1 comes after item2 (sort type, then price, ascending).
    static bool JudgeExchange(const CommonItem* item1, const CommonItem* item2);
    // Moves the selection (m_curSelTag, m_curSelIndex on m_curPage) to a target slot, or to
    // a whole side with index -1. False when refused.
    bool FinishDrag(int toTag, int toIndex);
    void ExecuteUse();
    void ExecuteAbandon();

    void MobileInput() { m_drag.Step(*this, SlotDrag::Pointer::Touch); }
    void DesktopInput() { m_drag.Step(*this, SlotDrag::Pointer::Mouse); }

    void RefreshStatic();
    void RefreshTextDynamic();
    void RefreshPage();
    void RefreshBag();
    void RefreshWearing();
    void RefreshSelectInfo();
    // Whether the sixth worn skill slot is offered now.
    bool SixthSkillSlot() const;

    void Start() override { StartStep(); }
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

    // SlotDrag::Screen
    bool InputAllowed() override;
    bool StartHold(int tag, int index) override;
    std::string BeginDrag(int tag, int index) override;
    void Drop(const std::optional<SlotTarget>& target) override;

private:
    void StartStep();
    bool DragBlocked() const;
    void ClearSelection();
    items::Shelf CurShelf() const { return items::Shelf(items::Bags::OfPlayer(), m_curPage); }
    bool FinishFromBag(int s, int toTag, int toIndex);
    bool FinishFromWorn(int w, int toTag, int toIndex);
    bool Done(int tag, int index);

    items::InfoPanel m_info;
    long m_shownFrame = -1;  // the frame of the last opening
};
