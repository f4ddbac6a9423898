/*
 * Builds the list of canyon waves from the rows of a JSON table, checking each row as it is read.
 * InitAll reads m_jsonData, so the table must be loaded first, and it clears the old list so that
 * a second call does not double the waves.
 */
#include "game/world/GameCanyon.h"

#include "engine/core/Statics.h"

#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument GameCanyon::m_jsonData;
std::vector<std::shared_ptr<GameCanyon>> GameCanyon::m_listCanyon;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameCanyon::m_jsonData, GameCanyon::m_listCanyon);
}  // namespace

void GameCanyon::InitMonsterFromString(const std::string& str) {
    m_listMonster = GlobalCtrl::TranStringToList(str, '/');
}

void GameCanyon::InitAll() {
    m_listCanyon.clear();
    ForEachRow(m_jsonData, "GameCanyon", [&](const TableRow& r) {
        auto wave = std::make_shared<GameCanyon>();
        wave->InitMonsterFromString(r.Str("monster"));
        // A wave with nothing to spawn would stop the defence mid-fight; refuse it here.
        if (wave->m_listMonster.empty()) r.Fail("monster", "a wave needs at least one monster id");
        for (const auto& id : wave->m_listMonster)
            if (id.empty()) r.Fail("monster", "empty monster id between '/'");
        wave->m_num[0] = r.Int("monsterNum1");
        wave->m_num[1] = r.Int("monsterNum2");
        // Together these checks keep the two counts a valid range: 2 and 5 pass, 3 and 2 are
        // reported, and equal counts are allowed.
        if (wave->m_num[0] < 1) r.Fail("monsterNum1", "a wave needs at least one monster");
        if (wave->m_num[1] < wave->m_num[0]) r.Fail("monsterNum2", "must not be below monsterNum1");
        wave->m_conversationID = r.Str("conversationID");
        // Waves keep the order of the table rows.
        m_listCanyon.push_back(wave);
    });
}
