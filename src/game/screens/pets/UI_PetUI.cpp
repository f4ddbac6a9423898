/*
 * Runs the two pet pop-ups: one gives the run its pet, the other improves it. Both work directly
 * on Player's static pet state and keep no copy of its numbers. ButtonSelPress sets the ownership
 * flag, the pet's data and its body; the info screen then spends m_upgradePoint through
 * ButtonAddPress and earns points through ButtonEnhancePress, which pays by CostStone. After each
 * change RefreshDynamic redraws the values and decides which buttons can be used. RefreshStatic
 * must run before it, since it picks the stone ID that the counting and the payment rely on.
 */
#include "game/screens/pets/UI_PetUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "game/allies/PetCtrl.h"
#include "game/content/EnhanceMaterial.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"
#include "game/screens/items/ItemsLayout.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Color;
using engine::Object;
using engine::Text;
using engine::TextAnchor;

UI_SelectPetUI* UI_SelectPetUI::m_UI = nullptr;
UI_PetInfoUI* UI_PetInfoUI::m_UI = nullptr;

namespace {
const bool kFreshStatics = engine::Statics::Keep(UI_SelectPetUI::m_UI, UI_PetInfoUI::m_UI);
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SelectPetUI", [] { return std::make_unique<UI_SelectPetUI>(); });
    engine::Templates::RegisterBehaviour("UI_PetInfoUI", [] { return std::make_unique<UI_PetInfoUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SelectPetUI", &UI_SelectPetUI::Create);
    engine::Templates::RegisterBuilder("UIPrefab/PetInfoUI", &UI_PetInfoUI::Create);
    return true;
}();

const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kRed{1, 0, 0, 1};

// Clamps first because converting a float beyond the range of int is undefined; 2.0e9 lies just
// under the int limit of 2147483647. The cast drops the fraction, so 12.9 is shown as 12.
std::string Int(float v) { return GlobalCtrl::GetNumStr((int)std::clamp(v, -2.0e9f, 2.0e9f)); }

// An index outside the five elements lands on the nearest end: -1 becomes 0 and 7 becomes 4.
BattleAttribute Element(int i) { return (BattleAttribute)std::clamp(i, 0, 4); }
}  // namespace

// ---- the chooser ----

Object* UI_SelectPetUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("SelectPetUI", 25, parent);
    auto* s = root->AddComponent<UI_SelectPetUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1560, 720}, menus::kPlateOpaque);
    Transform* pt = &panel->transform();
    menus::MakeText("TextTitle", pt, "选择你的宠物", 48, {0, 290}, {800, 80}, TextAnchor::MiddleCenter, menus::kGold);
    for (int i = 0; i < 5; ++i) {
        // Centres run -600, -300, 0, 300, 600. Cards 270 wide leave gaps of 30, and the outer
        // edges at 735 either side stay inside the panel's half width of 780.
        const float x = -600 + i * 300.0f;
        UI_MyButton* b = menus::MakeButton("ButtonSel" + std::to_string(i), pt, "", {x, 10}, {270, 400}, 30);
        Image* cg = ui::CreateImage("ImageCG", &b->transform(), {0, 50}, {230, 230});
        cg->SetSprite(GlobalCtrl::GetPetSpritePath(Element(i)));
        cg->preserveAspect = true;
        // The picture covers much of the card, so it must let the pointer through to the button
        // beneath it.
        cg->raycastTarget = false;
        s->m_textName[i] = menus::MakeText("TextName", &b->transform(), "", 34, {0, -110}, {250, 50},
                                           TextAnchor::MiddleCenter, menus::kGold);
        s->m_textBattleAttribute[i] = menus::MakeText("TextBattleAttribute", &b->transform(), "", 28, {0, -160}, {250, 44});
        // The index is captured by value, so each card keeps its own number after the loop has
        // moved on.
        b->onClick.AddListener([s, i] { s->ButtonSelPress(i); });
    }
    menus::MakeText("TextTips", pt, "提示: 选择后本局无法更换", 28, {0, -250}, {900, 50}, TextAnchor::MiddleCenter,
                    menus::kMuted);
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "✕", {730, 300}, {84, 84}, 36, SoundType::ButtonCancelPress);
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    return root;
}

void UI_SelectPetUI::OpenUI() {
    // Taken before Open can set m_UI: a new chooser fills its names in Start, a kept one is
    // refilled here.
    bool existed = m_UI != nullptr;
    if (UI_SelectPetUI* ui = UI_Base::Open(m_UI, "SelectPetUI", false); ui && existed) ui->RefreshStatic();
}

void UI_SelectPetUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_SelectPetUI::RefreshStatic() {
    for (int i = 0; i < 5; ++i) {
        m_textName[i]->SetText(GlobalCtrl::GetPetName(Element(i)));
        m_textBattleAttribute[i]->SetText(GlobalCtrl::GetAttributeStr(Element(i)));
    }
}

void UI_SelectPetUI::ButtonSelPress(int index) {
    // The m_hasPet test is what makes the choice final: once a pet is owned, a further press
    // changes nothing, even if the chooser is opened again.
    if (index < 0 || index > 4 || Player::m_hasPet) return;
    Player::m_hasPet = true;
    Player::m_petInfo.Init(Element(index));
    PetCtrl* pet = PetCtrl::GetOne(Element(index));
    Player::m_petCtrl.Reset(pet);
    // The pet starts where the player stands. With no pet body or no player body there is nothing
    // to place, and the choice still stands.
    if (pet && Player::m_playerCtrl.Get()) pet->SetPosition(Player::m_playerCtrl.Get()->transform().position());
    ButtonCancelPress();
    // Comes last so that the HUD is redrawn with the new pet already in Player.
    UI_GameUI::RefreshStatic();
}

void UI_SelectPetUI::ButtonCancelPress() { GlobalCtrl::HideUI(object()); }

void UI_SelectPetUI::Update() {
    if (menus::TakeEscape(this)) ButtonCancelPress();
}

// ---- the pet screen ----

const char* UI_PetInfoUI::StoneOf(int a) {
    // Element 0 and any number outside 1 to 4 share the default, so the result is never null.
    switch (a) {
        case 1: return "EM1012";
        case 2: return "EM1013";
        case 3: return "EM1014";
        case 4: return "EM1015";
        default: return "EM1020";
    }
}

Object* UI_PetInfoUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("PetInfoUI", 25, parent);
    auto* s = root->AddComponent<UI_PetInfoUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1400, 860}, menus::kPlateOpaque);
    Transform* pt = &panel->transform();
    // Left: the pet's picture, name and element.
    s->m_imageCG = ui::CreateImage("ImageCG", pt, {-430, 120}, {380, 380});
    s->m_imageCG->preserveAspect = true;
    s->m_textName = menus::MakeText("TextName", pt, "", 44, {-430, -110}, {400, 60}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textBattleAttribute = menus::MakeText("TextBattleAttribute", pt, "", 32, {-430, -165}, {400, 50});
    s->m_textTips = menus::MakeText("TextTips", pt, "", 24, {-430, -360}, {480, 80}, TextAnchor::MiddleCenter, menus::kMuted);
    // Right: seven rows, four of them with an add button.
    const int addRow[4] = {1, 4, 5, 6};
    for (int i = 0; i < kRows; ++i) {
        // Row i is centred 74 below the one before it, from 340 for row 0 down to 340 - 444 = -104
        // for row 6.
        const float y = 340 - i * 74.0f;
        s->m_textStatic[i] = menus::MakeText("TextStatic" + std::to_string(i), pt, "", 32, {80, y}, {300, 60},
                                             TextAnchor::MiddleLeft);
        s->m_textDynamic[i] = menus::MakeText("TextDynamic" + std::to_string(i), pt, "", 32, {330, y}, {220, 60},
                                              TextAnchor::MiddleRight, menus::kGold);
    }
    // Button k stands beside row addRow[k]: k = 2 goes to row 5, at 340 - 370 = -30, the critical
    // rate. The same k selects the case in ButtonAddPress and the visibility rule in
    // RefreshDynamic, so the three must keep one order.
    for (int k = 0; k < 4; ++k) {
        UI_MyButton* add = menus::MakeButton("ButtonAdd" + std::to_string(k), pt, "+", {540, 340 - addRow[k] * 74.0f},
                                             {70, 62}, 40);
        s->m_buttonAdd[k] = add;
        add->onClick.AddListener([s, k] { s->ButtonAddPress(k); });
    }
    s->m_textUpgradePointTips = menus::MakeText("TextUpgradePointTips", pt, "", 24, {330, -190}, {640, 40},
                                                TextAnchor::MiddleCenter, menus::kMuted);
    // Below: the stone enhancement.
    s->m_imageStone = ui::CreateImage("ImageStone", pt, {0, -280}, {90, 90});
    s->m_imageStone->preserveAspect = true;
    s->m_textStoneNum = menus::MakeText("TextStoneNum", pt, "", 28, {200, -255}, {300, 44}, TextAnchor::MiddleLeft);
    s->m_textMagicStone = menus::MakeText("TextMagicStone", pt, "", 28, {200, -305}, {300, 44}, TextAnchor::MiddleLeft);
    s->m_textEnhace[0] = menus::MakeText("TextEnhace0", pt, "", 28, {420, -255}, {200, 44}, TextAnchor::MiddleLeft);
    s->m_textEnhace[1] = menus::MakeText("TextEnhace1", pt, "", 28, {420, -305}, {200, 44}, TextAnchor::MiddleLeft,
                                         menus::kGold);
    UI_MyButton* enhance = menus::MakeButton("ButtonEnhance", pt, "", {330, -380}, {320, 76}, 32);
    s->m_buttonEnhance = enhance;
    s->m_textButtonEnhance = menus::LabelOf(enhance);
    enhance->onClick.AddListener([s] { s->ButtonEnhancePress(); });
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "✕", {640, 370}, {84, 84}, 36, SoundType::ButtonCancelPress);
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    return root;
}

void UI_PetInfoUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // A kept screen gets no new Start from being shown again, so it is called by hand to reload
    // both the texts and the numbers.
    if (UI_PetInfoUI* ui = UI_Base::Open(m_UI, "PetInfoUI", false); ui && existed) ui->Start();
}

void UI_PetInfoUI::Start() {
    // Must come first: it sets m_stoneID, and RefreshDynamic counts the bag's stones by that ID.
    RefreshStatic();
    RefreshDynamic();
}

void UI_PetInfoUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_PetInfoUI::RefreshStatic() {
    const BattleAttribute a = Player::m_petInfo.m_battleAttribute;
    m_stoneID = StoneOf((int)a);
    m_imageCG->SetSprite(GlobalCtrl::GetPetSpritePath(Element((int)a)));
    m_textName->SetText(GlobalCtrl::GetPetName(a));
    m_textBattleAttribute->SetText(GlobalCtrl::GetAttributeStr(a));
    // When the table has no entry for the stone, the icon is left as it was; RefreshDynamic then
    // shows the bare ID in place of a name.
    if (auto it = GlobalCtrl::m_dicEnhanceMaterial.find(m_stoneID); it != GlobalCtrl::m_dicEnhanceMaterial.end() && it->second)
        m_imageStone->SetSprite(it->second->GetSpritePath());
    const char* names[kRows] = {"升级点", "基本攻击力", "玩家适性", "实际攻击力", "毒性伤害", "暴击率", "暴击倍数"};
    for (int i = 0; i < kRows; ++i) m_textStatic[i]->SetText(names[i]);
    m_textEnhace[0]->SetText("转化次数:");
    m_textUpgradePointTips->SetText("(玩家升级可获得升级点)");
    m_textButtonEnhance->SetText("+1升级点");
    m_textTips->SetText("提示: 宠物不会受到攻击，不参与多人联机战斗");
}

void UI_PetInfoUI::RefreshDynamic() {
    // A reference, so the rows show the live pet data, including a point spent just before the
    // call.
    const PetInfo& p = Player::m_petInfo;
    m_textDynamic[0]->SetText(GlobalCtrl::GetNumStr(p.m_upgradePoint));
    m_textDynamic[1]->SetText(Int(p.m_attackVal));
    m_textDynamic[2]->SetText(Int(Player::GetMaster((int)p.m_battleAttribute, true)));
    m_textDynamic[3]->SetText(Int(p.GetAttackVal()));
    m_textDynamic[4]->SetText(Int(p.m_poisonDamage));
    m_textDynamic[5]->SetText(Int(p.m_criticalRate) + "%");
    m_textDynamic[6]->SetText(GlobalCtrl::GetFixed1Str(p.m_criticalVal));
    const bool points = p.m_upgradePoint > 0;
    // Attack and poison can be raised as long as a point is left; the two critical values below
    // also stop at a ceiling.
    m_buttonAdd[0]->object()->SetActive(points);
    m_buttonAdd[1]->object()->SetActive(points);
    // In steps of 1 the last raise is offered at 29 and ends at 30. The bound sits half a step
    // below 30, so a small float error cannot offer one raise too many.
    m_buttonAdd[2]->object()->SetActive(points && p.m_criticalRate < 29.5f);
    // The same half-step margin for steps of 0.1: about 4.9 may still rise to 5.0, then the button
    // goes. Repeated adding of 0.1f is inexact, so a comparison with 5.0 itself could go either
    // way.
    m_buttonAdd[3]->object()->SetActive(points && p.m_criticalVal < 4.95f);

    int stones = 0;
    // Each matching slot counts as one stone. Slots emptied by CostStone hold an empty string and
    // no longer match.
    for (const std::string& id : Player::m_bagEnhanceMaterial) stones += id == m_stoneID ? 1 : 0;
    std::string stoneName = m_stoneID;
    if (auto it = GlobalCtrl::m_dicEnhanceMaterial.find(m_stoneID); it != GlobalCtrl::m_dicEnhanceMaterial.end() && it->second)
        stoneName = it->second->GetName();
    m_textStoneNum->SetText(stoneName + " : " + GlobalCtrl::GetNumStr(stones));
    m_textStoneNum->color = stones > 0 ? Color::White() : kRed;
    const int magic = Player::GetMagicStone();
    m_textMagicStone->SetText("魔石 : " + GlobalCtrl::GetNumStr(magic));
    m_textMagicStone->color = magic >= 100 ? Color::White() : kRed;
    const int limit = Player::GetPetEnhanceLimit();
    m_textEnhace[1]->SetText(GlobalCtrl::GetNumStr(p.m_enhanceNum) + "/" + GlobalCtrl::GetNumStr(limit));
    // Repeats the conditions that ButtonEnhancePress and CostStone test on the press, so the
    // button looks usable just when a payment would go through. A change to the price of 100 must
    // reach all of these places.
    const bool can = stones > 0 && magic >= 100 && p.m_enhanceNum < limit;
    m_buttonEnhance->SetInteractable(can);
    m_textButtonEnhance->color = can ? Color::White() : kGrey;
}

void UI_PetInfoUI::ButtonAddPress(int index) {
    PetInfo& p = Player::m_petInfo;
    // A hidden button cannot be pressed, but nothing else may spend a point that is not there.
    if (index < 0 || index > 3 || p.m_upgradePoint <= 0) return;
    SoundManager::Play(SoundType::LevelUp);
    UIFXDisplayCtrl::Show(UIFXType::Enhance, items::ScreenAt(m_imageCG));
    // The point is taken before the switch, which is sound because the guard above leaves only
    // indices 0 to 3; the default case is therefore index 3.
    --p.m_upgradePoint;
    switch (index) {
        case 0: p.m_attackVal += 50; break;
        case 1: p.m_poisonDamage += 50; break;
        case 2: p.m_criticalRate += 1; break;
        default: p.m_criticalVal += 0.1f; break;
    }
    // Needed after each spend: when the last point goes, this is what hides the add buttons.
    RefreshDynamic();
}

void UI_PetInfoUI::ButtonEnhancePress() {
    // The limit is tested first because CostStone really pays. With the order swapped, a press at
    // the limit would use up a stone and 100 magic stones and give nothing.
    if (Player::m_petInfo.m_enhanceNum >= Player::GetPetEnhanceLimit() || !CostStone()) return;
    SoundManager::Play(SoundType::LevelUp);
    UIFXDisplayCtrl::Show(UIFXType::Enhance, items::ScreenAt(m_imageStone));
    ++Player::m_petInfo.m_upgradePoint;
    // Counts towards the limit, while the point gained above can be spent freely; spending it does
    // not lower this count.
    ++Player::m_petInfo.m_enhanceNum;
    RefreshDynamic();
}

bool UI_PetInfoUI::CostStone() {
    // Tested before the bag is touched, so a failed payment takes neither kind of stone.
    if (Player::GetMagicStone() < 100) return false;
    for (std::string& id : Player::m_bagEnhanceMaterial) {
        if (id != m_stoneID) continue;
        // Empties the slot instead of erasing it, so the bag keeps its size and the other items
        // their places. With two stones and 150 magic stones, one press leaves one stone and 50,
        // and the next is refused.
        id.clear();
        Player::AddMagicStone(-100);
        return true;
    }
    return false;
}

void UI_PetInfoUI::ButtonCancelPress() { GlobalCtrl::HideUI(object()); }

void UI_PetInfoUI::Update() {
    if (menus::TakeEscape(this)) ButtonCancelPress();
}
