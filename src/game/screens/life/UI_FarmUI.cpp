/*
 * Builds the farm screen and carries out its choices on the record of one plot. OpenUI puts the
 * plot and its FarmObject in static members, then InitUI shows the item choice for an empty plot
 * or the state part for a sown one. A press on a box sets m_curSelIndex, and the OK press reads it
 * together with the part on show to decide between sowing, treating, harvesting and turning to the
 * item choice. The record is shared with the player's map, so a change made here is a change to
 * the player's farm, and OpenUI has to run before the buttons have a plot to work on.
 */
#include "game/screens/life/UI_FarmUI.h"

#include "engine/core/Statics.h"

#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameTitle.h"
#include "game/world/CropCtrl.h"
#include "game/world/FarmObject.h"
#include "game/world/InteractCtrl.h"

using engine::Object;
using engine::Vector2;

// Held weakly because the plot belongs to the scene: the OK press tests it before touching the
// crop models, and the farm record still changes when the plot is gone.
engine::Weak<InteractCtrl> UI_FarmUI::m_interactCtrl;
// The same object as the entry in Player::m_dicFarmObject, not a copy of it.
std::shared_ptr<FarmObject> UI_FarmUI::m_farmObject;
UI_FarmUI* UI_FarmUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_FarmUI::m_interactCtrl, UI_FarmUI::m_farmObject, UI_FarmUI::m_UI);

// The lambda is called on the spot to give the constant its value, so both registrations happen
// during static initialisation, before play can ask for the screen.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_FarmUI", [] { return std::make_unique<UI_FarmUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/FarmUI", &UI_FarmUI::Create);
    return true;
}();

// RefreshInfo indexes this by the record's m_type as an int, so the order follows FarmType and the
// length has to match the bound of 5 tested there.
const engine::Color kCropColors[] = {
    {0.95f, 0.52f, 0.16f, 1}, {0.82f, 0.7f, 0.86f, 1}, {0.92f, 0.56f, 0.12f, 1}, {0.5f, 0.78f, 0.38f, 1},
    {0.96f, 0.84f, 0.3f, 1}};

std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }

// Gives an empty string for an id that is not in the item table or has no item behind it, so the
// title goes blank and nothing is dereferenced.
std::string CropName(const FarmObject& f) {
    auto crop = GlobalCtrl::m_dicSpecialItem.find(f.GetCropID());
    return crop != GlobalCtrl::m_dicSpecialItem.end() && crop->second ? crop->second->GetName() : "";
}
}  // namespace

// Lays out both parts over the same rectangle, so the refresh methods must keep exactly one of
// them active. Texts start empty and are filled on each refresh, which lets them follow the plot
// and the language. The listeners hold the bare component pointer, which works because the
// component and the buttons live under the same root.
Object* UI_FarmUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("FarmUI", 20, parent);
    auto* s = root->AddComponent<UI_FarmUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1180, 940});
    Transform* pt = &panel->transform();
    s->m_textName = menus::MakeText("TextName", pt, "", 46, {0, 410}, {1000, 64}, TextAnchor::MiddleCenter, menus::kGold);

    // The item choice: the bag on the left, the chosen item's name above it.
    Object* bag = ui::CreateRect("PartBag", pt, {0, 0}, {1180, 940})->object();
    s->m_partBag = bag;
    s->m_textSelectItem = menus::MakeText("TextSelectItem", &bag->transform(), "", 34, {0, 336}, {900, 50});
    s->m_grid = life::MakeSlotGrid(&bag->transform(), {0, -12}, [s](int i) { s->ButtonBoxPress(i); });

    // The plot's state: the crop's picture beside four labelled values.
    Object* info = ui::CreateRect("PartInfo", pt, {0, 0}, {1180, 940})->object();
    s->m_partInfo = info;
    Transform* it = &info->transform();
    menus::MakePanel("CropFrame", it, {-300, 40}, {340, 340}, Color(0.2f, 0.26f, 0.16f, 1));
    s->m_imageCrop = ui::CreateImage("ImageCrop", it, {-300, 40}, {220, 220});
    // The picture is decoration and must not take pointer hits.
    s->m_imageCrop->raycastTarget = false;
    for (int i = 0; i < 4; ++i) {
        // Rows go down by 90 from 170, giving 170, 80, -10 and -100; a label and its value share
        // the row's y and differ in x.
        float y = 170 - i * 90.0f;
        s->m_textInfoStatic[(size_t)i] =
            menus::MakeText("Static" + std::to_string(i), it, "", 34, {110, y}, {260, 60}, TextAnchor::MiddleLeft, menus::kMuted);
        s->m_textInfoDynamic[(size_t)i] =
            menus::MakeText("Dynamic" + std::to_string(i), it, "", 36, {390, y}, {300, 60}, TextAnchor::MiddleLeft);
    }

    UI_MyButton* ok = menus::MakeButton("ButtonOK", pt, "", {-200, -400}, {320, 86});
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {200, -400}, {320, 86}, 36, SoundType::ButtonCancelPress);
    s->m_textOK = menus::LabelOf(ok);
    s->m_textClose = menus::LabelOf(close);
    ok->onClick.AddListener([s] { s->ButtonOKPress(); });
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

void UI_FarmUI::OpenUI(InteractCtrl* interactCtrl) {
    if (!interactCtrl) return;
    m_interactCtrl.Reset(interactCtrl);
    // Indexing the map adds an empty entry on the first visit, and since farm is a reference, the
    // new record assigned below lands in the map itself. Later openings find it there and keep its
    // growth.
    auto& farm = Player::m_dicFarmObject[interactCtrl->m_id];
    if (!farm) {
        farm = std::make_shared<FarmObject>();
        farm->m_id = interactCtrl->m_id;
        farm->Clear();
    }
    m_farmObject = farm;
    // The statics are set before this point because InitUI reads m_farmObject at once. If the
    // screen cannot be opened, they stay set but nothing is drawn.
    if (UI_FarmUI* ui = UI_Base::Open(m_UI, "FarmUI", true)) ui->InitUI();
}

void UI_FarmUI::OnDestroy() {
    // Clears the pointer only when it still names this instance, so a late destruction of an older
    // screen cannot wipe out a newer one.
    if (m_UI == this) m_UI = nullptr;
}

bool UI_FarmUI::IsBagShown() const { return m_partBag->activeSelf(); }

void UI_FarmUI::InitUI() {
    if (!m_farmObject) return;
    if (m_farmObject->m_state == FarmState::Empty) RefreshBag();
    else RefreshInfo();
}

void UI_FarmUI::RefreshBag() {
    m_partBag->SetActive(true);
    m_partInfo->SetActive(false);
    // Remembers whether the items on show are for sowing or for treatment. The filter below gets a
    // local copy, so it does not need to capture the screen.
    m_sown = m_farmObject->m_state != FarmState::Empty;
    bool sown = m_sown;
    life::RefreshSlots(m_grid, [sown](const SpecialItem& item) {
        if (!sown) return item.m_type == SpecialItemType::Seed;
        return item.m_type == SpecialItemType::Fertilizer || item.m_type == SpecialItemType::Insecticide;
    });
    // The refill may change what a slot holds, so an old choice must not survive it. The OK press
    // relies on ItemInSlot answering null for -1, which leads it to the "Haven't selected" tip.
    m_curSelIndex = -1;
    if (!sown) {
        m_textSelectItem->SetText(L("选择种子", "選擇種子", "Select seed"));
        m_textOK->SetText(L("播种", "播種", "Sow"));
        m_textClose->SetText(L("关闭", "關閉", "Close"));
    } else {
        m_textSelectItem->SetText(L("选择道具", "選擇道具", "Select item"));
        m_textOK->SetText(L("使用", "使用", "Use"));
        m_textClose->SetText(L("取消", "取消", "Cancel"));
    }
    m_textName->SetText(sown ? CropName(*m_farmObject) : L("农田", "農田", "Farmland"));
}

void UI_FarmUI::RefreshInfo() {
    m_partBag->SetActive(false);
    m_partInfo->SetActive(true);
    const FarmObject& f = *m_farmObject;
    m_textName->SetText(CropName(f));
    int t = (int)f.m_type;
    // A crop type outside 0 to 4 gets the muted colour, which keeps the index inside the table.
    m_imageCrop->color = t >= 0 && t < 5 ? kCropColors[t] : menus::kMuted;
    m_textInfoStatic[0]->SetText(L("状态", "狀態", "State"));
    m_textInfoStatic[1]->SetText(L("生长进度", "生長進度", "Growth"));
    m_textInfoStatic[2]->SetText(L("产量", "產量", "Yield"));
    m_textInfoStatic[3]->SetText(L("生长速度", "生長速度", "Growth Speed"));
    // Pests and insecticide are named and the remaining states read as normal. An empty plot does
    // not get here, because the callers test for it first.
    std::string state = f.m_state == FarmState::Pest          ? L("虫害中", "蟲害中", "Pests")
                        : f.m_state == FarmState::Insecticide ? L("杀虫剂保护中", "殺蟲劑保護中", "Insecticide")
                                                              : L("正常", "正常", "Normal");
    m_textInfoDynamic[0]->SetText(state);
    m_textInfoDynamic[0]->color = f.m_state == FarmState::Pest ? engine::Color(1, 0.45f, 0.4f, 1) : menus::kCream;
    // Days grown over days needed: a crop on day 3 of 8 shows "3/8".
    m_textInfoDynamic[1]->SetText(std::to_string(f.m_currentDay) + "/" + std::to_string(f.m_growPeriod));
    m_textInfoDynamic[2]->SetText(std::to_string(f.m_yield) + "%");
    m_textInfoDynamic[3]->SetText(std::to_string(f.m_grwothSpeed) + "x");
    // The OK press makes the same IsRipe test, so the label and the action have to change
    // together.
    m_textOK->SetText(f.IsRipe() ? L("收获", "收獲", "Harvest") : L("道具", "道具", "Use items"));
    m_textClose->SetText(L("关闭", "關閉", "Close"));
}

void UI_FarmUI::ButtonBoxPress(int index) {
    const SpecialItem* item = life::ItemInSlot(index);
    // Pressing an empty slot leaves the earlier choice and its name in place.
    if (!item) return;
    life::SelectSlot(m_grid, index);
    m_curSelIndex = index;
    m_textSelectItem->SetText(item->GetName());
}

void UI_FarmUI::Close() { GlobalCtrl::HideUI(object()); }

// The part on show picks the action. From the state part, an unripe crop leads to the item choice
// and a ripe one is harvested; from the item choice, the chosen item is used on a sown plot or
// sown in an empty one.
void UI_FarmUI::ButtonOKPress() {
    if (!m_farmObject) return;
    FarmObject& f = *m_farmObject;
    InteractCtrl* plot = m_interactCtrl.Get();
    if (!IsBagShown()) {
        if (!f.IsRipe()) {
            RefreshBag();
            return;
        }
        // A harvest that fails changes nothing more here: the crop models stay, the screen stays
        // open and the harvest is not counted.
        if (!f.Harvest()) return;
        if (plot) plot->ClearCropsModel();
        Close();
        Player::m_harvestTime += 1;
        GameTitle::CheckFarmingKing();
        return;
    }
    const SpecialItem* item = life::ItemInSlot(m_curSelIndex);
    if (!item) {
        GlobalCtrl::ShowCenterTips(f.m_state == FarmState::Empty
                                       ? L("未选择种子", "未選擇種子", "Haven't selected seed.")
                                       : L("未选择道具", "未選擇道具", "Haven't selected item."),
                                   2, false);
        return;
    }
    // The choice is checked first and the strength second, so a press that fails either test costs
    // neither strength nor an item.
    if (!Player::CheckEnoughStrength(5)) return;
    Player::AddStrength(-5, 2);
    // Copied out before TakeOne, so the steps below do not depend on the slot's pointer after the
    // item has been used up.
    SpecialItemType type = item->m_type;
    int value = item->m_value, value2 = item->m_value2;
    FarmType crop = item->m_farmType;
    life::TakeOne(m_curSelIndex);
    SoundManager::Play(SoundType::Farming);
    if (f.m_state != FarmState::Empty) {
        if (type == SpecialItemType::Insecticide) {
            // Replaces whatever state the sown plot had, so this also ends an infestation. An item
            // with value 3 leaves the plot protected with 3 days on the counter.
            f.m_state = FarmState::Insecticide;
            f.m_insecticideLeftDay = value;
        } else if (type == SpecialItemType::Fertilizer) {
            // Both numbers are overwritten, not added up: a second fertiliser with value2 2 and
            // value 5 leaves the plot at 2x with 5 days, not 4x with 10.
            f.m_grwothSpeed = value2;
            f.m_accelerateLeftDay = value;
        }
        // Goes back to the state part, so the player sees the effect and another use needs a fresh
        // choice.
        RefreshInfo();
        // The marker follows the state: fertiliser on a plot with pests keeps the pest marker.
        if (plot) plot->RefreshCropsModel();
        return;
    }
    // The record is filled before the models are refreshed, so that they can show the new crop.
    f.InitFarming(crop);
    if (plot) plot->RefreshCropsModel();
    Close();
}

void UI_FarmUI::ButtonClosePress() {
    // On a sown plot the item choice was reached from the state part, so closing steps back to it.
    // On an empty plot there is no state to show and the screen closes.
    if (m_farmObject && m_farmObject->m_state != FarmState::Empty && IsBagShown()) {
        RefreshInfo();
        return;
    }
    Close();
}

void UI_FarmUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
