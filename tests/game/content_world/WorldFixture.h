/*
 * Builds the JSON table texts that the world tests load, in three steps. A key list names the
 * columns of a table, cells give the values that matter to a test, and the parsed text goes into a
 * holder's static document before its InitAll runs. The key lists share two helpers, one that adds
 * the three language columns of each text and one that adds the stat block. The language is global
 * state, so a scope object changes it and puts it back.
 */
#pragma once
// Rows for the world tables (skills, summons, monsters, NPCs, options, places, pools,
// tips) written from key lists, and the table texts parsed into their holders.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/resources/Json.h"
#include "game/core/GlobalCtrl.h"
#include "game/TestTables.h"

namespace world {

using testutil::Cells;
using testutil::Row;
using testutil::Table;

// EXPECT is used because googletest's ASSERT macros need a function returning void. A text that
// does not parse therefore marks the test as failed, and the invalid document is still returned.
inline engine::JsonDocument Doc(const std::string& text) {
    std::string error;
    engine::JsonDocument d = engine::JsonDocument::Parse(text, &error);
    EXPECT_TRUE(d.IsValid()) << error;
    return d;
}

// Each text becomes three columns: "name" adds "name", "nameTc" and "nameEn". The bare key holds
// the simplified Chinese text.
inline std::vector<std::string> WithText(std::vector<std::string> keys, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        keys.push_back(t);
        keys.push_back(std::string(t) + "Tc");
        keys.push_back(std::string(t) + "En");
    }
    return keys;
}

// The stat columns shared by monsters and NPCs, put after the table's own keys.
inline std::vector<std::string> StatKeys(std::vector<std::string> keys) {
    for (const char* k : {"level", "hpLimit", "mpLimit", "hpRecovery", "mpRecovery", "attackVal", "defenceVal",
                          "moveSpeed", "poisonDamage", "poisonResist", "criticalRate", "criticalVal", "dodge"})
        keys.push_back(k);
    for (int i = 1; i <= 5; ++i) keys.push_back("immune" + std::to_string(i));
    return keys;
}

inline std::vector<std::string> SkillKeys() {
    return WithText({"id", "icon", "multiplayerForbid", "useInMoving", "isCommon", "career", "cd", "mp", "upgrade",
                     "valueA", "valueB", "valueC"},
                    {"name", "description"});
}

inline std::vector<std::string> MonsterKeys() {
    return StatKeys(WithText({"id", "icon", "battleAttribute", "type", "isDemon", "isBoss", "drop", "exp", "money",
                              "growthFactor", "growthLimit", "deathFactor", "deathLimit"},
                             {"name", "description"}));
}

inline std::vector<std::string> NPCKeys() {
    return StatKeys(WithText({"id", "icon", "battleAttribute", "race", "career", "careerLevel", "gender",
                              "growthFactor", "growthLimit", "placeID", "pos", "showPossibility", "option"},
                             {"name", "description"}));
}

inline std::vector<std::string> OptionKeys() { return WithText({"id", "condition", "type"}, {"name", "description"}); }

inline std::vector<std::string> PlaceKeys() {
    return WithText({"id", "type", "sceneName", "poisonDamage", "strengthCost", "condition", "monster", "boss"},
                    {"name", "description", "unlockCondition"});
}

// The first column carries the id of the owner, and its name differs by table, so the caller gives
// it.
inline std::vector<std::string> ECKeys(const char* owner) { return {owner, "else", "refreshRandom", "condition", "event"}; }

// A text triple for the row.
inline Cells Texts(const std::string& key, const std::string& zh, const std::string& tc, const std::string& en) {
    return {{key, zh}, {key + "Tc", tc}, {key + "En", en}};
}

// Appends without merging, so a key in both lists stays twice, with the one from `b` last.
inline Cells operator+(Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Restores the language when a test changes it.
class LanguageScope {
public:
    // The old language is saved in the initializer, before the body overwrites it. Give the scope
    // a name: an unnamed temporary would restore the language at the end of its own statement.
    explicit LanguageScope(Language l) : m_saved(GlobalCtrl::m_language) { GlobalCtrl::m_language = l; }
    ~LanguageScope() { GlobalCtrl::m_language = m_saved; }

private:
    Language m_saved;
};

}  // namespace world
