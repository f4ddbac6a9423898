/*
 * Gives the content tests a way to run the real table build on rows they make up. A test picks a
 * key list, turns it into JSON rows with the helpers from TestTables.h, and passes the table texts
 * by name to Build. Build reads them through GlobalCtrl and leaves the results in static members,
 * where the test looks for either the built items or a stored ContentError. Since that state is
 * static, each Build starts by clearing the error and the finished flag of the one before.
 */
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
#include "game/TestTables.h"

namespace test {

using testutil::Cells;
using testutil::Row;
using testutil::Table;

// Each text column stands for three keys, so "name" adds name, nameTc and nameEn after the plain
// keys. The list is taken by value, so callers can go on appending to the result.
inline std::vector<std::string> WithText(std::vector<std::string> keys, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        keys.push_back(t);
        keys.push_back(std::string(t) + "Tc");
        keys.push_back(std::string(t) + "En");
    }
    return keys;
}

// The skill keys are left out on purpose: a row without them must load, and tests that need them
// add the cells themselves.
inline std::vector<std::string> EquipmentKeys() {
    std::vector<std::string> k = WithText({"id", "icon", "forbidAds", "sortType", "rare", "price", "equipType",
                                           "battleAttribute", "attackDis", "career", "specialEffect",
                                           "specialEffectVal", "attackVal", "defenceVal", "moveSpeed", "hpLimit",
                                           "mpLimit", "hpRecovery", "mpRecovery", "lifeSteal", "poisonDamage",
                                           "poisonResist", "criticalRate", "criticalVal", "will", "agility",
                                           "intellect", "dodge", "summonHP", "enhanceLimit"},
                                          {"name", "description"});
    // Numbered keys run from 1 to 5, while the built items hold them in arrays from 0, so master3
    // ends up in m_master[2].
    for (int i = 1; i <= 5; ++i) {
        k.push_back("master" + std::to_string(i));
        k.push_back("immune" + std::to_string(i));
        for (const char* b : {"enhanceMasterMin", "enhanceMasterMax", "enhanceImmuneMin", "enhanceImmuneMax"})
            k.push_back(b + std::to_string(i));
    }
    // These stems come in pairs, such as enhanceAttackVal1 and enhanceAttackVal2, read into
    // elements 0 and 1 of one array.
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

// The owner column differs by table: equipID in EquipmentEC, itemID in SpecialItemEC. The other
// four keys are shared.
inline std::vector<std::string> ECKeys(const char* owner) {
    return {owner, "else", "refreshRandom", "condition", "event"};
}

// Loads the given table texts (every other table "[]") and runs the whole build.
inline void Build(const std::map<std::string, std::string>& tables) {
    // An error left by an earlier build in the same test would otherwise look like a failure of
    // this one.
    GlobalCtrl::m_contentError.reset();
    GlobalCtrl::m_finishInitJson.store(false);  // so a test sees this build set it
    try {
        // The reader answers for every name, giving an empty array for tables the test did not
        // supply, so no table counts as absent.
        GlobalCtrl::ReadTables([&](const std::string& name) -> std::optional<std::string> {
            auto it = tables.find(name);
            return it == tables.end() ? std::string("[]") : it->second;
        });
    } catch (const ContentError& e) {
        // Kept where the tests look for it. The return skips the second stage, which would
        // otherwise work on tables that were not all read.
        GlobalCtrl::m_contentError = e;
        return;
    }
    GlobalCtrl::InitAllDictionaryThread();
}

using testutil::LogCapture;

}  // namespace test
