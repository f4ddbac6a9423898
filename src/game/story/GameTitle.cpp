/*
 * Rebuilds the title dictionary and the ordered title list from the table's rows. Both hold the
 * same shared title objects, so they are emptied together before the first row is read.
 */
#include "game/story/GameTitle.h"

#include "engine/core/Statics.h"

#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument GameTitle::m_jsonData;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameTitle::m_jsonData);
}  // namespace

void GameTitle::InitAll() {
    auto& dic = GlobalCtrl::m_dicTitle;
    dic.clear();
    GlobalCtrl::m_listTitle.clear();
    ForEachRow(m_jsonData, "GameTitle", [&](const TableRow& r) {
        auto title = std::make_shared<GameTitle>();
        title->m_id = r.Str("id");
        title->m_name = r.Info("name");
        title->m_description = r.Info("description");
        title->m_condition = r.Info("condition");
        int career = r.Int("career");
        // Careers 0, 10, 20 and so on up to 60 pass; 25 is reported because 25 % 10 leaves 5.
        if (career < 0 || career > 60 || career % 10 != 0) r.Warn("career", "is not 0 or a career 10..60");
        title->m_career = (EquipCareer)career;
        if (!dic.emplace(title->m_id, title).second) r.Fail("id", "duplicate id");
        GlobalCtrl::m_listTitle.push_back(title);
    });
}
