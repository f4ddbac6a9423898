/*
 * Shows the player's bag page by page beside the worn slots and the statistics, and lets items be
 * selected, worn, used, abandoned and sorted. Create lays out the widgets, StartStep resets the
 * state at an opening, and a page change redraws slots, worn side and item panel from Player's
 * data. The buttons, the double click and the drag share one selection: an item, its slot group
 * and its index. Update handles closing first, then an answered question, then the drag gesture.
 */
#include "game/screens/items/UI_BagUI.h"

#include <exception>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/content/GamePlace.h"
#include "game/content/GameValue.h"
#include "game/content/GoodsItem.h"
#include "game/content/Drug.h"
#include "game/content/ModManager.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/items/ItemsLayout.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/screens/menus/UI_ConfirmUI.h"

using engine::Color;
using engine::Image;
using engine::Object;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

UI_BagUI* UI_BagUI::m_UI = nullptr;
// The gesture belongs to the class and not to one instance, so StartStep binds it to the opened
// screen's objects again.
SlotDrag UI_BagUI::m_drag;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_BagUI::m_UI, UI_BagUI::m_drag);

// The initialiser runs for its registrations, which let the screen be found by name and by prefab
// path. The bool merely gives them something to initialise.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_BagUI", [] { return std::make_unique<UI_BagUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/BagUI", &UI_BagUI::Create);
    return true;
}();

// No current place counts as being outside a city, which locks the skill page.
bool InCity() { return Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City; }

// An empty id and an unknown id both give null. Where the difference matters, as in
// RefreshWearing, the caller looks at the id as well.
std::shared_ptr<Skill> FindSkill(const std::string& id) {
    if (id.empty()) return nullptr;
    auto it = GlobalCtrl::m_dicSkill.find(id);
    return it == GlobalCtrl::m_dicSkill.end() ? nullptr : it->second;
}

void Tip(const std::string& text, float duration) { GlobalCtrl::ShowCenterTips(text, duration, false); }

struct StatLabel {
    const char* zh;
    const char* tc;
    const char* en;
};
// The order must match the numbers RefreshTextDynamic passes to set, since label i stands beside
// value i.
constexpr StatLabel kStatLabels[UI_BagUI::kStatNum] = {
    {"等级", "等級", "Level"},           {"经验", "經驗", "Exp"},
    {"生命", "生命", "HP"},              {"生命恢复", "生命恢復", "HP Recovery"},
    {"魔力", "魔力", "MP"},              {"魔力恢复", "魔力恢復", "MP Recovery"},
    {"攻击力", "攻擊力", "Attack"},      {"防御力", "防禦力", "Defence"},
    {"移动速度", "移動速度", "Move Speed"}, {"意志", "意誌", "Will"},
    {"敏捷", "敏捷", "Agility"},         {"智力", "智力", "Intellect"},
    {"物理适性", "物理適性", "Physic Adapt"}, {"物理抗性", "物理抗性", "Physic Resist"},
    {"水系适性", "水系適性", "Water Adapt"}, {"水系抗性", "水系抗性", "Water Resist"},
    {"火系适性", "火系適性", "Fire Adapt"}, {"火系抗性", "火系抗性", "Fire Resist"},
    {"雷系适性", "雷系適性", "Thunder Adapt"}, {"雷系抗性", "雷系抗性", "Thunder Resist"},
    {"暗系适性", "暗系適性", "Dark Adapt"}, {"暗系抗性", "暗系抗性", "Dark Resist"},
    {"毒抗性", "毒抗性", "Poison Resist"}, {"闪避率", "閃避率", "Dodge"},
    {"暴击率", "暴擊率", "Crit Rate"},   {"暴击倍数", "暴擊倍數", "Crit Multiple"},
};

std::string Int(float v) { return GlobalCtrl::GetTruncStr(v); }
// Converting a float beyond the range of int is undefined, so the value is first held within two
// thousand million either way.
std::string NumInt(float v) { return GlobalCtrl::GetNumStr((int)std::clamp(v, -2.0e9f, 2.0e9f)); }
}  // namespace

// ---- layout ----

Object* UI_BagUI::Create(Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("BagUI", 20, parent);
    auto* s = root->AddComponent<UI_BagUI>();
    // The callbacks keep a plain pointer to the component, which sits on the root object above the
    // widgets that call it.
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* rt = frame.root;
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    s->m_textNotice = menus::MakeText("TextNotice", pt, "", 22, {-600, 478}, {600, 40}, TextAnchor::MiddleLeft,
                                      menus::kMuted);

    // The worn side: the hero's picture (the player card), the worn slots and the statistics.
    Image* player = ui::CreateImage("PartPlayerInfo", pt, {-622, -25}, {585, 960}, items::kPart);
    Transform* pl = &player->transform();
    s->m_textPlayerName = menus::MakeText("TextPlayerName", pl, "", 32, {0, 440}, {540, 44}, TextAnchor::MiddleCenter,
                                          menus::kGold);
    Image* card = ui::CreateImage("ButtonPlayerInfo", pl, {0, 305}, {190, 190});
    card->preserveAspect = true;
    auto* cardButton = card->object()->AddComponent<UI_MyButton>();
    cardButton->targetGraphic = card;
    cardButton->onClick.AddListener([s] { s->ButtonPlayerInfoPress(); });
    // The marker's place in this array is its slot group: 1 for the worn side, 0 for the bag.
    s->m_imageSelTag[1] = items::MakeSelTag(pl);
    items::Slots worn;
    // Three slots to a row, 130 apart. Slot 4 gets x = (4 % 3 - 1) * 130 = 0 and y = 5, the middle
    // of the second row.
    for (int i = 0; i < kWornNum; ++i)
        items::AddSlot(worn, pl, 1, i, {(i % 3 - 1) * 130.0f, i < 3 ? 135.0f : 5.0f}, items::kSlot,
                       [s](int k) { s->ButtonWearingBoxPress(k); });
    for (int i = 0; i < kWornNum; ++i) {
        s->m_imageWearingBack[(size_t)i] = worn.backs[(size_t)i];
        s->m_imageWearingBox[(size_t)i] = worn.icons[(size_t)i];
    }
    for (int i = 0; i < kStatNum; ++i) {
        // Even numbers go to the left column and odd ones to the right, a row for each pair.
        // Number 5 lands at cx 138 and y = -90 - 2 * 29 = -148.
        const float cx = i % 2 == 0 ? -138.0f : 138.0f, y = -90.0f - (float)(i / 2) * 29.0f;
        s->m_textPlayerInfoStatic[(size_t)i] =
            menus::MakeText("TextStatic" + std::to_string(i), pl, "", 21, {cx - 47, y}, {170, 28}, TextAnchor::MiddleLeft,
                            menus::kMuted);
        s->m_textPlayerInfoDynamic[(size_t)i] =
            menus::MakeText("TextDynamic" + std::to_string(i), pl, "", 21, {cx + 72, y}, {120, 28}, TextAnchor::MiddleRight);
    }

    // The bag side: page tabs, the 25 slots, the magic stones and Sort.
    Image* bag = ui::CreateImage("PartBag", pt, {10, -25}, {650, 960}, items::kPart);
    Transform* bt = &bag->transform();
    items::Tabs tabs = items::MakeTabs(bt, items::kPageNum, 4, {0, 415}, [s](int k) { s->ButtonPagePress(k); });
    for (int i = 0; i < items::kPageNum; ++i) {
        s->m_textPage[(size_t)i] = tabs.labels[(size_t)i];
        s->m_imagePage[(size_t)i] = tabs.highlights[(size_t)i];
    }
    s->m_imageSelTag[0] = items::MakeSelTag(bt);
    items::Slots grid = items::MakeGrid(bt, {0, -10}, 0, [s](int k) { s->ButtonBagBoxPress(k); });
    for (int i = 0; i < items::kSlotNum; ++i) {
        s->m_imageBagBox[(size_t)i] = grid.icons[(size_t)i];
        s->m_textBoxNum[(size_t)i] = grid.counts[(size_t)i];
        // The index is captured by value, because the handler runs long after the loop variable is
        // gone.
        grid.buttons[(size_t)i]->onDoubleClick.AddListener([s, i] { s->BagBoxDoubleClick(i); });
    }
    // The tip text is a child of the cover, so RefreshPage shows or hides both with one call.
    Image* cover = ui::CreateImage("PartBagCover", bt, {0, -10}, {630, 630}, Color(0.05f, 0.05f, 0.08f, 0.86f));
    s->m_partBagCover = cover->object();
    s->m_textSkillTips = menus::MakeText("TextSkillTips", &cover->transform(), "", 32, {0, 0}, {560, 120});
    s->m_textMagicStone = menus::MakeText("TextMagicStone", bt, "", 26, {-150, -395}, {320, 44}, TextAnchor::MiddleLeft,
                                          menus::kGold);
    UI_MyButton* sort = menus::MakeButton("ButtonSort", bt, "", {195, -395}, {210, 72}, 30);
    s->m_textSort = menus::LabelOf(sort);
    sort->onClick.AddListener([s] { s->ButtonSortPress(); });

    // The selected item.
    Image* info = ui::CreateImage("PartInfo", pt, {632, -25}, {565, 960}, items::kPart);
    Transform* it = &info->transform();
    s->m_info = items::MakeInfoPanel(it, {0, 40}, {545, 880});
    s->m_imageSelect = s->m_info.picture;
    s->m_textSelectName = s->m_info.name;
    s->m_textSelectRare = s->m_info.rare;
    s->m_textSelectPrice = s->m_info.price;
    s->m_textSelectDescription = s->m_info.description;
    UI_MyButton* use = menus::MakeButton("ButtonUse", it, "", {-135, -400}, {230, 76}, 32);
    s->m_buttonUse = use;
    s->m_textUse = menus::LabelOf(use);
    use->onClick.AddListener([s] { s->ButtonUsePress(); });
    UI_MyButton* abandon = menus::MakeButton("ButtonAbandon", it, "", {135, -400}, {230, 76}, 32);
    s->m_buttonAbandon = abandon;
    s->m_textAbandon = menus::LabelOf(abandon);
    abandon->onClick.AddListener([s] { s->ButtonAbandonPress(); });

    // OnEnable takes a missing drag image as the sign that the layout is unfinished, so this must
    // be set after the widgets its refreshes write to.
    s->m_imageDrag = items::MakeDragImage(rt);
    return root;
}

// ---- opening ----

void UI_BagUI::OpenUI() {
    // This has to be read before Open, which is handed m_UI itself and can fill it. A kept
    // instance is started again here; one just made is not.
    const bool existed = m_UI != nullptr;
    if (UI_BagUI* ui = UI_Base::Open(m_UI, "BagUI", true); ui && existed) ui->StartStep();
}

void UI_BagUI::OnDestroy() {
    // An instance that is no longer the current one must not wipe the pointer to its successor.
    if (m_UI == this) m_UI = nullptr;
}

// Redraws the texts and the bag slots but keeps the page and the selection, which StartStep
// resets.
void UI_BagUI::OnEnable() {
    if (!m_imageDrag) return;  // still being laid out
    RefreshStatic();
    RefreshTextDynamic();
    RefreshBag();
}

void UI_BagUI::StartStep() {
    // Update compares this with its own frame so that the key press that opened the bag is not
    // also read as a request to close it.
    m_shownFrame = engine::Time::frameCount;
    try {
        if (Player::m_isCheat)
            m_textNotice->SetText(GlobalCtrl::Lang3("检测到游戏数据被修改", "檢測到遊戲數據被修改", "Modified game data detected."));
        else if (ModManager::m_state == 1)
            m_textNotice->SetText("Mod: " + GlobalCtrl::EscapeRichText(ModManager::m_modName));
        else
            m_textNotice->SetText("");
        // The panel names must equal the object names given in Create, because Resolve compares
        // them as text. The index -1 stands for the whole side with no particular slot.
        m_drag.Init(object(), m_imageDrag,
                    {{"PartPlayerInfo", [](int) { return std::optional<SlotTarget>(SlotTarget{1, -1}); }},
                     {"PartBag", [](int fromTag) {
                          // A bag item let go over its own side stays where it was.
                          return fromTag == 0 ? std::nullopt : std::optional<SlotTarget>(SlotTarget{0, -1});
                      }}});
        // Needed before ButtonPagePress below, which does nothing while a hold or drag is still
        // marked as running.
        m_drag.Reset();
        // No page has this number, so the call for page 0 passes the same-page test. Left at 0
        // from the last opening, it would return early and nothing would be redrawn.
        m_curPage = -1;
        m_curSelItem = nullptr;
        RefreshStatic();
        RefreshTextDynamic();
        ButtonPagePress(0);
    } catch (const std::exception& e) {
        Tip(e.what(), 2);
        GlobalCtrl::HideUI(object());
    }
}

// ---- texts ----

void UI_BagUI::RefreshStatic() {
    // Escaped so that markup characters in a player's name appear as text and do not format it.
    m_textPlayerName->SetText(GlobalCtrl::EscapeRichText(Player::m_playerName));
    const int lang = (int)GlobalCtrl::m_language;
    // With a language outside 0 to 2 the method stops here, and the remaining labels keep what
    // they show.
    if (lang < 0 || lang > 2) return;
    if (auto* card = m_textPlayerName->transform().parent()->Find("ButtonPlayerInfo"))
        if (auto* img = card->object()->GetComponent<Image>()) img->SetSprite(Player::GetSpritePath(Player::m_career));
    m_textTitle->SetText(GlobalCtrl::Lang3("背包", "背包", "Bag"));
    for (int i = 0; i < items::kPageNum; ++i) m_textPage[(size_t)i]->SetText(items::PageLabel(i));
    m_textAbandon->SetText(GlobalCtrl::Lang3("丢弃", "丟棄", "Abandon"));
    m_textSort->SetText(GlobalCtrl::Lang3("整理", "整理", "Sort"));
    m_textSkillTips->SetText(GlobalCtrl::Lang3("野外不可切换技能", "野外不可切換技能", "Can not change skills in the field."));
    m_textMagicStone->SetText(GlobalCtrl::Lang3("魔石 : ", "魔石 : ", "Magic Stone : ") +
                              std::to_string(Player::GetMagicStone()));
    for (int i = 0; i < kStatNum; ++i) {
        const StatLabel& l = kStatLabels[i];
        m_textPlayerInfoStatic[(size_t)i]->SetText(GlobalCtrl::Lang3(l.zh, l.tc, l.en));
    }
}

void UI_BagUI::RefreshDynamic() {
    // May be called while no bag screen exists, in which case there is nothing to redraw.
    if (m_UI) m_UI->RefreshTextDynamic();
}

void UI_BagUI::RefreshTextDynamic() {
    auto set = [this](int i, const std::string& v) { m_textPlayerInfoDynamic[(size_t)i]->SetText(v); };
    const int level = Player::m_info.m_level;
    set(0, GlobalCtrl::GetNumStr(level));
    // The table is read at level - 1, so level 7 uses entry 6. Levels below 1 and from 100 up show
    // a dash and do not touch the table.
    if (level >= 100 || level < 1) set(1, "-");
    else set(1, std::to_string(Player::m_exp) + "/" + std::to_string(GameValue::m_exp[level - 1]));
    set(2, Int(Player::GetHP()) + "/" + Int(Player::GetHPLimit(true)));
    set(3, GlobalCtrl::GetFixed1Str(Player::GetHPRecovery(true, false)));
    set(4, Int(Player::GetMP()) + "/" + Int(Player::GetMPLimit(true)));
    set(5, GlobalCtrl::GetFixed1Str(Player::GetMPRecovery(true)));
    bool critical = false;
    set(6, NumInt(Player::GetAttackVal(true, critical, true, false, true)));
    set(7, NumInt(Player::GetDefenceVal(true, false, true)));
    set(8, GlobalCtrl::GetFixed1Str(Player::GetMoveSpeed(true)));
    set(9, NumInt(Player::GetWill(true)));
    set(10, NumInt(Player::GetAgility(true)));
    set(11, NumInt(Player::GetIntellect(true)));
    // Each element fills two neighbouring values, adaptation and then resistance: e = 2 writes 16
    // and 17, the two fire lines.
    for (int e = 0; e < 5; ++e) {
        set(12 + 2 * e, NumInt(Player::GetMaster(e, true)));
        set(13 + 2 * e, Int(Player::GetImmune(e, true)) + "%");
    }
    set(22, Int(Player::GetPoisonResist(true)) + "%");
    set(23, Int(Player::GetDodge(true)) + "%");
    set(24, Int(Player::GetCriticalRate(true)) + "%");
    set(25, GlobalCtrl::GetFixed1Str(Player::GetCriticalVal(true)));
}

// ---- pages and slots ----

void UI_BagUI::ButtonPagePress(int index) {
    // A page change during a hold or drag would make the remembered slot index point into another
    // page's items.
    if (m_drag.Busy() || index == m_curPage) return;
    m_curPage = index;
    RefreshPage();
}

void UI_BagUI::RefreshPage() {
    // The sixth worn slot is offered on the skill page to a holder of this title. The enabled
    // state set below is also what SixthSkillSlot reads, so it must be set before RefreshWearing
    // runs.
    const bool six = m_curPage == items::kSkillPage && Player::HasTitle("GT1023");
    m_imageWearingBack[5]->SetEnabled(six);
    m_imageWearingBox[5]->SetEnabled(six);
    // The old selection belongs to the page being left, so it goes before RefreshSelectInfo can
    // show it under the new one.
    m_curSelItem = nullptr;
    for (Image* lit : m_imagePage) lit->SetEnabled(false);
    for (Text* label : m_textPage) label->color = menus::kMuted;
    if (m_curPage >= 0 && m_curPage < items::kPageNum) {
        m_imagePage[(size_t)m_curPage]->SetEnabled(true);
        m_textPage[(size_t)m_curPage]->color = menus::kCream;
    }
    // The sixth back needs no reset: it is visible on the skill page alone, where the whole row is
    // lit.
    for (int i = 0; i < 5; ++i) m_imageWearingBack[(size_t)i]->color = m_spriteWearingBack[0];
    auto lit = [this](int i) { m_imageWearingBack[(size_t)i]->color = m_spriteWearingBack[1]; };
    // The first three pages match one worn slot of the same number, and the ring page matches
    // slots 3 and 4. The lit backs show where this page's items can go.
    if (m_curPage >= 0 && m_curPage <= 2) lit(m_curPage);
    else if (m_curPage == items::kRingPage) lit(3), lit(4);
    else if (m_curPage == items::kSkillPage)
        for (int i = 0; i < kWornNum; ++i) lit(i);
    // InputAllowed tests the same condition, so the drag is blocked for as long as the cover is
    // shown.
    m_partBagCover->SetActive(m_curPage == items::kSkillPage && !InCity());
    RefreshBag();
    RefreshWearing();
    RefreshSelectInfo();
}

void UI_BagUI::RefreshBag() {
    // Counts are written below just for slots that hold a stack, so the last page's numbers have
    // to be cleared first.
    for (Text* t : m_textBoxNum) t->SetText("");
    items::Shelf shelf = CurShelf();
    for (int i = 0; i < items::kSlotNum; ++i) {
        items::ShowIcon(m_imageBagBox[(size_t)i], shelf.Sprite(i));
        if (BagItem* stack = shelf.Stack(i)) m_textBoxNum[(size_t)i]->SetText(GlobalCtrl::GetNumStr(stack->GetNum()));
    }
}

void UI_BagUI::RefreshWearing() {
    if (m_curPage == items::kSkillPage) {
        for (int i = 0; i < kWornNum; ++i) {
            const std::string& id = Player::m_wearingSkill[(size_t)i];
            auto skill = FindSkill(id);
            // The sixth slot shows only while it is offered.
            const bool shown = !id.empty() && (i < 5 || SixthSkillSlot());
            // A worn id that the skill table lacks gets the default picture, so the slot does not
            // look empty.
            items::ShowIcon(m_imageWearingBox[(size_t)i], !shown ? "" : skill ? skill->GetSpritePath() : "Image/Default/Goods");
        }
        return;
    }
    // The sixth slot is left out, because RefreshPage has already switched its images off on these
    // pages.
    for (int i = 0; i < 5; ++i) {
        EquipmentObject* eo = Player::m_wearingEquip[(size_t)i];
        items::ShowIcon(m_imageWearingBox[(size_t)i], eo ? eo->GetSpritePath() : "");
    }
}

CommonItem* UI_BagUI::GetBagItem(int index) const { return CurShelf().Item(index); }

// The widget's state is the record of whether the slot is offered; the title is not asked for
// again.
bool UI_BagUI::SixthSkillSlot() const { return m_imageWearingBack[5]->enabled(); }

void UI_BagUI::ButtonBagBoxPress(int index) {
    // Busy would be too strict here: the press behind this click may itself have begun a hold that
    // the gesture has not yet ended.
    if (m_drag.m_isDragging) return;
    CommonItem* item = GetBagItem(index);
    // An empty slot has nothing to select: the selection stays where it was.
    if (!item) return;
    m_curSelItem = item;
    m_curSelTag = 0;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_BagUI::ButtonWearingBoxPress(int index) {
    if (m_drag.m_isDragging || index < 0 || index >= kWornNum) return;
    CommonItem* item = nullptr;
    // The shared pointer is a temporary, but m_dicSkill holds its own, which keeps the skill alive
    // for the plain pointer.
    if (m_curPage == items::kSkillPage) item = FindSkill(Player::m_wearingSkill[(size_t)index]).get();
    else if (index < 5) item = Player::m_wearingEquip[(size_t)index];
    if (!item) return;
    m_curSelItem = item;
    m_curSelTag = 1;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

// Needed once an item has been destroyed or moved. The group -1 makes Use, Abandon and the double
// click refuse; the index is left as it was, so it means nothing without the group.
void UI_BagUI::ClearSelection() {
    m_curSelItem = nullptr;
    m_curSelTag = -1;
}

void UI_BagUI::RefreshSelectInfo() {
    const int page = m_curPage;
    // Without a selection the panel shows a hint. Pages whose items are worn suggest dragging, the
    // others suggest clicking.
    if (!m_curSelItem) {
        for (Image* tag : m_imageSelTag) tag->object()->SetActive(false);
        m_buttonUse->object()->SetActive(false);
        m_buttonAbandon->object()->SetActive(false);
        const bool wearPage = (page >= 0 && page <= 3) || page == items::kSkillPage;
        items::ShowInfo(m_info, nullptr,
                        wearPage ? GlobalCtrl::Lang3("拖动物品进行装备", "拖動物品進行裝備",
                                                     "Drag the icons to replace equipments and skills.")
                                 : GlobalCtrl::Lang3("点击图标查看物品信息", "點擊圖標查看物品信息",
                                                     "Click the icons to display the information."));
        return;
    }
    // Both markers go off before one is placed, so a selection that moves from the bag to the worn
    // side leaves no marker behind.
    m_imageSelTag[0]->object()->SetActive(false);
    m_imageSelTag[1]->object()->SetActive(false);
    const int idx = m_curSelIndex;
    if (m_curSelTag == 0 && idx >= 0 && idx < items::kSlotNum)
        items::PlaceSelTag(m_imageSelTag[0], m_imageBagBox[(size_t)idx]);
    else if (m_curSelTag == 1 && idx >= 0 && idx < kWornNum)
        items::PlaceSelTag(m_imageSelTag[1], m_imageWearingBox[(size_t)idx]);
    // Both buttons act on bag slots, so a selected worn piece offers neither of them.
    m_buttonAbandon->object()->SetActive(m_curSelTag == 0 && m_curSelItem->CanAbandon());
    m_buttonUse->object()->SetActive(m_curSelTag == 0 && m_curSelItem->CanUse());
    if ((page >= 0 && page <= 3) || page == items::kSkillPage)
        m_textUse->SetText(GlobalCtrl::Lang3("装备", "裝備", "Equip"));
    else if (page == items::kPotionPage)
        m_textUse->SetText(GlobalCtrl::Lang3("使用", "使用", "Drink"));
    else if (page == items::kSpecialPage)
        m_textUse->SetText(m_curSelItem->GetTypeInt() == (int)SpecialItemType::Food ? GlobalCtrl::Lang3("食用", "食用", "Eat")
                                                                                   : GlobalCtrl::Lang3("使用", "使用", "Use"));
    items::ShowInfo(m_info, m_curSelItem, "");
}

// ---- use, abandon, sort ----

void UI_BagUI::ButtonUsePress() {
    if (m_drag.Busy() || !m_curSelItem || m_curSelTag != 0) return;
    const int page = m_curPage;
    if ((page >= 0 && page <= 3) || page == items::kSkillPage) {
        // The same target that a drop on the PartPlayerInfo panel gives: the worn side with no
        // slot chosen. The button and the drag thus share one way of equipping.
        FinishDrag(1, -1);
        RefreshWearing();
        RefreshBag();
        RefreshSelectInfo();
        RefreshTextDynamic();
        return;
    }
    if (page != items::kPotionPage && page != items::kSpecialPage) return;
    // Update clears this setting once the player has asked for no more questions, and from then on
    // the item is used at once.
    if (!Player::m_confirmBagUse) {
        ExecuteUse();
        return;
    }
    // The answer arrives in a later frame. Update reads this value to tell a confirmed use (1)
    // from a confirmed abandon (0).
    m_confirmType = 1;
    const std::string name = m_curSelItem->GetName();
    const bool eat = page == items::kSpecialPage && m_curSelItem->GetTypeInt() == (int)SpecialItemType::Food;
    // The joined strings are temporaries that live until the whole call has ended, so the c_str
    // pointers stay valid while the text is chosen.
    UI_ConfirmUI::OpenUI(object(),
                         eat ? GlobalCtrl::Lang3(("确认食用<" + name + ">?").c_str(), ("確認食用<" + name + ">?").c_str(),
                                                 ("Are you sure to eat " + name + "?").c_str())
                             : GlobalCtrl::Lang3(("确认使用<" + name + ">?").c_str(), ("確認使用<" + name + ">?").c_str(),
                                                 ("Are you sure to use " + name + "?").c_str()),
                         true);
}

void UI_BagUI::BagBoxDoubleClick(int index) {
    // The slot must already be the selected one, since ButtonUsePress acts on the selection and
    // takes no index.
    if (m_drag.m_isDragging || m_curSelTag != 0 || m_curSelIndex != index) return;
    // The click released the button: the hold it began is over before the gesture sees it.
    m_drag.m_isStartDrag = false;
    // The visible button already means that the item can be used. Clearing the hold above matters
    // here too, because ButtonUsePress refuses while the gesture is busy.
    if (m_buttonUse->object()->activeSelf()) ButtonUsePress();
}

void UI_BagUI::ButtonAbandonPress() {
    if (m_drag.Busy() || !m_curSelItem || m_curSelTag != 0) return;
    m_confirmType = 0;
    const std::string name = m_curSelItem->GetName();
    UI_ConfirmUI::OpenUI(object(),
                         GlobalCtrl::Lang3(("确认丢弃<" + name + ">?").c_str(), ("確認丟棄<" + name + ">?").c_str(),
                                           ("Are you sure to abandon " + name + "?").c_str()),
                         false);
}

// Works from the slot index and the page, and reads the item from the player's bag again. A
// special item costs one of its stack, while a potion empties its slot.
void UI_BagUI::ExecuteUse() {
    if (m_curSelTag != 0) return;
    const int idx = m_curSelIndex;
    if (idx < 0 || idx >= items::kSlotNum) return;
    auto error = [idx](const std::string& what) {
        Tip("错误：背包下标" + std::to_string(idx) + what, 50);
    };
    if (m_curPage == items::kSpecialPage) {
        // A reference to the bag's own pointer, so that setting it to null below empties the slot
        // itself.
        BagItem*& stack = Player::m_bagSpecialItem[(size_t)idx];
        if (!stack) return;
        auto it = GlobalCtrl::m_dicSpecialItem.find(stack->m_id);
        if (it == GlobalCtrl::m_dicSpecialItem.end()) return error("特殊物品ID<" + stack->m_id + ">不存在，无法使用");
        // This refers to the table's entry and not to the stack, so the type and value can still
        // be read after the stack is recycled.
        const SpecialItem& item = *it->second;
        if (!item.CanUse()) return error("特殊物品<" + item.GetName() + ">无法使用");
        item.ExecuteUse();
        stack->AddNum(-1);
        // A stack of 3 drops to 2 and stays selected. A stack of 1 drops to 0, so it is recycled,
        // its slot is emptied and the selection, which would point at it, is cleared.
        if (stack->GetNum() < 1) {
            stack->Recycle();
            stack = nullptr;
            ClearSelection();
        }
        if (item.m_type == SpecialItemType::Repair) {
            SoundManager::Play(SoundType::Repair);
            // For a repair item the value also names the worn slot where the effect plays. Outside
            // the slot range there is the sound but no effect.
            if (item.m_value >= 0 && item.m_value < kWornNum)
                UIFXDisplayCtrl::Show(UIFXType::Repair, items::ScreenAt(m_imageWearingBox[(size_t)item.m_value]));
        } else {
            SoundManager::Play(SoundType::EatFood);
        }
    } else if (m_curPage == items::kPotionPage) {
        std::string& id = Player::m_bagDrug[(size_t)idx];
        if (id.empty()) return;
        auto it = GlobalCtrl::m_dicDrug.find(id);
        if (it == GlobalCtrl::m_dicDrug.end()) return error("药水ID<" + id + ">不存在，无法使用");
        // The effect runs before the slot is cleared, because id refers to the slot's own text and
        // an unknown potion has to stay in the bag.
        it->second->ExecuteUse();
        RefreshTextDynamic();
        id = "";
        ClearSelection();
        SoundManager::Play(SoundType::UseDrug);
    }
    RefreshBag();
    RefreshSelectInfo();
    RefreshTextDynamic();
    // The error paths return earlier, so a refused use is not saved.
    SaveLoadManager::Save(InCity());
}

// The group is not tested here. ButtonAbandonPress has done so before asking, and the index is
// taken as a bag slot.
void UI_BagUI::ExecuteAbandon() {
    const int idx = m_curSelIndex, page = m_curPage;
    if (idx < 0 || idx >= items::kSlotNum) return;
    items::Bags bags = items::Bags::OfPlayer();
    if (page >= 0 && page <= 3) {
        // Pages 0 to 3 choose the equipment bag by number. The piece is recycled before its
        // pointer is overwritten, as the slot would otherwise lose hold of it.
        EquipmentObject*& eo = (*bags.equip[(size_t)page])[(size_t)idx];
        if (eo) eo->Recycle();
        eo = nullptr;
    } else if (page == items::kMaterialPage) {
        Player::m_bagEnhanceMaterial[(size_t)idx] = "";
    } else if (page == items::kPotionPage) {
        Player::m_bagDrug[(size_t)idx] = "";
    } else if (page == items::kSpecialPage) {
        BagItem*& stack = Player::m_bagSpecialItem[(size_t)idx];
        if (stack) stack->Recycle();
        stack = nullptr;
    } else if (page == items::kSkillPage) {
        Tip("错误Error：技能无法丢弃", 50);
    }
    RefreshBag();
    // Must come before RefreshSelectInfo, which would otherwise question an item that has just
    // been recycled.
    ClearSelection();
    RefreshSelectInfo();
}

// Tells whether item1 belongs behind item2: higher sort types go last, and within a type the
// dearer item does. Prices 50 and 30 of one type give true, 30 and 50 give false. Equal items and
// a missing item give false too, so they cause no exchange.
bool UI_BagUI::JudgeExchange(const CommonItem* item1, const CommonItem* item2) {
    if (!item1 || !item2) return false;
    if (item1->GetSortType() != item2->GetSortType()) return item1->GetSortType() > item2->GetSortType();
    return item1->GetPrice(1) > item2->GetPrice(1);
}

void UI_BagUI::ButtonSortPress() {
    if (!IsCurrentUI() || m_drag.Busy()) return;
    items::Shelf shelf = CurShelf();
    if (!shelf.Exists()) return;
    // Skills are ordered by the player's level in them, lowest first, and the other pages by type
    // and price.
    auto after = [&](int i, int k) {
        if (m_curPage == items::kSkillPage) return Player::GetSkillLevel(shelf.Id(i)) > Player::GetSkillLevel(shelf.Id(k));
        return JudgeExchange(shelf.Item(i), shelf.Item(k));
    };
    // After pass i, slot i holds the first of the remaining items, and gaps gather at the end.
    // Skill levels 3, empty, 1 become 1, empty, 3 in the first pass and 1, 3, empty in the second.
    for (int i = 0; i < items::kSlotNum; ++i)
        for (int k = i + 1; k < items::kSlotNum; ++k)
            if (shelf.Filled(k) && (!shelf.Filled(i) || after(i, k))) shelf.Exchange(i, shelf, k);
    RefreshBag();
    // The selected index may now hold a different item, so the selection cannot be kept.
    ClearSelection();
    RefreshSelectInfo();
    Tip(GlobalCtrl::Lang3("完成自动排序", "完成自動排序", "Sort finished."), 1);
}

void UI_BagUI::ButtonPlayerInfoPress() {
    if (!IsCurrentUI() || m_drag.Busy()) return;
    UI_AttributeUI::OpenPlayer();
}

void UI_BagUI::ButtonClosePress() {
    // Closing is refused during a hold or drag, so the screen is not hidden with an item still on
    // the pointer.
    if (!IsCurrentUI() || m_drag.Busy()) return;
    GlobalCtrl::HideUI(object());
    UI_GameUI::RefreshDynamic();
}

void UI_BagUI::GenEquipedWeaponEffect() {
    // The effect is placed on this screen's first worn slot, so it is left out, sound included,
    // unless the bag is the current screen.
    if (!m_UI || GlobalCtrl::m_curUI.Get() != m_UI->object()) return;
    SoundManager::Play(SoundType::Repair);
    UIFXDisplayCtrl::Show(UIFXType::Repair, items::ScreenAt(m_UI->m_imageWearingBox[0]));
}

bool UI_BagUI::BagKeyDown() {
    using engine::Input;
    // While text is being typed, these two letters belong to the text and do not count as the bag
    // key.
    return !Input::textInputActive() && (Input::GetKeyDown(engine::Key::B) || Input::GetKeyDown(engine::Key::I));
}

// ---- per frame ----

void UI_BagUI::Update() {
    if (!IsCurrentUI() || !GlobalCtrl::m_listCanvasGroupHide.empty()) return;
    // The key that opened the bag this frame does not close it again.
    const bool bagKey = m_shownFrame != engine::Time::frameCount && BagKeyDown();
    // Escape pressed during a drag is taken but closes nothing, because ButtonClosePress makes its
    // own busy test. The frame ends here either way.
    if (menus::TakeEscape(this) || (bagKey && !m_drag.Busy())) {
        ButtonClosePress();
        return;
    }
    if (UI_ConfirmUI::TakeFinish(object())) {
        if (m_confirmType == 1) {
            // Stored before the use, so the save at the end of ExecuteUse comes after the change.
            if (UI_ConfirmUI::m_noMoreTips) Player::m_confirmBagUse = false;
            ExecuteUse();
        } else if (m_confirmType == 0) {
            ExecuteAbandon();
        }
        return;
    }
    MobileInput();
}

// ---- the drag ----

bool UI_BagUI::InputAllowed() { return !(m_curPage == items::kSkillPage && !InCity()); }

bool UI_BagUI::StartHold(int tag, int index) {
    // An enabled icon is the sign of a filled slot, so an empty one starts no hold. The range test
    // comes first because it guards the array access.
    if (tag == 0 && (index < 0 || index >= items::kSlotNum || !m_imageBagBox[(size_t)index]->enabled())) return false;
    if (tag == 1 && (index < 0 || index >= kWornNum || !m_imageWearingBox[(size_t)index]->enabled())) return false;
    if (tag != 0 && tag != 1) return false;
    // Just the place is noted at this point. The item follows in BeginDrag once the hold has
    // lasted, or in the press handler if it was a click.
    m_curSelTag = tag;
    m_curSelIndex = index;
    return true;
}

std::string UI_BagUI::BeginDrag(int tag, int index) {
    if (tag == 1) {
        if (m_curPage == items::kSkillPage) m_curSelItem = FindSkill(Player::m_wearingSkill[(size_t)index]).get();
        else m_curSelItem = index < 5 ? Player::m_wearingEquip[(size_t)index] : nullptr;
        // Hides the picture at the source while the pointer carries it. Drop redraws both sides,
        // which brings it back if nothing was moved.
        m_imageWearingBox[(size_t)index]->SetEnabled(false);
    } else {
        m_curSelItem = GetBagItem(index);
        m_imageBagBox[(size_t)index]->SetEnabled(false);
    }
    // Comes after the item is set, so the panel and the marker already show the dragged item
    // during the drag.
    RefreshSelectInfo();
    return m_curSelItem ? m_curSelItem->GetSpritePath() : "";
}

void UI_BagUI::Drop(const std::optional<SlotTarget>& target) {
    // No target means the item was let go over nothing useful, which returns it without a message.
    // The tip is for a target that FinishDrag turned down.
    if (target && !FinishDrag(target->tag, target->index))
        Tip(GlobalCtrl::Lang3("不满足装备要求", "不滿足裝備要求", "Equipment requirements not met."), 1);
    // Redrawn whatever the outcome, because BeginDrag switched off the source icon and a
    // successful move changes both sides and the statistics.
    RefreshBag();
    RefreshWearing();
    RefreshTextDynamic();
    RefreshSelectInfo();
}
