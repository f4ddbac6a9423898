#pragma once
// The goddess screen: it greets a new hero, grants one of three starting skills and sends
// the hero home (type 0), or revives a fallen hero at home while lives remain and ends
// the run when none are left (type 1). Her lines are typed out; a click on the frame goes
// on once a line is complete. Escape does nothing here.
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/core/TypedLine.h"
#include "game/core/UI_Base.h"

class UI_GoddessUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_GoddessUI)

    engine::Object* m_partGoddess = nullptr;
    engine::Object* m_partDialog = nullptr;
    engine::Object* m_partSkill = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textDialog = nullptr;
    engine::Text* m_textTips = nullptr;
    engine::Text* m_textSkillName[3] = {};
    engine::Text* m_textSkillDescription[3] = {};
    engine::RawImage* m_imageGoddess = nullptr;  // the goddess rig's picture

    int m_curState = 0;  // 0 greeting, 1 skill request, 2 thanks, 3 farewell
    TypedLine m_typing;
    std::string m_npcID = "NPC1028";
    std::string m_skillID[3] = {"SK1001", "SK1002", "SK1003"};
    std::string m_placeID = "GP1001";

    static UI_GoddessUI* m_UI;
    static int m_openType;  // 0 new game, 1 death

    static void OpenUI(int openType);

    void Start() override { InitUI(); }
    void OnDestroy() override;

    // Every opening: the failed-run check and save of a death, the goddess, the fixed texts
    // and the opening line.
    void InitUI();
    void ButtonDialogPress();
    void ButtonSkillPress(int index);
    // Stops any typing still running on this screen and types `dialog`.
    void PlayDialog(const std::string& dialog);

    // The content this screen cannot do without is missing: its tip was shown, and the next
    // click leads back to the start screen.
    bool IsBroken() const { return !m_brokenTip.empty(); }

    static engine::Object* Create(engine::Transform* parent);

private:
    engine::Routine TypeDialog();
    void ShowParts(bool skillPanel);
    // The goddess leaves and the hero goes home.
    void SendHome();
    void ReturnToStart();
    std::string CheckContent();
    engine::RoutineHandle m_typingRoutine;
    std::string m_brokenTip;
};
