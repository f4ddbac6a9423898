#pragma once
// One row of an event-condition (EC) table: when the condition list holds, the event ids
// go on the story event queue. Every owner kind (plots, triggers, dialogue lines and
// options, equipment, NPCs, monsters, special items, NPC options) keeps an ordered list
// of these; the order of the rows is the order they run in.
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TableRow.h"

class EventCondition {
public:
    bool m_else = false;           // "else" = "1": looked at only when the last result was false
    bool m_refreshRandom = false;  // "refreshRandom" = "1": draw m_eventRandomVal first
    std::vector<std::string> m_listCondition;  // "condition", '@'-separated items
    std::vector<std::string> m_listEvent;      // "event", '@'-separated story event ids

    // Shared random value 0..99 read by the condition key "EC随机数(0-99)"; 0 until drawn.
    static int m_eventRandomVal;

    // Reads the four EC columns of a row. Event ids are kept as written: they are looked
    // up only when the row fires, so a table may name events defined later or by a mod.
    static EventCondition FromRow(const TableRow& r);

    // Appends each row of an EC table to its owner's list, in table order. `find(ownerID,
    // row)` returns the owner's `std::vector<EventCondition>*`, or nullptr when there is no
    // such owner, which stops the load naming the owner cell.
    template <typename Find>
    static void AddRows(const engine::JsonDocument& doc, std::string_view table, std::string_view ownerKey,
                        Find&& find) {
        ForEachRow(doc, table, [&](const TableRow& r) {
            std::string owner = r.Str(ownerKey);
            std::vector<EventCondition>* list = find(owner, r);
            if (!list) r.Fail(ownerKey, "no record with id \"" + owner + "\"");
            list->push_back(FromRow(r));
        });
    }

    // Draws a new m_eventRandomVal, uniform in 0..99.
    static void ExecuteRandom();

    // Runs an EC list by the rule every owner shares, row by row: a refreshRandom row draws
    // first (also when it is then skipped); an else row is skipped while the last result
    // (GlobalCtrl::m_curConditionResult, never reset between lists) is true; any other row
    // is evaluated and its result stored; a row that holds has fired and queues its events
    // in order. Returns whether any row fired. An event id no event has throws StoryError
    // at that row, the events before it staying queued; `fired` then tells whether a row
    // had fired.
    static bool ExecuteList(const std::vector<EventCondition>& list, bool* fired = nullptr);
    // For callers outside the story event queue: a StoryError ends the run with a log line
    // naming `where`; returns whether a row had fired.
    static bool ExecuteListSafe(const std::vector<EventCondition>& list, std::string_view where);
};

using ListEC = std::vector<EventCondition>;

// One weighted conversation entry of a jump-to-conversation story event ("GameEventCC").
class ConversationCondition {
public:
    int m_weight = 1;
    std::vector<std::string> m_listCondition;
    std::string m_conversationID;
};
