#pragma once
// A choice offered at the end of a dialogue line.
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/content/EventCondition.h"

class DialogOption {
public:
    std::string m_id;
    TextInfo m_name;  // the button text
    std::vector<std::string> m_listCondition;  // offered only when it holds
    ListEC m_listEC;                           // run when picked

    static engine::JsonDocument m_jsonData;    // "DialogOption"
    static engine::JsonDocument m_jsonDataEC;  // "DialogOptionEC"

    // Rebuilds GlobalCtrl::m_dicDialogOption, then appends the "DialogOptionEC" rows.
    static void InitAll();

    // Picked: runs its EC list (ContentRunners.cpp).
    void ExecuteEC() const;
};
