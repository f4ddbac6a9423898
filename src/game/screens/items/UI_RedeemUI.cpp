/*
 * Sells back rarity-S equipment that is on the player's drop list but no longer owned. OfferedIDs
 * works out the list from what is worn, carried and stored, and RefreshList draws one row for each
 * id. A row passes its index to RowPress, which checks money and space, makes the trade and
 * refreshes. Rows and m_listEquipment share the same indexes, so the two must be updated together.
 */
#include "game/screens/items/UI_RedeemUI.h"

#include <algorithm>
#include <set>

#include "engine/core/Statics.h"
#include "game/content/Equipment.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/StorageBox.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordSkips.h"

using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

UI_RedeemUI* UI_RedeemUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_RedeemUI::m_UI);

constexpr float kListWidth = 960;

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_RedeemUI", [] { return std::make_unique<UI_RedeemUI>(); });
    engine::Templates::RegisterBehaviour("UI_RedeemRowUI", [] { return std::make_unique<UI_RedeemRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/RedeemUI", &UI_RedeemUI::Create);
    return true;
}();

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Returns null for an id the equipment table does not know. The pointer is borrowed from the
// table.
const Equipment* Definition(const std::string& id) {
    auto it = GlobalCtrl::m_dicEquipment.find(id);
    return it == GlobalCtrl::m_dicEquipment.end() ? nullptr : it->second.get();
}

// A template so that the worn slots and the bags can both be passed, whatever their container
// types. Empty slots are skipped, and several copies of one piece leave a single id in the set.
template <class Slots>
void CollectS(const Slots& slots, std::set<std::string>& owned) {
    for (const EquipmentObject* eo : slots)
        if (eo && eo->m_equip && eo->m_equip->m_rare == ItemRare::S) owned.insert(eo->m_equip->m_id);
}

// The bag page an equipment type goes to.
int PageOf(EquipType type) {
    // Weapons, armor and shoes have a page each, and every other type shares the ring page.
    // RowPress looks for free space on the page returned here, so it has to be the one the piece
    // really goes to.
    switch (type) {
        case EquipType::Weapon: return 0;
        case EquipType::Armor: return 1;
        case EquipType::Shoes: return 2;
        default: return items::kRingPage;
    }
}
}  // namespace

void UI_RedeemRowUI::ButtonPress() {
    if (m_baseUI) m_baseUI->RowPress(m_index);
}

Object* UI_RedeemUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("RedeemUI", 20, parent);
    auto* s = root->AddComponent<UI_RedeemUI>();
    records::Page page = records::MakePage(&root->transform(), {kListWidth + 100, kMinContentHeight + 200});
    s->m_textTitle = page.title;
    page.close->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->m_list = records::MakeList(page.body, {0, -40}, {kListWidth, (float)kMinContentHeight});
    s->m_parentTransform = s->m_list.content;
    const float top = (kMinContentHeight + 200) / 2.0f - 50;
    s->m_textMoney = menus::MakeText("TextMoney", page.body, "", 34, {-kListWidth / 2 + 140, top}, {280, 60},
                                     TextAnchor::MiddleLeft, menus::kGold);
    s->m_textEmpty = menus::MakeText("TextEmpty", page.body, "", 34, {0, -40}, {800, 120}, TextAnchor::MiddleCenter,
                                     menus::kMuted);
    return root;
}

// Each row starts 8 units into its kRowHeight band and is 16 shorter than it, which leaves a gap
// of 16 between neighbours.
UI_RedeemRowUI* UI_RedeemUI::AddOneRow(int index) {
    engine::Image* back = records::MakeItem(m_list, "Row" + std::to_string(index), {10, (float)(index * kRowHeight) + 8},
                                            {kListWidth - 20, (float)kRowHeight - 16}, true);
    auto* row = back->object()->AddComponent<UI_RedeemRowUI>();
    back->object()->GetComponent<UI_MyButton>()->onClick.AddListener([row] { row->ButtonPress(); });
    row->m_baseUI = this;
    row->m_index = index;
    Transform* rt = &back->transform();
    // Offsets count from the row's middle. With a width of 940 and a half of 470, the icon covers
    // -448 to -352, the name -300 to 180 and the price 190 to 450, so the texts do not overlap.
    const float half = (kListWidth - 20) / 2;
    row->m_imageIcon = ui::CreateImage("ImageIcon", rt, {-half + 70, 0}, {96, 96});
    row->m_imageIcon->preserveAspect = true;
    // The icon lies on top of the row's button and must let presses through to it.
    row->m_imageIcon->raycastTarget = false;
    row->m_textName = menus::MakeText("TextName", rt, "", 34, {-60, 0}, {480, 60}, TextAnchor::MiddleLeft, menus::kGold);
    row->m_textPrice = menus::MakeText("TextPrice", rt, "", 32, {half - 150, 0}, {260, 60}, TextAnchor::MiddleRight);
    return row;
}

void UI_RedeemUI::OpenUI() {
    const bool existed = m_UI != nullptr;
    if (UI_RedeemUI* ui = UI_Base::Open(m_UI, "RedeemUI", true); ui && existed) ui->RefreshList();
}

void UI_RedeemUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// One copy anywhere, be it worn, in the bag or in any storage box, takes the id off the offer. If
// A, B and C have dropped and B lies in a box, the result is A, C, in the order of m_listDropS.
std::vector<std::string> UI_RedeemUI::OfferedIDs() {
    std::set<std::string> owned;
    CollectS(Player::m_wearingEquip, owned);
    for (const auto* bag : {&Player::m_bagWeapon, &Player::m_bagArmor, &Player::m_bagShoes, &Player::m_bagRings})
        CollectS(*bag, owned);
    for (const auto& [id, box] : Player::m_dicStorageBox) {
        if (!box) continue;
        for (const auto* bag : {&box->m_bagWeapon, &box->m_bagArmor, &box->m_bagShoes, &box->m_bagRings})
            CollectS(*bag, owned);
    }
    records::Skips skips("the buy-back list");
    std::vector<std::string> out;
    for (const std::string& id : Player::m_listDropS) {
        if (owned.count(id)) continue;
        // Ids without a definition are left out here, which is why RefreshList can use
        // Definition's result without a null test.
        if (Definition(id)) out.push_back(id);
        else skips.Add(id);
    }
    return out;
}

void UI_RedeemUI::RefreshListEquipment() { m_listEquipment = OfferedIDs(); }

void UI_RedeemUI::RefreshList() {
    m_textTitle->SetText(GlobalCtrl::Lang3("赎回装备", "贖回裝備", "Redeem"));
    m_textMoney->SetText("$" + GlobalCtrl::GetNumStr(Player::GetMoney()));
    RefreshListEquipment();
    const int n = (int)m_listEquipment.size();
    // The content grows with the rows but never below kMinContentHeight, so a short or empty list
    // still fills the page.
    records::SetHeight(m_list, (float)std::max(kRowHeight * n, kMinContentHeight));
    // Has to precede the loop, which indexes m_listRow up to n - 1. AddOneRow is passed in to
    // build rows as they are needed.
    records::ShowItems(m_listRow, n, [this](int i) { return AddOneRow(i); });
    for (int i = 0; i < n; ++i) {
        UI_RedeemRowUI* row = m_listRow[(size_t)i];
        const Equipment* def = Definition(m_listEquipment[(size_t)i]);
        row->m_index = i;
        row->m_imageIcon->SetSprite(def->GetSpritePath());
        row->m_textName->SetText(def->GetName());
        // RowPress charges GetPrice(1) as well. The two calls must stay alike, or the price shown
        // would differ from the price paid.
        row->m_textPrice->SetText("$" + std::to_string(def->GetPrice(1)));
    }
    m_textEmpty->SetText(n == 0 ? GlobalCtrl::Lang3("没有可赎回的装备", "沒有可贖回的裝備", "Nothing to redeem.") : "");
}

void UI_RedeemUI::RowPress(int index) {
    if (index < 0 || index >= (int)m_listEquipment.size()) return;
    // Copied, not referenced: RefreshList at the end replaces m_listEquipment while the id would
    // still refer into it.
    const std::string id = m_listEquipment[(size_t)index];
    const Equipment* def = Definition(id);
    if (!def) return;
    const int price = def->GetPrice(1);
    if (Player::GetMoney() < price) {
        Tip("钱不够！");
        return;
    }
    // Checked before any money is taken, so a full page refuses the purchase without cost. A
    // negative result means that no slot is free.
    if (items::Shelf(items::Bags::OfPlayer(), PageOf(def->m_type)).FirstEmpty() < 0) {
        Tip("背包空间不足");
        return;
    }
    Player::AddMoney(-price);
    Player::GetItem(id, false);
    Tip("已赎回" + def->GetName());
    // The piece now counts as owned, so its row drops out and the rows after it move up. The money
    // text is renewed in the same pass.
    RefreshList();
}

void UI_RedeemUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_RedeemUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
