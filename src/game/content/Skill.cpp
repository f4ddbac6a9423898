/*
 * Loads the skill table into GlobalCtrl::m_dicSkill and answers level-based questions about a
 * skill. Per-level columns are '/'-separated lists unpacked into fixed arrays, which the getters
 * then read by index. Two ways of counting meet here: levels run from 1 to 10, level indices from
 * 0 to 9, so check which one a method takes before calling it.
 */
#include "game/content/Skill.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument Skill::m_jsonData;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Skill::m_jsonData);

// Fills `out` with the first `count` parts of the cell, each turned into a number by `conv`. A
// list that is too short throws before anything is written, so no level is left silently at zero.
template <typename T, typename Conv>
void ReadLevels(const TableRow& r, const char* key, T* out, int count, Conv conv) {
    std::vector<std::string> parts = r.List(key, '/');
    if ((int)parts.size() < count)
        r.Fail(key, "needs " + std::to_string(count) + " entries separated by '/', has " +
                        std::to_string(parts.size()));
    for (int i = 0; i < count; ++i) out[i] = conv(parts[i]);  // extra entries are ignored
}

// `what` must not be empty, because an empty search text matches at every position and the loop
// would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        // Continues behind the inserted text, so a replacement that itself contains `what` is not
        // replaced again.
        pos += with.size();
    }
}
}  // namespace

void Skill::InitAll() {
    GlobalCtrl::m_dicSkill.clear();
    ForEachRow(m_jsonData, "Skill", [](const TableRow& r) {
        auto s = std::make_shared<Skill>();
        s->m_id = r.Str("id");
        s->m_name = r.Info("name");
        s->m_description = r.Info("description");
        s->m_iconID = r.Str("icon");
        s->m_multiplayerForbid = r.Bool("multiplayerForbid");
        s->m_useInMoving = r.Bool("useInMoving");
        s->m_isCommon = r.Bool("isCommon");
        int career = r.Int("career");
        bool known = career == 10 || career == 20 || career == 30 || career == 40 || career == 50 || career == 60;
        s->m_career = (PlayerCareer)career;  // an unknown one is no career's skill
        if (!known && !s->m_isCommon)  // a common skill's career is never read
            r.Warn("career", std::to_string(career) + " is not a career (10, 20, 30, 40, 50, 60)");
        // The inner lambda copies `key`, a parameter that is gone once the outer one returns, but
        // refers to `r`, which outlives both.
        auto toFloat = [&](const char* key) { return [&r, key](const std::string& t) { return r.ToFloat(key, t); }; };
        ReadLevels(r, "cd", s->m_cd, kLevelNum, toFloat("cd"));
        ReadLevels(r, "mp", s->m_mp, kLevelNum, toFloat("mp"));
        // One entry fewer than the other columns, since level 10 has no next level.
        ReadLevels(r, "upgrade", s->m_upgradeExp, kLevelNum - 1,
                   [&r](const std::string& t) { return r.ToInt("upgrade", t); });
        ReadLevels(r, "valueA", s->m_valueA, kLevelNum, toFloat("valueA"));
        ReadLevels(r, "valueB", s->m_valueB, kLevelNum, toFloat("valueB"));
        ReadLevels(r, "valueC", s->m_valueC, kLevelNum, toFloat("valueC"));
        if (!GlobalCtrl::m_dicSkill.emplace(s->m_id, s).second) r.Fail("id", "duplicate id");
    });
}

// Keeps array reads in bounds: -1 becomes 0 and 12 becomes 9.
int Skill::ClampIndex(int levelIndex) { return std::clamp(levelIndex, 0, kLevelNum - 1); }

int Skill::GetLevelFromExp(int exp) const {
    // Searches from the top so that the first threshold met is the highest one. With thresholds
    // 100 and 300 for levels 2 and 3 and larger ones after, 250 experience gives level 2.
    for (int level = kLevelNum; level >= 2; --level)
        if (exp >= m_upgradeExp[level - 2]) return level;
    return 1;
}

void Skill::GetValue(int levelIndex, float& valueA, float& valueB, float& valueC) const {
    int i = ClampIndex(levelIndex);
    valueA = m_valueA[i];
    valueB = m_valueB[i];
    valueC = m_valueC[i];
}

float Skill::GetCDAt(int levelIndex) const { return m_cd[ClampIndex(levelIndex)]; }
float Skill::GetMPAt(int levelIndex) const { return m_mp[ClampIndex(levelIndex)]; }

std::string Skill::GetRareStrAt(int level, int exp) const {
    level = std::clamp(level, 1, kLevelNum);
    std::string s = "Lv " + GlobalCtrl::GetNumStr(level);
    // The top level has no next threshold; reading one would go past the end of m_upgradeExp.
    if (level == kLevelNum) return s;
    // Entry level - 1 is the total for the next level: at level 3 it is m_upgradeExp[2], the
    // experience for level 4.
    return s + " [" + GlobalCtrl::GetNumStr(exp) + "/" + GlobalCtrl::GetNumStr(m_upgradeExp[level - 1]) + "]";
}

std::string Skill::GetDescriptionAt(int level) const {
    // Takes a level, not an index, hence the minus one; level 0 and below show the values of level
    // 1.
    int i = ClampIndex(level - 1);
    std::string text = m_description.GetStr();
    ReplaceAll(text, "VALUEA", GlobalCtrl::GetFloatStr(m_valueA[i]));
    ReplaceAll(text, "VALUEB", GlobalCtrl::GetFloatStr(m_valueB[i]));
    ReplaceAll(text, "VALUEC", GlobalCtrl::GetFloatStr(m_valueC[i]));
    int lang = (int)GlobalCtrl::m_language;
    // For a language value outside 0..2 only the description is returned, without the cool-down,
    // MP and flag lines.
    if (lang < 0 || lang > 2) return text;
    std::string s;
    s += GlobalCtrl::Lang3("冷却时间 ", "冷卻時間 ", "CD ") + GlobalCtrl::GetFloatStr(m_cd[i]) + "\n";
    s += GlobalCtrl::Lang3("魔力消耗 ", "魔力消耗 ", "MP Cost ") + GlobalCtrl::GetFloatStr(m_mp[i]) + "\n";
    if (m_useInMoving) s += GlobalCtrl::Lang3("移动中可发动", "移動中可發動", "Can use in moving.") + "\n";
    if (m_multiplayerForbid)
        s += GlobalCtrl::Lang3("[<color=#ff0000>多人联机禁用</color>]", "[<color=#ff0000>多人聯機禁用</color>]",
                               "[<color=#ff0000>Can not use in multiplayer.</color>]") +
             "\n";
    return s + text;
}

std::string Skill::GetSpritePath() const {
    // A refused icon name is logged with the skill's id and gives an empty path.
    if (!engine::Resources::IsSafeName(m_iconID)) {
        engine::LogWarning("skill " + m_id + ": icon name \"" + m_iconID + "\" refused");
        return "";
    }
    return "Image/SkillIcon/" + m_iconID;
}
