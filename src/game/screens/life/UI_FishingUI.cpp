/*
 * Runs the fishing screen as a small state machine whose state is which part is active: bait
 * choice, waiting, hook or catch. OpenUI turns the spot's pool into the weighted table m_dicFish,
 * and ButtonFishingPress spends strength and bait and decides whether there will be a bite. Update
 * then counts the wait down, draws m_fishID from the table and either shows the hook or reports a
 * miss. ButtonHookPress puts the fish in the bag, and its OK leads back to the bait choice. The
 * hook part is a child of the waiting part, so both must be active for the reaction clock to run.
 */
#include "game/screens/life/UI_FishingUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/resources/Json.h"
#include "game/content/GamePlace.h"
#include "game/content/GamePool.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameTitle.h"

using engine::Object;
using engine::Vector2;

engine::OrderedMap<std::string, int> UI_FishingUI::m_dicFish;
UI_FishingUI* UI_FishingUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_FishingUI::m_dicFish, UI_FishingUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_FishingUI", [] { return std::make_unique<UI_FishingUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/FishingUI", &UI_FishingUI::Create);
    return true;
}();

constexpr float kWaitSeconds = 1.5f;

std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }

// Answers null both for an unknown id and for an entry without an item, so callers need a single
// test.
const SpecialItem* Special(const std::string& id) {
    auto it = GlobalCtrl::m_dicSpecialItem.find(id);
    return it == GlobalCtrl::m_dicSpecialItem.end() ? nullptr : it->second.get();
}

// A null pointer in the list marks a free slot. A bag with no slots at all counts as full.
bool HasFreeSpecialSlot() {
    return std::any_of(Player::m_bagSpecialItem.begin(), Player::m_bagSpecialItem.end(), [](auto* s) { return !s; });
}

// Saves where a save is allowed: a catch at a field's spot is kept too.
void SaveHere() { SaveLoadManager::Save(Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City); }
}  // namespace

// Builds the parts one over another; ShowInitial decides what is visible when the screen opens.
// Shapes that are only drawn have raycastTarget turned off so that they do not catch presses meant
// for the buttons.
Object* UI_FishingUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("FishingUI", 20, parent);
    auto* s = root->AddComponent<UI_FishingUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1180, 940});
    Transform* pt = &panel->transform();

    Object* bag = ui::CreateRect("PartBag", pt, {0, 0}, {1180, 940})->object();
    s->m_partBag = bag;
    s->m_textSelectBait = menus::MakeText("TextSelectBait", &bag->transform(), "", 34, {0, 400}, {900, 50}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_grid = life::MakeSlotGrid(&bag->transform(), {0, 20}, [s](int i) { s->ButtonItemPress(i); });

    // The line in the water: a pond, the rod leaning over it and its float.
    Object* waiting = ui::CreateRect("PartWaiting", pt, {0, 0}, {1180, 940})->object();
    s->m_partWaiting = waiting;
    Transform* wt = &waiting->transform();
    Image* water = ui::CreateImage("Water", wt, {0, -60}, {1000, 520}, Color(0.16f, 0.36f, 0.56f, 1));
    water->raycastTarget = false;
    for (int i = 0; i < 4; ++i) {
        // Four strokes step right by 190 and down by 70, from (-300, 140) to (270, -70). At 180
        // wide they leave a gap of 10 between one end and the next start.
        Image* ripple = ui::CreateImage("Ripple" + std::to_string(i), &water->transform(), {-300.0f + i * 190, 140.0f - i * 70},
                                        {180, 6}, Color(0.55f, 0.74f, 0.9f, 0.6f));
        ripple->raycastTarget = false;
    }
    // The line and the float are children of the rod, so moving this one rectangle in Update bobs
    // all three.
    s->m_transformRod = ui::CreateRect("Rod", wt, {300, 250}, {520, 16});
    Image* rod = s->m_transformRod->object()->AddComponent<Image>();
    rod->color = Color(0.52f, 0.34f, 0.18f, 1);
    rod->raycastTarget = false;
    s->m_transformRod->object()->transform().SetLocalEulerAngles({0, 0, 28});
    Image* line = ui::CreateImage("Line", &s->m_transformRod->transform(), {-258, -120}, {3, 240}, Color(0.9f, 0.9f, 0.9f, 0.8f));
    line->raycastTarget = false;
    // Undoes the rod's tilt: 28 - 28 = 0, so the line hangs straight down from a slanting rod.
    line->transform().SetLocalEulerAngles({0, 0, -28});
    Image* bob = ui::CreateImage("Float", &s->m_transformRod->transform(), {-315, -225}, {26, 26}, Color(0.92f, 0.22f, 0.18f, 1));
    bob->raycastTarget = false;

    // The bite: inside the waiting part, a bar running out and the hook button.
    Object* hook = ui::CreateRect("PartHook", wt, {0, 0}, {1180, 940})->object();
    s->m_partHook = hook;
    Transform* ht = &hook->transform();
    s->m_textGetSomething = menus::MakeText("TextGetSomething", ht, "", 44, {0, 360}, {900, 64}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_sliderProgress = CreateProgressBar("SliderProgress", ht, {0, -260}, {700, 26}, Color(0.1f, 0.1f, 0.14f, 1), 1);
    UI_MyButton* hookButton = menus::MakeButton("ButtonHook", ht, "", {0, -380}, {360, 96}, 40);
    s->m_textHook = menus::LabelOf(hookButton);
    hookButton->onClick.AddListener([s] { s->ButtonHookPress(); });

    // The catch: the fish's tile, its name and stars; a gold frame for a first catch.
    Object* caught = ui::CreateRect("PartCatch", pt, {0, 0}, {1180, 940})->object();
    s->m_partCatch = caught;
    Transform* ct = &caught->transform();
    s->m_textCatch = menus::MakeText("TextCatch", ct, "", 48, {0, 360}, {900, 64}, TextAnchor::MiddleCenter, menus::kGold);
    // The plate made next is 296 across against 320 here, which leaves a gold rim of 12 on each
    // side. ButtonHookPress switches this frame alone, so the plate and fish stay visible without
    // it.
    s->m_imageFishFrame = ui::CreateImage("ImageFishFrame", ct, {0, 110}, {320, 320}, Color(1, 0.82f, 0.3f, 1));
    s->m_imageFishFrame->raycastTarget = false;
    Image* plate = ui::CreateImage("Plate", ct, {0, 110}, {296, 296}, Color(0.12f, 0.22f, 0.32f, 1));
    plate->raycastTarget = false;
    // The fish drawn in four shapes: a body, a pointed nose, a tail fin and an eye.
    s->m_imageFish = ui::CreateImage("ImageFish", ct, {0, 110}, {150, 92});
    s->m_imageFish->raycastTarget = false;
    // A square of 65 turned by 45 degrees is about 92 from corner to corner, the height of the
    // body. Its centre lies on the body's right edge at 75, so the half that sticks out forms the
    // point.
    s->m_imageFishNose = ui::CreateImage("Nose", ct, {75, 110}, {65, 65});
    s->m_imageFishNose->raycastTarget = false;
    s->m_imageFishNose->transform().SetLocalEulerAngles({0, 0, 45});
    // Turned the same way, this square reaches about 44 to each side of -98, so it overlaps the
    // body's left edge at -75 and leaves no gap.
    s->m_imageFishTail = ui::CreateImage("Tail", ct, {-98, 110}, {62, 62});
    s->m_imageFishTail->raycastTarget = false;
    s->m_imageFishTail->transform().SetLocalEulerAngles({0, 0, 45});
    Image* eye = ui::CreateImage("Eye", ct, {70, 122}, {14, 14}, Color(0.05f, 0.05f, 0.08f, 1));
    eye->raycastTarget = false;
    s->m_textName = menus::MakeText("TextName", ct, "", 44, {0, -110}, {900, 60});
    s->m_textRare = menus::MakeText("TextRare", ct, "", 40, {0, -180}, {900, 56}, TextAnchor::MiddleCenter, menus::kGold);
    UI_MyButton* ok = menus::MakeButton("ButtonOK", ct, "", {0, -380}, {320, 86});
    s->m_textOK = menus::LabelOf(ok);
    ok->onClick.AddListener([s] { s->ButtonOKPress(); });

    UI_MyButton* fishing = menus::MakeButton("ButtonFishing", pt, "", {-200, -400}, {320, 86});
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {200, -400}, {320, 86}, 36, SoundType::ButtonCancelPress);
    // These two buttons sit on the panel and not in the bag part, so hiding that part does not
    // hide them. Their objects are kept so that a cast can switch them off separately.
    s->m_buttonFishing = fishing->object();
    s->m_buttonClose = close->object();
    s->m_textFishing = menus::LabelOf(fishing);
    s->m_textClose = menus::LabelOf(close);
    fishing->onClick.AddListener([s] { s->ButtonFishingPress(); });
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

void UI_FishingUI::OpenUI(const std::string& poolID) {
    // The table is static and still holds the last spot's fish, so it is emptied before anything
    // can fail.
    m_dicFish.clear();
    auto pool = GlobalCtrl::m_dicPool.find(poolID);
    if (pool == GlobalCtrl::m_dicPool.end() || !pool->second) {
        GlobalCtrl::ShowCenterTips("错误：钓鱼池ID<" + poolID + ">不存在", 2, false);
        return;
    }
    for (const std::string& entry : pool->second->GetListFish(Player::GetCurrentSeason())) {
        size_t slash = entry.find('/');
        int weight = 0;
        // An entry reads "fish/weight". "carp/30" gives the key carp with weight 30. Without a
        // slash, substr takes the whole entry and the test below rejects it.
        std::string fish = entry.substr(0, slash);
        // The order of the tests matters: the slash is checked before its position is used, and
        // the weight is parsed before the insert, so a bad number adds no fish. A fish listed
        // twice fails at emplace and keeps its first weight.
        if (slash == std::string::npos || !engine::cell::ParseInt(std::string_view(entry).substr(slash + 1), weight) ||
            !m_dicFish.emplace(fish, weight).second) {
            // One broken entry leaves the rest of the pool fishable.
            GlobalCtrl::ShowCenterTips("错误：钓鱼池<" + poolID + ">的条目<" + entry + ">无效", 2, false);
            continue;
        }
    }
    // A pool with nothing left for the season still opens the screen; a cast there ends without a
    // fish.
    if (UI_FishingUI* ui = UI_Base::Open(m_UI, "FishingUI", true)) ui->InitUI();
}

void UI_FishingUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_FishingUI::InitUI() {
    // Takes the rod's resting place once, with the zero vector meaning not yet taken. Reading it
    // again on a later opening would pick up a position already shifted by the bobbing.
    if (m_initRodPos == Vector2{}) m_initRodPos = m_transformRod->anchoredPosition();
    m_textFishing->SetText(L("钓鱼", "釣魚", "Fishing"));
    m_textClose->SetText(L("关闭", "關閉", "Close"));
    m_textGetSomething->SetText(L("有动静...", "有動靜...", "Get something..."));
    m_textHook->SetText(L("提竿", "提竿", "Hook"));
    m_textCatch->SetText(L("捕获", "捕獲", "Catch"));
    m_textOK->SetText(L("确定", "確定", "OK"));
    ShowInitial();
}

// Returns to the bait choice after opening, after a miss and after a catch. It refills the slots
// each time, so the bait just used up is reflected.
void UI_FishingUI::ShowInitial() {
    int first = life::RefreshSlots(m_grid, [](const SpecialItem& item) { return item.m_type == SpecialItemType::Bait; });
    m_partBag->SetActive(true);
    m_buttonFishing->SetActive(true);
    m_buttonClose->SetActive(true);
    m_partWaiting->SetActive(false);
    m_partHook->SetActive(false);
    m_partCatch->SetActive(false);
    // Must come before the automatic choice below, which sets the index again. With no bait in the
    // bag it stays -1 and a cast gives the tip.
    m_curSelIndex = -1;
    if (first >= 0) ButtonItemPress(first);
    else m_textSelectBait->SetText(L("选择鱼饵", "選擇魚餌", "Select bait"));
}

void UI_FishingUI::ButtonItemPress(int index) {
    const SpecialItem* item = life::ItemInSlot(index);
    if (!item) return;
    life::SelectSlot(m_grid, index);
    m_curSelIndex = index;
    m_textSelectBait->SetText(item->GetName());
}

// Tests bait, room and strength in that order before anything is spent, so a refused cast costs
// nothing.
void UI_FishingUI::ButtonFishingPress() {
    const SpecialItem* bait = life::ItemInSlot(m_curSelIndex);
    if (!bait) {
        GlobalCtrl::ShowCenterTips(L("未选择鱼饵", "未選擇魚餌", "Haven't selected bait."), 2, false);
        return;
    }
    // Checked while the bait is still in the bag, so a slot that the bait itself might free does
    // not count.
    if (!HasFreeSpecialSlot()) {
        GlobalCtrl::ShowCenterTips(L("背包已满", "背包已滿", "The bag is full."), 2, false);
        return;
    }
    if (!Player::CheckEnoughStrength(1)) return;
    Player::AddStrength(-1, 3);
    // The bite is decided at the cast and revealed when the wait ends. With a bait of value 30, a
    // roll of 29 succeeds and a roll of 30 fails. The roll reads the bait, so it comes before
    // TakeOne.
    m_isSuccess = engine::Random::Range(0, 100) < bait->m_value;
    life::TakeOne(m_curSelIndex);
    m_partBag->SetActive(false);
    // With both buttons hidden, a cast cannot be repeated or left during the wait.
    m_buttonFishing->SetActive(false);
    m_buttonClose->SetActive(false);
    m_partWaiting->SetActive(true);
    // Keeps Update counting the wait; once this part is active it counts the reaction time
    // instead.
    m_partHook->SetActive(false);
    m_waitingTime = kWaitSeconds;
    SoundManager::Play(SoundType::Fishing);
}

void UI_FishingUI::ShowHook() {
    m_partHook->SetActive(true);
    m_fishTime = 0;
    const SpecialItem* fish = Special(m_fishID);
    // The fish's value is its reaction time in seconds. An id without an item gets 0, so the next
    // Update that runs the clock lets it escape.
    m_fishReactTime = fish ? (float)fish->m_value : 0;
    m_sliderProgress->SetValueWithoutNotify(0);
}

void UI_FishingUI::Miss(const char* zh, const char* tc, const char* en) {
    // The bait and strength were spent at the cast and are not given back.
    ShowInitial();
    GlobalCtrl::ShowCenterTips(L(zh, tc, en), 2, false);
}

// Reached from the hook button or Escape while the bite lasts; being in time is all it takes, with
// no further roll.
void UI_FishingUI::ButtonHookPress() {
    // Update returns early once this part is off, which stops the reaction clock before it can
    // turn the catch into an escape.
    m_partWaiting->SetActive(false);
    // Hiding the parent does not clear this part's own flag. If it stayed set, Escape on the catch
    // would find the hook first and land the fish again.
    m_partHook->SetActive(false);
    m_partCatch->SetActive(true);
    const SpecialItem* fish = Special(m_fishID);
    m_imageFish->color = fish ? life::ItemColor(*fish) : menus::kMuted;
    // Rarer fish shine warmer.
    if (fish && fish->m_rare >= ItemRare::A) m_imageFish->color = engine::Color(0.95f, 0.72f, 0.24f, 1);
    const engine::Color body = m_imageFish->color;
    m_imageFishNose->color = body;
    // The tail is a fifth darker than the body: a red of 0.95 becomes 0.76.
    m_imageFishTail->color = engine::Color(body.r * 0.8f, body.g * 0.8f, body.b * 0.8f, 1);
    m_textName->SetText(fish ? fish->GetName() : m_fishID);
    m_textRare->SetText(fish ? GlobalCtrl::GetRareStr(fish->m_rare) : "");
    auto& caught = Player::m_listFishID;
    // Looked up before the id is added below, or no fish would ever count as new.
    bool isNew = std::find(caught.begin(), caught.end(), m_fishID) == caught.end();
    // A fish the bag cannot take is not caught: no new species, and the bag's tip says why.
    bool kept = Player::AddItemToBag(m_fishID, false) >= 0;
    m_imageFishFrame->object()->SetActive(isNew && kept);
    if (isNew && kept) caught.push_back(m_fishID);
    // The heading is set on both paths because the screen is reused: after a fish slipped away,
    // the next catch has to restore the usual word.
    if (!kept) m_textCatch->SetText(L("鱼溜走了", "魚溜走了", "It slipped away"));
    else m_textCatch->SetText(L("捕获", "捕獲", "Catch"));
    // Also reached when the fish slipped away, since the bait and strength are gone either way.
    SaveHere();
}

void UI_FishingUI::ButtonOKPress() {
    ShowInitial();
    GameTitle::CheckFishKing();
}

void UI_FishingUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_FishingUI::Update() {
    // While another screen is in front, neither the clocks nor Escape act on this one.
    if (!IsCurrentUI()) return;
    // Escape stands for the button of the part on show. During the plain wait no branch matches,
    // so the key is used up without effect.
    if (menus::TakeEscape(this)) {
        if (m_partBag->activeSelf()) ButtonClosePress();
        else if (m_partHook->activeSelf()) ButtonHookPress();
        else if (m_partCatch->activeSelf()) ButtonOKPress();
        return;
    }
    if (!m_partWaiting->activeSelf()) return;
    const float dt = engine::Time::unscaledDeltaTime;
    if (m_partHook->activeSelf()) {
        m_fishTime += dt;
        // The bar fills from 0 to 1: half a second into a two-second reaction shows 0.25. A
        // reaction time of 0 would divide by zero, so it shows a full bar.
        m_sliderProgress->SetValueWithoutNotify(m_fishReactTime > 0 ? std::min(m_fishTime / m_fishReactTime, 1.0f) : 1);
        if (m_fishTime >= m_fishReactTime) Miss("鱼逃跑了...", "魚逃跑了...", "The fish escaped.");
    } else {
        m_waitingTime -= dt;
        if (m_waitingTime <= 0) {
            // A season that lists no fish draws nothing: the cast is a miss.
            m_fishID = m_isSuccess && !m_dicFish.empty() ? GlobalCtrl::GetRandomResult(m_dicFish, 1) : "";
            // An empty id stands for no bite, whether the bait failed or the table had nothing to
            // draw from.
            if (!m_fishID.empty()) {
                ShowHook();
            } else {
                Miss("没有鱼上钩...", "沒有魚上鉤...", "No fish caught.");
                // Saves after Miss, when the spent bait and strength are already final.
                SaveHere();
            }
        }
    }
    // The offset drifts at 15 units a second and turns round once it has passed 15 either way.
    // From 0 it takes about a second to reach -15 and two more to reach 15. The turn comes after
    // the limit is crossed, so it may overshoot by one frame's step.
    if (m_rodDelta < -15) m_rodSymbol = 1;
    else if (m_rodDelta > 15) m_rodSymbol = -1;
    m_rodDelta += dt * 15 * m_rodSymbol;
    // Set from the resting place plus the offset, so rounding in the position does not build up.
    m_transformRod->SetAnchoredPosition({m_initRodPos.x, m_initRodPos.y + m_rodDelta});
}
