/*
 * Loads the summon table into GlobalCtrl::m_dicSummon and builds the picture path of a summon
 * kind. Each row becomes one shared object, and a bad cell or a repeated id throws through
 * TableRow::Fail.
 */
#include "game/content/Summon.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument Summon::m_jsonData;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Summon::m_jsonData);
}  // namespace

void Summon::InitAll() {
    GlobalCtrl::m_dicSummon.clear();
    ForEachRow(m_jsonData, "Summon", [](const TableRow& r) {
        auto s = std::make_shared<Summon>();
        s->m_id = r.Str("id");
        s->m_name = r.Info("name");
        s->m_description = r.Info("description");
        s->m_iconID = r.Str("icon");
        // Uses the reduced reader because ReadFromRow would throw on the level, HP, attack and
        // other columns that a summon row does not carry.
        s->m_info.ReadSummonFromRow(r);
        if (!GlobalCtrl::m_dicSummon.emplace(s->m_id, s).second) r.Fail("id", "duplicate id");
    });
}

std::string Summon::GetSpritePath() const {
    // A refused icon name is logged with the summon's id and gives an empty path.
    if (!engine::Resources::IsSafeName(m_iconID)) {
        engine::LogWarning("summon " + m_id + ": icon name \"" + m_iconID + "\" refused");
        return "";
    }
    return "Image/SummonCG/" + m_iconID;
}
