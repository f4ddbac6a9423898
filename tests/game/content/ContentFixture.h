#pragma once
// Small helpers for the content tests: rows written from key lists, whole builds from
// in-memory tables, and captured log lines.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "game/core/GlobalCtrl.h"

namespace test {

using Cells = std::vector<std::pair<std::string, std::string>>;

// One JSON row: every key of `keys` with "0" (texts: the key's own name), then `cells`
// replacing or adding values. A cell whose value is "<drop>" is left out of the row.
inline std::string Row(const std::vector<std::string>& keys, const Cells& cells) {
    std::vector<std::pair<std::string, std::string>> row;
    for (const auto& k : keys) row.emplace_back(k, "0");
    for (const auto& [k, v] : cells) {
        bool found = false;
        for (auto& [rk, rv] : row)
            if (rk == k) rv = v, found = true;
        if (!found) row.emplace_back(k, v);
    }
    std::string s = "{";
    for (const auto& [k, v] : row) {
        if (v == "<drop>") continue;
        if (s.size() > 1) s += ",";
        s += "\"" + engine::JsonEscape(k) + "\":\"" + engine::JsonEscape(v) + "\"";
    }
    return s + "}";
}

inline std::string Table(const std::vector<std::string>& rows) {
    std::string s = "[";
    for (size_t i = 0; i < rows.size(); ++i) s += (i ? "," : "") + rows[i];
    return s + "]";
}

inline std::vector<std::string> WithText(std::vector<std::string> keys, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        keys.push_back(t);
        keys.push_back(std::string(t) + "Tc");
        keys.push_back(std::string(t) + "En");
    }
    return keys;
}

inline std::vector<std::string> EquipmentKeys() {
    std::vector<std::string> k = WithText({"id", "icon", "forbidAds", "sortType", "rare", "price", "equipType",
                                           "battleAttribute", "attackDis", "career", "specialEffect",
                                           "specialEffectVal", "attackVal", "defenceVal", "moveSpeed", "hpLimit",
                                           "mpLimit", "hpRecovery", "mpRecovery", "lifeSteal", "poisonDamage",
                                           "poisonResist", "criticalRate", "criticalVal", "will", "agility",
                                           "intellect", "dodge", "summonHP", "enhanceLimit"},
                                          {"name", "description"});
    for (int i = 1; i <= 5; ++i) {
        k.push_back("master" + std::to_string(i));
        k.push_back("immune" + std::to_string(i));
        for (const char* b : {"enhanceMasterMin", "enhanceMasterMax", "enhanceImmuneMin", "enhanceImmuneMax"})
            k.push_back(b + std::to_string(i));
    }
    for (const char* b : {"enhanceAttackVal", "enhanceDefenceVal", "enhanceMoveSpeed", "enhanceHPLimit",
                          "enhanceMPLimit", "enhanceHPRecovery", "enhanceMPRecovery", "enhanceLifeSteal",
                          "enhanceCriticalRate", "enhanceCriticalVal", "enhancePoisonResist", "enhancePoisonDamage",
                          "enhanceWill", "enhanceAgility", "enhanceIntellect", "enhanceDodge", "enhanceSummonHP"}) {
        k.push_back(std::string(b) + "1");
        k.push_back(std::string(b) + "2");
    }
    k.push_back("material");
    return k;
}

inline std::vector<std::string> DrugKeys() {
    std::vector<std::string> k = WithText(
        {"id", "icon", "sortType", "rare", "price", "type", "canSynthesis", "duration", "hpRecovery", "mpRecovery",
         "hpRecoveryPercent", "mpRecoveryPercent", "attackVal", "defenceVal", "exp", "expLevelLimit", "hpLimit",
         "hpLimitLimit", "mpLimit", "mpLimitLimit", "attackValForever", "attackValForeverLimit", "defenceValForever",
         "defenceValForeverLimit", "poisonResist", "poisonResistLimit"},
        {"name", "description"});
    for (int i = 1; i <= 5; ++i)
        for (const char* b : {"master", "masterLimit", "immune", "immuneLimit"}) k.push_back(b + std::to_string(i));
    return k;
}

inline std::vector<std::string> MaterialKeys() {
    return WithText({"id", "icon", "price", "type", "rare", "enhanceRare", "successRate", "effectFactor",
                     "changeWeaponAttribute", "battleAttribute", "baseID", "baseNum"},
                    {"name", "description"});
}

inline std::vector<std::string> SpecialItemKeys() {
    return WithText({"id", "icon", "price", "rare", "type", "farmType", "value", "value2", "canEat", "ingredient",
                     "condition"},
                    {"name", "description"});
}

inline std::vector<std::string> ECKeys(const char* owner) {
    return {owner, "else", "refreshRandom", "condition", "event"};
}

// Loads the given table texts (every other table "[]") and runs the whole build.
inline void Build(const std::map<std::string, std::string>& tables) {
    GlobalCtrl::m_contentError.reset();
    GlobalCtrl::m_finishInitJson.store(false);  // so a test sees this build set it
    try {
        GlobalCtrl::ReadTables([&](const std::string& name) -> std::optional<std::string> {
            auto it = tables.find(name);
            return it == tables.end() ? std::string("[]") : it->second;
        });
    } catch (const ContentError& e) {
        GlobalCtrl::m_contentError = e;
        return;
    }
    GlobalCtrl::InitAllDictionaryThread();
}

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() { engine::SetLogSink(&LogCapture::Sink, this); }
    ~LogCapture() { engine::SetLogSink(nullptr, nullptr); }
    bool Contains(const std::string& part) const {
        for (const auto& l : m_lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> m_lines;

private:
    static void Sink(engine::LogLevel, std::string_view m, void* self) {
        static_cast<LogCapture*>(self)->m_lines.emplace_back(m);
    }
};

}  // namespace test
