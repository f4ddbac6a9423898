/*
 * Builds the NPC dictionary from its two JSON tables and computes the values that depend on an
 * NPC's state in the game: favour, disfavour, grown HP and attack, labels and the portrait path.
 * The places must be built first, because each NPC is found a home place and is then shared
 * between the dictionary and that place's list. NPCOption::InitAll has to come later, as it walks
 * the finished dictionary to check option ids. A bad cell throws through TableRow::Fail, while an
 * unknown career or gender is only warned about, so the getters must cope with such values.
 */
#include "game/content/NPC.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/RowRules.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

std::vector<std::string> NPC::m_listCommonOptionID;
engine::JsonDocument NPC::m_jsonData;
engine::JsonDocument NPC::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(NPC::m_listCommonOptionID, NPC::m_jsonData, NPC::m_jsonDataEC);

struct CareerName {
    NPCCareer career;
    const char* zh;
    const char* tc;
    const char* en;
    bool fighting;
};

const CareerName kCareerNames[] = {
    {NPCCareer::None, "无", "無", "None", false},
    {NPCCareer::AdventureManager, "公会管理员", "公會管理員", "Guild Manager", false},
    {NPCCareer::Trader, "商人", "商人", "Trader", false},
    {NPCCareer::Cook, "厨师", "廚師", "Cook", false},
    {NPCCareer::Craftsman, "工匠", "工匠", "Craftsman", false},
    {NPCCareer::Chemist, "药剂师", "藥劑師", "Chemist", false},
    {NPCCareer::Doctor, "医生", "醫生", "Doctor", false},
    {NPCCareer::Warrior, "战士", "戰士", "Warrior", true},
    {NPCCareer::Archer, "弓箭手", "弓箭手", "Archer", true},
    {NPCCareer::Mage, "魔法师", "魔法師", "Mage", true},
    {NPCCareer::Summoner, "召唤师", "召喚師", "Summoner", true},
    {NPCCareer::Assassin, "刺客", "刺客", "Assassin", true},
    {NPCCareer::Poisoner, "毒师", "毒師", "Poisoner", true},
};

// Returns a pointer into the static table, or null for a career without an entry; InitAll lets
// such a career through with a warning, so callers must test for null.
const CareerName* FindCareer(NPCCareer career) {
    for (const auto& c : kCareerNames)
        if (c.career == career) return &c;
    return nullptr;
}

// Favour arithmetic runs in 64 bits because doubling can leave the int range: 2,000,000,000
// doubled is returned as 2,147,483,647 instead of overflowing.
int32_t ClampToInt(long long v) { return (int32_t)std::clamp<long long>(v, INT32_MIN, INT32_MAX); }
}  // namespace

void NPC::InitAll() {
    GlobalCtrl::m_dicNPC.clear();
    // The place lists hold the NPCs of this build only, even when it runs on its own.
    for (auto& [id, place] : GlobalCtrl::m_dicPlace) place->m_listNPC.clear();
    ForEachRow(m_jsonData, "NPC", [](const TableRow& r) {
        auto n = std::make_shared<NPC>();
        n->m_id = r.Str("id");
        n->m_name = r.Info("name");
        n->m_description = r.Info("description");
        n->m_iconID = r.Str("icon");
        n->m_info.ReadFromRow(r);
        // Read strictly, since the attribute indexes the five entries of NPCInfo::m_immune; the
        // enums below are kept with a warning when out of range.
        n->m_battleAttribute = RowEnum<BattleAttribute>(r, "battleAttribute", 0, 4);
        n->m_race = RowEnumOrWarn<NPCRace>(r, "race", 0, 4);
        n->m_career = RowEnumOrWarn<NPCCareer>(r, "career", {0, 1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60});
        n->m_careerLevel = RowEnumOrWarn<CareerLevel>(r, "careerLevel", 0, 5);
        n->m_gender = RowEnumOrWarn<NPCGender>(r, "gender", 0, 1);
        n->m_growthFactor = r.Float("growthFactor");
        n->m_growthLimit = r.Float("growthLimit");
        n->m_placeID = r.Str("placeID");
        n->m_listPosID = r.List("pos");
        n->m_showPossibility = r.Int("showPossibility");
        n->m_listOptionID = r.List("option");
        // Needs the career and its level, so it has to stay below both reads.
        n->InitCareerStr();
        if (!GlobalCtrl::m_dicNPC.emplace(n->m_id, n).second) r.Fail("id", "duplicate id");
        if (!n->m_placeID.empty()) {
            auto place = GlobalCtrl::m_dicPlace.find(n->m_placeID);
            // Fail throws, so the end iterator is never dereferenced on the next line.
            if (place == GlobalCtrl::m_dicPlace.end()) r.Fail("placeID", "no place with id \"" + n->m_placeID + "\"");
            place->second->m_listNPC.push_back(n);
        }
    });
    // Runs after the row loop because the callback finds the owning NPC by id; it hands back that
    // NPC's own list, or null when no NPC has the id.
    EventCondition::AddRows(m_jsonDataEC, "NPCEC", "npcID",
                            [](const std::string& id, const TableRow&) -> std::vector<EventCondition>* {
                                auto it = GlobalCtrl::m_dicNPC.find(id);
                                return it == GlobalCtrl::m_dicNPC.end() ? nullptr : &it->second->m_listInteractEC;
                            });
}

// Fighting careers get their level letter appended: with the letter E, a Warrior's English label
// is "Warrior  [E-level]", while a Cook's is just "Cook".
void NPC::InitCareerStr() {
    m_careerStr = TextInfo();
    const CareerName* c = FindCareer(m_career);
    // None and unknown careers leave the label empty, although GetCareerStr does return the
    // table's name for None.
    if (!c || m_career == NPCCareer::None) return;
    m_careerStr.m_str = c->zh;
    m_careerStr.m_strTc = c->tc;
    m_careerStr.m_strEn = c->en;
    if (!c->fighting) return;
    std::string letter = GlobalCtrl::GetCareerLevelStr(m_careerLevel, false);
    m_careerStr.m_str += "  [" + letter + "级]";
    m_careerStr.m_strTc += "  [" + letter + "級]";
    m_careerStr.m_strEn += "  [" + letter + "-level]";
}

void NPC::ClearOneDayData() {
    m_talkNum = 0;
    m_sendGiftNum = 0;
    m_specialInteractNum = 0;
    m_askForSkillNum = 0;
    m_dicSelNum.clear();
}

// Doubling comes before the reduction, and integer division drops the fraction: at favour 85 an
// indirect 10 on the festival becomes 20, then 6, giving 91. The reduction applies to losses too,
// and an indirect 1 at favour 50 comes to 0.
int32_t NPC::AddFavorOn(int val, bool isDirect, bool isFriendshipDay) {
    if (val == 0) return 0;
    long long v = val;
    if (isFriendshipDay) v *= 2;
    if (!isDirect) {
        if (m_favor > 80)
            v /= 3;
        else if (m_favor > 40)
            v /= 2;
    }
    // Tests the favour from before this change, so a gain that only now reaches 100 takes nothing
    // off disfavour; each later gain at 100 takes off one point.
    if (v > 0 && m_favor >= 100 && m_disfavor > 0) m_disfavor -= 1;
    m_favor = (int32_t)std::clamp<long long>(m_favor + v, 0, 100);
    return ClampToInt(v);
}

// Mirrors AddFavorOn, but an indirect change grows above 50: at disfavour 60 a 5 counts as 10 and
// gives 70. Reductions are doubled as well.
int32_t NPC::AddDisfavor(int val, bool isDirect) {
    if (val == 0) return 0;
    long long v = val;
    if (!isDirect && m_disfavor > 50) v *= 2;
    if (v > 0 && m_disfavor >= 100 && m_favor > 0) m_favor -= 1;
    m_disfavor = (int32_t)std::clamp<long long>(m_disfavor + v, 0, 100);
    return ClampToInt(v);
}

std::string NPC::GetTA() const {
    // Every value other than Male takes the female form, including one that InitAll kept with a
    // warning.
    bool male = m_gender == NPCGender::Male;
    return male ? GlobalCtrl::Lang3("他", "他", "him") : GlobalCtrl::Lang3("她", "她", "her");
}

std::string NPC::GetCareerStr(bool forceChinese) const {
    const CareerName* c = FindCareer(m_career);
    if (!c) return "";
    if (forceChinese) return c->zh;
    return GlobalCtrl::Lang3(c->zh, c->tc, c->en);
}

float NPC::GetGrowth(int day) const {
    // Integer division counts full periods only: day 65 gives 2, so a factor of 0.1 yields 0.2, or
    // 0.15 if that is the limit.
    int periods = day / 30;
    return std::min(m_growthFactor * (float)periods, m_growthLimit);
}

double NPC::GetHPLimitFor(int day, float npcFactor) const {
    // A base below 200 skips both growth and the factor. Otherwise, 1000 with growth 0.2 and
    // factor 1.5 gives about 1800.1.
    if (m_info.m_hpLimit < 200) return m_info.m_hpLimit;
    return m_info.m_hpLimit * (1.0 + (double)GetGrowth(day)) * (double)npcFactor + 0.1;
}

float NPC::GetAttackValFor(int day, float npcFactor, float weaponAttack) const {
    // Below 10 the weapon's attack is left out too. Otherwise it is added last, unscaled: base
    // 100, growth 0.2, factor 1.5 and weapon 30 give 210.
    if (m_info.m_attackVal < 10) return m_info.m_attackVal;
    return (1 + GetGrowth(day)) * m_info.m_attackVal * npcFactor + weaponAttack;
}

std::string NPC::GetSpritePath() const {
    // The icon name comes from the table, so it is checked before being joined to a path; callers
    // must expect an empty result.
    if (!engine::Resources::IsSafeName(m_iconID)) {
        engine::LogWarning("NPC " + m_id + ": icon name \"" + m_iconID + "\" refused");
        return "";
    }
    return "Image/NPCCG/" + m_iconID;
}
