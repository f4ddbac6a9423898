/*
 * Shows an error tip for a conversation id not in the table and does nothing for a known one;
 * OpenUI only logs that it was reached.
 */
#include "game/story/UI_ConversationUI.h"

#include "game/core/GlobalCtrl.h"
#include "game/core/WaitingCalls.h"

void UI_ConversationUI::ShowOne(const std::string& convID) {
    if (GlobalCtrl::m_dicConversation.find(convID) == GlobalCtrl::m_dicConversation.end())
        GlobalCtrl::ShowCenterTips("错误：对话ID<" + convID + ">不存在", 2, false);
}

void UI_ConversationUI::OpenUI(const std::vector<ConversationCondition>& /*listCC*/, int /*type*/) {
    LogWaitingOnce("UI_ConversationUI::OpenUI");
}
