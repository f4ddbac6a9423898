#include "game/story/GameTrigger.h"

#include "game/core/GlobalCtrl.h"

engine::JsonDocument GameTrigger::m_jsonData;
engine::JsonDocument GameTrigger::m_jsonDataEC;

void GameTrigger::InitAll() {
    auto& dic = GlobalCtrl::m_dicTrigger;
    dic.clear();
    ForEachRow(m_jsonData, "GameTrigger", [&](const TableRow& r) {
        auto trigger = std::make_shared<GameTrigger>();
        trigger->m_id = r.Str("id");
        trigger->m_type = r.Int("type");
        if (!dic.emplace(trigger->m_id, trigger).second) r.Fail("id", "duplicate id");
    });
    EventCondition::AddRows(m_jsonDataEC, "GameTriggerEC", "triggerID",
                            [&](const std::string& id, const TableRow&) {
                                auto it = dic.find(id);
                                return it == dic.end() ? nullptr : &it.value()->m_listEC;
                            });
}

void GameTrigger::ClearRuntimeData() {
    for (auto& [id, trigger] : GlobalCtrl::m_dicTrigger) trigger->m_triggerNum = 0;
}
