/*
 * Shows the player's bag beside a storage box and moves items between them by dragging. OpenUI
 * stores the box, and StartStep resets the drag and the page before RefreshPage draws both sides.
 * Each side is read through a Shelf built for m_curPage, with tag 0 for the bag and 1 for the box.
 * During a drag, StartHold records the source slot, BeginDrag lifts the icon, and Drop calls
 * FinishDrag and redraws. The selection fields double as the drag's source, so these steps depend
 * on that order.
 */
#include "game/screens/items/UI_HomeBagUI.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/BagItem.h"
#include "game/player/StorageBox.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameTitle.h"

using engine::Color;
using engine::Image;
using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

// Shared ownership keeps the box alive for as long as this static refers to it, whatever other
// owners do.
std::shared_ptr<StorageBox> UI_HomeBagUI::m_curStorage;
UI_HomeBagUI* UI_HomeBagUI::m_UI = nullptr;
SlotDrag UI_HomeBagUI::m_drag;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_HomeBagUI::m_curStorage, UI_HomeBagUI::m_UI, UI_HomeBagUI::m_drag);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_HomeBagUI", [] { return std::make_unique<UI_HomeBagUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/HomeBagUI", &UI_HomeBagUI::Create);
    return true;
}();
}  // namespace

Object* UI_HomeBagUI::Create(Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("HomeBagUI", 20, parent);
    auto* s = root->AddComponent<UI_HomeBagUI>();
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* rt = frame.root;
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    items::Tabs tabs = items::MakeTabs(pt, kPageNum, kPageNum, {0, 405}, [s](int k) { s->ButtonPagePress(k); });
    for (int i = 0; i < kPageNum; ++i) {
        s->m_textPage[(size_t)i] = tabs.labels[(size_t)i];
        s->m_imagePage[(size_t)i] = tabs.highlights[(size_t)i];
    }
    // The two sides: the bag (group 0) on the left, the box (group 1) on the right.
    for (int side = 0; side < 2; ++side) {
        // The three panels sit side by side with 20 units between them: the bag spans -910 to
        // -270, the info panel -250 to 250 and the box 270 to 910. Widening one means moving its
        // neighbours.
        Image* part = ui::CreateImage(side == 0 ? "PartBag" : "PartStorage", pt, {side == 0 ? -590.0f : 590.0f, -95},
                                      {640, 780}, items::kPart);
        Transform* t = &part->transform();
        s->m_textSubtitle[(size_t)side] =
            menus::MakeText("TextSubtitle", t, "", 32, {0, 345}, {600, 50}, TextAnchor::MiddleCenter, menus::kGold);
        s->m_imageSelTag[(size_t)side] = items::MakeSelTag(t);
        // `side` is captured by value because the callback runs long after this loop has ended.
        items::Slots grid = items::MakeGrid(t, {0, -15}, side, [s, side](int k) {
            if (side == 0) s->ButtonBagBoxPress(k);
            else s->ButtonStorageBoxPress(k);
        });
        auto& images = side == 0 ? s->m_imageBagBox : s->m_imageStorageBox;
        auto& counts = side == 0 ? s->m_textBagBoxNum : s->m_textStorageBoxNum;
        for (int i = 0; i < items::kSlotNum; ++i) {
            images[(size_t)i] = grid.icons[(size_t)i];
            counts[(size_t)i] = grid.counts[(size_t)i];
        }
    }
    Image* info = ui::CreateImage("PartInfo", pt, {0, -95}, {500, 780}, items::kPart);
    s->m_info = items::MakeInfoPanel(&info->transform(), {0, 0}, {480, 780});
    // These members point at the same widgets as m_info and are not copies, so ShowInfo on the
    // panel changes what they show.
    s->m_imageSelect = s->m_info.picture;
    s->m_textSelectName = s->m_info.name;
    s->m_textSelectRare = s->m_info.rare;
    s->m_textSelectPrice = s->m_info.price;
    s->m_textSelectDescription = s->m_info.description;
    s->m_imageDrag = items::MakeDragImage(rt);
    return root;
}

// A null box leaves the current box and any open screen as they were. Otherwise the box is stored
// before Open, since StartStep reads it through BoxShelf when it draws the first page.
void UI_HomeBagUI::OpenUI(const std::shared_ptr<StorageBox>& box) {
    if (!box) {
        engine::LogWarning("storage screen asked for without a box: nothing opens");
        return;
    }
    m_curStorage = box;
    const bool existed = m_UI != nullptr;
    if (UI_HomeBagUI* ui = UI_Base::Open(m_UI, "HomeBagUI", true); ui && existed) ui->StartStep();
}

void UI_HomeBagUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// Runs on Start and again whenever OpenUI finds an existing screen, so it must clear what the last
// use left behind. m_drag is static and outlives the screen, hence the Init with this instance's
// object and image, followed by Reset.
void UI_HomeBagUI::StartStep() {
    m_drag.Init(object(), m_imageDrag, {});
    m_drag.Reset();
    m_curPage = -1;
    m_curSelItem = nullptr;
    const int lang = (int)GlobalCtrl::m_language;
    // For a language value outside 0 to 2 the labels keep whatever text they already have.
    if (lang >= 0 && lang <= 2) {
        m_textTitle->SetText(GlobalCtrl::Lang3("储物箱", "儲物箱", "Storage"));
        m_textSubtitle[1]->SetText(GlobalCtrl::Lang3("储物箱", "儲物箱", "Storage"));
        m_textSubtitle[0]->SetText(GlobalCtrl::Lang3("背包", "背包", "Bag"));
        for (int i = 0; i < kPageNum; ++i) m_textPage[(size_t)i]->SetText(items::PageLabel(i));
    }
    m_curPage = 0;
    RefreshPage();
}

// The shelf is built anew on each call, so it follows m_curPage. One kept across a page change
// would still stand for the old page.
items::Shelf UI_HomeBagUI::BagShelf() const { return items::Shelf(items::Bags::OfPlayer(), m_curPage); }

items::Shelf UI_HomeBagUI::BoxShelf() const {
    // Without a box, or on the skill page, the box side has no slots.
    if (!m_curStorage || m_curPage >= kPageNum) return items::Shelf(items::Bags{}, m_curPage);
    return items::Shelf(items::Bags::Of(*m_curStorage), m_curPage);
}

CommonItem* UI_HomeBagUI::GetBagItem(int index) const {
    // Before the first page is chosen m_curPage is -1, and the answer is then null instead of a
    // lookup on a page that does not exist.
    return m_curPage >= 0 && m_curPage < kPageNum ? BagShelf().Item(index) : nullptr;
}

CommonItem* UI_HomeBagUI::GetStorageItem(int index) const { return BoxShelf().Item(index); }

void UI_HomeBagUI::ButtonPagePress(int index) {
    // Pressing the open tab changes nothing: the selection stays and the goods page is not merged
    // again.
    if (index == m_curPage) return;
    m_curPage = index;
    RefreshPage();
}

void UI_HomeBagUI::RefreshPage() {
    // The selected slot belonged to the old page. Clearing the item is enough, because
    // RefreshSelectInfo ignores the leftover tag and index while the item is null.
    m_curSelItem = nullptr;
    for (int i = 0; i < kPageNum; ++i) {
        m_imagePage[(size_t)i]->SetEnabled(i == m_curPage);
        m_textPage[(size_t)i]->color = i == m_curPage ? menus::kCream : menus::kMuted;
    }
    // Must come before the two redraws, so that they show the new counts and the emptied box
    // slots.
    if (m_curPage == items::kSpecialPage) MergeSpecialItems();
    RefreshBag();
    RefreshStorage();
    RefreshSelectInfo();
}

// Example: with 3 of an item in the bag and stacks of 5 and 2 in the box, the bag stack receives
// AddNum(5) and then AddNum(2), and both box slots become null. The inner loop runs on after a
// match to catch such repeats. Box stacks with no partner in the bag stay where they are.
void UI_HomeBagUI::MergeSpecialItems() {
    if (!m_curStorage) return;
    for (BagItem* mine : Player::m_bagSpecialItem) {
        if (!mine) continue;
        // Taken by reference to the pointer, so that setting it to null empties the slot in the
        // box itself.
        for (BagItem*& stored : m_curStorage->m_bagSpecialItem) {
            if (!stored || stored->m_id != mine->m_id) continue;
            // The number is read before Recycle gives the stack up, and the slot is cleared right
            // after so that it no longer leads to the recycled object.
            mine->AddNum(stored->GetNum());
            stored->Recycle();
            stored = nullptr;
            auto it = GlobalCtrl::m_dicSpecialItem.find(mine->m_id);
            const std::string name = it != GlobalCtrl::m_dicSpecialItem.end() ? it->second->GetName() : mine->m_id;
            GlobalCtrl::ShowCenterTips(
                GlobalCtrl::Lang3((name + "已合并").c_str(), (name + "已合並").c_str(), (name + " were merged.").c_str()), 2,
                false);
        }
    }
}

void UI_HomeBagUI::RefreshSide(const items::Shelf& shelf, std::array<Image*, items::kSlotNum>& images,
                               std::array<engine::Text*, items::kSlotNum>& counts) {
    for (int i = 0; i < items::kSlotNum; ++i) {
        // Cleared first, because a slot without a stack sets no text below and would otherwise
        // keep the last page's number.
        counts[(size_t)i]->SetText("");
        items::ShowIcon(images[(size_t)i], shelf.Sprite(i));
        if (BagItem* stack = shelf.Stack(i)) counts[(size_t)i]->SetText(GlobalCtrl::GetNumStr(stack->GetNum()));
    }
}

void UI_HomeBagUI::RefreshBag() {
    RefreshSide(m_curPage < kPageNum ? BagShelf() : items::Shelf(items::Bags{}, m_curPage), m_imageBagBox,
                m_textBagBoxNum);
}

void UI_HomeBagUI::RefreshStorage() { RefreshSide(BoxShelf(), m_imageStorageBox, m_textStorageBoxNum); }

void UI_HomeBagUI::ButtonBagBoxPress(int index) {
    CommonItem* item = GetBagItem(index);
    if (!item) return;  // an empty slot selects nothing
    m_curSelItem = item;
    m_curSelTag = 0;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_HomeBagUI::ButtonStorageBoxPress(int index) {
    CommonItem* item = GetStorageItem(index);
    if (!item) return;
    m_curSelItem = item;
    m_curSelTag = 1;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_HomeBagUI::RefreshSelectInfo() {
    // Both markers are hidden first, so at most one is showing afterwards, even when the selection
    // has moved to the other side.
    m_imageSelTag[0]->object()->SetActive(false);
    m_imageSelTag[1]->object()->SetActive(false);
    if (m_curSelItem && m_curSelIndex >= 0 && m_curSelIndex < items::kSlotNum) {
        if (m_curSelTag == 0) items::PlaceSelTag(m_imageSelTag[0], m_imageBagBox[(size_t)m_curSelIndex]);
        else if (m_curSelTag == 1) items::PlaceSelTag(m_imageSelTag[1], m_imageStorageBox[(size_t)m_curSelIndex]);
    }
    items::ShowInfo(m_info, m_curSelItem, GlobalCtrl::Lang3("拖动物品进行交换", "拖動物品進行交換", "Drag the icons to exchange items."));
}

// The source is the slot StartHold recorded. Dragging bag slot 3 onto box slot 7 calls Exchange(3,
// box shelf, 7) on the bag shelf and leaves the selection at tag 1, index 7. A drop on the source
// slot returns early, with no exchange, sound or title check.
void UI_HomeBagUI::FinishDrag(int toTag, int toIndex) {
    const int from = m_curSelTag, s = m_curSelIndex;
    if (from == toTag && s == toIndex) return;
    if (m_curPage >= 0 && m_curPage < kPageNum) {
        if ((from != 0 && from != 1) || (toTag != 0 && toTag != 1)) return;
        ShelfOf(from).Exchange(s, ShelfOf(toTag), toIndex);
    }
    // The selection follows the dragged item, so that the refresh in Drop marks its new slot.
    m_curSelTag = toTag;
    m_curSelIndex = toIndex;
    SoundManager::Play(SoundType::FinishDrag);
    GameTitle::CheckCollector();
}

void UI_HomeBagUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_HomeBagUI::Update() {
    // While another screen is the current one, this one takes neither Escape nor drag input.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) {
        ButtonClosePress();
        return;
    }
    MobileInput();
}

// A slot whose icon is disabled cannot be picked up. The source fields are written after all the
// checks, so a refused hold leaves the earlier selection intact.
bool UI_HomeBagUI::StartHold(int tag, int index) {
    if (index < 0 || index >= items::kSlotNum || (tag != 0 && tag != 1)) return false;
    if (!(tag == 0 ? m_imageBagBox : m_imageStorageBox)[(size_t)index]->enabled()) return false;
    m_curSelTag = tag;
    m_curSelIndex = index;
    return true;
}

// Expects a tag and index that StartHold has accepted, as the range is not tested again. The
// slot's icon is hidden while the item is carried, and the returned sprite path is empty when
// there is no item.
std::string UI_HomeBagUI::BeginDrag(int tag, int index) {
    m_curSelItem = tag == 1 ? GetStorageItem(index) : GetBagItem(index);
    (tag == 1 ? m_imageStorageBox : m_imageBagBox)[(size_t)index]->SetEnabled(false);
    RefreshSelectInfo();
    return m_curSelItem ? m_curSelItem->GetSpritePath() : "";
}

// With no target nothing is exchanged, but the redraw is still needed: it brings back the icon
// that BeginDrag hid.
void UI_HomeBagUI::Drop(const std::optional<SlotTarget>& target) {
    if (target) FinishDrag(target->tag, target->index);
    RefreshBag();
    RefreshStorage();
    RefreshSelectInfo();
}
