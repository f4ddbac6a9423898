#pragma once
// A conversation: an ordered script of lines with nested if / else-if condition levels,
// events after each line and options at the end of a line.
#include <array>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/content/EventCondition.h"

class OneDialog {
public:
    // 0 the player, 1 the current NPC, 3 the monster m_npcID, 4 events only,
    // anything else the NPC m_npcID.
    int m_speakerType = 0;
    std::string m_npcID;
    TextInfo m_dialog;  // "PLAYERNAME" stands for the player's name
    bool m_else = false;
    int m_conditionLevel = 0;  // 0..kMaxConditionLevel - 1
    std::vector<std::string> m_listCondition;
    std::vector<std::string> m_listOption;  // option ids, looked up when the line is shown
    ListEC m_listEC;
};

class Conversation {
public:
    static constexpr int kMaxConditionLevel = 5;

    std::string m_id;
    std::vector<OneDialog> m_listDialog;
    // Play state of the condition levels; cleared whenever the conversation starts.
    std::array<bool, kMaxConditionLevel> m_levelConditionComplete{};
    std::array<bool, kMaxConditionLevel> m_levelConditionResult{};

    static engine::JsonDocument m_jsonDataConversation;  // "ConversationInfo"
    static engine::JsonDocument m_jsonDataDialog;        // "Conversation"
    static engine::JsonDocument m_jsonDataEC;            // "DialogEC"

    // Rebuilds GlobalCtrl::m_dicConversation from "ConversationInfo", "Conversation" and
    // "DialogEC", in that order.
    static void InitAll();

    void ClearConditionResult();
};
