#pragma once
// A conversation: an ordered script of lines with nested if / else-if condition levels,
// events after each line and options at the end of a line.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/content/EventCondition.h"

class Conversation;
class DialogOption;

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

    bool IsEventOnly() const { return m_speakerType == 4; }
    // The level rule: whether this line plays, given the lines of `conversation` met so
    // far; updates the conversation's level state. A level outside the state arrays never
    // plays (the table check warned about it).
    bool MeetCondition(Conversation& conversation) const;
    // The text in the current language with every "PLAYERNAME" replaced by the hero's name.
    std::string GetFinalDialog() const;
    // Empties `listOption`, then appends the line's options whose conditions hold now, in
    // the line's order; an id no option has is skipped (the table check warned about it).
    void GetListOption(std::vector<std::shared_ptr<DialogOption>>& listOption) const;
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
    // True when the line at `index` is to be skipped (the negation of its level rule).
    bool JumpDialog(int index);

    // One conversation id out of weighted, conditional entries: each entry's conditions are
    // evaluated in order (the result kept as the last condition result) and an entry that
    // holds counts its weight; one is drawn from the player's second random queue. With
    // `type` 1 the chosen entry's weight becomes 1 for the rest of the run. Empty, with the
    // tip "无法跳转任何对话", when no entry holds.
    static std::string ChooseConversation(std::vector<ConversationCondition>& listCC, int type);
    // After the options are built: a line's option id that names no option is a warning
    // naming its cell, so the author hears of it before playing.
    static void CheckOptionIDs();
};
