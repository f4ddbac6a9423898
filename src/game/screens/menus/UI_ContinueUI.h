#pragma once
// The save-slot picker of the start screen's Continue: the six career saves three at a
// time on two pages; the one pressed continues where it was saved.
#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/Enums.h"
#include "game/core/UI_Base.h"

class UI_ContinueUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ContinueUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textSubtitle[3] = {};
    engine::Object* m_partInfo[3] = {};
    engine::Image* m_imageCG[3] = {};
    engine::Text* m_textName[3] = {};
    engine::Text* m_textDate[3] = {};
    engine::Text* m_textDifficulty[3] = {};
    engine::Text* m_textState[3] = {};
    engine::Text* m_textNoRecord[3] = {};
    engine::Text* m_textModName[3] = {};
    PlayerCareer m_career[3] = {PlayerCareer::Warrior, PlayerCareer::Archer, PlayerCareer::Mage};
    int m_curPage = 0;

    static UI_ContinueUI* m_UI;

    static void OpenUI();

    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;

    // Every opening: fresh previews, page 0.
    void InitUI();
    void RefreshText();
    void ButtonLeftPress();
    void ButtonRightPress();
    void ButtonCareerPress(int index);
    // Whether slot `s` may be continued; a failed run or a mod mismatch says why.
    bool JudgeContinue(int s);
    void ContinueGame(PlayerCareer career);
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);
};
