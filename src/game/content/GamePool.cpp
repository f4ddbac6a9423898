#include "game/content/GamePool.h"

#include "engine/core/Statics.h"

#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument GamePool::m_jsonData;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GamePool::m_jsonData);

// "fishID/weight" with an integer weight and each fish once per season: the fishing screen
// would fail on either when it opens, so the cell is named here instead.
std::vector<std::string> ReadSeason(const TableRow& r, const char* key) {
    std::vector<std::string> list = r.List(key);
    std::vector<std::string> seen;
    for (const std::string& entry : list) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
        if (parts.size() != 2 || parts[0].empty()) r.Fail(key, "entry \"" + entry + "\" is not fishID/weight");
        if (r.ToInt(key, parts[1]) < 0) r.Fail(key, "entry \"" + entry + "\" has a negative weight");
        for (const std::string& s : seen)
            if (s == parts[0]) r.Fail(key, "fish " + parts[0] + " listed twice");
        seen.push_back(parts[0]);
    }
    return list;
}
}  // namespace

void GamePool::InitAll() {
    GlobalCtrl::m_dicPool.clear();
    ForEachRow(m_jsonData, "Pool", [](const TableRow& r) {
        auto p = std::make_shared<GamePool>();
        p->m_id = r.Str("id");
        p->m_listSpringFish = ReadSeason(r, "arySpringFish");
        p->m_listSummerFish = ReadSeason(r, "arySummerFish");
        p->m_listAutumnFish = ReadSeason(r, "aryAutumnFish");
        p->m_listWinterFish = ReadSeason(r, "aryWinterFish");
        if (!GlobalCtrl::m_dicPool.emplace(p->m_id, p).second) r.Fail("id", "duplicate id");
    });
}

const std::vector<std::string>& GamePool::GetListFish(GameSeason season) const {
    switch (season) {
        case GameSeason::Summer: return m_listSummerFish;
        case GameSeason::Autumn: return m_listAutumnFish;
        case GameSeason::Winter: return m_listWinterFish;
        default: return m_listSpringFish;
    }
}
