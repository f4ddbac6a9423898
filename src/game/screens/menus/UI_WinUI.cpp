/*
 * Builds, fills and closes the screen that sums up a won run. Start-up code registers the
 * behaviour, the prefab builder and the story action that calls OpenUI. Create makes the widgets
 * and keeps pointers to those filled later; InitUI then writes the labels and the run's values,
 * from Start on a new instance and from OpenUI on a kept one. The values are read from other
 * classes' static state, mostly Player's. The button and Escape both leave through
 * ButtonClosePress.
 */
#include "game/screens/menus/UI_WinUI.h"

#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "game/content/ModManager.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/player/HeroName.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

UI_WinUI* UI_WinUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_WinUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_WinUI", [] { return std::make_unique<UI_WinUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/WinUI", &UI_WinUI::Create);
    // The story's victory: the common event 8.
    GameEvent::SetCommonAction(8, [](const GameEvent&) { UI_WinUI::OpenUI(); });
    return true;
}();
}  // namespace

Object* UI_WinUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("WinUI", 20, parent);
    auto* s = root->AddComponent<UI_WinUI>();
    Transform* rt = &root->transform();
    menus::MakeBackdrop(rt);
    s->m_textTitle = menus::MakeText("TextTitle", rt, "", 84, {0, 440}, {900, 120}, TextAnchor::MiddleCenter,
                                     menus::kGold);
    Image* panel = menus::MakePanel("Panel", rt, {0, -40}, {1500, 760});
    Transform* pt = &panel->transform();
    s->m_imageCG = ui::CreateImage("ImageCG", pt, {-470, 70}, {400, 460});
    s->m_imageCG->preserveAspect = true;
    s->m_imageCG->raycastTarget = false;
    s->m_textName = menus::MakeText("TextName", pt, "", 44, {-470, -210}, {480, 64});
    s->m_textTime = menus::MakeText("TextTime", pt, "", 32, {-470, -275}, {480, 50}, TextAnchor::MiddleCenter,
                                    menus::kMuted);
    // Nine rows above the close button, which sits clear of the last one.
    for (int i = 0; i < 9; ++i) {
        // Rows are 66 apart and 60 high, which leaves gaps of 6. The first is centred at 300 and
        // the ninth at 300 - 528 = -228, so its lower edge is at -258; the close button's upper
        // edge is at -324 + 40 = -284.
        float y = 300 - 66.0f * i;
        if (i % 2 == 0)
            ui::CreateImage("Row" + std::to_string(i), pt, {200, y}, {820, 60}, Color(1, 1, 1, 0.04f))->raycastTarget =
                false;
        s->m_textInfoStatic[i] = menus::MakeText("TextInfoStatic" + std::to_string(i), pt, "", 34, {0, y}, {380, 60},
                                                 TextAnchor::MiddleLeft, menus::kMuted);
        s->m_textInfoDynamic[i] = menus::MakeText("TextInfoDynamic" + std::to_string(i), pt, "", 34, {400, y},
                                                  {380, 60}, TextAnchor::MiddleRight);
    }
    s->m_textCheat = menus::MakeText("TextCheat", rt, "", 28, {0, -460}, {1400, 44}, TextAnchor::MiddleCenter,
                                     Color(1, 0.5f, 0.45f, 1));
    s->m_textMod = menus::MakeText("TextMod", rt, "", 28, {-600, -500}, {700, 44}, TextAnchor::MiddleLeft, menus::kMuted);
    s->m_textVersion = menus::MakeText("TextVersion", rt, "", 28, {800, -500}, {280, 44}, TextAnchor::MiddleRight,
                                       menus::kMuted);
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {470, -324}, {300, 80}, 36);
    s->m_textClose = menus::LabelOf(close);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

void UI_WinUI::OpenUI() {
    // Read before Open, which can set m_UI. A new instance fills itself through Start, so only a
    // kept one needs InitUI here; without that call it would still show the values of its earlier
    // opening.
    bool existed = m_UI != nullptr;
    if (UI_WinUI* ui = UI_Base::Open(m_UI, "WinUI", true); ui && existed) ui->InitUI();
}

void UI_WinUI::OnDestroy() {
    // The test keeps the end of one instance from clearing the pointer to another that has taken
    // its place.
    if (m_UI == this) m_UI = nullptr;
}

void UI_WinUI::InitUI() {
    RefreshTextStatic();
    RefreshDynamic();
}

void UI_WinUI::RefreshTextStatic() {
    m_textTitle->SetText(GlobalCtrl::Lang3("胜 利", "勝 利", "YOU WIN"));
    m_textClose->SetText(GlobalCtrl::Lang3("关闭", "關閉", "Close"));
    // The index is the only link between these labels and the values in RefreshDynamic, so a row
    // added or moved here must change there too.
    static const char* const kRows[9][3] = {
        {"难度", "難度", "Difficulty"},         {"日期", "日期", "Date"},
        {"等级", "等級", "Level"},             {"复活机会", "複活機會", "Chances of resurrection"},
        {"金币得分", "金幣得分", "Money Score"}, {"讨伐得分", "討伐得分", "Monster Score"},
        {"称号", "稱號", "Title"},             {"配偶", "配偶", "Spouse"},
        {"师父", "師父", "Master"},
    };
    for (int i = 0; i < 9; ++i) m_textInfoStatic[i]->SetText(GlobalCtrl::Lang3(kRows[i][0], kRows[i][1], kRows[i][2]));
}

std::string UI_WinUI::GetTimeStr(double seconds) {
    // 5400 seconds give 1.5 and the unit; the division is done in double and narrowed only
    // afterwards.
    return GlobalCtrl::GetFixed1Str((float)(seconds / 3600)) + GlobalCtrl::Lang3(" 小时", " 小時", " hours");
}

std::string UI_WinUI::GetNPCNameOrDash(const std::string& npcID) {
    if (npcID.empty()) return "-";
    // An ID the table lacks and a null entry both end as a dash, like the empty ID above. The
    // lookup uses find because it adds no entry for an ID that is not there.
    auto it = GlobalCtrl::m_dicNPC.find(npcID);
    return it != GlobalCtrl::m_dicNPC.end() && it->second ? it->second->m_name.GetStr() : "-";
}

void UI_WinUI::RefreshDynamic() {
    const std::string values[9] = {
        Player::GetDifficultyStr(Player::m_difficulty, false, Player::m_isPlus),
        Player::GetCurrentDate(),
        GlobalCtrl::GetNumStr(Player::m_info.m_level),
        GlobalCtrl::GetNumStr(Player::GetLife()),
        GlobalCtrl::GetNumStr(Player::m_moneyScore),
        GlobalCtrl::GetNumStr(Player::m_monsterScore),
        GlobalCtrl::GetNumStr((int)Player::m_listTitle.size()),
        GetNPCNameOrDash(Player::m_coupleID),
        GetNPCNameOrDash(Player::m_masterID),
    };
    for (int i = 0; i < 9; ++i) m_textInfoDynamic[i]->SetText(values[i]);
    m_textTime->SetText(GetTimeStr(Player::m_costTime));
    m_textVersion->SetText(UI_StartMenuUI::m_version);
    m_imageCG->SetSprite(Player::GetSpritePath(Player::m_career));
    m_textName->SetText(HeroName::Clean(Player::m_playerName));
    // An empty text is written when the condition fails, so a kept screen does not carry over the
    // line of an earlier run; the mod line works the same way.
    m_textCheat->SetText(Player::m_isCheat ? GlobalCtrl::Lang3("系统检测到游戏中存在修改行为", "系統檢測到遊戲中存在修改行為",
                                                               "The system has detected modification in the game.")
                                           : "");
    m_textMod->SetText(ModManager::m_state == 1 ? "Mod: " + GlobalCtrl::EscapeRichText(ModManager::m_modName) : "");
}

void UI_WinUI::ButtonClosePress() {
    // Any difficulty above Normal counts. Setting the flag makes this test fail from then on, so
    // the preference is written and the tip shown once, not at every later win.
    if (Player::m_difficulty > GameDifficulty::Normal && !GlobalCtrl::m_unlockVeryHard) {
        GlobalCtrl::m_unlockVeryHard = true;
        engine::Prefs::SetInt("UnlockVeryHard", 1);
        GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("<地狱难度>已解锁", "<地獄難度>已解鎖", "<Very Hard> is unlocked."), 2,
                                   false);
    }
    GlobalCtrl::HideUI(object());
    Player::m_gameState = 1;
}

void UI_WinUI::Update() {
    // Escape takes the button's path, so it cannot skip the unlock or the change of m_gameState.
    if (menus::TakeEscape(this)) ButtonClosePress();
}
