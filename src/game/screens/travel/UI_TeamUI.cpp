/*
 * Shows the fellows of Player::m_listFellow on three cards and lets the player send them away.
 * Create builds the cards once, InitUI writes the fixed words, and RefreshDynamic fills in
 * whatever depends on the team. Cards are tied to fellows by position alone, so each change to the
 * list has to be followed by RefreshDynamic. Closing goes through ButtonClosePress, also from
 * Escape and when the last fellow leaves, so that the HUD is brought up to date.
 */
#include "game/screens/travel/UI_TeamUI.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/travel/TravelLayout.h"

using engine::Object;

UI_TeamUI* UI_TeamUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_TeamUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_TeamUI", [] { return std::make_unique<UI_TeamUI>(); });
    // The row behaviour has no builder of its own, because Create adds it straight to each card.
    engine::Templates::RegisterBehaviour("UI_TeamRowUI", [] { return std::make_unique<UI_TeamRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/TeamUI", &UI_TeamUI::Create);
    return true;
}();

// Gives null in two cases: k is past the end of the team, or the id at k has no entry in m_dicNPC.
// RefreshDynamic tells them apart by comparing k with the team's size.
std::shared_ptr<NPC> FellowAt(size_t k) {
    if (k >= Player::m_listFellow.size()) return nullptr;
    auto it = GlobalCtrl::m_dicNPC.find(Player::m_listFellow[k]);
    return it == GlobalCtrl::m_dicNPC.end() ? nullptr : it->second;
}
}  // namespace

Object* UI_TeamUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("TeamUI", 20, parent);
    auto* s = root->AddComponent<UI_TeamUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1500, 820});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 46, {0, 350}, {600, 70}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textNum = menus::MakeText("TextNum", pt, "", 30, {0, 290}, {800, 50});
    for (int k = 0; k < kRows; ++k) {
        // Cards 0, 1 and 2 land at x -480, 0 and 480; at 450 wide they leave 30 units between
        // them.
        float x = (k - 1) * 480.0f;
        Image* card = ui::CreateImage("Row" + std::to_string(k), pt, {x, -50}, {450, 580}, Color(0.14f, 0.13f, 0.2f, 0.92f));
        auto* row = card->object()->AddComponent<UI_TeamRowUI>();
        Transform* ct = &card->transform();
        row->m_imageIcon = travel::MakePortrait(ct, {0, 190}, 150);
        row->m_textName = menus::MakeText("TextName", ct, "", 34, {0, 90}, {400, 50}, TextAnchor::MiddleCenter, menus::kGold);
        for (int i = 0; i < 6; ++i) {
            // The six lines run from y 40 down to -180 in steps of 44, which keeps the last one
            // above the leave button at -240.
            float y = 40 - i * 44.0f;
            row->m_textInfoStatic[i] = menus::MakeText("TextInfoStatic" + std::to_string(i), ct, "", 26, {-100, y},
                                                       {180, 40}, TextAnchor::MiddleLeft, menus::kMuted);
            row->m_textInfoDynamic[i] = menus::MakeText("TextInfoDynamic" + std::to_string(i), ct, "", 26, {90, y},
                                                        {220, 40}, TextAnchor::MiddleRight);
        }
        UI_MyButton* leave = menus::MakeButton("ButtonLeave", ct, "", {0, -240}, {260, 76}, 30, SoundType::ButtonCancelPress);
        row->m_textLeave = menus::LabelOf(leave);
        // k is copied into the listener, so a card keeps its index for good while the fellow
        // behind that index may change.
        leave->onClick.AddListener([s, k] { s->ButtonLeavePress(k); });
        s->m_teamRowUI[k] = row;
    }
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "✕", {700, 350}, {84, 84}, 36, SoundType::ButtonCancelPress);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->InitUI();
    return root;
}

void UI_TeamUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // Create has already filled a new screen. One that was still around is filled again, since the
    // team or the language may have changed in the meantime.
    if (UI_TeamUI* ui = UI_Base::Open(m_UI, "TeamUI", true); ui && existed) ui->InitUI();
}

void UI_TeamUI::OnDestroy() {
    // Cleared only by the instance it points to, so a newer screen keeps its pointer.
    if (m_UI == this) m_UI = nullptr;
}

void UI_TeamUI::InitUI() {
    m_textTitle->SetText(GlobalCtrl::Lang3("队伍", "隊伍", "Team"));
    // The order must match the values array in RefreshDynamic, as both are placed by index: 3 is
    // the relationship in each.
    const std::string labels[6] = {
        GlobalCtrl::Lang3("等级", "等級", "Level"),       GlobalCtrl::Lang3("职业", "職業", "Profession"),
        GlobalCtrl::Lang3("生命", "生命", "HP"),          GlobalCtrl::Lang3("关系值", "關系值", "Relationship"),
        GlobalCtrl::Lang3("攻击", "攻擊", "Attack"),      GlobalCtrl::Lang3("防御", "防禦", "Defence")};
    for (UI_TeamRowUI* row : m_teamRowUI) {
        row->m_textLeave->SetText(GlobalCtrl::Lang3("离队", "離隊", "Leave"));
        for (int i = 0; i < 6; ++i) row->m_textInfoStatic[i]->SetText(labels[i]);
    }
    RefreshDynamic();
}

void UI_TeamUI::RefreshDynamic() {
    // The sum runs over the whole team and not just the cards shown. Fellows of level 4 and 7 give
    // "11/" followed by the limit; a fellow without a definition adds nothing.
    int levels = 0;
    for (size_t k = 0; k < Player::m_listFellow.size(); ++k)
        if (auto npc = FellowAt(k)) levels += npc->m_info.m_level;
    m_textNum->SetText(GlobalCtrl::Lang3("队伍等级  ", "隊伍等級  ", "Team Level  ") + std::to_string(levels) + "/" +
                       std::to_string(Player::GetFellowLevelLimit()));
    for (int k = 0; k < kRows; ++k) {
        UI_TeamRowUI* row = m_teamRowUI[k];
        std::shared_ptr<NPC> npc = FellowAt(k);
        // Decided by the team's size and before the null check, so a fellow without a definition
        // still has a card and can be sent away with its button.
        row->object()->SetActive(k < (int)Player::m_listFellow.size());
        if (!npc) {
            if (k < (int)Player::m_listFellow.size())
                engine::LogWarning("fellow " + Player::m_listFellow[k] + " has no NPC definition");
            continue;
        }
        travel::SetPortrait(row->m_imageIcon, npc->GetSpritePath(), npc->m_name.GetStr());
        row->m_textName->SetText(npc->m_name.GetStr());
        // Same order as the labels in InitUI; a new line needs an entry in both arrays and a
        // larger size in the row's two text arrays.
        const std::string values[6] = {std::to_string(npc->m_info.m_level), npc->GetCareerStr(false),
                                       GlobalCtrl::GetTruncStr((float)npc->GetHPLimit()),
                                       std::to_string(npc->GetRelationship()),
                                       GlobalCtrl::GetTruncStr(npc->GetAttackVal()),
                                       GlobalCtrl::GetTruncStr(npc->m_info.m_defenceVal)};
        for (int i = 0; i < 6; ++i) row->m_textInfoDynamic[i]->SetText(values[i]);
    }
}

void UI_TeamUI::ButtonLeavePress(int index) {
    auto& fellows = Player::m_listFellow;
    // The list may be shorter than the number of cards, so the index is checked before the erase.
    if (index < 0 || index >= (int)fellows.size()) return;
    // Later fellows move up one place: when card 0 leaves a team of A, B and C, the list becomes
    // B, C. RefreshDynamic then rewrites cards 0 and 1 and hides card 2.
    fellows.erase(fellows.begin() + index);
    // An empty team closes the screen, which refreshes the HUD as well. While fellows remain, just
    // this screen is redrawn and the HUD icons wait until it is closed.
    if (fellows.empty()) ButtonClosePress();
    else RefreshDynamic();
}

void UI_TeamUI::ButtonClosePress() {
    GlobalCtrl::HideUI(object());
    UI_GameUI::RefreshStatic();  // the fellow icons follow the team
}

void UI_TeamUI::Update() {
    // Escape takes the button's path instead of hiding the screen directly, otherwise the HUD
    // icons would keep the old team.
    if (menus::TakeEscape(this)) ButtonClosePress();
}
