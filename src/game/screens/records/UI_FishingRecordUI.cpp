/*
 * Shows one grid screen for two records, fish or food, chosen by the static m_openType. OpenUI
 * stores the kind and opens the screen; Refresh then filters the player's ids against the item
 * table, sizes the list, fills the boxes and clears the selection. A press on a box comes back
 * through its index to ButtonBoxPress, and RefreshSelection moves the mark and writes the name and
 * rarity. Indexes refer to m_listRecordID, so they hold just until the next Refresh.
 */
#include "game/screens/records/UI_FishingRecordUI.h"

#include "engine/core/Statics.h"

#include <algorithm>

#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordLayout.h"
#include "game/screens/records/RecordSkips.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

int UI_FishingRecordUI::m_openType = 0;
UI_FishingRecordUI* UI_FishingRecordUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_FishingRecordUI::m_openType, UI_FishingRecordUI::m_UI);

// 8 boxes of 160 make the list 1280 wide.
constexpr float kListWidth = UI_FishingRecordUI::kBoxSize * UI_FishingRecordUI::kBoxesPerRow, kViewHeight = 640;

// Initialising this constant is what registers the two behaviours and the builder; no other call
// here does it.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_FishingRecordUI", [] { return std::make_unique<UI_FishingRecordUI>(); });
    engine::Templates::RegisterBehaviour("UI_FishingRecordBoxUI",
                                         [] { return std::make_unique<UI_FishingRecordBoxUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/FishingRecordUI", &UI_FishingRecordUI::Create);
    return true;
}();

// Any value but 1 counts as fish, the same rule OpenUI applies.
SpecialItemType KindOf(int openType) { return openType == 1 ? SpecialItemType::Food : SpecialItemType::Fish; }

// Null for an unknown id and for an empty table entry. The table keeps ownership, so the pointer
// is for brief use.
const SpecialItem* Item(const std::string& id) {
    auto it = GlobalCtrl::m_dicSpecialItem.find(id);
    return it != GlobalCtrl::m_dicSpecialItem.end() ? it->second.get() : nullptr;
}
}  // namespace

void UI_FishingRecordBoxUI::ButtonPress() {
    if (m_baseUI) m_baseUI->ButtonBoxPress(m_index);
}

// Builds the widgets with empty texts; Refresh, run from Start, fills them. The boxes are left to
// MakeBox, as their number depends on the record.
Object* UI_FishingRecordUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("FishingRecordUI", 20, parent);
    auto* s = root->AddComponent<UI_FishingRecordUI>();
    records::Page page = records::MakePage(&root->transform(), {kListWidth + 100, kViewHeight + 330});
    s->m_textTitle = page.title;
    page.close->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->m_textProgress = menus::MakeText("TextProgress", page.body, "", 32, {kListWidth / 2 - 120, kViewHeight / 2 + 40},
                                        {260, 56}, TextAnchor::MiddleRight, menus::kCream);
    s->m_list = records::MakeList(page.body, {0, 0}, {kListWidth, kViewHeight});
    s->m_parentTransform = s->m_list.content;
    s->m_textTips = menus::MakeText("TextTips", page.body, "", 40, {0, 0}, {600, 80}, TextAnchor::MiddleCenter,
                                    menus::kMuted);
    s->m_textName = menus::MakeText("TextName", page.body, "", 36, {-200, -kViewHeight / 2 - 60}, {700, 60},
                                    TextAnchor::MiddleLeft, menus::kGold);
    s->m_textRare = menus::MakeText("TextRare", page.body, "", 36, {400, -kViewHeight / 2 - 60}, {400, 60},
                                    TextAnchor::MiddleRight, Color(1, 0.8f, 0.3f, 1));
    // The selection mark rides in the content behind the boxes: a gold rim round the selected one.
    s->m_imageSelTag = ui::CreateImage("ImageSelTag", &s->m_list.content->transform(), {0, 0},
                                       {kBoxSize - 4, kBoxSize - 4}, menus::kGold);
    // The mark is 156 wide and a box 144, so 6 units of gold show on each side. It takes no
    // pointer hits of its own.
    s->m_imageSelTag->raycastTarget = false;
    // Anchored to the top middle of the content, the origin BoxCentre measures from, so the mark
    // stays on its box when the content height changes.
    RectTransform::Of(s->m_imageSelTag->object())->SetAnchors({0.5f, 1}, {0.5f, 1});
    return root;
}

// x runs from the middle of the list and y down from its top as a negative. Index 9 is column 1,
// row 1: x = -640 + 160 * 1.5 = -400, y = -160 * 1.5 = -240.
engine::Vector2 UI_FishingRecordUI::BoxCentre(int index) const {
    const int col = index % kBoxesPerRow, row = index / kBoxesPerRow;
    return {-kListWidth / 2 + kBoxSize * (col + 0.5f), -kBoxSize * (row + 0.5f)};
}

UI_FishingRecordBoxUI* UI_FishingRecordUI::MakeBox(int index) {
    using namespace engine;
    const Vector2 c = BoxCentre(index);
    const float size = kBoxSize - 16;
    // Turns the centre into a left and top offset counted from the list's corner. For index 9 that
    // is -400 + 640 - 72 = 168 and 240 - 72 = 168.
    Image* back = records::MakeItem(m_list, "Box" + std::to_string(index),
                                    {c.x + kListWidth / 2 - size / 2, -c.y - size / 2}, {size, size}, true);
    auto* box = back->object()->AddComponent<UI_FishingRecordBoxUI>();
    back->object()->GetComponent<UI_MyButton>()->onClick.AddListener([box] { box->ButtonPress(); });
    box->m_baseUI = this;
    box->m_index = index;
    box->m_image = ui::CreateImage("Image", &back->transform(), {0, 0}, {size - 24, size - 24});
    box->m_image->preserveAspect = true;
    box->m_image->raycastTarget = false;
    m_imageSelTag->transform().SetAsFirstSibling();  // the mark stays behind every box
    return box;
}

void UI_FishingRecordUI::OpenUI(int openType) {
    // Set before Open because Refresh reads it to choose the record.
    m_openType = openType == 1 ? 1 : 0;
    records::Open(m_UI, "FishingRecordUI", &UI_FishingRecordUI::Refresh);
}

void UI_FishingRecordUI::OnDestroy() {
    // Clears the pointer only if it still names this screen, so destroying an older instance
    // leaves a newer one registered.
    if (m_UI == this) m_UI = nullptr;
}

// Keeps the record's order and leaves the player's list untouched, so a skipped id appears again
// once the item table holds it.
std::vector<std::string> UI_FishingRecordUI::ListRecord(int openType) {
    records::Skips skips(openType == 1 ? "the food record" : "the fishing record");
    std::vector<std::string> out;
    for (const std::string& id : openType == 1 ? Player::m_listFoodID : Player::m_listFishID) {
        if (Item(id)) out.push_back(id);
        else skips.Add(id);
    }
    return out;
}

// The total is counted from the item table on each call, so it follows the loaded content;
// recorded is the caller's count, here without the skipped ids.
std::string UI_FishingRecordUI::ProgressStr(int openType, int recorded) {
    int total = 0;
    for (const auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
        if (item && item->m_type == KindOf(openType)) ++total;
    return GlobalCtrl::GetNumStr(recorded) + "/" + GlobalCtrl::GetNumStr(total);
}

void UI_FishingRecordUI::Refresh() {
    // An old index could point at a different item in the new list.
    m_curSelIndex = -1;
    m_listRecordID = ListRecord(m_openType);
    const int n = (int)m_listRecordID.size();
    m_textTitle->SetText(m_openType == 1 ? GlobalCtrl::Lang3("美食记录", "美食記錄", "Food Record")
                                         : GlobalCtrl::Lang3("钓鱼记录", "釣魚記錄", "Fishing Record"));
    m_textTips->SetText(n == 0 ? GlobalCtrl::Lang3("无记录", "無記錄", "No record") : "");
    m_textProgress->SetText(ProgressStr(m_openType, n));
    // Up to four rows stay at the minimum of 640, the height of the view; five rows need 5 * 160 =
    // 800.
    records::SetHeight(m_list, std::max(kBoxSize * records::RowsOf(n, kBoxesPerRow), kMinHeight));
    records::ShowItems(m_listBox, n, [this](int i) { return MakeBox(i); });
    // Item cannot be null here, since ListRecord has just kept the ids it finds. Pictures are set
    // on each refresh because a box is tied to a position, not to an item.
    for (int i = 0; i < n; ++i) m_listBox[i]->m_image->SetSprite(Item(m_listRecordID[i])->GetSpritePath());
    RefreshSelection();
}

void UI_FishingRecordUI::ButtonBoxPress(int index) {
    // Checked against the ids rather than the boxes, so an index without an item changes nothing.
    if (index < 0 || index >= (int)m_listRecordID.size()) return;
    m_curSelIndex = index;
    RefreshSelection();
}

void UI_FishingRecordUI::RefreshSelection() {
    // With no valid selection item is null, which hides the mark and empties both texts.
    const SpecialItem* item =
        m_curSelIndex >= 0 && m_curSelIndex < (int)m_listRecordID.size() ? Item(m_listRecordID[m_curSelIndex]) : nullptr;
    m_imageSelTag->object()->SetActive(item != nullptr);
    m_textName->SetText(item ? item->GetName() : "");
    m_textRare->SetText(item ? GlobalCtrl::GetRareStr(item->m_rare) : "");
    if (item) engine::RectTransform::Of(m_imageSelTag->object())->SetAnchoredPosition(BoxCentre(m_curSelIndex));
}

void UI_FishingRecordUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_FishingRecordUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
