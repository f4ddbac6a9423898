#pragma once
// A named story hook run by trigger volumes in the places. The type sets how often it may
// fire: 1 once a day, 2 once a game, 3 once a place visit, anything else unlimited.
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/story/EventCondition.h"

namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

class GameTrigger {
public:
    std::string m_id;
    int m_type = 0;
    ListEC m_listEC;
    int m_triggerNum = 0;  // times fired in this career; saved

    static engine::JsonDocument m_jsonData;    // "GameTrigger"
    static engine::JsonDocument m_jsonDataEC;  // "GameTriggerEC"

    // Rebuilds GlobalCtrl::m_dicTrigger from "GameTrigger", then appends the EC rows.
    static void InitAll();
    // Every trigger's fire count back to 0 (a new game, and before a save is read).
    static void ClearRuntimeData();
    // The trigger section of the career file (GameTriggerSave.cpp): every trigger's id and
    // fire count in table order. Reading drops ids the table lacks.
    static void WriteToBinary(engine::BinaryWriter& writer);
    static void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
};
