/*
 * Plays the night's sleep and moves the game on by one day. InitUI starts a one-second sleeping
 * picture, and Update counts it down and then calls ExecuteOneDay once. The bool it returns
 * chooses the ending: a notice that waits for the player to close it, or an immediate close with a
 * tip about recovered strength.
 */
#include "game/screens/life/UI_SleepUI.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/world/FarmObject.h"
#include "game/world/NPCCtrl.h"
#include "game/screens/travel/UI_LoadingUI.h"

using engine::Object;

UI_SleepUI* UI_SleepUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SleepUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SleepUI", [] { return std::make_unique<UI_SleepUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SleepUI", &UI_SleepUI::Create);
    return true;
}();

std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }

// Today's festival notice, or "".
std::string FestivalNotice() {
    // The first match wins, so if two festivals fell on one day, the one tested earlier here would
    // be announced alone.
    if (Player::IsZarnDay())
        return L("今天是扎恩日，打败魔物可获得双倍经验和金币。", "今天是扎恩日，打敗魔物可獲得雙倍經驗和金幣。",
                 "Today is Zarn's Day. You can get double exp and money by defeating monsters.");
    if (Player::IsShoppingDay())
        return L("今天是购物日，很多商品会打折。", "今天是購物日，很多商品會打折。",
                 "Today is Shopping Day. Many items are on sale.");
    if (Player::IsFriendshipDay())
        return L("今天是友谊日，关系值可双倍提高。", "今天是友誼日，關系值可雙倍提高。",
                 "Today is Friendship Day. Relationship can be improve easier.");
    if (Player::IsLuckyDay())
        return L("今天是幸运日，装备强化的成功率翻倍。", "今天是幸運日，裝備強化的成功率翻倍。",
                 "Today is Lucky Day. The success rate of enhancement has doubled.");
    if (Player::IsMagicStoneDay())
        return L("今天是魔石日，打败魔物可获得双倍魔石。", "今天是魔石日，打敗魔物可獲得雙倍魔石。",
                 "Today is Magic Stone Day. You can get double magic stone by defeating monsters.");
    return "";
}
}  // namespace

Object* UI_SleepUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("SleepUI", 25, parent);
    auto* s = root->AddComponent<UI_SleepUI>();
    Transform* rt = &root->transform();
    // Night falls over the room.
    menus::MakeDim(rt, 0.82f)->color = Color(0.02f, 0.03f, 0.09f, 0.86f);
    // Holds the z's and the sleeping text, so one flag hides the whole picture when a notice takes
    // its place.
    Object* sleeping = ui::CreateStretched("PartSleeping", rt)->object();
    s->m_partSleeping = sleeping;
    // Rising z's over the sleeper.
    for (int i = 0; i < 3; ++i)
        menus::MakeText("Z" + std::to_string(i), &sleeping->transform(), i == 1 ? "Z" : "z", 56 + i * 22,
                        {-50.0f + i * 55, 70.0f + i * 60}, {120, 120}, TextAnchor::MiddleCenter,
                        Color(0.98f, 0.93f, 0.7f, 0.55f + i * 0.2f));
    s->m_textSleeping = menus::MakeText("TextSleeping", &sleeping->transform(), "", 54, {0, -40}, {900, 80});
    Image* panel = menus::MakePanel("PartNotify", rt, {0, 0}, {1100, 460});
    s->m_partNotify = panel->object();
    Transform* pt = &panel->transform();
    s->m_textNotify = menus::MakeText("TextNotify", pt, "", 38, {0, 60}, {960, 240});
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {0, -150}, {320, 86});
    s->m_textClose = menus::LabelOf(close);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

void UI_SleepUI::OpenUI() {
    if (UI_SleepUI* ui = UI_Base::Open(m_UI, "SleepUI", false)) ui->InitUI();
}

void UI_SleepUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_SleepUI::InitUI() {
    // Rearms the screen for another night. Without this flag a reused instance would sit in its
    // finished state and no day would pass.
    m_isSleeping = true;
    m_leftTime = 1;
    m_partNotify->SetActive(false);
    m_partSleeping->SetActive(true);
    m_textSleeping->SetText(L("睡觉中...", "睡覺中...", "Sleeping..."));
    m_textClose->SetText(L("关闭", "關閉", "Close"));
}

// Advances the day and returns true when m_textNotify holds something to show. RefreshOneDay comes
// first, so the people, the festival and the pests below are those of the new day.
bool UI_SleepUI::ExecuteOneDay() {
    GlobalCtrl::RefreshOneDay();
    std::vector<NPCCtrl*> bodies;
    // Leaves the global list empty before the loop, so recycling cannot disturb the iteration and
    // the place is filled again from a clean list.
    bodies.swap(GlobalCtrl::m_listNPCCtrl);
    for (NPCCtrl* body : bodies)
        if (body) body->Recycle();
    // A point the scene lacks gets the loading's tip and the rest of the day goes on.
    if (Player::m_curPlace) UI_LoadingUI::PopulateCity(*Player::m_curPlace);
    // Filled before the two HUD refreshes, so they can show the full value.
    Player::SetStrength(Player::m_strengthLimit);
    UI_GameUI::RefreshStatic();
    UI_GameUI::RefreshDynamic();
    // A festival comes before pests: on a day with both, the player sees the festival alone. It is
    // also written to the log, which the pest warning is not.
    std::string notice = FestivalNotice();
    if (!notice.empty()) {
        m_textNotify->SetText(notice);
        GlobalCtrl::AddToLog(notice);
        return true;
    }
    // One infested plot is enough, and the search stops there, so several of them still give a
    // single message.
    for (const auto& [id, farm] : Player::m_dicFarmObject)
        if (farm && farm->m_state == FarmState::Pest) {
            m_textNotify->SetText(L("农作物正在遭受虫害，请使用杀虫剂防护。", "農作物正在遭受蟲害，請使用殺蟲劑防護。",
                                    "Crops are suffering pests. Please use insecticide."));
            return true;
        }
    return false;
}

void UI_SleepUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_SleepUI::Update() {
    if (!IsCurrentUI()) return;
    // Once the night is over, Escape closes the notice; during the sleep it is not read at all.
    if (!m_isSleeping) {
        if (menus::TakeEscape(this)) ButtonClosePress();
        return;
    }
    // Counts real time, so the night ends even when the game's time scale is zero.
    m_leftTime -= engine::Time::unscaledDeltaTime;
    if (m_leftTime > 0) return;
    // Cleared before the day is run, so one opening cannot advance the calendar twice.
    m_isSleeping = false;
    if (ExecuteOneDay()) {
        m_partSleeping->SetActive(false);
        m_partNotify->SetActive(true);
        SoundManager::Play(SoundType::Notify);
    } else {
        // With nothing to announce, the screen closes first and the tip appears over the room.
        ButtonClosePress();
        GlobalCtrl::ShowCenterTips(L("体力完全恢复", "體力完全恢復", "Strength is fully recovered."), 1, false);
    }
}
