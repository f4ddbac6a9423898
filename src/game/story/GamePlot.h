#pragma once
// A named story arc. Its running state and result live in the player model; conditions
// test them, the plot-state event changes them.
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/content/EventCondition.h"

class GamePlot {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::vector<std::string> m_listCondition;  // start conditions
    ListEC m_listEC;

    static engine::JsonDocument m_jsonData;    // "Plot"
    static engine::JsonDocument m_jsonDataEC;  // "PlotEC"

    // Rebuilds GlobalCtrl::m_dicPlot from "Plot", then appends the "PlotEC" rows.
    static void InitAll();

    // Neither running nor finished, and its start conditions hold.
    bool CanActive() const;
};
