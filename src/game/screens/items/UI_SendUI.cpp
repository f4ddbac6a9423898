/*
 * Gives one item from the player's bags to the NPC and then closes. StartStep resets the state and
 * opens the first tab. Changing tabs goes through RefreshPage, which drops the selection and
 * redraws the boxes from PageShelf, a view of the bag page m_curPage names. ButtonSendPress checks
 * the selection against that page, records the gift's id and the end mode for the story, and
 * removes the item.
 */
#include "game/screens/items/UI_SendUI.h"

#include <exception>

#include "engine/core/Statics.h"
#include "game/content/CommonItem.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Object;
using engine::Transform;

UI_SendUI* UI_SendUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SendUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SendUI", [] { return std::make_unique<UI_SendUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SendUI", &UI_SendUI::Create);
    // Common action 1 opens the screen; the event's values are not used, as the NPC is looked up
    // when the screen starts.
    GameEvent::SetCommonAction(1, [](const GameEvent&) { UI_SendUI::OpenUI(); });
    return true;
}();
}  // namespace

Object* UI_SendUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("SendUI", 20, parent);
    auto* s = root->AddComponent<UI_SendUI>();
    // Unlike the sell screen, this one passes a fourth callback, because its seven tabs switch
    // between bag pages.
    s->m_trade = items::MakeTrade(
        root, {kPageNum, false}, [s] { s->ButtonClosePress(); }, [s](int k) { s->ButtonBagBoxPress(k); },
        [s] { s->ButtonSendPress(); }, [s](int k) { s->ButtonPagePress(k); });
    items::Trade& t = s->m_trade;
    s->m_textTitle = t.frame.title;
    s->m_imageNPCCG = t.npcCG;
    s->m_textNPCName = t.npcName;
    t.money->object()->SetActive(false);  // a gift costs nothing
    s->m_imageSelTag = t.selTag;
    for (int i = 0; i < kPageNum; ++i) {
        s->m_textPage[(size_t)i] = t.tabs.labels[(size_t)i];
        s->m_imagePage[(size_t)i] = t.tabs.highlights[(size_t)i];
    }
    for (int i = 0; i < items::kSlotNum; ++i) {
        s->m_imageBagBox[(size_t)i] = t.slots.icons[(size_t)i];
        s->m_textBoxNum[(size_t)i] = t.slots.counts[(size_t)i];
    }
    s->m_textSelectName = t.info.name;
    s->m_buttonSend = t.action;
    s->m_textSend = t.actionLabel;
    return root;
}

void UI_SendUI::OpenUI() {
    items::OpenTrade(m_UI, "SendUI");
}

void UI_SendUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_SendUI::StartStep() {
    items::RunStart(*this, [this] {
        GlobalCtrl::m_eventUIEndMode = 0;
        // The page must start at -1: ButtonPagePress ignores a press on the current page, so with
        // 0 here the first page would not be drawn.
        m_curPage = -1;
        m_curSelItem = nullptr;
        m_curSelIndex = -1;
        RefreshStatic();
        ButtonPagePress(0);
    });
}

void UI_SendUI::RefreshStatic() {
    // The NPC is kept because ButtonSendPress later asks it whether it accepts a weapon. It may be
    // null, which is checked there.
    m_npc = items::ShowDealer(m_trade);
    m_textTitle->SetText(GlobalCtrl::Lang3("赠送", "贈送", "Send"));
    m_textSend->SetText(GlobalCtrl::Lang3("赠送", "贈送", "Send"));
    for (int i = 0; i < kPageNum; ++i) m_textPage[(size_t)i]->SetText(items::PageLabel(i));
}

void UI_SendUI::ButtonPagePress(int index) {
    if (index == m_curPage || index < 0 || index >= kPageNum) return;
    m_curPage = index;
    RefreshPage();
}

void UI_SendUI::RefreshPage() {
    // A selected index has meaning only on the page it was picked from, so it is cleared before
    // the new page is shown.
    m_curSelItem = nullptr;
    m_curSelIndex = -1;
    items::ShowTab(m_trade.tabs, m_curPage);
    RefreshBag();
    RefreshSelectInfo();
}

void UI_SendUI::RefreshBag() {
    const items::Shelf shelf = PageShelf();
    for (int i = 0; i < items::kSlotNum; ++i) {
        const auto k = (size_t)i;
        // The count is blanked first, so a box that held a stack on the previous page does not
        // keep its number.
        m_textBoxNum[k]->SetText("");
        items::ShowIcon(m_imageBagBox[k], shelf.Sprite(i));
        if (BagItem* stack = shelf.Stack(i)) m_textBoxNum[k]->SetText(GlobalCtrl::GetNumStr(stack->GetNum()));
    }
}

void UI_SendUI::RefreshSelectInfo() { items::ShowSelection(m_trade, m_curSelItem, m_curSelIndex, 1); }

void UI_SendUI::ButtonBagBoxPress(int index) {
    if (index < 0 || index >= items::kSlotNum) return;
    m_curSelItem = PageShelf().Item(index);
    // An empty box gives index -1, so the item and the index are either both set or both cleared.
    m_curSelIndex = m_curSelItem ? index : -1;
    RefreshSelectInfo();
}

void UI_SendUI::ButtonSendPress() {
    const items::Shelf shelf = PageShelf();
    // The null test comes first, so the shelf is not asked for slot -1. The second test stops the
    // gift if the slot no longer holds the selected item.
    if (!m_curSelItem || shelf.Item(m_curSelIndex) != m_curSelItem) return;
    // The id is read while the item is still in the bag, before TakeOne and Recycle can affect the
    // object behind the pointer.
    GlobalCtrl::m_sendGiftID = m_curSelItem->GetID();
    if (EquipmentObject* piece = shelf.TakeOne(m_curSelIndex)) {
        // A weapon the NPC takes lives on as its weapon; every other piece is used up.
        const bool kept = m_curPage == 0 && m_npc && m_npc->CheckAcceptWeapon(piece);
        // Page 0 holds the weapons, and the NPC is asked only about those. A piece it accepted is
        // still in use, so recycling it would take the weapon away from its new owner.
        if (!kept) piece->Recycle();
    }
    m_curSelItem = nullptr;
    m_curSelIndex = -1;
    // Set before hiding, so the result is in place by the time the screen closes. Closing without
    // a gift leaves the 0 from StartStep.
    GlobalCtrl::m_eventUIEndMode = 1;
    GlobalCtrl::HideUI(object());
}

void UI_SendUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_SendUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
