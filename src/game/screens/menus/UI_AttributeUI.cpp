/*
 * Shows a card of 30 figures for the hero, an NPC, a monster or a summon. An Open function stores
 * the subject and its kind in static fields, then OpenUI shows the screen; RefreshAll has ReadCard
 * build a whole Card and copies it into the widgets made by Create. Row numbers are the contract
 * between the parts: labels, values and widgets at one index must mean the same thing. Cards other
 * than the hero's start from StatBlockRows and then overwrite the rows they know better.
 */
#include "game/screens/menus/UI_AttributeUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/GameValue.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Summon.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/HeroName.h"
#include "game/player/Player.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordLayout.h"
#include "game/story/GameEvent.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

// Tells which of the subject fields below counts. The others may still hold an earlier subject,
// since opening one kind does not clear the rest.
int UI_AttributeUI::m_openType = 0;
std::shared_ptr<NPC> UI_AttributeUI::m_npc;
std::shared_ptr<Monster> UI_AttributeUI::m_monster;
// Held weakly, as the monster can leave the world while its card is up; the shared m_monster still
// keeps the definition for the figures.
engine::Weak<CommonMonsterCtrl> UI_AttributeUI::m_monsterCtrl;
engine::Weak<SummonCtrl> UI_AttributeUI::m_summonCtrl;
UI_AttributeUI* UI_AttributeUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_AttributeUI::m_openType, UI_AttributeUI::m_npc,
                                                 UI_AttributeUI::m_monster, UI_AttributeUI::m_monsterCtrl,
                                                 UI_AttributeUI::m_summonCtrl, UI_AttributeUI::m_UI);


// Runs at static initialisation, and also ties the card to the story, so a script can open it
// without knowing this class.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_AttributeUI", [] { return std::make_unique<UI_AttributeUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/AttributeUI", &UI_AttributeUI::Create);
    // The story's common event 0: the card of the NPC the hero is talking to.
    GameEvent::SetCommonAction(0, [](const GameEvent&) {
        auto it = GlobalCtrl::m_dicNPC.find(Player::m_curNPC);
        // An unknown id or an empty table entry is logged and opens nothing.
        if (it == GlobalCtrl::m_dicNPC.end() || !it->second) {
            engine::LogWarning("common event 0: no NPC \"" + Player::m_curNPC + "\" to show");
            return;
        }
        UI_AttributeUI::OpenNPC(it->second);
    });
    return true;
}();

std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }

// A figure truncated toward zero; doubles keep their whole range.
std::string Int(double v) {
    // NaN and infinity have no integer value, and casting them would be undefined behaviour.
    if (!std::isfinite(v)) return "0";
    v = std::trunc(v);
    // Keeps the cast within long long, whose limit is about 9.22e18. So 12.9 gives "12", -0.5
    // gives "0" and 1e20 gives "9000000000000000000".
    if (v > 9e18) v = 9e18;
    if (v < -9e18) v = -9e18;
    return std::to_string((long long)v);
}
std::string Dec1(float v) { return GlobalCtrl::GetFixed1Str(v); }
// The figure in effect comes first, then the base: 150.7 and 120 give "150  [120]".
std::string Bracket(double full, double base) { return Int(full) + "  [" + Int(base) + "]"; }
std::string Percent(double v) { return Int(v) + "%"; }

// An empty or unknown id gives an empty string, so a hero without a spouse or master has a blank
// row.
std::string NPCName(const std::string& id) {
    if (id.empty()) return "";
    auto it = GlobalCtrl::m_dicNPC.find(id);
    return it != GlobalCtrl::m_dicNPC.end() && it->second ? it->second->m_name.GetStr() : "";
}

// Rows 0 to 26 mean the same for each kind. Rows 27 to 29 are blank in the table and get labels
// only where the hero or an NPC has something to show, so for monsters and summons they stay
// blank.
void Labels(UI_AttributeUI::Card& c, int kind) {
    c.title = L("属性卡", "屬性卡", "Attribute");
    static const char* const kRows[UI_AttributeUI::kRowNum][3] = {
        {"等级", "等級", "Level"},           {"经验", "經驗", "Exp"},
        {"生命", "生命", "HP"},              {"生命恢复", "生命恢復", "HP Recovery"},
        {"魔力", "魔力", "MP"},              {"魔力恢复", "魔力恢復", "MP Recovery"},
        {"攻击力", "攻擊力", "Attack"},       {"防御力", "防禦力", "Defence"},
        {"移动速度", "移動速度", "Move Speed"}, {"意志", "意誌", "Will"},
        {"敏捷", "敏捷", "Agility"},          {"智力", "智力", "Intellect"},
        {"物理适性", "物理適性", "Physic Adapt"}, {"物理抗性", "物理抗性", "Physic Resist"},
        {"水系适性", "水系適性", "Water Adapt"},  {"水系抗性", "水系抗性", "Water Resist"},
        {"火系适性", "火系適性", "Fire Adapt"},   {"火系抗性", "火系抗性", "Fire Resist"},
        {"雷系适性", "雷系適性", "Thunder Adapt"}, {"雷系抗性", "雷系抗性", "Thunder Resist"},
        {"暗系适性", "暗系適性", "Dark Adapt"},   {"暗系抗性", "暗系抗性", "Dark Resist"},
        {"毒性伤害", "毒性傷害", "Poison Damage"}, {"毒抗性", "毒抗性", "Poison Resist"},
        {"暴击率", "暴擊率", "Crit Rate"},     {"暴击倍数", "暴擊倍數", "Crit Multiple"},
        {"闪避率", "閃避率", "Dodge"},         {"", "", ""},
        {"", "", ""},                       {"", "", ""},
    };
    for (int i = 0; i < UI_AttributeUI::kRowNum; ++i) c.labels[i] = L(kRows[i][0], kRows[i][1], kRows[i][2]);
    // Experience belongs to the hero alone; StatBlockRows blanks the matching value.
    if (kind != UI_AttributeUI::kPlayer) c.labels[1] = "";
    if (kind == UI_AttributeUI::kPlayer) {
        c.labels[27] = L("冒险分", "冒險分", "Adventure Score");
        c.labels[28] = L("配偶", "配偶", "Spouse");
        c.labels[29] = L("师父", "師父", "Master");
    } else if (kind == UI_AttributeUI::kNPC) {
        c.labels[27] = L("关系值", "關系值", "Relationship");
        c.labels[28] = L("武器", "武器", "Weapon");
    }
}

// The rows every subject other than the hero fills from its stat block. Rows that block
// cannot answer are "-"; the caller overwrites the HP limit and attack rows.
void StatBlockRows(UI_AttributeUI::Card& c, const NPCInfo& info) {
    // Row 6, the attack, is not written here, so each caller has to set it.
    auto& v = c.values;
    v[0] = Int(info.m_level);
    v[1] = "";
    v[2] = Int(info.m_hpLimit);
    v[3] = Dec1(info.m_hpRecovery);
    // A dash marks a labelled row without an answer, while an empty string goes with a row whose
    // label is blank as well.
    v[4] = v[5] = "-";
    v[7] = Int(info.m_defenceVal);
    v[8] = Dec1(info.m_moveSpeed);
    v[9] = v[10] = v[11] = "-";
    // Each element takes two rows, adaptation then resistance: e = 0 fills rows 12 and 13, e = 4
    // fills 20 and 21. The order of m_immune must therefore match the label table, from physical
    // to dark.
    for (int e = 0; e < 5; ++e) {
        v[12 + 2 * e] = "-";
        v[13 + 2 * e] = Percent(info.m_immune[e]);
    }
    v[22] = Int(info.m_poisonDamage);
    v[23] = Percent(info.m_poisonResist);
    v[24] = Percent(info.m_criticalRate);
    v[25] = Dec1(info.m_criticalVal);
    v[26] = Percent(info.m_dodge);
    // Cleared for every kind; NPCCard fills 27 and 28 afterwards.
    v[27] = v[28] = v[29] = "";
}

// An attack of 35.8 reads "35" followed by the attribute's name in brackets.
std::string AttackRow(double attack, BattleAttribute a) {
    return Int(attack) + "  [" + GlobalCtrl::GetAttributeStr(a) + "]";
}

void PlayerCard(UI_AttributeUI::Card& c) {
    const PlayerCareer career = Player::m_career;
    c.sprite = Player::GetSpritePath(career);
    c.name = HeroName::Clean(Player::m_playerName);
    c.info = {GlobalCtrl::GetRaceStr(Player::m_race, false), GlobalCtrl::GetGenderStr(Player::m_gender, false),
              Player::GetCareerStr(career, false) + " " +
                  GlobalCtrl::GetCareerLevelStr(Player::m_careerLevel, true)};
    c.description = Player::GetCareerDescription(career);
    const NPCInfo& base = Player::m_info;
    auto& v = c.values;
    // Level 1 reads m_exp[0] and level 99 reads m_exp[98]. Level 100 shows a dash like the values
    // outside the range, which keeps the index within those bounds.
    const int level = base.m_level;
    v[0] = Int(level);
    // A level outside the table (a damaged save) has no next level to show.
    v[1] = level >= 100 || level < 1 ? "-" : Int(Player::m_exp) + "/" + Int(GameValue::m_exp[level - 1]);
    v[2] = Bracket(Player::GetHPLimit(true), base.m_hpLimit);
    v[3] = Dec1(Player::GetHPRecovery(true, false));
    v[4] = Bracket(Player::GetMPLimit(true), base.m_mpLimit);
    v[5] = Dec1(Player::GetMPRecovery(true));
    // Needed only as an argument of GetAttackVal; the card does not read it afterwards.
    bool isCritical = false;
    // Three parts in one row: the attack in effect, its attribute, then the base attack from
    // m_info.
    v[6] = AttackRow(Player::GetAttackVal(true, isCritical, true, false, true), Player::GetBattleAttribute()) + " [" +
           Int(base.m_attackVal) + "]";
    v[7] = Bracket(Player::GetDefenceVal(true, false, true), base.m_defenceVal);
    v[8] = Dec1(Player::GetMoveSpeed(true));
    v[9] = Int(Player::GetWill(true));
    v[10] = Int(Player::GetAgility(true));
    v[11] = Int(Player::GetIntellect(true));
    for (int e = 0; e < 5; ++e) {
        // The base adaptation comes from Player::m_master, whereas the base resistance in the next
        // row comes from the stat block.
        v[12 + 2 * e] = Bracket(Player::GetMaster(e, true), Player::m_master[e]);
        v[13 + 2 * e] = Int(Player::GetImmune(e, true)) + "%  [" + Int(base.m_immune[e]) + "%]";
    }
    v[22] = Int(Player::GetPoisonDamage(true));
    v[23] = Int(Player::GetPoisonResist(true)) + "%  [" + Int(base.m_poisonResist) + "%]";
    v[24] = Percent(Player::GetCriticalRate(true));
    v[25] = Dec1(Player::GetCriticalVal(true));
    v[26] = Percent(Player::GetDodge(true));
    const int rank = (int)Player::m_careerLevel;
    v[27] = Int(Player::m_adventureScore);
    // Ranks numbered below S have a next threshold, shown after a slash; at S, or with a rank out
    // of range, the score stands alone and the table is not read.
    if (rank >= 0 && rank < (int)CareerLevel::S) v[27] += "/" + Int(GameValue::m_adventureScore[rank]);
    v[28] = NPCName(Player::m_coupleID);
    v[29] = NPCName(Player::m_masterID);
}

void NPCCard(UI_AttributeUI::Card& c, const NPC& npc) {
    c.sprite = npc.GetSpritePath();
    c.name = npc.m_name.GetStr();
    c.info = {GlobalCtrl::GetRaceStr(npc.m_race, false), GlobalCtrl::GetGenderStr(npc.m_gender, false),
              npc.m_careerStr.GetStr()};
    c.description = npc.m_description.GetStr();
    // Must run before the lines below, since it writes row 2 and blanks rows 27 and 28.
    StatBlockRows(c, npc.m_info);
    c.values[2] = Int(npc.GetHPLimit());
    c.values[6] = AttackRow(npc.GetAttackVal(), npc.m_battleAttribute);
    c.values[27] = Int(npc.GetRelationship());
    const EquipmentObject* weapon = npc.m_weapon;
    // An unarmed NPC shows a dash; otherwise the row holds the weapon's name and its attack in
    // brackets.
    c.values[28] = weapon ? weapon->GetName() + " [" + Int(weapon->GetAttackVal()) + "]" : "-";
}

void MonsterCard(UI_AttributeUI::Card& c, const Monster& m, CommonMonsterCtrl* ctrl) {
    // Without a live controller the card describes the monster's definition: no mutant mark, and
    // HP limit and attack from the definition.
    const bool isMutant = ctrl && ctrl->m_isMutant;
    c.sprite = m.GetSpritePath();
    c.name = m.m_name.GetStr();
    int line = 0;
    if (m.m_type != MonsterType::Unknow) c.info[line++] = m.GetTypeStr();
    if (m.m_isDemon) c.info[line++] = L("魔王军", "魔王軍", "Demon Army");
    if (isMutant) c.info[line++] = L("变异体", "變異體", "Mutant");
    c.description = m.GetDescription(isMutant);
    StatBlockRows(c, m.m_info);
    c.values[2] = Int(ctrl ? ctrl->m_hpLimit : m.GetHPLimit());
    c.values[6] = AttackRow(ctrl ? ctrl->GetAttackVal(true) : m.GetAttackVal(), m.m_battleAttribute);
    c.values[7] = Int(m.GetDefenceVal());
}

void SummonCard(UI_AttributeUI::Card& c, SummonCtrl& s) {
    // The type decides where name and picture come from: 2 looks in the summon table, 1 borrows an
    // NPC's picture, and the rest use the hero's. Type 3 is turned into an NPC card by OpenSummon.
    if (s.m_type == 2) {
        auto it = GlobalCtrl::m_dicSummon.find(s.m_summonID);
        if (it != GlobalCtrl::m_dicSummon.end() && it->second) {
            c.name = it->second->m_name.GetStr();
            c.sprite = it->second->GetSpritePath();
        } else {
            // A summon missing from the table shows its raw id and no picture; RefreshAll then
            // hides the portrait.
            c.name = s.m_summonID;
        }
    } else if (s.m_type == 1) {
        c.name = L("大圣分身", "大聖分身", "Monkey King Avatar");
        auto it = GlobalCtrl::m_dicNPC.find(s.m_summonID);
        if (it != GlobalCtrl::m_dicNPC.end() && it->second) c.sprite = it->second->GetSpritePath();
    } else {
        c.name = L("分身", "分身", "Avatar");
        c.sprite = Player::GetSpritePath(Player::m_career);
    }
    StatBlockRows(c, s.m_info);
    // Replaces the level that StatBlockRows has just written, so this line has to stay after it.
    c.values[0] = "-";
    c.values[6] = AttackRow(s.GetAttackVal(true), s.m_battleAttribute);
    c.values[7] = Int(s.GetDefenceVal());
}

}  // namespace

CommonMonsterCtrl* UI_AttributeUI::LiveMonsterCtrl() {
    CommonMonsterCtrl* ctrl = m_monsterCtrl.Get();
    // A controller counts only while its object is active and it still carries the monster the
    // card was opened for. Otherwise its HP and attack could belong to a different monster.
    if (!ctrl || !ctrl->object()->activeInHierarchy() || ctrl->m_monster != m_monster) return nullptr;
    return ctrl;
}

UI_AttributeUI::Card UI_AttributeUI::ReadCard() {
    Card c;
    // Labels come before the subject is looked up, so a card whose subject has gone still has its
    // title and row names.
    Labels(c, m_openType);
    switch (m_openType) {
        case kPlayer: PlayerCard(c); break;
        case kNPC:
            if (m_npc) NPCCard(c, *m_npc);
            break;
        case kMonster:
            if (m_monster) MonsterCard(c, *m_monster, LiveMonsterCtrl());
            break;
        case kSummon:
            // Looked up afresh on each read, because the summon may have vanished since the card
            // was opened.
            if (SummonCtrl* s = m_summonCtrl.Get()) SummonCard(c, *s);
            break;
        default: break;
    }
    return c;
}

void UI_AttributeUI::OpenPlayer() {
    m_openType = kPlayer;
    OpenUI();
}

void UI_AttributeUI::OpenNPC(const std::shared_ptr<NPC>& npc) {
    if (!npc) return;
    m_openType = kNPC;
    // Sharing ownership keeps the NPC alive for later refreshes, even if the table drops it.
    m_npc = npc;
    OpenUI();
}

void UI_AttributeUI::OpenMonster(const std::shared_ptr<Monster>& monster, CommonMonsterCtrl* monsterCtrl) {
    if (!monster) return;
    m_openType = kMonster;
    m_monster = monster;
    // Replaced together with m_monster, as LiveMonsterCtrl compares the two.
    m_monsterCtrl.Reset(monsterCtrl);
    OpenUI();
}

void UI_AttributeUI::OpenSummon(SummonCtrl* summonCtrl) {
    if (!summonCtrl) return;
    // A summon of this type is shown as its NPC. The return comes before m_openType changes, so an
    // id the table lacks leaves the earlier subject as it was.
    if (summonCtrl->m_type == 3) {
        auto it = GlobalCtrl::m_dicNPC.find(summonCtrl->m_summonID);
        if (it != GlobalCtrl::m_dicNPC.end()) OpenNPC(it->second);
        return;
    }
    m_openType = kSummon;
    m_summonCtrl.Reset(summonCtrl);
    OpenUI();
}

void UI_AttributeUI::OpenUI() {
    // Checked before anything is shown, so a lost summon does not bring up a card without figures.
    if (m_openType == kSummon && !m_summonCtrl.Get()) {
        engine::LogInfo("the attribute card's summon is gone; the card stays closed");
        return;
    }
    records::Open(m_UI, "AttributeUI", &UI_AttributeUI::RefreshAll);
}

void UI_AttributeUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_AttributeUI::RefreshAll() {
    // The figures are a snapshot. Update handles just Escape, so changes in the world reach the
    // card at the next refresh.
    const Card c = ReadCard();
    m_textTitle->SetText(c.title);
    m_textClose->SetText(GlobalCtrl::Lang3("关闭", "關閉", "Close"));
    m_imageCG->SetSprite(c.sprite);
    // With an empty path the portrait is switched off, and a later subject that has a picture
    // switches it on again.
    m_imageCG->object()->SetActive(!c.sprite.empty());
    m_textName->SetText(c.name);
    for (int i = 0; i < 3; ++i) m_textInfo[i]->SetText(c.info[i]);
    m_textDescription->SetText(c.description);
    for (int i = 0; i < kRowNum; ++i) {
        m_textInfoStatic[i]->SetText(c.labels[i]);
        m_textInfoDynamic[i]->SetText(c.values[i]);
    }
}

void UI_AttributeUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_AttributeUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}

// Texts that depend on the subject or language start empty, and RefreshAll fills them. Each widget
// it writes to must therefore be stored in its field here.
Object* UI_AttributeUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("AttributeUI", 20, parent);
    auto* s = root->AddComponent<UI_AttributeUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, -10}, {1760, 980});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 48, {0, 438}, {600, 64}, TextAnchor::MiddleCenter, menus::kGold);
    // The portrait column.
    Image* frame = menus::MakePanel("PortraitFrame", pt, {-600, 150}, {440, 500}, Color(0.16f, 0.15f, 0.22f, 1));
    s->m_imageCG = ui::CreateImage("ImageCG", &frame->transform(), {0, 0}, {420, 480});
    s->m_imageCG->preserveAspect = true;
    s->m_imageCG->raycastTarget = false;
    s->m_textName = menus::MakeText("TextName", pt, "", 42, {-600, -140}, {520, 60}, TextAnchor::MiddleCenter,
                                    menus::kGold);
    for (int i = 0; i < 3; ++i)
        s->m_textInfo[i] = menus::MakeText("TextInfo" + std::to_string(i), pt, "", 30, {-600, -195.0f - 44 * i},
                                           {520, 44}, TextAnchor::MiddleCenter, menus::kCream);
    s->m_textDescription = menus::MakeText("TextDescription", pt, "", 22, {-590, -400}, {520, 166},
                                           TextAnchor::UpperLeft, menus::kMuted);
    // The 30 rows, in two columns of 15.
    const float rowH = 52, top = 362;
    for (int i = 0; i < kRowNum; ++i) {
        // Row 17 falls in column 1 at r = 2, so x is 560 and y is 362 - 52 * 2 = 258. The last row
        // of a column, r = 14, lies at -366.
        const int col = i / 15, r = i % 15;
        const float x = col == 0 ? 0 : 560, y = top - rowH * r;
        // Even rows get a faint strip, made before the texts so that it lies under them. It spans
        // x - 260 to x + 270, just the width of label and value together: the label ends at x - 20
        // and the value starts at x - 10.
        if (r % 2 == 0)
            ui::CreateImage("Row" + std::to_string(i), pt, {x + 5, y}, {530, rowH - 6}, Color(1, 1, 1, 0.05f))
                ->raycastTarget = false;
        s->m_textInfoStatic[i] = menus::MakeText("TextInfoStatic" + std::to_string(i), pt, "", 27, {x - 140, y},
                                                 {240, rowH}, TextAnchor::MiddleLeft, menus::kMuted);
        s->m_textInfoDynamic[i] = menus::MakeText("TextInfoDynamic" + std::to_string(i), pt, "", 27, {x + 130, y},
                                                  {280, rowH}, TextAnchor::MiddleRight, menus::kCream);
    }
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {670, -440}, {260, 76}, 34);
    // Kept because the button is made without a caption; RefreshAll sets it in the current
    // language.
    s->m_textClose = menus::LabelOf(close);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}
