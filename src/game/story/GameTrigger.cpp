/*
 * Builds the triggers in two passes, first the trigger rows and then the condition rows that
 * attach to them by trigger id. Firing goes through ExecuteEC, while GetSpentList maps a trigger's
 * type to the player list that records it. IsSpent searches those same three lists without regard
 * to type.
 */
#include "game/story/GameTrigger.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"

engine::JsonDocument GameTrigger::m_jsonData;
engine::JsonDocument GameTrigger::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameTrigger::m_jsonData, GameTrigger::m_jsonDataEC);
}  // namespace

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
                                // The condition rows find their list by trigger id, so the
                                // dictionary must be filled before this pass. An unknown id yields
                                // null instead of a list.
                                auto it = dic.find(id);
                                return it == dic.end() ? nullptr : &it.value()->m_listEC;
                            });
}

void GameTrigger::ClearRuntimeData() {
    // Resets the counts only; the spent lists in Player are left as they are.
    for (auto& [id, trigger] : GlobalCtrl::m_dicTrigger) trigger->m_triggerNum = 0;
}

bool GameTrigger::ExecuteEC(bool* fired) {
    // Set before the list runs, so its rows can already see the current trigger. shared_from_this
    // needs an object owned by a shared_ptr, which InitAll provides.
    GlobalCtrl::m_curTrigger = shared_from_this();
    return EventCondition::ExecuteList(m_listEC, fired);
}

std::vector<std::string>* GameTrigger::GetSpentList() const {
    switch (m_type) {
        case 1: return &Player::m_listTriggerDayOnce;
        case 2: return &Player::m_listTriggerOnce;
        case 3: return &Player::m_listTriggerPlaceOnce;
        default: return nullptr;
    }
}

bool GameTrigger::IsSpent(const std::string& id) {
    for (const auto* list : {&Player::m_listTriggerDayOnce, &Player::m_listTriggerOnce, &Player::m_listTriggerPlaceOnce})
        if (std::find(list->begin(), list->end(), id) != list->end()) return true;
    return false;
}
