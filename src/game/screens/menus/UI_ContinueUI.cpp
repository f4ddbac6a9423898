/*
 * Shows the six save slots as two pages of three cards and continues the one clicked. Opening
 * refreshes the previews held by SaveLoadManager, and RefreshText redraws the same three cards
 * from them for the current page. Card i stands for slot i + 3 * m_curPage, both when drawn and
 * when clicked. A click has to pass JudgeContinue and then a successful Load before the screen
 * hides; travel comes last because it takes its destination from Player::m_curPlace.
 */
#include "game/screens/menus/UI_ContinueUI.h"

#include "engine/core/Statics.h"

#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/HeroName.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/travel/UI_LoadingUI.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

UI_ContinueUI* UI_ContinueUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ContinueUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ContinueUI", [] { return std::make_unique<UI_ContinueUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ContinueUI", &UI_ContinueUI::Create);
    return true;
}();
}  // namespace

// ---------------------------------------------------------------------------------------
// The continue screen

Object* UI_ContinueUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("ContinueUI", 20, parent);
    auto* s = root->AddComponent<UI_ContinueUI>();
    Transform* rt = &root->transform();
    menus::MakeBackdrop(rt);
    s->m_textTitle = menus::MakeText("TextTitle", rt, "", 64, {0, 460}, {900, 90}, TextAnchor::MiddleCenter,
                                     menus::kGold);
    UI_MyButton* close = menus::MakeButton("ButtonClose", rt, "✕", {870, 470}, {96, 96}, 44,
                                           SoundType::ButtonCancelPress);
    UI_MyButton* left = menus::MakeArrow("ButtonLeft", rt, false, {-870, -20}, 96);
    UI_MyButton* right = menus::MakeArrow("ButtonRight", rt, true, {870, -20}, 96);
    // Cards are 480 wide and centred at -520, 0 and 520, which leaves gaps of 40. The outer ones
    // end at 760, short of the arrows, which begin at 822.
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        // The whole card is the slot's button.
        UI_MyButton* card = menus::MakeButton("ButtonCareer" + n, rt, "", {-520.0f + 520 * i, -30}, {480, 800});
        Transform* ct = &card->transform();
        s->m_textSubtitle[i] = menus::MakeText("TextSubtitle", ct, "", 44, {0, 340}, {420, 70},
                                               TextAnchor::MiddleCenter, menus::kGold);
        ui::CreateImage("Rule", ct, {0, 300}, {360, 2}, Color(0.78f, 0.62f, 0.32f, 0.6f))->raycastTarget = false;
        s->m_textNoRecord[i] = menus::MakeText("TextNoRecord", ct, "", 40, {0, 0}, {420, 80},
                                               TextAnchor::MiddleCenter, menus::kMuted);
        // Holds what only a used slot shows, so RefreshText can hide it in one call. The subtitle
        // and TextNoRecord sit on the card itself and stay visible for an empty slot.
        Object* info = ui::CreateRect("PartInfo", ct, {0, -30}, {440, 640})->object();
        s->m_partInfo[i] = info;
        Transform* it = &info->transform();
        s->m_imageCG[i] = ui::CreateImage("ImageCG", it, {0, 140}, {280, 300});
        s->m_imageCG[i]->preserveAspect = true;
        s->m_imageCG[i]->raycastTarget = false;
        s->m_textName[i] = menus::MakeText("TextName", it, "", 40, {0, -40}, {420, 60});
        s->m_textDate[i] = menus::MakeText("TextDate", it, "", 30, {0, -100}, {420, 48}, TextAnchor::MiddleCenter,
                                           menus::kMuted);
        s->m_textDifficulty[i] = menus::MakeText("TextDifficulty", it, "", 32, {0, -150}, {420, 48});
        s->m_textState[i] = menus::MakeText("TextState", it, "", 34, {0, -205}, {420, 52}, TextAnchor::MiddleCenter,
                                            menus::kGold);
        s->m_textModName[i] = menus::MakeText("TextModName", it, "", 26, {0, -260}, {420, 40},
                                              TextAnchor::MiddleCenter, menus::kMuted);
        // The card hands over its place on the page, 0 to 2, not a slot number. ButtonCareerPress
        // adds the page at click time, so turning the page needs no new listeners.
        card->onClick.AddListener([s, i] { s->ButtonCareerPress(i); });
    }
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    left->onClick.AddListener([s] { s->ButtonLeftPress(); });
    right->onClick.AddListener([s] { s->ButtonRightPress(); });
    return root;
}

void UI_ContinueUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // A new screen is filled by Start, so only one that was already there needs InitUI from here.
    if (UI_ContinueUI* ui = UI_Base::Open(m_UI, "ContinueUI", true); ui && existed) ui->InitUI();
}

void UI_ContinueUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_ContinueUI::InitUI() {
    // Must come before RefreshText, which reads only these previews. Turning the page does not
    // refresh them again.
    SaveLoadManager::RefreshAllSaveInfo();
    m_curPage = 0;
    RefreshText();
}

void UI_ContinueUI::RefreshText() {
    // Careers are read for empty slots too, since the subtitle names the career in both cases. On
    // page 1 the cards take slots 3, 4 and 5.
    for (int i = 0; i < 3; ++i) m_career[i] = SaveLoadManager::GetSlotCareer(i + 3 * m_curPage);
    m_textTitle->SetText(GlobalCtrl::Lang3("继续游戏", "繼續遊戲", "Continue"));
    for (int i = 0; i < 3; ++i) {
        const SaveInfo& info = SaveLoadManager::m_saveInfo[i + 3 * m_curPage];
        m_textSubtitle[i]->SetText(Player::GetCareerStr(m_career[i], false));
        m_partInfo[i]->SetActive(!info.m_isEmpty);
        // The texts inside the hidden part may still be those of the other page; they are not
        // seen, and a used slot overwrites each of them below.
        if (info.m_isEmpty) {
            m_textNoRecord[i]->SetText(GlobalCtrl::Lang3("无记录", "無記錄", "No record"));
            continue;
        }
        // This text lies outside the info part, so without clearing it the notice of an empty slot
        // on the other page would show over this save.
        m_textNoRecord[i]->SetText("");
        m_imageCG[i]->SetSprite(Player::GetSpritePath(m_career[i]));
        // A preview is outside text: a file from elsewhere may hold any name.
        m_textName[i]->SetText(HeroName::Clean(info.m_name));
        m_textDate[i]->SetText(Player::GetCurrentDate(info.m_day));
        m_textDifficulty[i]->SetText(Player::GetDifficultyStr(info.m_difficulty, false, info.m_isPlus));
        m_textState[i]->SetText(info.m_gameState == 2   ? GlobalCtrl::Lang3("失败", "失敗", "Failed")
                                : info.m_gameState == 1 ? GlobalCtrl::Lang3("已通关", "已通關", "Win")
                                                        : GlobalCtrl::Lang3("进行中", "進行中", "Playing"));
        // Set for both outcomes, because the same text serves two pages and would otherwise keep
        // the red of a failed run.
        m_textState[i]->color = info.m_gameState == 2 ? Color(1, 0.45f, 0.4f, 1) : menus::kGold;
        // The mod name comes from the preview, so its markup is escaped and shows as plain
        // characters. For any other mod state the line is cleared, as it may hold the other page's
        // mod.
        m_textModName[i]->SetText(info.m_modState == 1 ? "Mod: " + GlobalCtrl::EscapeRichText(info.m_modName) : "");
    }
}

void UI_ContinueUI::ButtonLeftPress() {
    // With two pages 1 - 0 = 1 and 1 - 1 = 0, so both arrows do the same and wrap round.
    m_curPage = 1 - m_curPage;
    RefreshText();
}

void UI_ContinueUI::ButtonRightPress() {
    m_curPage = 1 - m_curPage;
    RefreshText();
}

void UI_ContinueUI::ButtonCareerPress(int index) {
    // The middle card (index 1) on page 1 gives slot 1 + 3 * 1 = 4.
    const int s = index + 3 * m_curPage;
    if (!JudgeContinue(s)) return;
    ContinueGame(SaveLoadManager::GetSlotCareer(s));
}

bool UI_ContinueUI::JudgeContinue(int s) {
    // The range is checked before s is used as an index into m_saveInfo.
    if (s < 0 || s > 5) return false;
    const SaveInfo& info = SaveLoadManager::m_saveInfo[s];
    // An empty slot is refused without a tip, as its card already says there is no record.
    if (info.m_isEmpty) return false;
    if (info.m_gameState == 2) {
        GlobalCtrl::ShowCenterTips(
            GlobalCtrl::Lang3("你已失败，请重新开始游戏", "你已失敗，請重新開始遊戲", "You have lost. Please start new game."),
            2, false);
        return false;
    }
    return ModManager::CheckSaveDataValid(info.m_modState, info.m_modName);
}

void UI_ContinueUI::ContinueGame(PlayerCareer career) {
    // A failed load has shown its tip; the screen stays for another choice.
    if (!SaveLoadManager::Load(career)) return;
    GlobalCtrl::HideUI(object());
    // Where the save was made, alone.
    UI_LoadingUI::LoadPlace(Player::m_curPlace, 2, false);
}

void UI_ContinueUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_ContinueUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
