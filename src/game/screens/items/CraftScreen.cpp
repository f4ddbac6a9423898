/*
 * Runs the parts shared by the product-making screens: layout, paged product list, selection,
 * requirement lines and the final exchange. Build creates the widgets and must come before
 * StartStep, which resets the state and fills them. A press on a box goes through SelectAt,
 * supplied by the subclass, and the resulting item and needs are kept as the selection.
 * RefreshSelectInfo then redraws the right side and counts what the hero holds; MakeProduct relies
 * on that same count. Selection indexes refer to the whole offered list, so page turns leave the
 * selection in place.
 */
#include "game/screens/items/CraftScreen.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "game/content/CommonItem.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Color;
using engine::Image;
using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

namespace craft {
// An id without a definition is returned as it is, so a requirement line still shows some text.
std::string ItemName(const std::string& id) {
    CommonItem* item = GlobalCtrl::GetCommonItem(id);
    return item ? item->GetName() : id;
}
}  // namespace craft

namespace {
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }
}  // namespace

void CraftScreen::Build(Object* root, bool magicStone) {
    items::Frame frame = items::MakeFrame(root, [this] { ButtonClosePress(); });
    Transform* pt = frame.panel;
    m_textTitle = frame.title;
    // The NPC on the left, with the hero's purse under the portrait.
    m_npc = items::MakeNpcPart(pt);
    m_imageNPCCG = m_npc.portrait;
    m_textNPCName = m_npc.name;
    m_textMoney = m_npc.money;
    // The name's parent is the NPC plate, so the stone line joins the name and money there, 60
    // units below the money (-290 to -350).
    Transform* nt = m_npc.name->transform().parent();
    // Without `magicStone` the pointer stays null, which RefreshSelectInfo tests before writing
    // the line.
    if (magicStone) m_textMagicStone = menus::MakeText("TextMagicStone", nt, "", 28, {0, -350}, {320, 44});
    // The offered products.
    Image* list = ui::CreateImage("PartList", pt, {-250, -30}, {640, 900}, items::kPart);
    Transform* lt = &list->transform();
    // Made before the grid so that the marker is drawn beneath the slots that follow it.
    m_imageSelTag = items::MakeSelTag(lt);
    items::Slots grid = items::MakeGrid(lt, {0, 40}, 0, [this](int k) { ButtonItemPress(k); });
    for (int i = 0; i < kBoxNum; ++i) m_imageBox[(size_t)i] = grid.icons[(size_t)i];
    m_buttonPrev = menus::MakeArrow("ButtonPrev", lt, false, {-200, -385}, 72);
    m_buttonPrev->onClick.AddListener([this] { ButtonListPagePress(-1); });
    m_buttonNext = menus::MakeArrow("ButtonNext", lt, true, {200, -385}, 72);
    m_buttonNext->onClick.AddListener([this] { ButtonListPagePress(1); });
    m_textListPage = menus::MakeText("TextListPage", lt, "", 28, {0, -385}, {240, 44});
    // The selected product.
    Image* info = ui::CreateImage("PartInfo", pt, {285, -30}, {400, 900}, items::kPart);
    m_info = items::MakeInfoPanel(&info->transform(), {0, 0}, {390, 900});
    // What it costs and needs, and the button that makes it.
    Image* need = ui::CreateImage("PartNeed", pt, {700, -30}, {400, 900}, items::kPart);
    Transform* rt = &need->transform();
    m_textSubtitle[0] = menus::MakeText("TextSubtitle", rt, "", 30, {0, 410}, {380, 44}, TextAnchor::MiddleCenter, menus::kGold);
    m_textFee = menus::MakeText("TextFee", rt, "", 30, {0, 362}, {380, 44});
    m_textSubtitle[1] = menus::MakeText("TextSubtitle", rt, "", 30, {0, 300}, {380, 44}, TextAnchor::MiddleCenter, menus::kGold);
    for (int k = 0; k < kLineNum; ++k)
        m_textIngredients[(size_t)k] =
            menus::MakeText("TextIngredient" + std::to_string(k), rt, "", 26, {0, 250.0f - 52.0f * k}, {370, 44});
    m_buttonMake = menus::MakeButton("ButtonMake", rt, "", {0, -370}, {300, 84}, 34);
    m_buttonMake->onClick.AddListener([this] { OnMakePress(); });
    m_textMake = menus::LabelOf(m_buttonMake);
}

// The selection, page and needs are reset before anything is drawn, so reopening the screen shows
// the hint instead of the previous product.
void CraftScreen::StartStep() {
    GlobalCtrl::m_eventUIEndMode = 0;
    m_selected = nullptr;
    m_curSelIndex = -1;
    m_listPage = 0;
    m_needs.clear();
    RefreshStatic();
    items::ShowNpc(m_npc);
    RefreshList();
    RefreshSelectInfo();
}

// Rounds up: 25 products give 49 / 25 = 1 page and 26 give 50 / 25 = 2. An empty list still counts
// as one page, which keeps the clamp and the modulo by this number valid.
int CraftScreen::ListPageNum() const { return std::max(1, ((int)Offered().size() + kBoxNum - 1) / kBoxNum); }

void CraftScreen::RefreshList() {
    const auto& ids = Offered();
    // The offered list may be shorter than when the page was chosen, so the page is pulled back
    // into range first.
    m_listPage = std::clamp(m_listPage, 0, ListPageNum() - 1);
    for (int i = 0; i < kBoxNum; ++i) {
        const int k = m_listPage * kBoxNum + i;
        // Boxes past the end of the list and ids without a definition both give a null item, and
        // so a hidden icon.
        CommonItem* item = k < (int)ids.size() ? GlobalCtrl::GetCommonItem(ids[(size_t)k]) : nullptr;
        items::ShowIcon(m_imageBox[(size_t)i], item ? item->GetSpritePath() : "");
    }
    const bool pages = ListPageNum() > 1;
    m_buttonPrev->object()->SetActive(pages);
    m_buttonNext->object()->SetActive(pages);
    m_textListPage->SetText(pages ? std::to_string(m_listPage + 1) + " / " + std::to_string(ListPageNum()) : "");
}

void CraftScreen::ButtonListPagePress(int step) {
    const int n = ListPageNum();
    // Wraps both ways. With 3 pages, stepping -1 from page 0 gives -1 % 3 = -1, then (-1 + 3) % 3
    // = 2; the added n is needed because % keeps the negative sign.
    m_listPage = ((m_listPage + step) % n + n) % n;
    RefreshList();
    // The selection itself is unchanged, but its marker has to appear or vanish with the page.
    RefreshSelectInfo();
}

void CraftScreen::ButtonItemPress(int index) {
    // Box 3 on page 1 is product 1 * 25 + 3 = 28. The range test on `index` keeps a box number
    // from reaching into another page.
    const int k = m_listPage * kBoxNum + index;
    if (index < 0 || index >= kBoxNum || k >= (int)Offered().size()) return;
    // The needs are collected in a local list, so when SelectAt finds no item the earlier
    // selection keeps its own needs.
    std::vector<RecipeNeed> needs;
    CommonItem* item = SelectAt(k, needs);
    if (!item) return;
    m_selected = item;
    m_curSelIndex = k;
    m_needs = std::move(needs);
    RefreshSelectInfo();
}

// Redraws purse, information, fee and requirements from the stored selection. It has to run again
// after anything that changes what the hero carries, since both the line colours and the check in
// MakeProduct use the count taken here.
void CraftScreen::RefreshSelectInfo() {
    m_textMoney->SetText("$ " + GlobalCtrl::GetNumStr(Player::GetMoney()));
    if (m_textMagicStone)
        m_textMagicStone->SetText(L("魔石 : ", "魔石 : ", "Magic Stone : ") + GlobalCtrl::GetNumStr(Player::GetMagicStone()));
    items::ShowInfo(m_info, m_selected,
                    L("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    m_textFee->SetText(FeeText(m_selected != nullptr));
    // All ten lines are wiped first; otherwise a product with fewer needs would leave text or red
    // colour from the one before.
    for (auto* line : m_textIngredients) {
        line->SetText("");
        line->color = kHave;
    }
    m_imageSelTag->object()->SetActive(false);
    if (!m_selected) {
        m_buttonMake->object()->SetActive(false);
        return;
    }
    // The marker shows while the selection's page is shown.
    if (const int box = m_curSelIndex - m_listPage * kBoxNum; box >= 0 && box < kBoxNum)
        items::PlaceSelTag(m_imageSelTag, m_imageBox[(size_t)box]);
    m_buttonMake->object()->SetActive(true);
    // Counted afresh on each pass with a selection, and kept as a member for MakeProduct.
    m_tmpDicItemNum = recipe::Count(m_needs);
    int k = 0;
    for (const RecipeNeed& n : m_needs) {
        // Needs beyond the tenth get no line, but they stay in m_needs and are still checked and
        // consumed.
        if (k >= kLineNum) break;
        engine::Text* line = m_textIngredients[(size_t)k++];
        line->SetText(craft::ItemName(n.id) + " x" + std::to_string(n.count));
        // A need of 3 with 2 held is red; with 3 or more held it is white.
        line->color = m_tmpDicItemNum[n.id] >= n.count ? kHave : kShort;
    }
    // `k` is the first unused line. It can equal kLineNum when the needs fill the block, so an
    // override has to check it before indexing.
    ExtraLines(k);
}

// Gives {0, 0} when nothing is selected or the selection lies on another page. Index -1 on page 0,
// for instance, makes box -1.
engine::Vector2 CraftScreen::SelectedBoxPos() const {
    const int box = m_curSelIndex - m_listPage * kBoxNum;
    if (box < 0 || box >= kBoxNum) return {0, 0};
    return items::ScreenAt(m_imageBox[(size_t)box]);
}

// Charges no fee and does not call the refresh methods, so both are left to the caller. The
// product is added while the ingredients are still in the bag, so a slot they would free does not
// help to make room for it.
bool CraftScreen::MakeProduct(const std::string& productId, const std::string& productName) {
    if (recipe::FirstShort(m_needs, m_tmpDicItemNum) >= 0) {
        Tip(L("缺少材料", "缺少材料", "Lack of ingredients."));
        return false;
    }
    if (Player::AddItemToBag(productId, false) < 0) return false;  // the bag's own tip is shown
    recipe::Consume(m_needs);
    Tip(L("获得<", "獲得<", "Get <") + productName + ">");
    return true;
}

void CraftScreen::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void CraftScreen::Update() {
    // Escape is asked for only while this screen is the current one, so a screen opened over it
    // can handle the key itself.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) ButtonClosePress();
}
