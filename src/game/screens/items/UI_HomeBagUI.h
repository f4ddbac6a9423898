#pragma once
// The storage screen of a house's box: the hero's bag and the box side by side, one kind
// of item at a time (no skills), items moved between them by dragging. Opening the goods
// page merges the box's stacks into the bag's stacks of the same kind.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"
#include "game/screens/items/SlotDrag.h"

class CommonItem;
class StorageBox;

class UI_HomeBagUI : public UI_Base, public SlotDrag::Screen {
public:
    ZARN_BEHAVIOUR(UI_HomeBagUI)
    static constexpr int kPageNum = 7;

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, 2> m_textSubtitle{};  // 0 over the bag, 1 over the box
    std::array<engine::Text*, kPageNum> m_textPage{};
    std::array<engine::Image*, kPageNum> m_imagePage{};
    std::array<engine::Image*, items::kSlotNum> m_imageBagBox{};
    std::array<engine::Text*, items::kSlotNum> m_textBagBoxNum{};
    std::array<engine::Image*, items::kSlotNum> m_imageStorageBox{};
    std::array<engine::Text*, items::kSlotNum> m_textStorageBoxNum{};
    engine::Image* m_imageSelect = nullptr;
    engine::Text* m_textSelectName = nullptr;
    engine::Text* m_textSelectRare = nullptr;
    engine::Text* m_textSelectPrice = nullptr;
    engine::Text* m_textSelectDescription = nullptr;
    std::array<engine::Image*, 2> m_imageSelTag{};  // 0 on a bag slot, 1 on a box slot
    engine::Image* m_imageDrag = nullptr;

    int m_curPage = -1;
    CommonItem* m_curSelItem = nullptr;
    int m_curSelTag = -1;  // 0 a bag slot, 1 a box slot, -1 none
    int m_curSelIndex = -1;

    static std::shared_ptr<StorageBox> m_curStorage;
    static UI_HomeBagUI* m_UI;
    static SlotDrag m_drag;

    static void OpenUI(const std::shared_ptr<StorageBox>& box);

    void ButtonPagePress(int index);
    void ButtonBagBoxPress(int index);
    void ButtonStorageBoxPress(int index);
    void ButtonClosePress();

    CommonItem* GetBagItem(int index) const;
    CommonItem* GetStorageItem(int index) const;
    void FinishDrag(int toTag, int toIndex);
    void MobileInput() { m_drag.Step(*this, SlotDrag::Pointer::Touch); }
    void DesktopInput() { m_drag.Step(*this, SlotDrag::Pointer::Mouse); }

    void RefreshPage();
    void RefreshBag();
    void RefreshStorage();
    void RefreshSelectInfo();
    // The goods page: every box stack joins the bag stack of its id, where there is one.
    void MergeSpecialItems();

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

    // SlotDrag::Screen
    bool StartHold(int tag, int index) override;
    std::string BeginDrag(int tag, int index) override;
    void Drop(const std::optional<SlotTarget>& target) override;

private:
    void StartStep();
    items::Shelf BagShelf() const;
    items::Shelf BoxShelf() const;
    items::Shelf ShelfOf(int tag) const { return tag == 1 ? BoxShelf() : BagShelf(); }
    void RefreshSide(const items::Shelf& shelf, std::array<engine::Image*, items::kSlotNum>& images,
                     std::array<engine::Text*, items::kSlotNum>& counts);

    items::InfoPanel m_info;
};
