/*
 * Defines the game's shared static state and the helpers that turn text, numbers and enum values
 * into strings. InitListNumStr prepares the texts of small whole numbers and GetNumStr looks them
 * up, building a text itself when the tables cannot serve it. Most labels choose their wording
 * through Lang3, which reads m_language at the moment of the call, so a string already returned
 * does not follow a later change of language. Values outside an enum's known range give an empty
 * label rather than an error.
 */
#include "game/core/GlobalCtrl.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Statics.h"

Language GlobalCtrl::m_language = Language::English;
bool GlobalCtrl::m_unlockVeryHard = false;
float GlobalCtrl::m_screenScale = 1;
// The content types are only declared in the header, not defined; shared_ptr permits that, so
// these dictionaries need none of their full definitions here.
Dic<Equipment> GlobalCtrl::m_dicEquipment;
Dic<Drug> GlobalCtrl::m_dicDrug;
Dic<EnhanceMaterial> GlobalCtrl::m_dicEnhanceMaterial;
Dic<SpecialItem> GlobalCtrl::m_dicSpecialItem;
Dic<Skill> GlobalCtrl::m_dicSkill;
Dic<Summon> GlobalCtrl::m_dicSummon;
Dic<Monster> GlobalCtrl::m_dicMonster;
Dic<NPC> GlobalCtrl::m_dicNPC;
Dic<NPCOption> GlobalCtrl::m_dicNPCOption;
Dic<GamePlace> GlobalCtrl::m_dicPlace;
Dic<GamePool> GlobalCtrl::m_dicPool;
Dic<GameMission> GlobalCtrl::m_dicMission;
Dic<GamePlot> GlobalCtrl::m_dicPlot;
Dic<Conversation> GlobalCtrl::m_dicConversation;
Dic<GameEvent> GlobalCtrl::m_dicEvent;
Dic<DialogOption> GlobalCtrl::m_dicDialogOption;
Dic<GameTrigger> GlobalCtrl::m_dicTrigger;
Dic<GameTitle> GlobalCtrl::m_dicTitle;
std::vector<std::shared_ptr<GameTips>> GlobalCtrl::m_listTips;
std::vector<std::shared_ptr<GameTitle>> GlobalCtrl::m_listTitle;
std::vector<std::shared_ptr<NPC>> GlobalCtrl::m_tmpListNPC;
std::vector<std::string> GlobalCtrl::m_tmpListStr;
std::vector<std::string> GlobalCtrl::m_tmpListStr2;
std::vector<int> GlobalCtrl::m_tmpListInt;
// The index is the number itself: entry 25 is "25" here and "-25" in the negative list. Entry 0 is
// "0" in both.
std::vector<std::string> GlobalCtrl::m_listNumStr;
std::vector<std::string> GlobalCtrl::m_listNumStrNegative;
bool GlobalCtrl::m_forceTimeGoing = false;
bool GlobalCtrl::m_isInUI = false;
bool GlobalCtrl::m_isOutOfUI = false;
int GlobalCtrl::m_eventUIEndMode = 0;
bool GlobalCtrl::m_curConditionResult = false;
std::string GlobalCtrl::m_sendGiftID;
int GlobalCtrl::m_costMoney = 0;
std::shared_ptr<GameTrigger> GlobalCtrl::m_curTrigger;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalCtrl::m_language, GlobalCtrl::m_unlockVeryHard,
                                                 GlobalCtrl::m_screenScale, GlobalCtrl::m_dicEquipment,
                                                 GlobalCtrl::m_dicDrug, GlobalCtrl::m_dicEnhanceMaterial,
                                                 GlobalCtrl::m_dicSpecialItem, GlobalCtrl::m_dicSkill,
                                                 GlobalCtrl::m_dicSummon, GlobalCtrl::m_dicMonster,
                                                 GlobalCtrl::m_dicNPC, GlobalCtrl::m_dicNPCOption,
                                                 GlobalCtrl::m_dicPlace, GlobalCtrl::m_dicPool,
                                                 GlobalCtrl::m_dicMission, GlobalCtrl::m_dicPlot,
                                                 GlobalCtrl::m_dicConversation, GlobalCtrl::m_dicEvent,
                                                 GlobalCtrl::m_dicDialogOption, GlobalCtrl::m_dicTrigger,
                                                 GlobalCtrl::m_dicTitle, GlobalCtrl::m_listTips,
                                                 GlobalCtrl::m_listTitle, GlobalCtrl::m_tmpListNPC,
                                                 GlobalCtrl::m_tmpListStr, GlobalCtrl::m_tmpListStr2,
                                                 GlobalCtrl::m_tmpListInt, GlobalCtrl::m_listNumStr,
                                                 GlobalCtrl::m_listNumStrNegative, GlobalCtrl::m_forceTimeGoing,
                                                 GlobalCtrl::m_isInUI, GlobalCtrl::m_isOutOfUI,
                                                 GlobalCtrl::m_eventUIEndMode, GlobalCtrl::m_curConditionResult,
                                                 GlobalCtrl::m_sendGiftID, GlobalCtrl::m_costMoney,
                                                 GlobalCtrl::m_curTrigger, GlobalCtrl::m_contentError,
                                                 GlobalCtrl::m_contentWarnings);
}  // namespace

// ---------------------------------------------------------------------------------------
// Text helpers

std::vector<std::string> GlobalCtrl::TranStringToList(std::string_view str, char splitChar) {
    std::vector<std::string> out;
    // Without this, the loop would return one empty part for an empty text instead of no parts.
    if (str.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t end = str.find(splitChar, start);
        // No separator is left, so the rest is the last part. After a trailing separator `start`
        // equals the length, which substr accepts, giving an empty part: "a||b|" split at '|'
        // yields "a", "", "b", "".
        if (end == std::string_view::npos) {
            out.emplace_back(str.substr(start));
            break;
        }
        out.emplace_back(str.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void GlobalCtrl::InitListNumStr() {
    // The texts do not depend on the tables: a build again (a mod switched) keeps them.
    if (m_listNumStr.size() == 10001 && m_listNumStrNegative.size() == 10001) return;
    // A partly filled list is started afresh, because appending to it would break the match
    // between index and number.
    m_listNumStr.clear();
    m_listNumStrNegative.clear();
    // Room for more than the 10001 entries, so the lists do not reallocate while they are filled.
    m_listNumStr.reserve(11000);
    m_listNumStrNegative.reserve(11000);
    for (int i = 0; i <= 10000; ++i) {
        m_listNumStr.push_back(std::to_string(i));
        m_listNumStrNegative.push_back(std::to_string(-i));
    }
}

std::string GlobalCtrl::GetNumStr(int num) {
    // The size test covers calls made before InitListNumStr has run; those fall through to
    // to_string, which gives the same text.
    if (num >= 0 && num <= 10000 && (size_t)num < m_listNumStr.size()) return m_listNumStr[num];
    // The lower bound is tested before `num` is negated. The smallest int has no positive
    // counterpart, so negating it first would overflow.
    if (num < 0 && num >= -10000 && (size_t)-num < m_listNumStrNegative.size()) return m_listNumStrNegative[-num];
    return std::to_string(num);
}

std::string GlobalCtrl::GetFloatStr(float val) {
    if (val == 0) return "0";  // also folds -0
    // NaN and the infinities are handled before snprintf, whose own spellings for them differ from
    // these.
    if (std::isnan(val)) return "NaN";
    if (std::isinf(val)) return val > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Seven significant digits hide the noise of widening to double: 0.1f prints "0.1", not
    // "0.1000000015". From ten million up the exponent form appears, so 12345678 gives
    // "1.234568e+07".
    std::snprintf(buf, sizeof buf, "%.7g", (double)val);
    std::string s = buf;
    size_t e = s.find('e');
    // Only the letter changes, so the example above ends as "1.234568E+07".
    if (e != std::string::npos) s[e] = 'E';
    return s;
}

std::string GlobalCtrl::GetFixed1Str(float val) {
    // The largest float has 39 digits before the point; with sign, point, decimal and terminator
    // it still fits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", (double)val);
    std::string s = buf;
    // Small negative values round to a signed zero: -0.04 prints as "-0.0" and is shown as "0.0".
    if (s == "-0.0") s = "0.0";
    return s;
}

std::string GlobalCtrl::GetTruncStr(float val) {
    // NaN passes neither limit test below, and converting it to an integer is undefined.
    if (std::isnan(val)) return "0";
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    double t = std::trunc((double)val);
    // As a double, the int64 maximum rounds up to 2^63, which no longer fits an int64. The test
    // therefore has to be >=, so that the cast below never sees that value. Positive infinity ends
    // here too.
    if (t >= (double)std::numeric_limits<int64_t>::max()) return std::to_string(std::numeric_limits<int64_t>::max());
    if (t <= (double)std::numeric_limits<int64_t>::min()) return std::to_string(std::numeric_limits<int64_t>::min());
    return std::to_string((int64_t)t);
}

// ---------------------------------------------------------------------------------------
// Labels

std::string GlobalCtrl::Lang3(const char* zh, const char* tc, const char* en) {
    // The switch works on the plain number, so a language value outside 0 to 2 reaches the default
    // and gives an empty text.
    switch ((int)m_language) {
        case 0: return zh;
        case 1: return tc;
        case 2: return en;
        default: return "";
    }
}

std::string GlobalCtrl::GetGenderStr(NPCGender gender, bool forceChinese) {
    bool male = gender == NPCGender::Male;
    // Must come before `male` is used, since any other value would otherwise be labelled female.
    if (gender != NPCGender::Male && gender != NPCGender::Female) return "";
    // The forced form is Simplified Chinese whatever m_language says; GetRaceStr does the same
    // with its first column.
    if (forceChinese) return male ? "男" : "女";
    return male ? Lang3("男", "男", "Male") : Lang3("女", "女", "Female");
}

std::string GlobalCtrl::GetRaceStr(NPCRace race, bool forceChinese) {
    // Rows follow the numeric values of NPCRace; columns are Simplified, Traditional and English,
    // the argument order of Lang3. A new race needs its row at the matching index and a wider
    // bound below.
    static const char* const names[5][3] = {
        {"人族", "人族", "Human"},       {"精灵族", "精靈族", "Elf"},          {"魔族", "魔族", "Demon"},
        {"神族", "神族", "Immortal"}, {"亚人族", "亞人族", "Demi Human"},
    };
    int i = (int)race;
    if (i < 0 || i > 4) return "";
    if (forceChinese) return names[i][0];
    return Lang3(names[i][0], names[i][1], names[i][2]);
}

std::string GlobalCtrl::GetRareStr(ItemRare rare) {
    // One star for D up to five for S, the same in every language.
    switch (rare) {
        case ItemRare::D: return "★";
        case ItemRare::C: return "★★";
        case ItemRare::B: return "★★★";
        case ItemRare::A: return "★★★★";
        case ItemRare::S: return "★★★★★";
    }
    return "";
}

std::string GlobalCtrl::GetCareerLevelStr(CareerLevel level, bool includeSuffix) {
    // Indexed by the numeric value of CareerLevel, lowest first, so the order of the letters must
    // match the enum.
    static const char* const letters[] = {"E", "D", "C", "B", "A", "S"};
    int i = (int)level;
    if (i < 0 || i > 5) return "";
    std::string s = letters[i];
    // Only the suffix is translated: level 5 reads "S级" in Simplified Chinese and "S-level" in
    // English.
    if (includeSuffix) s += Lang3("级", "級", "-level");
    return s;
}

std::string GlobalCtrl::GetAttributeStr(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Physic: return Lang3("物理", "物理", "Physic");
        case BattleAttribute::Water: return Lang3("水系", "水系", "Water");
        case BattleAttribute::Fire: return Lang3("火系", "火系", "Fire");
        case BattleAttribute::Thunder: return Lang3("雷系", "雷系", "Thunder");
        case BattleAttribute::Dark: return Lang3("暗系", "暗系", "Dark");
    }
    // Reached when the value is none of the five elements, for instance after a cast from a
    // number.
    return "";
}

std::string GlobalCtrl::GetPetName(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Physic: return Lang3("小龙", "", "");
        case BattleAttribute::Water: return Lang3("水龙", "", "");
        case BattleAttribute::Fire: return Lang3("火龙", "", "");
        case BattleAttribute::Thunder: return Lang3("雷龙", "", "");
        case BattleAttribute::Dark: return Lang3("暗龙", "", "");
    }
    return "";
}

std::string GlobalCtrl::GetEnchantStr(EquipMagic magic) {
    // The figures are fixed parts of the texts, not read from the rules they describe, so a
    // changed figure has to be edited in each language.
    switch (magic) {
        case EquipMagic::Durability: return Lang3("不消耗耐久度", "不消耗耐久度", "Don't cost durability.");
        case EquipMagic::Enhance: return Lang3("强化次数上限 +8", "強化次數上限 +8", "Enhance limitation +8");
        case EquipMagic::WeaponCritical:
            return Lang3("每攻击6次至少暴击1次", "每攻擊6次至少暴擊1次", "Critical hit at least once per 6 attacks.");
        case EquipMagic::WeaponRot:
            return Lang3("攻击时无视对方30%防御力", "攻擊時無視對方30%防禦力",
                         "Ignore 30% defence of enemies while attacking.");
        case EquipMagic::ArmorEvade:
            return Lang3("每受击5次至少闪避1次", "每受擊5次至少閃避1次", "Dodge at least once per 5 hits.");
        case EquipMagic::ArmorThorns:
            return Lang3("受击时反弹给对方4倍防御力的直接伤害", "受擊時反彈給對方4倍防禦力的直接傷害",
                         "Cause (defence×4) direct damage to attacker when being attacked.");
        case EquipMagic::WeaponDamage: return Lang3("每次攻击直接扣除对方千分之一(上限)血量", "", "");
        case EquipMagic::ArmorFellow: return Lang3("自己和所有同伴的防御力提高15点", "", "");
        // No enchantment has no text, the same result as an unknown value.
        case EquipMagic::None: return "";
    }
    return "";
}

std::string GlobalCtrl::GetPetSpritePath(BattleAttribute attribute) {
    // These are resource paths, not labels: they do not depend on the language and carry no file
    // extension. A value outside the five elements gives an empty path.
    switch (attribute) {
        case BattleAttribute::Physic: return "Image/PetCG/DragonPhysic";
        case BattleAttribute::Water: return "Image/PetCG/DragonWater";
        case BattleAttribute::Fire: return "Image/PetCG/DragonFire";
        case BattleAttribute::Thunder: return "Image/PetCG/DragonThunder";
        case BattleAttribute::Dark: return "Image/PetCG/DragonDark";
    }
    return "";
}
