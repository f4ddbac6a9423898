#pragma once
// The retreat line: a fellow who has to leave a fight says so, typed out as a dialogue
// line; a click (or Space, Enter, Escape) shows it whole, and the next one closes it.
#include <memory>

#include "game/core/UI_Base.h"
#include "game/screens/talk/TalkLayout.h"

class NPC;

class UI_EscapeUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_EscapeUI)

    static UI_EscapeUI* m_UI;
    static std::shared_ptr<NPC> m_npc;

    talk::Side m_side;  // m_imageNPCCG, m_textNPCName, m_textNPCDialog, m_textTips
    talk::Typing m_typing;

    static void OpenUI(const std::shared_ptr<NPC>& npc);
    void ButtonDialogPress();
    bool IsPlayingDialog() const { return m_typing.IsPlaying(); }

    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
};
