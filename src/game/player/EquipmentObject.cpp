/*
 * Handles an equipment piece from the pool to the save: filling it from its shared definition,
 * enhancing it, wearing it down and describing it. GetOne takes a recycled piece that no slot
 * still holds, and Init copies the definition's stats into it. Later changes touch only that copy,
 * so ClearEnhance and ClearEnchant can go back to the definition. A growing wear count drives
 * durability, use factor and warnings alike. While a save loads, marks on the pieces replace a
 * slot scan for each one.
 */
#include "game/player/EquipmentObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BinaryIO.h"
#include "game/player/Player.h"

std::deque<EquipmentObject*> EquipmentObject::m_listEquipObject;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(EquipmentObject::m_listEquipObject);

// Pieces are never freed while the program runs; this keeps them owned.
std::vector<std::unique_ptr<EquipmentObject>>& AllPieces() {
    // The vector may move its pointers as it grows, but the pieces stay at their addresses, so raw
    // pointers in the pool and in slots remain valid.
    static std::vector<std::unique_ptr<EquipmentObject>> all;
    return all;
}

// Every stat a piece carries, in record order, as (piece field, definition field).
template <typename F>
void ForEachStat(EquipmentObject& eo, const Equipment& e, F&& f) {
    // Init, ClearEnhance and ClearEnchant all run over this list. A stat left out would keep the
    // value of the piece's former use after Init, since Recycle resets nothing.
    f(eo.m_attackVal, e.m_attackVal);
    f(eo.m_defenceVal, e.m_defenceVal);
    f(eo.m_moveSpeed, e.m_moveSpeed);
    f(eo.m_hpLimit, e.m_hpLimit);
    f(eo.m_mpLimit, e.m_mpLimit);
    f(eo.m_hpRecovery, e.m_hpRecovery);
    f(eo.m_mpRecovery, e.m_mpRecovery);
    for (int i = 0; i < 5; ++i) f(eo.m_master[i], e.m_master[i]);
    for (int i = 0; i < 5; ++i) f(eo.m_immune[i], e.m_immune[i]);
    f(eo.m_lifeSteal, e.m_lifeSteal);
    f(eo.m_poisonDamage, e.m_poisonDamage);
    f(eo.m_poisonResist, e.m_poisonResist);
    f(eo.m_criticalRate, e.m_criticalRate);
    f(eo.m_criticalVal, e.m_criticalVal);
    f(eo.m_will, e.m_will);
    f(eo.m_agility, e.m_agility);
    f(eo.m_intellect, e.m_intellect);
    f(eo.m_dodge, e.m_dodge);
    f(eo.m_summonHP, e.m_summonHP);
}

bool IsWarriorWeapon(const Equipment& e) { return e.m_type == EquipType::Weapon && e.m_career == EquipCareer::Warrior; }
}  // namespace

EquipmentObject* EquipmentObject::GetOneID(const std::string& equipID) {
    auto it = GlobalCtrl::m_dicEquipment.find(equipID);
    if (it == GlobalCtrl::m_dicEquipment.end()) {
        engine::LogError("equipment id \"" + equipID + "\" is not in the equipment table; no piece made");
        return nullptr;
    }
    return GetOne(it->second);
}

namespace {
int g_loadScopes = 0;
bool g_marked = false;  // a marking has run in the open load
uint32_t g_mark = 0;    // the latest marking
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_loadScopes, g_marked, g_mark);
}  // namespace

EquipmentObject::LoadScope::LoadScope() { ++g_loadScopes; }

EquipmentObject::LoadScope::~LoadScope() {
    // Once the last scope closes, slots may change in ways the marks do not follow, so the next
    // load has to mark afresh.
    if (--g_loadScopes == 0) g_marked = false;
}

void EquipmentObject::MarkHeld() {
    // Raising the counter makes every earlier mark stale at once; only pieces now found in a slot
    // get the new number.
    ++g_mark;
    Player::ForEachHeldEquipment([](EquipmentObject* eo) { eo->m_heldMark = g_mark; });
    g_marked = true;
}

bool EquipmentObject::IsHeld(EquipmentObject* eo) {
    if (g_loadScopes == 0) return Player::IsEquipmentHeld(eo);
    if (!g_marked) MarkHeld();
    // Unmarked: not held at the last marking and not handed out since, and inside a load
    // nothing else puts pieces into slots.
    if (eo->m_heldMark != g_mark) return false;
    // Held then or handed out since: it may have been dropped meanwhile.
    MarkHeld();
    // The new marking raised the counter: a piece marked 5 that has left its slot still says 5
    // against a counter of 6 and is free, while one still held now says 6.
    return eo->m_heldMark == g_mark;
}

EquipmentObject* EquipmentObject::GetOne(const std::shared_ptr<Equipment>& equip) {
    EquipmentObject* eo = nullptr;
    // Looks for the first pooled piece that is free. A held one leaves the pool with m_inPool
    // already false, so its holder's later Recycle can bring it back.
    while (!m_listEquipObject.empty()) {
        EquipmentObject* front = m_listEquipObject.front();
        m_listEquipObject.pop_front();
        front->m_inPool = false;
        // A piece recycled while a slot still holds it would become shared by two owners.
        if (IsHeld(front)) {
            engine::LogError("an equipment piece was recycled while still held (" +
                             (front->m_equip ? front->m_equip->m_id : std::string("no definition")) +
                             "); it stays with its holder and leaves the pool");
            continue;
        }
        eo = front;
        break;
    }
    if (!eo) {
        AllPieces().push_back(std::make_unique<EquipmentObject>());
        eo = AllPieces().back().get();
    }
    eo->m_heldMark = g_mark;  // its taker may hold it from now on
    if (equip) eo->Init(equip);
    return eo;
}

void EquipmentObject::Recycle() {
    // A second Recycle does nothing; two entries for one piece in the queue would hand it to two
    // takers.
    if (m_inPool) return;
    m_inPool = true;
    m_listEquipObject.push_back(this);
}

void EquipmentObject::Init(const std::shared_ptr<Equipment>& equip) {
    m_equip = equip;
    m_battleAttribute = equip->m_battleAttribute;
    m_useNum = 0;
    m_enhanceNum = 0;
    ForEachStat(*this, *equip, [](float& x, float base) { x = base; });
    m_magic = EquipMagic::None;
    m_durabilityNotify[0] = m_durabilityNotify[1] = false;
    m_additionEnhanceLimit = 0;
}

void EquipmentObject::Copy(const EquipmentObject& eo) {
    // These two say where this piece stands in the pool, not what it is. Taking them from eo could
    // mark a piece in use as pooled, and its next Recycle would then be ignored.
    bool inPool = m_inPool;
    uint32_t heldMark = m_heldMark;
    *this = eo;
    m_inPool = inPool;
    m_heldMark = heldMark;
}

int EquipmentObject::GetDurability() const {
    // Ten uses cost one point, counted in whole points: wear 605 gives 60.5, cut to 60, so 40% is
    // left. The result never goes below 10.
    int d = 100 - (int)std::trunc(m_useNum * 0.1f);
    return d < 10 ? 10 : d;
}

int EquipmentObject::GetEnhanceLimit() const {
    // A definition limit of 5 becomes 10 on VeryHard, and 18 with the Enhance enchantment as well.
    // A limit of 0 gets no VeryHard bonus, though the enchantment still adds its 8.
    int a = (m_equip ? m_equip->m_enhanceLimit : 0) + m_additionEnhanceLimit;
    if (Player::m_difficulty == GameDifficulty::VeryHard && a >= 1) a += 5;
    if (m_magic == EquipMagic::Enhance) a += 8;
    return a;
}

// Changing the element is allowed at the limit, as ExecuteEnhance handles that before it looks at
// the count.
bool EquipmentObject::CanEnhance(bool isAttribute) const { return isAttribute || m_enhanceNum < GetEnhanceLimit(); }

bool EquipmentObject::ExecuteEnhance(const EnhanceMaterial& mat) {
    if (!m_equip) return false;
    // The roll comes first, so a failure changes neither element nor stats. On a lucky day a rate
    // of 40 counts as 80, and a roll above that fails.
    int rate = mat.m_successRate;
    if (Player::IsLuckyDay()) rate *= 2;
    if (Player::GetRandomVal(0, 100) > rate) return false;

    const Equipment& e = *m_equip;
    if (mat.m_changeWeaponAttribute && e.m_type == EquipType::Weapon && m_battleAttribute == BattleAttribute::Physic)
        m_battleAttribute = mat.m_battleAttribute;
    // At the limit the result is still true but no stat grows; the element may have changed just
    // above.
    if (m_enhanceNum >= GetEnhanceLimit()) return true;

    ++m_enhanceNum;
    const float k = mat.m_effectFactor;
    const float hard = Player::m_difficulty == GameDifficulty::VeryHard ? 2.0f : 1.0f;
    // Each use draws its own value: a range of 2 to 4 with factor 1.5 adds between 3 and 6. Where
    // hard is applied, VeryHard doubles that to between 6 and 12.
    auto gain = [k](const float range[2]) { return engine::Random::Range(range[0], range[1]) * k; };
    m_attackVal += gain(e.m_enhanceAttackVal) * hard;
    m_defenceVal += gain(e.m_enhanceDefenceVal);
    m_moveSpeed += gain(e.m_enhanceMoveSpeed);
    m_hpLimit += gain(e.m_enhanceHPLimit) * hard;
    m_mpLimit += gain(e.m_enhanceMPLimit) * hard;
    m_hpRecovery += gain(e.m_enhanceHPRecovery) * hard;
    m_mpRecovery += gain(e.m_enhanceMPRecovery) * hard;
    for (int i = 0; i < 5; ++i)
        m_master[i] += engine::Random::Range(e.m_enhanceMasterMin[i], e.m_enhanceMasterMax[i]) * k;
    for (int i = 0; i < 5; ++i)
        m_immune[i] += engine::Random::Range(e.m_enhanceImmuneMin[i], e.m_enhanceImmuneMax[i]) * k;
    m_lifeSteal += gain(e.m_enhanceLifeSteal);
    m_poisonDamage += gain(e.m_enhancePoisonDamage) * hard;
    m_poisonResist += gain(e.m_enhancePoisonResist);
    // Soft bounds: no draw at all once the stat has reached them.
    if (m_criticalRate < 35) m_criticalRate += gain(e.m_enhanceCriticalRate);
    // The bound is tested before the gain, so one step may pass it: 9.8 plus 0.5 gives 10.3, and
    // from then on enhancing leaves the stat alone.
    if (m_criticalVal < 10) m_criticalVal += gain(e.m_enhanceCriticalVal);
    m_will += gain(e.m_enhanceWill);
    m_agility += gain(e.m_enhanceAgility);
    m_intellect += gain(e.m_enhanceIntellect);
    if (m_dodge < 20) m_dodge += gain(e.m_enhanceDodge);
    m_summonHP += gain(e.m_enhanceSummonHP);
    return true;
}

float EquipmentObject::GetUseFactor() const {
    // The steps match GetDurability: wear 600 is 40% and halves the attack, wear 900 is 10% and
    // takes it to nothing.
    if (m_useNum < 600) return 1;
    if (m_useNum < 900) return 0.5f;
    return 0;
}

void EquipmentObject::AddUseNum() {
    if (m_magic == EquipMagic::Durability || m_useNum > 902) return;
    // A warrior's weapon wears more slowly: it needs about 858 uses to reach 600, where other
    // pieces need 600.
    m_useNum += (m_equip && IsWarriorWeapon(*m_equip)) ? 0.7f : 1.0f;
    std::string name = GetName();
    // The flags keep a warning from repeating at every use. One call gives at most one: a piece at
    // wear 900 with neither shown gets the 40% warning on this use and the 10% one on the next.
    if (m_useNum >= 600 && !m_durabilityNotify[0]) {
        m_durabilityNotify[0] = true;
        GlobalCtrl::ShowCenterTips(
            GlobalCtrl::Lang3(("<" + name + ">的耐久度已降低到40%，装备效果减半。").c_str(),
                              ("<" + name + ">的耐久度已降低到40%，裝備效果減半。").c_str(),
                              ("The durability of <" + name + "> is lower than 40%, the effect will reduce 50%.").c_str()),
            3, false);
    } else if (m_useNum >= 900 && !m_durabilityNotify[1]) {
        m_durabilityNotify[1] = true;
        GlobalCtrl::ShowCenterTips(
            GlobalCtrl::Lang3(("<" + name + ">的耐久度已降低到10%，装备已失去效果。").c_str(),
                              ("<" + name + ">的耐久度已降低到10%，裝備已失去效果。").c_str(),
                              ("The durability of <" + name + "> is lower than 10%, the equipment has lost effect.").c_str()),
            3, false);
    }
}

void EquipmentObject::RefreshDurabilityNotify() {
    // For use after wear has been lowered. A piece brought down to 700 can give the 10% warning
    // again, but not the 40% one, whose threshold it is still past.
    if (m_useNum < 600) m_durabilityNotify[0] = false;
    if (m_useNum < 900) m_durabilityNotify[1] = false;
}

bool EquipmentObject::CanExchange() const {
    // A piece with a skill can be changed only in a city, and having no current place counts as
    // being outside one.
    if (!m_equip || m_equip->m_skillID.empty()) return true;
    return Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City;
}

void EquipmentObject::ClearEnhance() {
    if (!m_equip) return;
    m_enhanceNum = 0;
    ForEachStat(*this, *m_equip, [](float& x, float base) { x = base; });
    // Must follow the reset above, which has just put the plain base attack in: with an added
    // limit of exactly 10, a weapon of base attack 200 ends at 1200.
    if (m_equip->m_type == EquipType::Weapon && m_additionEnhanceLimit == 10) m_attackVal = m_equip->m_attackVal + 1000;
}

void EquipmentObject::ClearEnchant() {
    // Cleared before the limit is read, so the Enhance bonus of 8 is already gone from it.
    m_magic = EquipMagic::None;
    int limit = std::max(0, GetEnhanceLimit());
    // The count is above a limit of at least 0, so it cannot be zero here. A limit of 0 puts every
    // stat back to its base.
    if (m_equip && limit < m_enhanceNum) {
        // Real division: 12 enhancements over a limit of 10 keep 10/12 of every gain.
        float f = (float)limit / (float)m_enhanceNum;
        m_enhanceNum = limit;
        // Only the gain over the base shrinks: base 100 raised to 160, with a factor of 10/12,
        // becomes 150.
        ForEachStat(*this, *m_equip, [f](float& x, float base) { x = base + (x - base) * f; });
    }
    GameHooks::Call(GameHooks::Get().bagChanged);
}

void EquipmentObject::WriteToBinary(BinaryWriter& w) const {
    // ReadFromBinary takes the fields in exactly this order, and no names are written, so a field
    // added or moved here needs the same change there, with a version test for older saves.
    w.WriteString(m_equip ? m_equip->m_id : std::string());
    w.WriteInt32((int32_t)m_battleAttribute);
    w.WriteFloat(m_useNum);
    w.WriteInt32(m_enhanceNum);
    for (float v : {m_attackVal, m_defenceVal, m_moveSpeed, m_hpLimit, m_mpLimit, m_hpRecovery, m_mpRecovery})
        w.WriteFloat(v);
    for (float v : m_master) w.WriteFloat(v);
    for (float v : m_immune) w.WriteFloat(v);
    for (float v : {m_lifeSteal, m_poisonDamage, m_poisonResist, m_criticalRate, m_criticalVal, m_will, m_agility,
                    m_intellect, m_dodge})
        w.WriteFloat(v);
    w.WriteInt32((int32_t)m_magic);
    w.WriteFloat(m_summonHP);
    w.WriteBool(m_durabilityNotify[0]);
    w.WriteBool(m_durabilityNotify[1]);
    w.WriteInt32(m_additionEnhanceLimit);
}

void EquipmentObject::ReadFromBinary(BinaryReader& r, int versionNo) {
    std::string id = r.ReadString();
    auto it = GlobalCtrl::m_dicEquipment.find(id);
    if (it == GlobalCtrl::m_dicEquipment.end())
        throw SaveDataError("the save names equipment \"" + id + "\", which the equipment table lacks");
    m_equip = it->second;
    int32_t attribute = r.ReadInt32();
    // An element outside the five would index past the adaptation arrays.
    m_battleAttribute = (attribute >= 0 && attribute <= 4) ? (BattleAttribute)attribute : BattleAttribute::Physic;
    m_useNum = r.ReadFloat();
    m_enhanceNum = r.ReadInt32();
    for (float* v : {&m_attackVal, &m_defenceVal, &m_moveSpeed, &m_hpLimit, &m_mpLimit, &m_hpRecovery, &m_mpRecovery})
        *v = r.ReadFloat();
    for (float& v : m_master) v = r.ReadFloat();
    for (float& v : m_immune) v = r.ReadFloat();
    for (float* v : {&m_lifeSteal, &m_poisonDamage, &m_poisonResist, &m_criticalRate, &m_criticalVal, &m_will,
                     &m_agility, &m_intellect, &m_dodge})
        *v = r.ReadFloat();
    m_magic = (EquipMagic)r.ReadInt32();
    // Saves of older versions lack this field. Reading it anyway would eat the bytes of the
    // warning flags after it and shift the rest of the record.
    m_summonHP = versionNo > 202206189 ? r.ReadFloat() : 0;
    m_durabilityNotify[0] = r.ReadBool();
    m_durabilityNotify[1] = r.ReadBool();
    m_additionEnhanceLimit = versionNo > 202208049 ? r.ReadInt32() : 0;
}

std::string EquipmentObject::GetID() const {
    if (!m_equip) {
        GlobalCtrl::ShowCenterTips("Error: EquipmentObject.m_equip==null，请截图反馈给开发者", 50, false);
        return "";
    }
    return m_equip->m_id;
}

// A new piece has no definition until Init, Copy or ReadFromBinary gives it one, so these getters
// answer with an empty text, 0 or false instead.
std::string EquipmentObject::GetName() const { return m_equip ? m_equip->GetName() : std::string(); }

int EquipmentObject::GetPrice(float factor) const { return m_equip ? m_equip->GetPrice(factor) : 0; }

std::string EquipmentObject::GetSpritePath() const { return m_equip ? m_equip->GetSpritePath() : std::string(); }

std::string EquipmentObject::GetRareStr() const { return m_equip ? m_equip->GetRareStr() : std::string(); }

bool EquipmentObject::CanUse() const { return m_equip && m_equip->CanUse(); }

int EquipmentObject::GetTypeInt() const { return m_equip ? (int)m_equip->m_type : 0; }

int EquipmentObject::GetSortType() const { return m_equip ? m_equip->m_sortType : 0; }

namespace {
enum class NumForm { Integer, Fixed1 };

struct StatText {
    const char* zh;
    const char* tc;
    const char* en;
    NumForm form;
    const char* suffix;
    bool negZh;   // Simplified Chinese writes a negative line
    bool negAll;  // every language writes a negative line
};

void AddStat(std::string& s, float v, const StatText& t, float threshold = 0.1f) {
    Language lang = GlobalCtrl::m_language;
    // The threshold applies to gains only; losses are tested against -0.1. A value of -3 prints
    // where the flags allow it: HP recovery in every language, MP recovery in Simplified Chinese
    // alone.
    bool positive = v > threshold;
    bool negative = v < -0.1f && (t.negAll || (t.negZh && lang == Language::Chinese));
    if (!positive && !negative) return;
    std::string num = t.form == NumForm::Integer ? GlobalCtrl::GetTruncStr(v) : GlobalCtrl::GetFixed1Str(v);
    s += GlobalCtrl::Lang3(t.zh, t.tc, t.en) + (positive ? "+" : "") + num + t.suffix + "\n";
}
}  // namespace

std::string EquipmentObject::GetDescription() const {
    if (!m_equip) return "";
    const Equipment& e = *m_equip;
    using GC = GlobalCtrl;
    std::string s;
    bool weapon = e.m_type == EquipType::Weapon;
    if (weapon) s += "[" + GC::GetAttributeStr(m_battleAttribute) + "]\n";
    if (weapon || e.m_type == EquipType::Armor) {
        std::string d = std::to_string(GetDurability());
        s += GC::Lang3("耐久度 ", "耐久度 ", "Durability ") + d + "%\n";
    }
    s += GC::Lang3("强化 ", "強化 ", "Enhance ") + std::to_string(m_enhanceNum) + "/" + std::to_string(GetEnhanceLimit()) +
         " \n";
    if (weapon) {
        std::string d = GC::GetFloatStr(e.m_attackDis);
        s += GC::m_language == Language::English ? "Attack Distance : " + d + "m\n"
                                                 : GC::Lang3("攻击距离  ", "攻擊距離  ", "") + d + "米\n";
    }
    if (e.m_career != EquipCareer::None)
        s += GC::Lang3("职业限制  ", "職業限製  ", "Career Restriction : ") + e.GetCareerStr() + "\n";

    const auto I = NumForm::Integer, F = NumForm::Fixed1;
    // The stat lines show the piece's own values without the wear factor, so a worn weapon still
    // lists its full attack.
    AddStat(s, m_attackVal, {"攻击力  ", "攻擊力  ", "Attack  ", I, "", true, false});
    AddStat(s, m_defenceVal, {"防御力  ", "防禦力  ", "Defence  ", I, "", true, false});
    AddStat(s, m_moveSpeed, {"移速  ", "移速  ", "Move Speed  ", F, "", true, false});
    AddStat(s, m_hpLimit, {"生命上限  ", "生命上限  ", "HP  ", I, "", true, false});
    AddStat(s, m_mpLimit, {"魔力上限  ", "魔力上限  ", "MP  ", I, "", true, false});
    AddStat(s, m_hpRecovery, {"生命恢复  ", "生命恢復  ", "HP Recovery  ", F, "", true, true});
    AddStat(s, m_mpRecovery, {"魔力恢复  ", "魔力恢復  ", "MP Recovery  ", F, "", true, false});
    static const char* const masterZh[5] = {"物理适性  ", "水系适性  ", "火系适性  ", "雷系适性  ", "暗系适性  "};
    static const char* const masterTc[5] = {"物理適性  ", "水系適性  ", "火系適性  ", "雷系適性  ", "暗系適性  "};
    static const char* const masterEn[5] = {"Physic Adapt  ", "Water Adapt  ", "Fire Adapt  ", "Thunder Adapt  ",
                                            "Dark Adapt  "};
    for (int i = 0; i < 5; ++i) AddStat(s, m_master[i], {masterZh[i], masterTc[i], masterEn[i], I, "", true, false});
    static const char* const immuneZh[5] = {"物理抗性  ", "水系抗性  ", "火系抗性  ", "雷系抗性  ", "暗系抗性  "};
    static const char* const immuneEn[5] = {"Physic Resist  ", "Water Resist  ", "Fire Resist  ", "Thunder Resist  ",
                                            "Dark Resist  "};
    for (int i = 0; i < 5; ++i) AddStat(s, m_immune[i], {immuneZh[i], immuneZh[i], immuneEn[i], I, "%", true, false});
    AddStat(s, m_lifeSteal, {"攻击吸血  ", "攻擊吸血  ", "Life Steal  ", I, "", false, false}, 0.001f);
    AddStat(s, m_poisonDamage, {"毒性伤害  ", "毒性傷害  ", "Poison Damage  ", I, "", false, false});
    AddStat(s, m_poisonResist, {"毒抗性  ", "毒抗性  ", "Poison Resist  ", I, "%", true, false});
    AddStat(s, m_criticalRate, {"暴击率  ", "暴擊率  ", "Crit Rate  ", I, "%", true, false});
    AddStat(s, m_criticalVal, {"暴击倍数  ", "暴擊倍數  ", "Crit Multiple  ", F, "", true, false});
    AddStat(s, m_dodge, {"闪避率  ", "閃避率  ", "Dodge  ", I, "%", true, false});
    AddStat(s, m_will, {"意志  ", "意誌  ", "Will  ", I, "", true, false});
    AddStat(s, m_agility, {"敏捷  ", "敏捷  ", "Agility  ", I, "", true, false});
    AddStat(s, m_intellect, {"智力  ", "智力  ", "Intellect  ", I, "", true, false});
    AddStat(s, m_summonHP, {"召唤物生命  ", "召喚物生命  ", "Summon HP  ", I, "", true, false});

    // Tells of the rule that CanExchange applies to pieces with a skill; shown in Simplified
    // Chinese only.
    if (GC::m_language == Language::Chinese && !e.m_skillID.empty()) s += "<color=#ff0000>野外不可更换</color>\n";
    if (m_magic != EquipMagic::None)
        s += GC::Lang3("[附魔] ", "[附魔] ", "[Enchanted] ") + GC::GetEnchantStr(m_magic) + "\n";
    return s + e.m_description.GetStr();
}
