/*
 * Turns the cells of the tuning table into static values shared by the whole program. InitAll
 * hands each cell's text to the parser for its key, which splits it on '/' and, for waves and
 * difficulties, first on '@'. The parsers also work without a row; errors then come from the local
 * Fail. InitAll does not call Clear, so array entries that a new table leaves out keep their
 * earlier values unless Clear runs first.
 */
#include "game/content/GameValue.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/Monster.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

int GameValue::m_exp[99] = {};
int GameValue::m_adventureScore[5] = {};
std::vector<std::string> GameValue::m_listBoss[5];
float GameValue::m_difficultyFactor[5][4] = {};
std::string GameValue::m_godTrailConvID;
std::string GameValue::m_canyonSuccessConvID;
std::string GameValue::m_canyonFailConvID;
engine::JsonDocument GameValue::m_jsonData;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameValue::m_exp, GameValue::m_adventureScore, GameValue::m_listBoss,
                                                 GameValue::m_difficultyFactor, GameValue::m_godTrailConvID,
                                                 GameValue::m_canyonSuccessConvID, GameValue::m_canyonFailConvID,
                                                 GameValue::m_jsonData);

constexpr const char* kTable = "GameValue";

// Both paths leave by an error, so callers need no return or else after the call. Without a row,
// the ContentError can still name the table and the key.
[[noreturn]] void Fail(const TableRow* row, const char* key, const std::string& reason) {
    if (row) row->Fail(key, reason);
    throw ContentError(kTable, -1, "", key, reason);
}

// Bad text raises an error, so the initial 0 is never handed back as if it had been read.
int ToInt(const TableRow* row, const char* key, const std::string& text) {
    if (row) return row->ToInt(key, text);
    int v = 0;
    if (!engine::cell::ParseInt(text, v)) Fail(row, key, "\"" + text + "\" is not an integer");
    return v;
}

float ToFloat(const TableRow* row, const char* key, const std::string& text) {
    if (row) return row->ToFloat(key, text);
    float v = 0;
    if (!engine::cell::ParseFloat(text, v)) Fail(row, key, "\"" + text + "\" is not a number");
    return v;
}

// Entries beyond the parts given keep their earlier values.
template <size_t N>
void FillInts(int (&out)[N], const std::string& str, const TableRow* row, const char* key) {
    std::vector<std::string> parts = GlobalCtrl::TranStringToList(str, '/');
    // Checked before any write: six values for the five scores fail and leave the array as it was.
    if (parts.size() > N)
        Fail(row, key, std::to_string(parts.size()) + " values, at most " + std::to_string(N) + " allowed");
    // With "10/20/30" entries 0 to 2 are set and entry 3 onward is untouched. A part that is not
    // an integer raises an error after the parts before it were stored.
    for (size_t i = 0; i < parts.size(); ++i) out[i] = ToInt(row, key, parts[i]);
}
}  // namespace

void GameValue::InitExpFromString(const std::string& str, const TableRow* row) { FillInts(m_exp, str, row, "exp"); }

void GameValue::InitScoreFromString(const std::string& str, const TableRow* row) {
    FillInts(m_adventureScore, str, row, "score");
}

void GameValue::InitBossFromString(const std::string& str, const TableRow* row) {
    std::vector<std::string> waves = GlobalCtrl::TranStringToList(str, '@');
    // Too few waves fail before any list changes; waves past the fifth are ignored. "a@b/c@d@e@f"
    // gives wave 1 the two ids b and c, and each other wave one id.
    if (waves.size() < 5) Fail(row, "godTrail", std::to_string(waves.size()) + " waves, 5 needed");
    for (int i = 0; i < 5; ++i) m_listBoss[i] = GlobalCtrl::TranStringToList(waves[i], '/');
}

void GameValue::InitDifficultyFromString(const std::string& str, const TableRow* row) {
    std::vector<std::string> rows = GlobalCtrl::TranStringToList(str, '@');
    if (rows.size() < 5) Fail(row, "difficulty", std::to_string(rows.size()) + " difficulty rows, 5 needed");
    // Values are collected here first, so a bad number in a late row cannot leave
    // m_difficultyFactor half updated.
    float parsed[5][4];
    for (int d = 0; d < 5; ++d) {
        std::vector<std::string> cols = GlobalCtrl::TranStringToList(rows[d], '/');
        // Columns past the fourth are ignored, as are rows past the fifth.
        if (cols.size() < 4)
            Fail(row, "difficulty",
                 "difficulty row " + std::to_string(d) + " has " + std::to_string(cols.size()) + " values, 4 needed");
        for (int c = 0; c < 4; ++c) parsed[d][c] = ToFloat(row, "difficulty", cols[c]);
    }
    for (int d = 0; d < 5; ++d)
        for (int c = 0; c < 4; ++c) m_difficultyFactor[d][c] = parsed[d][c];
}

// Leaves m_jsonData loaded, so InitAll can fill the values again afterwards.
void GameValue::Clear() {
    for (int& v : m_exp) v = 0;
    for (int& v : m_adventureScore) v = 0;
    for (auto& l : m_listBoss) l.clear();
    for (auto& r : m_difficultyFactor)
        for (float& v : r) v = 0;
    m_godTrailConvID.clear();
    m_canyonSuccessConvID.clear();
    m_canyonFailConvID.clear();
}

void GameValue::InitAll() {
    ForEachRow(m_jsonData, kTable, [](const TableRow& r) {
        // The cells are stored one after another, so an error in "godTrail" leaves this row's
        // experience and scores already in place.
        InitExpFromString(r.Str("exp"), &r);
        InitScoreFromString(r.Str("score"), &r);
        InitBossFromString(r.Str("godTrail"), &r);
        InitDifficultyFromString(r.Str("difficulty"), &r);
        m_godTrailConvID = r.Str("godTrailConvID");
        m_canyonSuccessConvID = r.Str("canyonSuccessID");
        m_canyonFailConvID = r.Str("canyonFailID");
    });
    // Monsters and conversations are built before this table: name what a mod got wrong,
    // the challenge itself reports a missing id when it runs.
    for (int i = 0; i < 5; ++i)
        for (const std::string& id : m_listBoss[i])
            if (!GlobalCtrl::m_dicMonster.contains(id))
                engine::LogWarning("GameValue: god-trial wave " + std::to_string(i) + " names unknown monster \"" + id + "\"");
    // An empty id is passed over without a warning.
    for (const std::string* id : {&m_godTrailConvID, &m_canyonSuccessConvID, &m_canyonFailConvID})
        if (!id->empty() && !GlobalCtrl::m_dicConversation.contains(*id))
            engine::LogWarning("GameValue: unknown conversation \"" + *id + "\"");
}
