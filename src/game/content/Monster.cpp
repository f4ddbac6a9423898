/*
 * Builds the monster kinds from their table and works out the figures that depend on the state of
 * the game: growth, HP, attack, defence, drop weights and the description. InitAll fills
 * GlobalCtrl::m_dicMonster first and attaches the death conditions after it, since those rows look
 * up their monster by id. GetGrowth supplies the growth value that the HP and attack formulas
 * take. GetDicDrop and GetDescriptionFor work on the drops checked at load and write into shared
 * static buffers, so two threads must not run them at the same time.
 */
#include "game/content/Monster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "game/content/CommonItem.h"
#include "game/content/RowRules.h"
#include "game/content/TableRow.h"

DicWeight Monster::m_dicDrop;
std::vector<std::string> Monster::m_listDropID;
std::vector<int> Monster::m_listDropWeight;
std::string Monster::m_stringBuilder;
engine::JsonDocument Monster::m_jsonData;
engine::JsonDocument Monster::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Monster::m_dicDrop, Monster::m_listDropID, Monster::m_listDropWeight,
                                                 Monster::m_stringBuilder, Monster::m_jsonData, Monster::m_jsonDataEC);

// A drop entry is "itemID/weight"; a broken one would only surface when the monster dies,
// so it is refused here, where the cell can still be named.
std::vector<std::pair<std::string, int>> ReadDrops(const TableRow& r, const std::vector<std::string>& list) {
    std::vector<std::pair<std::string, int>> drops;
    for (const std::string& entry : list) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
        if (parts.size() != 2) r.Fail("drop", "entry \"" + entry + "\" is not itemID/weight");
        int weight = r.ToInt("drop", parts[1]);
        if (weight < 0) r.Fail("drop", "entry \"" + entry + "\" has a negative weight");
        // Duplicates are refused because GetDicDrop uses the id as its key, where a second entry
        // would overwrite the weight of the first. The empty id may also appear only once.
        for (const auto& d : drops)
            if (d.first == parts[0])
                r.Fail("drop", parts[0].empty() ? "two entries without an item" : "item " + parts[0] + " listed twice");
        drops.emplace_back(parts[0], weight);
    }
    return drops;
}
}  // namespace

void Monster::InitAll() {
    GlobalCtrl::m_dicMonster.clear();
    ForEachRow(m_jsonData, "Monster", [](const TableRow& r) {
        auto m = std::make_shared<Monster>();
        m->m_id = r.Str("id");
        m->m_name = r.Info("name");
        m->m_description = r.Info("description");
        m->m_iconID = r.Str("icon");
        m->m_info.ReadFromRow(r);
        m->m_battleAttribute = RowEnum<BattleAttribute>(r, "battleAttribute", 0, 4);
        m->m_type = RowEnumOrWarn<MonsterType>(r, "type", 0, 3);
        m->m_isDemon = r.Bool("isDemon");
        m->m_isBoss = r.Bool("isBoss");
        m->m_listDrop = r.List("drop");
        m->m_drops = ReadDrops(r, m->m_listDrop);
        m->m_exp = r.Int("exp");
        m->m_money = r.Int("money");
        m->m_growthFactor = r.Float("growthFactor");
        m->m_growthLimit = r.Float("growthLimit");
        m->m_deathFactor = r.Float("deathFactor");
        m->m_deathLimit = r.Float("deathLimit");
        m->m_strLevel = "Lv" + std::to_string(m->m_info.m_level);
        // emplace does not replace an existing key, so without this test the second row with the
        // same id would be lost silently.
        if (!GlobalCtrl::m_dicMonster.emplace(m->m_id, m).second) r.Fail("id", "duplicate id");
    });
    // Has to follow the loop above, which creates the monsters. The callback gives AddRows the
    // list to append to, or null when no monster has the id.
    EventCondition::AddRows(m_jsonDataEC, "MonsterEC", "monsterID",
                            [](const std::string& id, const TableRow&) -> std::vector<EventCondition>* {
                                auto it = GlobalCtrl::m_dicMonster.find(id);
                                return it == GlobalCtrl::m_dicMonster.end() ? nullptr : &it->second->m_listDeathEC;
                            });
}

float Monster::GetGrowth(int day, bool isPlus, int killNum) const {
    int periods = day / (isPlus ? 10 : 30);
    float cap = isPlus ? m_growthLimit * 10 : m_growthLimit;
    float g = std::min(m_growthFactor * (float)periods, cap);
    if (m_isBoss) {
        float killCap = isPlus ? m_deathLimit * 10 : m_deathLimit;
        g += std::min(m_deathFactor * (float)killNum, killCap);
    }
    return g;
}

// Base 100, growth 0.5 and factor 2 give 100 x 1.5 x 2 + 0.1 = 300.1.
double Monster::GetHPLimitFor(float growth, float hpFactor) const {
    return m_info.m_hpLimit * (1.0 + (double)growth) * (double)hpFactor + 0.1;
}

float Monster::GetAttackValFor(float growth, float ordinaryFactor, float bossFactor) const {
    return (1 + growth) * m_info.m_attackVal * (m_isBoss ? bossFactor : ordinaryFactor);
}

// A flat bonus: growth does not enter, unlike HP and attack.
float Monster::GetDefenceValFor(GameDifficulty difficulty) const {
    if (difficulty == GameDifficulty::Hard) return m_info.m_defenceVal + 5;
    if (difficulty == GameDifficulty::VeryHard) return m_info.m_defenceVal + 10;
    return m_info.m_defenceVal;
}

const DicWeight& Monster::GetDicDrop(const std::vector<std::string>& listDropS) const {
    m_dicDrop.clear();
    for (const auto& [id, weight] : m_drops) {
        // The empty id is exempt from the filter, so the weight for "no drop" stays. Leaving an
        // item out shrinks the total: with A 10, B 30 and empty 60, owning A moves B from 30 in
        // 100 to 30 in 90.
        if (!id.empty() && std::find(listDropS.begin(), listDropS.end(), id) != listDropS.end()) continue;
        m_dicDrop[id] = weight;
    }
    return m_dicDrop;
}

std::string Monster::GetDescriptionFor(bool isMutant, int dropFactor) const {
    m_stringBuilder = m_description.GetStr();
    if (m_drops.empty()) return m_stringBuilder;
    m_stringBuilder += GlobalCtrl::m_language == Language::English ? " Drop: " : " 掉落: ";
    m_listDropID.clear();
    m_listDropWeight.clear();
    long long total = 0;
    for (const auto& [id, weight] : m_drops) {
        long long w = weight;
        if (!id.empty()) {
            // Only real items are scaled; scaling the empty entry too would cancel out and change
            // no chance. Item weight 2 against empty 98 is 2%; for a mutant with drop factor 1 it
            // is 60 of 158, shown as 38%.
            w *= dropFactor;
            if (isMutant) w *= 30;
        }
        total += w;
        if (!id.empty()) {
            m_listDropID.push_back(id);
            // Clamped only for the int list; total keeps the full long long value.
            m_listDropWeight.push_back((int)std::min<long long>(w, INT32_MAX));
        }
    }
    for (size_t i = 0; i < m_listDropID.size(); ++i) {
        int percent = 0;
        // Adding 0.5 before floor rounds to the nearest whole percent. The test on total avoids a
        // division by zero when all weights are 0.
        if (total > 0) percent = (int)std::floor((double)m_listDropWeight[i] * 100.0 / (double)total + 0.5);
        // A rare drop, such as 1 in 1000, shows 1% and not 0%, so the displayed figures need not
        // add up to 100.
        percent = std::max(percent, 1);
        const CommonItem* item = GlobalCtrl::GetCommonItem(m_listDropID[i]);
        // A drop naming no item shows its id rather than failing the whole screen.
        std::string name = item ? item->GetName() : m_listDropID[i];
        m_stringBuilder += " [" + name + " " + GlobalCtrl::GetNumStr(percent) + "%] ";
    }
    return m_stringBuilder;
}

std::string Monster::GetTypeStr() const {
    switch (m_type) {
        case MonsterType::Robber: return GlobalCtrl::Lang3("山贼", "山賊", "Robber");
        case MonsterType::Dragon: return GlobalCtrl::Lang3("龙", "龍", "Dragon");
        case MonsterType::Undead: return GlobalCtrl::Lang3("不死族", "不死族", "Undead");
        default: return "";
    }
}

std::string Monster::GetSpritePath() const {
    // The icon name comes from a table that a mod can replace, so it is checked before it becomes
    // part of a path.
    if (!engine::Resources::IsSafeName(m_iconID)) {
        engine::LogWarning("monster " + m_id + ": icon name \"" + m_iconID + "\" refused");
        return "";
    }
    return "Image/MonsterCG/" + m_iconID;
}
