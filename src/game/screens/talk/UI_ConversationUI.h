#pragma once
// The dialogue screen: plays a conversation line by line with the speaker's portrait and
// name, types each line out, offers up to five options after a line, and queues each
// line's and each chosen option's story events, waiting for the event queue to drain
// before it goes on. A click on the box (or anywhere), Space, Enter, Escape or the pad's
// A goes on.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/talk/TalkLayout.h"
#include "game/story/Conversation.h"

class DialogOption;

class UI_ConversationUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ConversationUI)
    static constexpr int kOptionCount = 5;

    static UI_ConversationUI* m_UI;
    static std::shared_ptr<Conversation> m_conversation;

    engine::Object* m_partOption = nullptr;
    engine::Button* m_buttonOption[kOptionCount] = {};
    engine::Text* m_textOption[kOptionCount] = {};
    talk::Side m_npcSide;     // m_partNPC, m_imageNPCCG, m_textNPCName, m_textNPCDialog
    talk::Side m_playerSide;  // m_partPlayer, m_imagePlayerCG, m_textPlayerName, m_textPlayerDialog

    int m_curIndex = 0;
    const OneDialog* m_curDialog = nullptr;
    bool m_playNext = false;
    bool m_judgeBegin = true;
    std::vector<std::shared_ptr<DialogOption>> m_listOption;
    talk::Typing m_typing;

    // Plays the conversation `convID`; an id the table lacks gives the error tip and
    // nothing opens. Over itself (a line's event jumping on) it restarts in place.
    static void ShowOne(const std::string& convID);
    // A jump into one of weighted, conditional entries (the story's dialogue jump).
    static void OpenUI(std::vector<ConversationCondition>& listCC, int type);

    void ButtonDialogPress();
    void ButtonOptionPress(int index);

    // Whether the typewriter runs (m_isPlaying).
    bool IsPlaying() const { return m_typing.IsPlaying(); }

    void Start() override { StartConversation(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void StartConversation();
    void UpdateDialog();
    void StartPlayDialog();
    void FinishLine();
    void RefreshOptionRow();
    void HideParts();
    void Close();
    bool IsLastLine() const;
    talk::Side& CurrentSide();
};
