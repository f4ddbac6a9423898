#include "game/screens/items/UI_BuyUI.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Statics.h"
#include "engine/resources/Json.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CommonItem.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Image;
using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

std::shared_ptr<NPC> UI_BuyUI::m_npc;
std::vector<std::string> UI_BuyUI::m_listItem;
engine::OrderedMap<std::string, int32_t> UI_BuyUI::m_dicItemNum;
float UI_BuyUI::m_priceFactor = 1;
UI_BuyUI* UI_BuyUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_BuyUI::m_npc, UI_BuyUI::m_listItem, UI_BuyUI::m_dicItemNum,
                                                 UI_BuyUI::m_priceFactor, UI_BuyUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_BuyUI", [] { return std::make_unique<UI_BuyUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/BuyUI", &UI_BuyUI::Create);
    return true;
}();

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

int SoldOf(const NPC* npc, const std::string& id) {
    if (!npc) return 0;
    auto it = npc->m_dicSelNum.find(id);
    return it == npc->m_dicSelNum.end() ? 0 : it->second;
}
}  // namespace

Object* UI_BuyUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("BuyUI", 20, parent);
    auto* s = root->AddComponent<UI_BuyUI>();
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    // The seller on the left, the stock in the middle, the selected item on the right.
    Image* seller = ui::CreateImage("PartNPC", pt, {-640, -30}, {460, 880}, items::kPart);
    Transform* st = &seller->transform();
    s->m_imageNPCCG = ui::CreateImage("ImageNPCCG", st, {0, 90}, {420, 560});
    s->m_imageNPCCG->preserveAspect = true;
    s->m_imageNPCCG->raycastTarget = false;
    s->m_textNPCName = menus::MakeText("TextNPCName", st, "", 38, {0, -250}, {420, 56}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textMoney = menus::MakeText("TextMoney", st, "", 32, {0, -340}, {420, 50});
    Image* stock = ui::CreateImage("PartStock", pt, {0, -30}, {660, 880}, items::kPart);
    Transform* kt = &stock->transform();
    s->m_imageSelTag = items::MakeSelTag(kt);
    s->m_slots = items::MakeGrid(kt, {0, 0}, 0, [s](int k) { s->ButtonItemPress(k); });
    for (int i = 0; i < kLineNum; ++i) {
        s->m_imageBox[(size_t)i] = s->m_slots.icons[(size_t)i];
        s->m_textBoxNum[(size_t)i] = s->m_slots.counts[(size_t)i];
    }
    Image* info = ui::CreateImage("PartInfo", pt, {640, -30}, {460, 880}, items::kPart);
    Transform* it = &info->transform();
    s->m_info = items::MakeInfoPanel(it, {0, 60}, {440, 720});
    s->m_textSelectPrice = s->m_info.price;
    UI_MyButton* buy = menus::MakeButton("ButtonBuy", it, "", {0, -370}, {300, 84}, 36, SoundType::None);
    buy->onClick.AddListener([s] { s->ButtonBuyPress(); });
    s->m_buttonBuy = buy;
    s->m_textBuy = menus::LabelOf(buy);
    return root;
}

void UI_BuyUI::OpenUI(const std::vector<std::string>& listItemInfo, float priceFactor) {
    std::vector<std::string> list;
    engine::OrderedMap<std::string, int32_t> counts;
    for (const std::string& entry : listItemInfo) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
        int count = 0;
        if (parts.size() < 2 || !engine::cell::ParseInt(parts[1], count))
            throw std::runtime_error("商店物品<" + entry + ">格式错误");
        if (counts.count(parts[0])) throw std::runtime_error("商店物品<" + parts[0] + ">重复");
        list.push_back(parts[0]);
        counts[parts[0]] = count;
    }
    m_listItem = std::move(list);
    m_dicItemNum = std::move(counts);
    m_priceFactor = priceFactor;
    const bool existed = m_UI != nullptr;
    if (UI_BuyUI* ui = UI_Base::Open(m_UI, "BuyUI", true); ui && existed) ui->StartStep();
}

void UI_BuyUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_BuyUI::StartStep() {
    try {
        m_oldMoney = Player::GetMoney();
        m_open = true;
        GlobalCtrl::m_eventUIEndMode = 0;
        m_curSelItem = nullptr;
        m_curSelIndex = -1;
        RefreshStatic();
        RefreshList();
        RefreshSelectInfo();
    } catch (const std::exception& e) {
        Tip(e.what());
        GlobalCtrl::HideUI(object());
    }
}

void UI_BuyUI::RefreshStatic() {
    if (Player::m_curNPC.empty()) Player::m_curNPC = "NPC1028";
    auto it = GlobalCtrl::m_dicNPC.find(Player::m_curNPC);
    if (it == GlobalCtrl::m_dicNPC.end() || !it->second) throw std::runtime_error("NPC<" + Player::m_curNPC + ">不存在");
    m_npc = it->second;
    m_textTitle->SetText(GlobalCtrl::Lang3("购买", "購買", "Buy"));
    m_textBuy->SetText(GlobalCtrl::Lang3("购买", "購買", "Buy"));
    m_imageNPCCG->SetSprite(m_npc->GetSpritePath());
    m_textNPCName->SetText(m_npc->m_name.GetStr());
}

void UI_BuyUI::RefreshList() {
    m_textMoney->SetText("$" + GlobalCtrl::GetNumStr(Player::GetMoney()));
    for (size_t i = m_listItem.size(); i-- > 0;)
        if (SoldOf(m_npc.get(), m_listItem[i]) >= m_dicItemNum[m_listItem[i]]) m_listItem.erase(m_listItem.begin() + (long)i);
    for (int i = 0; i < kLineNum; ++i) {
        if (i >= (int)m_listItem.size()) {
            m_imageBox[(size_t)i]->SetEnabled(false);
            m_textBoxNum[(size_t)i]->SetText("");
            continue;
        }
        const std::string& id = m_listItem[(size_t)i];
        const CommonItem* item = GlobalCtrl::GetCommonItem(id);
        items::ShowIcon(m_imageBox[(size_t)i], item ? item->GetSpritePath() : "");
        m_textBoxNum[(size_t)i]->SetText("x" + std::to_string(m_dicItemNum[id] - SoldOf(m_npc.get(), id)));
    }
}

void UI_BuyUI::RefreshSelectInfo() {
    const bool selected = m_curSelItem != nullptr;
    if (selected && m_curSelIndex >= 0 && m_curSelIndex < kLineNum)
        items::PlaceSelTag(m_imageSelTag, m_slots.backs[(size_t)m_curSelIndex]);
    else m_imageSelTag->object()->SetActive(false);
    m_buttonBuy->object()->SetActive(selected);
    items::ShowInfo(m_info, m_curSelItem,
                    GlobalCtrl::Lang3("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    if (selected) {
        const int price = m_curSelItem->GetPrice(m_priceFactor);
        m_info.price->SetText(price != 0 ? "$" + std::to_string(price) : "");
    }
}

void UI_BuyUI::ButtonItemPress(int index) {
    if (index < 0 || index >= (int)m_listItem.size() || index >= kLineNum) return;  // an empty line
    m_curSelIndex = index;
    m_curSelItem = GlobalCtrl::GetCommonItem(m_listItem[(size_t)index]);
    RefreshSelectInfo();
}

void UI_BuyUI::ButtonBuyPress() {
    if (!m_curSelItem || m_curSelIndex < 0 || m_curSelIndex >= (int)m_listItem.size()) {
        Tip(GlobalCtrl::Lang3("未选择物品", "未選擇物品", "Haven't selected one item."));
        return;
    }
    const std::string id = m_listItem[(size_t)m_curSelIndex];
    const int price = m_curSelItem->GetPrice(m_priceFactor);
    if (Player::GetMoney() < price) {
        Tip(GlobalCtrl::Lang3("钱不够", "錢不夠", "Don't have enough money."));
        return;
    }
    if (Player::AddItemToBag(id, false) < 0) return;  // the bag's own tip says it is full
    Player::AddMoney(-price);
    if (auto* r = engine::RectTransform::Of(m_slots.backs[(size_t)m_curSelIndex]->object()))
        UIFXDisplayCtrl::Show(UIFXType::Exchange, r->ScreenCenter());
    int& sold = m_npc->m_dicSelNum[id];
    sold += 1;
    if (sold >= m_dicItemNum[id]) {
        m_listItem.erase(m_listItem.begin() + m_curSelIndex);
        m_curSelItem = nullptr;
        m_curSelIndex = -1;
        RefreshSelectInfo();
    }
    SoundManager::Play(SoundType::FinishExchange);
    RefreshList();
    GlobalCtrl::m_eventUIEndMode = 1;
}

void UI_BuyUI::OnClose() {
    // Set on every close, so a story condition never reads the sum of an earlier visit.
    if (!m_open) return;
    m_open = false;
    GlobalCtrl::m_costMoney = m_oldMoney - Player::GetMoney();
}

void UI_BuyUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_BuyUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
