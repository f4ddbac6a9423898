/*
 * Builds and runs two screens: a store that hands out limited rewards, and a chooser that sets one
 * buff. Opening the store first settles the current date, then fills in captions and counts. A
 * press passes the limit check, books the reward, grants it and refreshes all the cards. Daily
 * counts live in Prefs under keys that end in the date, so the date must be settled before a count
 * is read; the once-per-run rewards are flags on Player. The chooser shares only its result,
 * through its statics and Player::m_adsBuff.
 */
#include "game/screens/store/UI_AdStoreUI.h"

#include <ctime>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "game/content/CommonItem.h"
#include "game/content/Drug.h"
#include "game/content/Equipment.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/player/Player.h"
#include "game/screens/items/UI_RedeemUI.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

int UI_AdStoreUI::m_rewardIndex = 0;
UI_AdStoreUI* UI_AdStoreUI::m_UI = nullptr;
// Replaces the device clock as the source of the date when set; CheckDate falls back to DeviceDate
// while it is empty.
std::function<int()> UI_AdStoreUI::m_today;
int UI_SelectBuffUI::m_adType = 0;
// False from the moment the chooser starts until a buff is picked or the choice is cancelled.
bool UI_SelectBuffUI::m_isFinish = false;
UI_SelectBuffUI* UI_SelectBuffUI::m_UI = nullptr;

namespace {

struct Reward {
    const char* record;  // the daily record's name; empty for the once-per-run rewards
    int limit;
    const char* itemID;  // a fixed item, or empty
};
// A row's position is the reward's index, and the switches and index tests below rely on it, so
// moving a row means changing them too.
constexpr std::array<Reward, UI_AdStoreUI::kRewards> kRewardTable = {{
    {"Reward1", 3, "EM1020"},
    {"Reward2", 2, "SI1085"},
    {"Reward3", 2, "SI1084"},
    {"Reward4", 2, "SI1088"},
    {"Reward5", 2, ""},  // a random S potion
    {"", 1, ""},         // a random S equipment, once per run
    {"", 1, ""},         // the fellows' level capacity, once per run
    {"Reward8", 3, ""},  // a life
    {"Reward9", 5, ""},  // money and magic stones
}};

// Packs the local date into one number, year first: 7 March 2024 has tm_year 124 and tm_mon 2,
// giving 20240000 + 300 + 7 = 20240307. Returns 0 when the local time can't be worked out, which
// CheckDate takes as no date.
int DeviceDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics =
    engine::Statics::Keep(UI_AdStoreUI::m_rewardIndex, UI_AdStoreUI::m_UI, UI_AdStoreUI::m_today,
                          UI_SelectBuffUI::m_adType, UI_SelectBuffUI::m_isFinish, UI_SelectBuffUI::m_UI);

// The constant exists for the side effect of its initialiser, which registers both screens'
// behaviours and builders during static initialisation.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_AdStoreUI", [] { return std::make_unique<UI_AdStoreUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/AdStoreUI", &UI_AdStoreUI::Create);
    engine::Templates::RegisterBehaviour("UI_SelectBuffUI", [] { return std::make_unique<UI_SelectBuffUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SelectBuffUI", &UI_SelectBuffUI::Create);
    return true;
}();

std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Falls back to the raw ID when the item isn't found, so a caption or tip still has some text.
std::string ItemName(const std::string& id) {
    CommonItem* item = GlobalCtrl::GetCommonItem(id);
    return item ? item->GetName() : id;
}

// What each reward's card says it gives.
std::string RewardLabel(int index) {
    // Rewards with a fixed item leave here, so the switch only has to cover those without one; its
    // default serves index 8.
    if (*kRewardTable[index].itemID) return ItemName(kRewardTable[index].itemID);
    switch (index) {
        case 4: return L("随机S级药水", "隨機S級藥水", "A random S potion");
        case 5: return L("随机S级装备", "隨機S級裝備", "A random S equipment");
        case 6: return L("组队等级容量+20", "組隊等級容量+20", "Team level capacity +20");
        case 7: return L("复活机会+1", "復活機會+1", "One more life");
        default: return L("1000金币和300魔石", "1000金幣和300魔石", "1000 gold and 300 magic stones");
    }
}

std::string RewardSign(int index) {
    switch (index) {
        case 4: return "药";
        case 5: return "装";
        case 6: return "+20";
        case 7: return "命";
        case 8: return "金";
        default: return "";
    }
}

// An empty path means there is no picture, either because the reward has no fixed item or because
// the item isn't found. StartStep then hides the image and shows the sign from RewardSign, which
// is itself empty for the fixed items.
std::string RewardIcon(int index) {
    if (*kRewardTable[index].itemID)
        if (CommonItem* item = GlobalCtrl::GetCommonItem(kRewardTable[index].itemID)) return item->GetSpritePath();
    return "";
}

// Indexes 5 and 6 have no daily record, so they must be answered from the Player flags before the
// record lookup.
int TakenCount(int index) {
    if (index == 5) return Player::m_hasGetEquip ? 1 : 0;
    if (index == 6) return Player::m_hasGetLevel ? 1 : 0;
    return UI_AdStoreUI::GetAdRecord(kRewardTable[index].record);
}

}  // namespace

// StartStep looks up the texts and icons by the object names given here, so a renamed object must
// be renamed there as well. The count texts and buttons are kept in arrays instead, because
// RefreshDynamic needs them after each press.
Object* UI_AdStoreUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("AdStoreUI", 20, parent);
    auto* s = root->AddComponent<UI_AdStoreUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1500, 1000});
    Transform* pt = &panel->transform();
    menus::MakeText("TextTitle", pt, "", 54, {0, 435}, {900, 80}, TextAnchor::MiddleCenter, menus::kGold);
    for (int i = 0; i < kRewards; ++i) {
        // Lays the cards out three to a row, from the top left: index 4 gives column 1 and row 1,
        // so x = 0 and y = 20.
        const float x = -480.0f + 480.0f * (i % 3), y = 250.0f - 230.0f * (i / 3);
        Image* card = menus::MakePanel("PartReward" + std::to_string(i), pt, {x, y}, {450, 210},
                                       Color(0.05f, 0.05f, 0.09f, 0.85f));
        card->raycastTarget = false;
        Transform* ct = &card->transform();
        Image* plate = ui::CreateImage("ImageBack", ct, {-140, 0}, {150, 150}, Color(0.14f, 0.13f, 0.2f, 1));
        plate->raycastTarget = false;
        Image* icon = ui::CreateImage("ImageIcon", &plate->transform(), {0, 0}, {128, 128});
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        // Rewards that are no single item show a sign of what they give instead.
        menus::MakeText("TextIcon", &plate->transform(), "", 64, {0, 0}, {150, 150}, TextAnchor::MiddleCenter, menus::kGold);
        menus::MakeText("TextName", ct, "", 30, {75, 60}, {270, 70}, TextAnchor::MiddleCenter);
        s->m_textNum[i] = menus::MakeText("TextNum", ct, "", 30, {75, 8}, {270, 40}, TextAnchor::MiddleCenter, menus::kGold);
        s->m_buttonPlay[i] = menus::MakeButton("ButtonPlay", ct, "", {75, -55}, {230, 72}, 32);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is pressed.
        s->m_buttonPlay[i]->onClick.AddListener([s, i] { s->ButtonPlayPress(i); });
    }
    s->m_textFinish = menus::MakeText("TextFinish", pt, "", 28, {0, -352}, {1300, 44}, TextAnchor::MiddleCenter, menus::kMuted);
    UI_MyButton* redeem = menus::MakeButton("ButtonRedeem", pt, "", {-220, -428}, {360, 88}, 38);
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {220, -428}, {360, 88}, 38);
    redeem->onClick.AddListener([s] { s->ButtonRedeemPress(); });
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

void UI_AdStoreUI::OpenUI() {
    // Noted before Open, which is handed m_UI. A screen that existed already needs StartStep
    // called here to pick up a new date or language; a new one gets it through Start.
    bool existed = m_UI != nullptr;
    if (UI_AdStoreUI* ui = UI_Base::Open(m_UI, "AdStoreUI", false); ui && existed) ui->StartStep();
}

void UI_AdStoreUI::Start() { StartStep(); }

void UI_AdStoreUI::OnDestroy() {
    // Clears the pointer only if it still refers to this screen, so destroying an old one can't
    // drop a newer one.
    if (m_UI == this) m_UI = nullptr;
}

void UI_AdStoreUI::StartStep() {
    CheckDate();
    // Captions in the current language (the tips of the grants stay Chinese).
    engine::Transform* pt = object()->transform().Find("Panel");
    // Gives null when the parent or the path is missing, and the callers then skip that caption.
    auto text = [](engine::Transform* t, const char* path) {
        engine::Transform* f = t ? t->Find(path) : nullptr;
        return f ? f->object()->GetComponent<engine::Text>() : nullptr;
    };
    if (auto* t = text(pt, "TextTitle")) t->SetText(L("奖励商店", "獎勵商店", "Reward Store"));
    if (auto* t = text(pt, "ButtonRedeem/Text")) t->SetText(L("赎回", "贖回", "Buy Back"));
    if (auto* t = text(pt, "ButtonClose/Text")) t->SetText(L("关闭", "關閉", "Close"));
    for (int i = 0; i < kRewards; ++i) {
        engine::Transform* card = pt ? pt->Find("PartReward" + std::to_string(i)) : nullptr;
        if (auto* t = text(card, "TextName")) t->SetText(RewardLabel(i));
        if (auto* t = menus::LabelOf(m_buttonPlay[i])) t->SetText(L("领取", "領取", "Take"));
        engine::Transform* icon = card ? card->Find("ImageBack/ImageIcon") : nullptr;
        std::string path = RewardIcon(i);
        if (auto* img = icon ? icon->object()->GetComponent<engine::Image>() : nullptr) {
            img->object()->SetActive(!path.empty());
            if (!path.empty()) img->SetSprite(path);
        }
        if (auto* sign = text(card, "ImageBack/TextIcon")) sign->SetText(path.empty() ? RewardSign(i) : "");
    }
    m_textFinish->SetText(L("每日奖励在第二天重置，每个职业的装备和组队奖励各限一次。",
                            "每日獎勵在第二天重置，每個職業的裝備和組隊獎勵各限一次。",
                            "Daily rewards renew the next day; the equipment and team rewards are once per run."));
    m_textFinish->object()->SetActive(true);
    RefreshDynamic();
}

// Sets the date that the record keys are built from and drops the counts of the day stored before.
// With CurDay at 20240307 and today 20240308, it deletes Reward120240307 and the other daily keys,
// then stores 20240308.
void UI_AdStoreUI::CheckDate() {
    UI_StartMenuUI::m_curDate = m_today ? m_today() : DeviceDate();
    const int date = UI_StartMenuUI::m_curDate;
    // Without a date, the stored day and its records are left as they are.
    if (date == 0) return;
    const int stored = engine::Prefs::GetInt("CurDay", 0);
    if (stored == date) return;
    // Zero means no day has been stored yet, so there are no old records to delete.
    if (stored != 0)
        for (const Reward& r : kRewardTable)
            if (*r.record) RemoveAdRecord(r.record, stored);
    engine::Prefs::SetInt("CurDay", date);
}

int UI_AdStoreUI::GetAdRecord(const std::string& key) {
    return engine::Prefs::GetInt(key + std::to_string(UI_StartMenuUI::m_curDate), 0);
}

void UI_AdStoreUI::AddAdRecord(const std::string& key) {
    engine::Prefs::SetInt(key + std::to_string(UI_StartMenuUI::m_curDate), GetAdRecord(key) + 1);
}

// Takes the day as a parameter because m_curDate already holds the new day when the old records
// are removed.
void UI_AdStoreUI::RemoveAdRecord(const std::string& key, int curDay) { engine::Prefs::DeleteKey(key + std::to_string(curDay)); }

std::string UI_AdStoreUI::CountText(int index) {
    return std::to_string(TakenCount(index)) + "/" + std::to_string(kRewardTable[index].limit);
}

// The range test comes first because TakenCount and the limit index the table. The life reward is
// also refused at kMaxLives, even with daily takes left. With a limit of 3, counts 0 to 2 pass and
// 3 is refused.
bool UI_AdStoreUI::CanTake(int index) {
    if (index < 0 || index >= kRewards) return false;
    if (index == 7 && Player::GetLife() >= kMaxLives) return false;
    return TakenCount(index) < kRewardTable[index].limit;
}

void UI_AdStoreUI::RefreshDynamic() {
    for (int i = 0; i < kRewards; ++i) {
        m_textNum[i]->SetText(CountText(i));
        const bool on = CanTake(i);
        m_buttonPlay[i]->SetInteractable(on);
        if (engine::Text* t = menus::LabelOf(m_buttonPlay[i])) t->color = on ? menus::kCream : menus::kMuted;
    }
}

void UI_AdStoreUI::ButtonPlayPress(int index) {
    if (!CanTake(index)) return;  // the button is off then; a press that slips through grants nothing
    m_rewardIndex = index;
    Player::m_vedioClose += 1;
    ExecuteReward(index);
    // Refreshes every card, not just the pressed one, because a granted life can also change what
    // CanTake answers.
    RefreshDynamic();
}

// Grants without testing the limit, so callers must ask CanTake first. The take is booked before
// anything is handed out.
void UI_AdStoreUI::ExecuteReward(int index) {
    Player::m_adsRewardNum += 1;
    const Reward& reward = kRewardTable[index];
    if (*reward.record) AddAdRecord(reward.record);
    if (index == 5) Player::m_hasGetEquip = true;
    if (index == 6) Player::m_hasGetLevel = true;

    // Stays as it is for the fixed items at 0 to 3; the two random rewards replace it with a drawn
    // ID.
    std::string itemID = reward.itemID;
    if (index == 4 || index == 5) {
        std::vector<std::string> pool;
        if (index == 4) {
            // Potions qualify with rarity S and a price of up to 49999 inclusive.
            for (const auto& [id, drug] : GlobalCtrl::m_dicDrug)
                if (drug && drug->m_rare == ItemRare::S && drug->m_price <= 49999) pool.push_back(id);
        } else {
            // Equipment must be of rarity S, pass CanUse and not be marked m_forbidAds.
            for (const auto& [id, equip] : GlobalCtrl::m_dicEquipment)
                if (equip && equip->m_rare == ItemRare::S && equip->CanUse() && !equip->m_forbidAds) pool.push_back(id);
        }
        // With nothing to draw from, the record or flag still counts.
        if (!pool.empty()) itemID = pool[engine::Random::Range(0, (int)pool.size())];
    }
    // Indexes 6 to 8 give no item and return with their own tip; the others go on to the item
    // grant below.
    switch (index) {
        case 6: return Tip("获得组队等级容量");  // the capacity reads the flag
        case 7:
            Player::AddLife(1);
            return Tip("获得复活机会");
        case 8:
            Player::AddMoney(1000);
            Player::AddMagicStone(300);
            return Tip("获得1000金币和300魔石");
        default: break;
    }
    // Still empty when a random draw had no candidates; the press then ends with no item and no
    // tip.
    if (itemID.empty()) return;
    Player::GetItem(itemID, true);
    Tip("获得" + ItemName(itemID));
}

void UI_AdStoreUI::ButtonRedeemPress() { UI_RedeemUI::OpenUI(); }

void UI_AdStoreUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_AdStoreUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}

// ---- the buff chooser ----

Object* UI_SelectBuffUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("SelectBuffUI", 20, parent);
    auto* s = root->AddComponent<UI_SelectBuffUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1100, 620});
    Transform* pt = &panel->transform();
    s->m_textFinish = menus::MakeText("TextFinish", pt, "", 34, {0, 220}, {1000, 80}, TextAnchor::MiddleCenter, menus::kGold);
    const char* labels[3] = {"获得5倍掉落金币", "获得2倍掉落经验", "获得30%额外伤害"};
    // The button's position is the type passed on, so the label order must match the tips in
    // ButtonPlayPress. The x positions come out as -340, 0 and 340.
    for (int i = 0; i < 3; ++i) {
        UI_MyButton* b = menus::MakeButton("ButtonPlay" + std::to_string(i), pt, labels[i], {-340.0f + 340.0f * i, 30},
                                           {310, 110}, 30);
        b->onClick.AddListener([s, i] { s->ButtonPlayPress(i); });
    }
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "取消", {0, -200}, {320, 92}, 36);
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    return root;
}

void UI_SelectBuffUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // Reopening an existing chooser runs Start again, which resets m_isFinish; otherwise the
    // previous choice would still count as finished.
    if (UI_SelectBuffUI* ui = UI_Base::Open(m_UI, "SelectBuffUI", false); ui && existed) ui->Start();
}

void UI_SelectBuffUI::Start() {
    m_textFinish->SetText("选择一项出发前的增益");
    m_textFinish->object()->SetActive(true);
    m_isFinish = false;
}

void UI_SelectBuffUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_SelectBuffUI::ButtonPlayPress(int type) {
    if (type < 0 || type > 2) return;
    static const char* tips[3] = {"获得5倍掉落金币", "获得2倍掉落经验", "获得30%额外伤害"};
    m_adType = type;
    // Stored one higher than the type, since 0 stands for no buff: the third button has type 2 and
    // stores 3.
    Player::m_adsBuff = type + 1;
    Tip(tips[type]);
    m_isFinish = true;
    GlobalCtrl::HideUI(object());
}

// Cancelling counts as finished too, but with no buff. m_adType keeps its earlier value, so
// m_adsBuff is the one that tells whether a buff was chosen.
void UI_SelectBuffUI::ButtonCancelPress() {
    Player::m_adsBuff = 0;
    m_isFinish = true;
    GlobalCtrl::HideUI(object());
}

void UI_SelectBuffUI::Update() {
    // Escape takes the same path as the cancel button, so it also clears the buff and sets
    // m_isFinish.
    if (menus::TakeEscape(this)) ButtonCancelPress();
}
