#pragma once
// One scripted story action, defined in "GameEvent" and named by id from EC rows and
// places. Events run one at a time off a first-in-first-out queue.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/content/EventCondition.h"

enum class GameEventType {
    PlayerValue = 0,
    BuyUI = 1,
    SellUI = 2,
    Common = 3,
    GetItem = 4,
    SynthesisUI = 5,
    EnhanceUI = 6,
    GetSkill = 7,
    JumpDialog = 8,
    PlotState = 9,
    NPCState = 10,
    LostItem = 11,
    RepairUI = 12,
    CookUI = 13,
    ForgeUI = 14,
    ScreenBlack = 15,
    SwitchObstacle = 16,
};

class GameEvent : public std::enable_shared_from_this<GameEvent> {
public:
    std::string m_id;
    GameEventType m_eventType = GameEventType::PlayerValue;
    int m_valueInt = 0;
    int m_valueInt2 = 0;
    int m_valueInt3 = 0;
    float m_valueFloat = 0;
    std::string m_strID;
    std::string m_strID2;
    TextInfo m_info;
    std::vector<std::string> m_listStr;           // "aryStr"
    std::vector<ConversationCondition> m_listCC;  // "GameEventCC" rows, for JumpDialog

    static engine::JsonDocument m_jsonData;    // "GameEvent"
    static engine::JsonDocument m_jsonDataCC;  // "GameEventCC"

    static std::deque<std::shared_ptr<GameEvent>> m_queueEvent;
    static bool m_isExecuting;

    // Rebuilds GlobalCtrl::m_dicEvent, then attaches the "GameEventCC" rows.
    static void InitAll();
    // A row naming no event is logged and skipped; the others attach in table order.
    static void AddGameEventCC();

    // The event is known to have an executor (types 0..16).
    bool HasKnownType() const;

    // The queue holds its records: a content rebuild cannot leave it pointing at discarded
    // ones. It is emptied (and the running flag cleared) on a return to the start screen and
    // when a mod is loaded or removed.
    static void AddToQueue(const std::shared_ptr<GameEvent>& event) { m_queueEvent.push_back(event); }
    // This event onto the queue (records are always owned by a shared_ptr).
    void AddToQueue() { m_queueEvent.push_back(shared_from_this()); }
    static void EndExecuting() { m_isExecuting = false; }
    static void ClearQueue();

    // Sets the running flag and runs the executor of the event's type. Every executor but
    // the black screen clears the flag first. A type outside 0..16 clears it and throws
    // StoryError, as an executor does on bad content; the queue shows the failure.
    void ExecuteEvent();

    // The executors (GameEventExecute.cpp).
    void ExecutePlayerValueChange();  // 0
    void ExecuteGetItem();            // 4
    void ExecuteSkillChange();        // 7
    void ExecuteJumpConversation();   // 8
    void ExecutePlotStateChange();    // 9
    void ExecuteNPCChange();          // 10
    void ExecuteLostItem();           // 11
    void ExecuteScreenBlack();        // 15
    void ExecuteSwitchObstacle();     // 16
    // 3: the common event, whose valueInt selects the action. The code that owns an action
    // (a screen the story may not include) registers it at start-up; a value nobody has
    // registered yet logs once and ends at once, showing nothing; a value past the table
    // (above kCommonValueMax or below 0) does nothing.
    void ExecuteCommonEvent();
    static constexpr int kCommonValueMax = 26;
    using CommonAction = std::function<void(const GameEvent&)>;
    static void SetCommonAction(int value, CommonAction action);
    static bool HasCommonAction(int value);
    // What a screen-opening event type opens; the screens register theirs at start-up.
    static void SetScreenAction(GameEventType type, CommonAction action);
    static bool HasScreenAction(GameEventType type);
    // Screen-opening events (1, 2, 5, 6, 12, 13, 14): the event ends and its screen opens.
    void ExecuteScreenEvent();
};
