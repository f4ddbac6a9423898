#pragma once
// A named story hook run by trigger volumes in the places. The type sets how often it may
// fire: 1 once a day, 2 once a game, 3 once a place visit, anything else unlimited.
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/EventCondition.h"

namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

class GameTrigger : public std::enable_shared_from_this<GameTrigger> {
public:
    std::string m_id;
    int m_type = 0;
    ListEC m_listEC;
    int m_triggerNum = 0;  // times fired in this career; saved

    static engine::JsonDocument m_jsonData;    // "GameTrigger"
    static engine::JsonDocument m_jsonDataEC;  // "GameTriggerEC"

    // Rebuilds GlobalCtrl::m_dicTrigger from "GameTrigger", then appends the EC rows.
    static void InitAll();
    // Makes this the current trigger (GlobalCtrl::m_curTrigger, which stays set) and runs
    // the EC list; true when a row fired. Throws StoryError as the EC rule does, `fired`
    // telling whether a row had fired before the error.
    bool ExecuteEC(bool* fired = nullptr);
    // The list that records this trigger as spent for its type, or null for unlimited.
    std::vector<std::string>* GetSpentList() const;
    // Whether any of the three spent lists holds `triggerID`.
    static bool IsSpent(const std::string& triggerID);

    // Every trigger's fire count back to 0 (a new game, and before a save is read).
    static void ClearRuntimeData();
    // The trigger section of the career file (GameTriggerSave.cpp): every trigger's id and
    // fire count in table order. Reading drops ids the table lacks.
    static void WriteToBinary(engine::BinaryWriter& writer);
    static void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
};
