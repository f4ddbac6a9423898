/*
 * Rebuilds the shared tip list from its table, making one record per row with its texts in all
 * languages left for TextInfo to choose from.
 */
#include "game/content/GameTips.h"

#include "engine/core/Statics.h"

#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument GameTips::m_jsonData;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameTips::m_jsonData);
}  // namespace

void GameTips::InitAll() {
    // Emptied first, so a second call replaces the tips instead of doubling them.
    GlobalCtrl::m_listTips.clear();
    ForEachRow(m_jsonData, "GameTips", [](const TableRow& r) {
        auto t = std::make_shared<GameTips>();
        t->m_id = r.Str("id");
        t->m_name = r.Info("name");
        t->m_description = r.Info("description");
        GlobalCtrl::m_listTips.push_back(t);
    });
}
