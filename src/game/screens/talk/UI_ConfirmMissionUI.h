#pragma once
// The mission offer: the client types its request on its side of the box, and the hero
// answers Accept or Reject on the other; the hero's answer must be clicked away. With five
// missions already carried, the client says the hero looks busy and offers nothing.
#include <memory>
#include <string>

#include "game/core/UI_Base.h"
#include "game/screens/talk/TalkLayout.h"

class MissionObject;

class UI_ConfirmMissionUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ConfirmMissionUI)
    static constexpr int kMaxMissions = 5;

    static UI_ConfirmMissionUI* m_UI;
    static std::shared_ptr<MissionObject> m_mo;

    talk::Side m_npcSide;     // m_partNPC, m_imageNPCCG, m_textNPCName, m_textNPCDialog
    talk::Side m_playerSide;  // m_partPlayer, m_imagePlayerCG, m_textPlayerName, m_textPlayerDialog
    engine::Object* m_partOption = nullptr;
    engine::Text* m_textOption[2] = {};  // accept, reject
    engine::Button* m_buttonOption[2] = {};
    talk::Typing m_typing;
    bool m_showOption = false;

    static void OpenUI(const std::shared_ptr<MissionObject>& mo);
    void ButtonAcceptPress();
    void ButtonRejectPress();
    void ButtonDialogPress();
    void PlayNPCDialog(const std::string& dialog, bool showOption);
    void PlayPlayerDialog(const std::string& dialog);
    void PlayDialog(talk::Side& side, const std::string& dialog, bool showOption);
    bool IsPlayingDialog() const { return m_typing.IsPlaying(); }

    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    void ShowOnly(talk::Side& side);
    void SetTips(bool shown);
};
