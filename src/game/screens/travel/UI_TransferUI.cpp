/*
 * Lists the saved positions of one place and moves the hero and pet to the one chosen. The panel
 * has two parts, the list and the name input, and the methods show one while hiding the other.
 * InitUI fixes the place id, and every later step finds the list again through ListTransferInfo
 * and checks a row index with Shown before using it. Adding ends in ButtonOKPress; deleting is
 * split, with ButtonDeletePress asking and Update erasing once the confirmation has been given.
 */
#include "game/screens/travel/UI_TransferUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/Utf8.h"
#include "game/allies/PetCtrl.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_ConfirmUI.h"

using engine::Object;

UI_TransferUI* UI_TransferUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_TransferUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_TransferUI", [] { return std::make_unique<UI_TransferUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/TransferUI", &UI_TransferUI::Create);
    return true;
}();
}  // namespace

Object* UI_TransferUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("TransferUI", 20, parent);
    auto* s = root->AddComponent<UI_TransferUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {900, 860});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 46, {0, 370}, {600, 70}, TextAnchor::MiddleCenter, menus::kGold);

    Object* list = ui::CreateStretched("PartList", pt)->object();
    s->m_partList = list;
    for (int i = 0; i < kMaxPoints; ++i) {
        // Rows sit at y 250, 140, 30, -80 and -190; at 92 high they leave 18 units between them.
        float y = 250 - i * 110.0f;
        // The button itself has no press sound because ButtonTransferPress plays the transfer
        // sound.
        UI_MyButton* row = menus::MakeButton("ButtonTransfer" + std::to_string(i), &list->transform(), "", {-70, y},
                                             {620, 92}, 34, SoundType::None);
        s->m_transferRow[i] = row->object();
        s->m_textTransfer[i] = menus::LabelOf(row);
        row->onClick.AddListener([s, i] { s->ButtonTransferPress(i); });
        // A child of its row, so RefreshList hides it together with the row.
        UI_MyButton* del = menus::MakeButton("ButtonDelete", &row->transform(), "✕", {380, 0}, {92, 92}, 36,
                                             SoundType::ButtonCancelPress);
        menus::LabelOf(del)->color = Color(1, 0.55f, 0.45f, 1);
        del->onClick.AddListener([s, i] { s->ButtonDeletePress(i); });
    }
    UI_MyButton* add = menus::MakeButton("ButtonAdd", &list->transform(), "", {-180, -340}, {400, 84}, 32);
    UI_MyButton* close =
        menus::MakeButton("ButtonClose", &list->transform(), "", {220, -340}, {280, 84}, 32, SoundType::ButtonCancelPress);
    s->m_buttonAdd = add;
    s->m_textAdd = menus::LabelOf(add);
    s->m_textClose = menus::LabelOf(close);
    add->onClick.AddListener([s] { s->ButtonAddPress(); });
    close->onClick.AddListener([s] { s->ButtonClosePress(); });

    Object* naming = ui::CreateStretched("PartInputName", pt)->object();
    s->m_partInputName = naming;
    Transform* nt = &naming->transform();
    s->m_textInputName = menus::MakeText("TextInputName", nt, "", 36, {0, 130}, {700, 60});
    Image* field = ui::CreateImage("InputFieldName", nt, {0, 30}, {620, 88}, Color(0.03f, 0.03f, 0.06f, 0.9f));
    s->m_inputFieldName = field->object()->AddComponent<InputField>();
    s->m_inputFieldName->targetGraphic = field;
    s->m_inputFieldName->textComponent = menus::MakeText("Text", &field->transform(), "", 38, {0, 0}, {580, 80});
    s->m_inputFieldName->textComponent->richText = false;  // the player's text as typed
    // Limits the typing; CleanName cuts to the same limit again when the name is taken over.
    s->m_inputFieldName->SetCharacterLimit(kNameLimit);
    UI_MyButton* ok = menus::MakeButton("ButtonOK", nt, "", {-170, -110}, {300, 84}, 34);
    UI_MyButton* cancel =
        menus::MakeButton("ButtonCancel", nt, "", {170, -110}, {300, 84}, 34, SoundType::ButtonCancelPress);
    s->m_textOK = menus::LabelOf(ok);
    s->m_textCancel = menus::LabelOf(cancel);
    ok->onClick.AddListener([s] { s->ButtonOKPress(); });
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    s->InitUI();
    return root;
}

void UI_TransferUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // Create fills a new screen, so just a screen that already existed needs InitUI here, to pick
    // up the current place and return to the list part.
    if (UI_TransferUI* ui = UI_Base::Open(m_UI, "TransferUI", true); ui && existed) ui->InitUI();
}

void UI_TransferUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// Works on code points, so the limit counts characters and a cut never splits a UTF-8 sequence.
// Input made of nothing but blanks or control characters comes out empty, which ButtonOKPress
// refuses.
std::string UI_TransferUI::CleanName(const std::string& typed) {
    std::u32string cps = engine::DecodeUtf8(engine::SanitizeUtf8(typed));
    std::u32string kept;
    // Control characters go first, so that a blank in front of one is still found at the end:
    // "Camp", a space and a line break become "Camp".
    for (char32_t c : cps)
        if (c >= 0x20 && c != 0x7f) kept.push_back(c);
    // U+3000 is the full-width space that Chinese and Japanese input methods produce.
    auto blank = [](char32_t c) { return c == U' ' || c == U'\u3000'; };
    while (!kept.empty() && blank(kept.back())) kept.pop_back();
    // If everything was blank, the loop above has emptied the string; start then stays 0 and
    // substr gets a valid position.
    size_t start = 0;
    while (start < kept.size() && blank(kept[start])) ++start;
    // The cut comes after the leading blanks are skipped, so they don't use up any of the twelve
    // code points.
    kept = kept.substr(start, kNameLimit);
    std::string out;
    for (char32_t c : kept) engine::AppendUtf8(out, c);
    return out;
}

void UI_TransferUI::InitUI() {
    m_partList->SetActive(true);
    m_partInputName->SetActive(false);
    // Taken once per opening; the buttons keep working on this place's list until InitUI runs
    // again.
    m_placeID = Player::m_curPlace ? Player::m_curPlace->m_id : "";
    // The entry has to exist from here on: ListTransferInfo would otherwise return null, and
    // adding a point would do nothing.
    Player::m_dicTransferInfo[m_placeID];  // an empty list when the place has none
    m_textTitle->SetText(GlobalCtrl::Lang3("传送", "傳送", "Transfer"));
    m_textAdd->SetText(GlobalCtrl::Lang3("添加当前位置", "添加當前位置", "Add current position"));
    m_textClose->SetText(GlobalCtrl::Lang3("关闭", "關閉", "Close"));
    m_textInputName->SetText(GlobalCtrl::Lang3("输入位置名称", "輸入位置名稱", "Input position name"));
    m_textOK->SetText(GlobalCtrl::Lang3("确定", "確定", "OK"));
    m_textCancel->SetText(GlobalCtrl::Lang3("取消", "取消", "Cancel"));
    RefreshList();
}

// Null when the place has no entry. The pointer leads into the map's own storage, so fetch it anew
// for each action and don't keep it across changes to the map.
std::vector<TransferInfo>* UI_TransferUI::ListTransferInfo() const {
    auto it = Player::m_dicTransferInfo.find(m_placeID);
    return it == Player::m_dicTransferInfo.end() ? nullptr : &it.value();
}

// Must follow every change to the list. A missing list counts as empty, names are escaped so that
// markup typed by the player shows as plain text, and the add button goes off once five points
// exist.
void UI_TransferUI::RefreshList() {
    std::vector<TransferInfo>* list = ListTransferInfo();
    const int n = list ? (int)list->size() : 0;
    // A save may hold more than five for a place: only the first five have rows.
    for (int i = 0; i < kMaxPoints; ++i) {
        m_transferRow[i]->SetActive(i < n);
        if (i < n) m_textTransfer[i]->SetText(GlobalCtrl::EscapeRichText((*list)[i].m_name));
    }
    m_buttonAdd->SetInteractable(n < kMaxPoints);
}

// The index has to fit both the five rows and the entries actually there. The row actions
// dereference ListTransferInfo without a null check because this has already ruled null out.
bool UI_TransferUI::Shown(int index) const {
    std::vector<TransferInfo>* list = ListTransferInfo();
    return list && index >= 0 && index < kMaxPoints && index < (int)list->size();
}

void UI_TransferUI::ButtonTransferPress(int index) {
    if (!Shown(index)) return;
    // A copy, so the steps below no longer depend on the list.
    engine::Vector3 pos = (*ListTransferInfo())[index].m_pos;
    GlobalCtrl::HideUI(object());
    SoundManager::Play(SoundType::Transfer);
    // The effect is placed at the destination, not where the hero is leaving from.
    InstantEffectCtrl::GenOne("Transfer", nullptr, pos, -1);
    // The hero and the pet are checked separately, so a missing pet doesn't stop the hero from
    // moving.
    if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) hero->SetPosition(pos, true);
    if (PetCtrl* pet = Player::m_petCtrl.Get()) pet->SetPosition(pos);
}

void UI_TransferUI::ButtonDeletePress(int index) {
    if (!Shown(index)) return;
    // Remembered for Update, which does the erasing; nothing is removed at this point.
    m_curIndex = index;
    // Escaped here as well, since the name becomes part of the confirmation's text.
    const std::string name = GlobalCtrl::EscapeRichText((*ListTransferInfo())[index].m_name);
    UI_ConfirmUI::OpenUI(object(),
                         GlobalCtrl::Lang3("确认删除<", "確認刪除<", "Are you sure to delete <") + name +
                             GlobalCtrl::Lang3(">吗?", ">嗎?", ">?"),
                         false);
}

void UI_TransferUI::ButtonAddPress() {
    std::vector<TransferInfo>* list = ListTransferInfo();
    // A full list never gets as far as the name input.
    if (!list || (int)list->size() >= kMaxPoints) return;
    m_partList->SetActive(false);
    m_partInputName->SetActive(true);
}

// Just swaps the parts back. ButtonOKPress also ends with it after a point has been saved, so
// nothing that undoes an addition belongs here.
void UI_TransferUI::ButtonCancelPress() {
    m_partInputName->SetActive(false);
    m_partList->SetActive(true);
}

void UI_TransferUI::ButtonOKPress() {
    std::vector<TransferInfo>* points = ListTransferInfo();
    if (!points) return;
    // The checks below use the cleaned name, the form that is stored: typing "Camp " while "Camp"
    // exists counts as a duplicate. After either message the name input stays open for another
    // try.
    const std::string name = CleanName(m_inputFieldName->text());
    if (name.empty()) {
        GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("名称不能为空", "名稱不能為空", "The name can not be empty."), 2, false);
        return;
    }
    auto& list = *points;
    if (std::any_of(list.begin(), list.end(), [&](const TransferInfo& t) { return t.m_name == name; })) {
        GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("名称不能重复", "名稱不能重復", "Same name already existed."), 2, false);
        return;
    }
    if ((int)list.size() >= kMaxPoints) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    TransferInfo info;
    info.m_name = name;
    // Read when OK is pressed, not when the add button was.
    info.m_pos = hero ? hero->transform().position() : engine::Vector3{};
    list.push_back(info);
    RefreshList();
    ButtonCancelPress();
}

void UI_TransferUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_TransferUI::Update() {
    // While another screen is the current one, neither Escape nor a confirmation is handled here.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) {
        // Escape goes back one step: from the name input to the list, and from the list out of the
        // screen.
        if (m_partList->activeSelf()) ButtonClosePress();
        else ButtonCancelPress();
        return;
    }
    // The confirmation is asked for first, so an answer for a row that is gone is dropped. The
    // index is checked again because the list may have changed since the question was put.
    if (UI_ConfirmUI::TakeFinish(object()) && Shown(m_curIndex)) {
        std::vector<TransferInfo>* list = ListTransferInfo();
        // Later points move up a row. With six saved, erasing index 2 leaves five, and the former
        // sixth appears in the last row.
        list->erase(list->begin() + m_curIndex);
        RefreshList();
    }
}
