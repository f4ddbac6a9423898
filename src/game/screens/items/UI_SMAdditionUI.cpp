/*
 * Sells permanent HP and attack bonuses for four kinds of summon, paid in stones. A row index from
 * 0 to 3 ties everything together: the stone ids, names, tips, widgets and the SMAddition fields
 * all use the same order. A button press goes to Purchase, which has CostStone take the payment,
 * raises the bonus and its count, and calls RefreshDynamic to redraw. The screen keeps no balance
 * of its own; the stone counts are taken afresh from the player's bag at each redraw.
 */
#include "game/screens/items/UI_SMAdditionUI.h"

#include "engine/core/Log.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/player/SMAddition.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Color;
using engine::Object;

UI_SMAdditionUI* UI_SMAdditionUI::m_UI = nullptr;
// Changing the order here means changing the name and tip tables, HPOf and AttackOf too, or a row
// would take one kind's stone and strengthen another.
const char* const UI_SMAdditionUI::kRowStone[kRows] = {"EM1015", "EM1014", "EM1013", "EM1012"};

namespace {
const char* const kRowStoneName[UI_SMAdditionUI::kRows] = {"黑曜石: ", "雷灵石: ", "火灵石: ", "水灵石: "};
const char* const kRowName[UI_SMAdditionUI::kRows] = {"死神", "大地之灵", "火之灵", "冰之灵"};
const char* const kShortTip[UI_SMAdditionUI::kRows] = {"黑曜石或凤凰石不够", "雷灵石或凤凰石不够", "火灵石或凤凰石不够",
                                                       "水灵石或凤凰石不够"};
const Color kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

// The bonus and purchase count of a row's HP (or attack) upgrade.
struct Upgrade {
    float* bonus;
    int32_t* count;
};
// The row is not checked here. RefreshDynamic loops over valid rows, and Purchase gets this far
// only after CostStone has turned away an index out of range.
Upgrade HPOf(int row) {
    static const Upgrade rows[UI_SMAdditionUI::kRows] = {{&SMAddition::m_deathHP, &SMAddition::m_deathHPNum},
                                                         {&SMAddition::m_earthHP, &SMAddition::m_earthHPNum},
                                                         {&SMAddition::m_fireHP, &SMAddition::m_fireHPNum},
                                                         {&SMAddition::m_iceHP, &SMAddition::m_iceHPNum}};
    return rows[row];
}
Upgrade AttackOf(int row) {
    static const Upgrade rows[UI_SMAdditionUI::kRows] = {{&SMAddition::m_deathAttack, &SMAddition::m_deathAttackNum},
                                                         {&SMAddition::m_earthAttack, &SMAddition::m_earthAttackNum},
                                                         {&SMAddition::m_fireAttack, &SMAddition::m_fireAttackNum},
                                                         {&SMAddition::m_iceAttack, &SMAddition::m_iceAttackNum}};
    return rows[row];
}

// The 0.1 guards against truncation when a float lies just under a whole number: 799.95 becomes
// 800.05 and shows as 800 instead of 799, while an exact 2400 stays 2400.
std::string Whole(float bonus) { return GlobalCtrl::GetNumStr((int)(bonus + 0.1f)); }

// Each bag slot holds one stone, so emptying the first match spends exactly one. The slot stays in
// place and the others do not move. False means no such stone was found and nothing changed.
bool EmptySlot(const std::string& id) {
    for (auto& slot : Player::m_bagEnhanceMaterial)
        if (slot == id) {
            slot.clear();
            return true;
        }
    return false;
}

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SMAdditionUI", [] { return std::make_unique<UI_SMAdditionUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SMAdditionUI", &UI_SMAdditionUI::Create);
    // The event's own data is ignored: the screen needs no parameter.
    GameEvent::SetCommonAction(24, [](const GameEvent&) { UI_SMAdditionUI::OpenUI(); });
    return true;
}();
}  // namespace

Object* UI_SMAdditionUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("SMAdditionUI", 20, parent);
    auto* s = root->AddComponent<UI_SMAdditionUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1500, 860});
    Transform* pt = &panel->transform();
    menus::MakeText("TextTitle", pt, "召唤物强化", 46, {0, 370}, {600, 70}, TextAnchor::MiddleCenter, menus::kGold);
    menus::MakeText("TextHint", pt, "每次强化消耗 500 魔石与一枚对应的灵石（凤凰石可代替任意灵石）", 24, {0, 318},
                    {1300, 40}, TextAnchor::MiddleCenter, menus::kMuted);
    s->m_textStoneNum[0] = menus::MakeText("TextPhoenix", pt, "", 30, {-260, 262}, {420, 50});
    s->m_textStoneNum[1] = menus::MakeText("TextMagicStone", pt, "", 30, {260, 262}, {420, 50});
    menus::MakeText("HeadHP", pt, "生命加成", 26, {-300, 175}, {240, 40}, TextAnchor::MiddleCenter, menus::kMuted);
    menus::MakeText("HeadAttack", pt, "攻击加成", 26, {340, 175}, {240, 40}, TextAnchor::MiddleCenter, menus::kMuted);
    for (int r = 0; r < kRows; ++r) {
        // Rows sit 128 apart, at 90, -38, -166 and -294; with bands 104 high that leaves a gap of
        // 24.
        const float y = 90 - r * 128.0f;
        const std::string n = std::to_string(r);
        Image* band = ui::CreateImage("Row" + n, pt, {0, y}, {1420, 104}, Color(0.14f, 0.13f, 0.2f, 0.92f));
        Transform* bt = &band->transform();
        menus::MakeText("TextName", bt, kRowName[r], 32, {-590, 0}, {200, 60}, TextAnchor::MiddleCenter, menus::kGold);
        s->m_textAdditionHP[r] = menus::MakeText("TextAdditionHP", bt, "", 32, {-390, 0}, {180, 60});
        s->m_textHPStoneNum[r] = menus::MakeText("TextHPStoneNum", bt, "", 24, {-200, 0}, {200, 50});
        UI_MyButton* hp = menus::MakeButton("ButtonHP", bt, "+800 生命", {-10, 0}, {170, 74}, 26);
        // Kept so that Purchase can play its effect at the button that was pressed.
        s->m_imageHP[r] = hp->object()->GetComponent<Image>();
        // The row is captured by value, so each button keeps its own number after the loop has
        // moved on.
        hp->onClick.AddListener([s, r] { s->ButtonAdditionHPPress(r); });
        s->m_textAdditionAttack[r] = menus::MakeText("TextAdditionAttack", bt, "", 32, {240, 0}, {180, 60});
        s->m_textAttackStoneNum[r] = menus::MakeText("TextAttackStoneNum", bt, "", 24, {430, 0}, {200, 50});
        UI_MyButton* attack = menus::MakeButton("ButtonAttack", bt, "+100 攻击", {620, 0}, {170, 74}, 26);
        s->m_imageAttack[r] = attack->object()->GetComponent<Image>();
        attack->onClick.AddListener([s, r] { s->ButtonAdditionAttackPress(r); });
    }
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "✕", {700, 370}, {84, 84}, 36, SoundType::ButtonCancelPress);
    close->onClick.AddListener([s] { s->ButtonCancelPress(); });
    return root;
}

void UI_SMAdditionUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // Start fills a new screen. One that was only hidden is filled again here, as the bag may have
    // changed since.
    if (UI_SMAdditionUI* ui = UI_Base::Open(m_UI, "SMAdditionUI", false); ui && existed) ui->RefreshDynamic();
}

void UI_SMAdditionUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// Recounts the bag from zero and repaints every changing text. With two EM1015 and one EM1020 in
// the bag, m_stoneNum becomes {1, 2, 0, 0, 0}: index 0 is the phoenix stone and row r is found at
// r + 1.
void UI_SMAdditionUI::RefreshDynamic() {
    m_stoneNum.fill(0);
    for (const std::string& id : Player::m_bagEnhanceMaterial) {
        if (id == kPhoenixStone) ++m_stoneNum[0];
        for (int r = 0; r < kRows; ++r)
            if (id == kRowStone[r]) ++m_stoneNum[r + 1];
    }
    auto paint = [](engine::Text* t, const std::string& text, Color c) {
        if (!t) return;
        t->SetText(text);
        t->color = c;
    };
    paint(m_textStoneNum[0], "凤凰石 : " + std::to_string(m_stoneNum[0]), m_stoneNum[0] >= 1 ? kWhite : kRed);
    const int magic = Player::GetMagicStone();
    // White means one purchase is affordable: 500 is white, 499 is red.
    paint(m_textStoneNum[1], "魔石 : " + std::to_string(magic), magic >= kStoneCost ? kWhite : kRed);
    for (int r = 0; r < kRows; ++r) {
        const int held = m_stoneNum[r + 1];
        const std::string line = kRowStoneName[r] + std::to_string(held);
        // The colour speaks for the row's own stone alone. With none left it is red even if a
        // phoenix stone could still pay.
        paint(m_textAttackStoneNum[r], line, held >= 1 ? kGreen : kRed);
        paint(m_textHPStoneNum[r], line, held >= 1 ? kGreen : kRed);
        if (m_textAdditionHP[r]) m_textAdditionHP[r]->SetText(Whole(*HPOf(r).bonus));
        if (m_textAdditionAttack[r]) m_textAdditionAttack[r]->SetText(Whole(*AttackOf(r).bonus));
    }
}

// With 1200 magic stones, one EM1015 and one EM1020, row 0 can be bought twice: the first purchase
// spends EM1015 and leaves 700, the second spends EM1020 and leaves 200, and a third stops at the
// magic stone test.
bool UI_SMAdditionUI::CostStone(int index) {
    if (index < 0 || index >= kRows) return false;
    // Tested before any slot is touched, because EmptySlot removes the stone at once and nothing
    // here would put it back.
    if (Player::GetMagicStone() < kStoneCost) {
        GlobalCtrl::ShowCenterTips("魔石不够", 2, false);
        return false;
    }
    // The row's own stone always goes before a phoenix stone.
    if (EmptySlot(kRowStone[index]) || EmptySlot(kPhoenixStone)) {
        // Reached after exactly one slot was emptied: the || tries the phoenix stone only when the
        // row's own stone was not found.
        Player::AddMagicStone(-kStoneCost);
        return true;
    }
    GlobalCtrl::ShowCenterTips(kShortTip[index], 2, false);
    return false;
}

namespace {
// Payment comes first, and a failed one returns before any sound, effect or bonus. CostStone has
// already shown the tip by then.
void Purchase(UI_SMAdditionUI& ui, int index, bool hp) {
    if (!ui.CostStone(index)) return;
    SoundManager::Play(SoundType::LevelUp);
    engine::Image* at = hp ? ui.m_imageHP[index] : ui.m_imageAttack[index];
    if (at) {
        engine::Vector3 p = at->transform().position();
        UIFXDisplayCtrl::Show(UIFXType::Enhance, {p.x, p.y});
    }
    Upgrade u = hp ? HPOf(index) : AttackOf(index);
    *u.bonus += hp ? 800.0f : 100.0f;
    *u.count += 1;
    // Has to come last, so that the counts and the bonus on screen include this purchase.
    ui.RefreshDynamic();
}
}  // namespace

void UI_SMAdditionUI::ButtonAdditionHPPress(int index) { Purchase(*this, index, true); }
void UI_SMAdditionUI::ButtonAdditionAttackPress(int index) { Purchase(*this, index, false); }

// Nothing needs saving on close, since each purchase wrote its bonus when it was made.
void UI_SMAdditionUI::ButtonCancelPress() { GlobalCtrl::HideUI(object()); }

void UI_SMAdditionUI::Update() {
    if (menus::TakeEscape(this)) ButtonCancelPress();
}
