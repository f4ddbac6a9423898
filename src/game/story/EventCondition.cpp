/*
 * Runs a list of if / else rows and queues the events of the rows that hold. The outcome of the
 * last row checked lives in GlobalCtrl::m_curConditionResult, which the next else row reads, so
 * the order of the rows matters. ExecuteListSafe wraps ExecuteList and turns a StoryError into a
 * log line.
 */
#include "game/content/EventCondition.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "game/core/GlobalCtrl.h"
#include "game/story/GameCondition.h"
#include "game/story/GameEvent.h"
#include "game/story/StoryError.h"

int EventCondition::m_eventRandomVal = 0;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(EventCondition::m_eventRandomVal);
}  // namespace

EventCondition EventCondition::FromRow(const TableRow& r) {
    EventCondition ec;
    ec.m_else = r.Bool("else");
    ec.m_refreshRandom = r.Bool("refreshRandom");
    ec.m_listCondition = r.List("condition");
    ec.m_listEvent = r.List("event");
    return ec;
}

void EventCondition::ExecuteRandom() {
    m_eventRandomVal = engine::Random::Range(0, 100);
}

bool EventCondition::ExecuteList(const std::vector<EventCondition>& list, bool* fired) {
    bool any = false;
    if (fired) *fired = false;
    for (const EventCondition& ec : list) {
        if (ec.m_refreshRandom) ExecuteRandom();
        // A skipped row leaves the result true, so one hit passes over the rest of its else chain:
        // with A true, else B and else C are both skipped.
        if (ec.m_else && GlobalCtrl::m_curConditionResult) continue;
        GlobalCtrl::m_curConditionResult = GameCondition::MeetCondition(ec.m_listCondition);
        if (!GlobalCtrl::m_curConditionResult) continue;
        any = true;
        if (fired) *fired = true;
        for (const std::string& id : ec.m_listEvent) {
            auto it = GlobalCtrl::m_dicEvent.find(id);
            if (it == GlobalCtrl::m_dicEvent.end() || !it->second)
                throw StoryError("错误：事件ID<" + id + ">不存在");
            GameEvent::AddToQueue(it->second);
        }
    }
    return any;
}

bool EventCondition::ExecuteListSafe(const std::vector<EventCondition>& list, std::string_view where) {
    bool fired = false;
    try {
        // fired is written through the pointer, so it stays true when a later event id throws;
        // events queued before that remain queued.
        ExecuteList(list, &fired);
    } catch (const StoryError& e) {
        engine::LogError(std::string(where) + ": " + e.what());
    }
    return fired;
}
