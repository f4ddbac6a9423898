#include "game/content/NPCOption.h"

#include "engine/core/Statics.h"

#include "game/content/NPC.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument NPCOption::m_jsonData;
engine::JsonDocument NPCOption::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(NPCOption::m_jsonData, NPCOption::m_jsonDataEC);
}  // namespace

void NPCOption::InitAll() {
    NPC::m_listCommonOptionID.clear();
    GlobalCtrl::m_dicNPCOption.clear();
    ForEachRow(m_jsonData, "NPCOption", [](const TableRow& r) {
        auto o = std::make_shared<NPCOption>();
        o->m_id = r.Str("id");
        o->m_name = r.Info("name");
        o->m_description = r.Info("description");
        o->m_listCondition = r.List("condition");
        bool common = r.Text("type") == "1";
        if (!GlobalCtrl::m_dicNPCOption.emplace(o->m_id, o).second) r.Fail("id", "duplicate id");
        if (common) NPC::m_listCommonOptionID.push_back(o->m_id);
    });
    EventCondition::AddRows(m_jsonDataEC, "NPCOptionEC", "optionID",
                            [](const std::string& id, const TableRow&) -> std::vector<EventCondition>* {
                                auto it = GlobalCtrl::m_dicNPCOption.find(id);
                                return it == GlobalCtrl::m_dicNPCOption.end() ? nullptr : &it->second->m_listEC;
                            });
    // The menu looks each of an NPC's own options up; a wrong id is named here, on the NPC
    // row's cell, rather than when a player opens that menu. Each NPC row made one entry,
    // so the entry's position is its row.
    int row = 0;
    for (const auto& [id, npc] : GlobalCtrl::m_dicNPC) {
        for (const std::string& optionID : npc->m_listOptionID)
            if (!GlobalCtrl::m_dicNPCOption.count(optionID))
                throw ContentError("NPC", row, id, "option", "no NPC option with id \"" + optionID + "\"");
        ++row;
    }
}
