#include "game/story/EventCondition.h"

#include "engine/core/Random.h"

int EventCondition::m_eventRandomVal = 0;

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
