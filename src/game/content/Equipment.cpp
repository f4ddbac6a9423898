/*
 * Loads the equipment definitions and derives from them the forge fee, the career check, the
 * price, the picture path and the multi-line stat text. InitAll fills GlobalCtrl::m_dicEquipment
 * from the main table and only then reads the second one, whose rows are attached to definitions
 * looked up by id, so the two steps cannot be swapped. GetForgeFee splits the material entries
 * stored at load and asks GlobalCtrl for their prices. GetDescription picks its labels by the
 * current language on each call and sends most stats through StatLine, which drops values near
 * zero.
 */
#include "game/content/Equipment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "game/content/RowRules.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument Equipment::m_jsonData;
engine::JsonDocument Equipment::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Equipment::m_jsonData, Equipment::m_jsonDataEC);

// The two ends of a range sit in columns that share a base name: "enhanceWill" reads
// "enhanceWill1" into out[0] and "enhanceWill2" into out[1]. The array reference makes the
// compiler reject a field of another length.
void ReadRange(const TableRow& r, const std::string& base, float (&out)[2]) {
    out[0] = r.Float(base + "1");
    out[1] = r.Float(base + "2");
}

// Here the digit is the element, not an end of a range: "master" reads "master1" into out[0] up to
// "master5" into out[4].
void ReadElements(const TableRow& r, const std::string& base, float (&out)[5]) {
    for (int i = 0; i < 5; ++i) out[i] = r.Float(base + std::to_string(i + 1));
}

}  // namespace

void Equipment::InitAll() {
    GlobalCtrl::m_dicEquipment.clear();
    ForEachRow(m_jsonData, "Equipment", [](const TableRow& r) {
        auto e = std::make_shared<Equipment>();
        e->m_id = r.Str("id");
        e->m_name = r.Info("name");
        e->m_description = r.Info("description");
        e->m_iconID = r.Str("icon");
        e->m_forbidAds = r.Bool("forbidAds");
        e->m_sortType = r.Int("sortType");
        e->m_rare = RowEnumOrWarn<ItemRare>(r, "rare", 0, 4);
        e->m_price = r.Int("price");
        e->m_type = RowEnum<EquipType>(r, "equipType", 0, 3);
        e->m_battleAttribute = RowEnum<BattleAttribute>(r, "battleAttribute", 0, 4);
        e->m_attackDis = r.Float("attackDis");
        // Careers are numbered in tens, so the accepted values are listed one by one; a plain
        // range 0..60 would let 15 through.
        e->m_career = RowEnumOrWarn<EquipCareer>(r, "career", {0, 10, 20, 30, 40, 50, 60});  // fits nobody
        e->m_specialEffect = RowEnumOrWarn<EquipEffect>(r, "specialEffect", 0, 8);  // no effect
        e->m_specialEffectVal = r.Float("specialEffectVal");
        e->m_attackVal = r.Float("attackVal");
        e->m_defenceVal = r.Float("defenceVal");
        e->m_moveSpeed = r.Float("moveSpeed");
        e->m_hpLimit = r.Float("hpLimit");
        e->m_mpLimit = r.Float("mpLimit");
        e->m_hpRecovery = r.Float("hpRecovery");
        e->m_mpRecovery = r.Float("mpRecovery");
        ReadElements(r, "master", e->m_master);
        ReadElements(r, "immune", e->m_immune);
        e->m_lifeSteal = r.Float("lifeSteal");
        e->m_poisonDamage = r.Float("poisonDamage");
        e->m_poisonResist = r.Float("poisonResist");
        e->m_criticalRate = r.Float("criticalRate");
        e->m_criticalVal = r.Float("criticalVal");
        e->m_will = r.Float("will");
        e->m_agility = r.Float("agility");
        e->m_intellect = r.Float("intellect");
        e->m_dodge = r.Float("dodge");
        e->m_summonHP = r.Float("summonHP");
        e->m_enhanceLimit = r.Int("enhanceLimit");
        ReadRange(r, "enhanceAttackVal", e->m_enhanceAttackVal);
        ReadRange(r, "enhanceDefenceVal", e->m_enhanceDefenceVal);
        ReadRange(r, "enhanceMoveSpeed", e->m_enhanceMoveSpeed);
        ReadRange(r, "enhanceHPLimit", e->m_enhanceHPLimit);
        ReadRange(r, "enhanceMPLimit", e->m_enhanceMPLimit);
        ReadRange(r, "enhanceHPRecovery", e->m_enhanceHPRecovery);
        ReadRange(r, "enhanceMPRecovery", e->m_enhanceMPRecovery);
        ReadRange(r, "enhanceLifeSteal", e->m_enhanceLifeSteal);
        ReadRange(r, "enhanceCriticalRate", e->m_enhanceCriticalRate);
        ReadRange(r, "enhanceCriticalVal", e->m_enhanceCriticalVal);
        ReadRange(r, "enhancePoisonResist", e->m_enhancePoisonResist);
        ReadRange(r, "enhancePoisonDamage", e->m_enhancePoisonDamage);
        ReadRange(r, "enhanceWill", e->m_enhanceWill);
        ReadRange(r, "enhanceAgility", e->m_enhanceAgility);
        ReadRange(r, "enhanceIntellect", e->m_enhanceIntellect);
        ReadRange(r, "enhanceDodge", e->m_enhanceDodge);
        ReadRange(r, "enhanceSummonHP", e->m_enhanceSummonHP);
        // The element ranges keep their ends in separate Min and Max columns, since the digit
        // suffix already picks the element.
        ReadElements(r, "enhanceMasterMin", e->m_enhanceMasterMin);
        ReadElements(r, "enhanceMasterMax", e->m_enhanceMasterMax);
        ReadElements(r, "enhanceImmuneMin", e->m_enhanceImmuneMin);
        ReadElements(r, "enhanceImmuneMax", e->m_enhanceImmuneMax);
        e->m_listMaterial = r.List("material");
        // GetForgeFee later splits these entries as id, '/' and count, and silently passes over
        // one of another shape, so this is where a bad entry gets reported.
        CheckItemEntries(r, "material", e->m_listMaterial, false);
        // A row without "skillID" leaves all the skill fields at their initial values, even if it
        // has the other skill columns. GetDescription takes an empty m_skillID to mean no skill.
        if (r.Has("skillID")) {
            e->m_skillID = r.Str("skillID");
            e->m_skillCD = r.Float("skillCD");
            e->m_skillValueA = r.Float("skillValueA");
            e->m_skillValueB = r.Float("skillValueB");
            e->m_skillValueC = r.Float("skillValueC");
        }
        // As emplace does not overwrite, the first row with an id stays in the dictionary.
        if (!GlobalCtrl::m_dicEquipment.emplace(e->m_id, e).second) r.Fail("id", "duplicate id");
    });
    EventCondition::AddRows(m_jsonDataEC, "EquipmentEC", "equipID",
                            [](const std::string& id, const TableRow&) -> std::vector<EventCondition>* {
                                // Gives the address of the list inside the definition, not of a
                                // copy, so what is added through it lands on the equipment itself.
                                // An id that matches no equipment gives null.
                                auto it = GlobalCtrl::m_dicEquipment.find(id);
                                return it == GlobalCtrl::m_dicEquipment.end() ? nullptr : &it->second->m_listPickEC;
                            });
}

std::string Equipment::GetCareerStr() const {
    switch (m_career) {
        case EquipCareer::Warrior: return GlobalCtrl::Lang3("战士", "戰士", "Warrior");
        case EquipCareer::Archer: return GlobalCtrl::Lang3("弓箭手", "弓箭手", "Archer");
        case EquipCareer::Mage: return GlobalCtrl::Lang3("魔法师", "魔法師", "Mage");
        case EquipCareer::Summoner: return GlobalCtrl::Lang3("召唤师", "召喚師", "Summoner");
        case EquipCareer::Assassin: return GlobalCtrl::Lang3("刺客", "刺客", "Assassin");
        case EquipCareer::Poisoner: return GlobalCtrl::Lang3("毒师", "毒師", "Poisoner");
        case EquipCareer::None: break;
    }
    // Both None and a number outside the enum end here.
    return "";
}

// The fee is what remains of the piece's price after its materials. At price 1000, two materials
// worth 150 each and one worth 300 leave 1000 - 300 - 300 = 400; at price 500 the same list gives
// -100, which becomes 0.
int Equipment::GetForgeFee() const {
    int64_t fee = m_price;
    for (const std::string& entry : m_listMaterial) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
        int count = 0;
        if (parts.size() != 2 || !engine::cell::ParseInt(parts[1], count)) continue;  // checked at load
        // The cast comes before the multiplication so that the product is formed in 64 bits:
        // 100000 * 30000 is 3000000000, more than an int can hold.
        fee -= (int64_t)GlobalCtrl::GetItemPrice(parts[0]) * count;
    }
    // Clamping precedes the narrowing to int: the lower bound stops materials dearer than the
    // piece from giving a negative fee, the upper one keeps the cast in range.
    return (int)std::clamp<int64_t>(fee, 0, 2147483647);
}

bool Equipment::FitsCareer(PlayerCareer career) const {
    // The careers are compared as numbers, so EquipCareer and PlayerCareer must number the same
    // career alike: a piece of career 20 fits only the player career of value 20, while None fits
    // everyone.
    return m_career == EquipCareer::None || (int)m_career == (int)career;
}

// The fraction is dropped, not rounded: 99 at a factor of 0.5 is 49.5 and gives 49.
int Equipment::GetPrice(float factor) const { return (int)std::trunc(m_price * factor); }

std::string Equipment::GetRareStr() const { return GlobalCtrl::GetRareStr(m_rare); }

std::string Equipment::GetDefaultSpritePath() const {
    switch (m_type) {
        case EquipType::Weapon:
            switch (m_career) {
                case EquipCareer::Archer: return "Image/Default/Arch";
                case EquipCareer::Mage: return "Image/Default/Wand";
                case EquipCareer::Summoner: return "Image/Default/Glove";
                case EquipCareer::Assassin: return "Image/Default/Dagger";
                case EquipCareer::Poisoner: return "Image/Default/Sickle";
                // Takes the Warrior, pieces free of a career, and career numbers outside the enum.
                default: return "Image/Default/Sword";
            }
        case EquipType::Armor: return "Image/Default/Armor";
        case EquipType::Shoes: return "Image/Default/Shoes";
        case EquipType::Rings: return "Image/Default/Ring";
    }
    // Only a type number outside the enum gets this far, so there is a picture path even then.
    return "Image/Default/Sword";
}

std::string Equipment::GetSpritePath() const {
    return GlobalCtrl::GetItemSpritePath("Image/EquipmentIcon/", m_iconID, GetDefaultSpritePath());
}

namespace {
// One label in the three languages, in the order of the language numbers 0, 1 and 2 that StatLine
// chooses by.
struct StatLabel {
    const char* zh;
    const char* tc;
    const char* en;
};

// Label + "+" + value above 0.1; negative values only in Simplified Chinese, unless
// `negativeEverywhere`.
void StatLine(std::string& s, int lang, float v, const StatLabel& l, const char* end, bool negativeEverywhere = false) {
    const char* label = lang == 0 ? l.zh : lang == 1 ? l.tc : l.en;
    // Both limits are exclusive, so 0.05 or 0.1 gives no line. A value of 12 under "Attack  "
    // gives "Attack  +12"; the plus is added here, while a negative value relies on GetFloatStr
    // for its sign.
    if (v > 0.1f)
        s += std::string(label) + "+" + GlobalCtrl::GetFloatStr(v) + end;
    else if (v < -0.1f && (lang == 0 || negativeEverywhere))
        s += std::string(label) + GlobalCtrl::GetFloatStr(v) + end;
}
}  // namespace

std::string Equipment::GetDescription() const {
    std::string s;
    if (m_type == EquipType::Weapon) s += "[" + GlobalCtrl::GetAttributeStr(m_battleAttribute) + "]\n";
    int lang = (int)GlobalCtrl::m_language;
    // A language number outside 0..2 has no labels, so the text is then just the weapon's
    // attribute tag and the item's own description.
    if (lang >= 0 && lang <= 2) {
        auto pick = [lang](const char* zh, const char* tc, const char* en) {
            return std::string(lang == 0 ? zh : lang == 1 ? tc : en);
        };
        if (m_type == EquipType::Weapon) {
            std::string d = GlobalCtrl::GetFloatStr(m_attackDis);
            // English needs a different unit and layout, so it has its own branch, and the empty
            // third argument of pick is never chosen.
            s += lang == 2 ? "Attack Distance : " + d + "m\n" : pick("攻击距离  ", "攻擊距離  ", "") + d + "米\n";
        }
        if (m_career != EquipCareer::None)
            s += pick("职业限制  ", "職業限製  ", "Career Restriction : ") + GetCareerStr() + "\n";
        StatLine(s, lang, m_attackVal, {"攻击力  ", "攻擊力  ", "Attack  "}, "\n");
        StatLine(s, lang, m_defenceVal, {"防御力  ", "防禦力  ", "Defence  "}, "\n");
        StatLine(s, lang, m_moveSpeed, {"移速  ", "移速  ", "Move Speed  "}, "\n");
        StatLine(s, lang, m_hpLimit, {"生命上限  ", "生命上限  ", "HP  "}, "\n");
        StatLine(s, lang, m_mpLimit, {"魔力上限  ", "魔力上限  ", "MP  "}, "\n");
        // The one stat that passes negativeEverywhere: a recovery of -2 HP shows in all three
        // languages, while -2 MP on the next line shows only in Simplified Chinese.
        StatLine(s, lang, m_hpRecovery, {"生命恢复  ", "生命恢復  ", "HP Recovery  "}, "\n", true);
        StatLine(s, lang, m_mpRecovery, {"魔力恢复  ", "魔力恢復  ", "MP Recovery  "}, "\n");
        // The order must follow the numbered columns read by ReadElements: index 0 is physical,
        // then water, fire, thunder and dark. The resist labels below keep the same order; moving
        // one would put a value under the wrong element.
        static const StatLabel master[5] = {
            {"物理适性  ", "物理適性  ", "Physic Adapt  "}, {"水系适性  ", "水系適性  ", "Water Adapt  "},
            {"火系适性  ", "火系適性  ", "Fire Adapt  "},   {"雷系适性  ", "雷系適性  ", "Thunder Adapt  "},
            {"暗系适性  ", "暗系適性  ", "Dark Adapt  "},
        };
        static const StatLabel immune[5] = {
            {"物理抗性  ", "物理抗性  ", "Physic Resist  "}, {"水系抗性  ", "水系抗性  ", "Water Resist  "},
            {"火系抗性  ", "火系抗性  ", "Fire Resist  "},   {"雷系抗性  ", "雷系抗性  ", "Thunder Resist  "},
            {"暗系抗性  ", "暗系抗性  ", "Dark Resist  "},
        };
        for (int i = 0; i < 5; ++i) StatLine(s, lang, m_master[i], master[i], "\n");
        // Resistances are stored as percentages and not scaled here, so 15 is shown with a % sign;
        // the adaptations above are plain numbers.
        for (int i = 0; i < 5; ++i) StatLine(s, lang, m_immune[i], immune[i], "%\n");
        // Life steal has its own, finer threshold: 0.05 still gets a line here, where StatLine
        // would drop it.
        if (m_lifeSteal > 0.001f)
            s += pick("攻击吸血  +", "攻擊吸血  +", "Life Steal  +") + GlobalCtrl::GetTruncStr(m_lifeSteal) + "\n";
        // Written without StatLine, so a negative value gives no line in any language, Simplified
        // Chinese included.
        if (m_poisonDamage > 0.1f)
            s += pick("毒性伤害  +", "毒性傷害  +", "Poison Damage  +") + GlobalCtrl::GetFloatStr(m_poisonDamage) + "\n";
        StatLine(s, lang, m_poisonResist, {"毒抗性  ", "毒抗性  ", "Poison Resist  "}, "%\n");
        StatLine(s, lang, m_criticalRate, {"暴击率  ", "暴擊率  ", "Crit Rate  "}, "%\n");
        StatLine(s, lang, m_criticalVal, {"暴击倍数  ", "暴擊倍數  ", "Crit Multiple  "}, "\n");
        StatLine(s, lang, m_dodge, {"闪避率  ", "閃避率  ", "Dodge  "}, "%\n");
        StatLine(s, lang, m_will, {"意志  ", "意誌  ", "Will  "}, "\n");
        StatLine(s, lang, m_agility, {"敏捷  ", "敏捷  ", "Agility  "}, "\n");
        StatLine(s, lang, m_intellect, {"智力  ", "智力  ", "Intellect  "}, "\n");
        StatLine(s, lang, m_summonHP, {"召唤物生命  ", "召喚物生命  ", "Summon HP  "}, "\n");
        // A red notice that the piece cannot be changed out in the wild, added only in Simplified
        // Chinese and only for a piece with a skill.
        if (lang == 0 && !m_skillID.empty()) s += "<color=#ff0000>野外不可更换</color>\n";
    }
    // Outside the language test, so the item's own text closes the description in every case.
    s += m_description.GetStr();
    return s;
}
