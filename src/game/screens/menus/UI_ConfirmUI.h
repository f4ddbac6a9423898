#pragma once
// The yes/no dialog of the game. Whoever asks opens it naming itself, then reads the
// answer back from the statics each frame (m_isFinish for OK, m_noMoreTips for "OK and
// don't ask again") while m_relateUI is itself; nobody is called back.
#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_ConfirmUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ConfirmUI)

    engine::Text* m_textTips = nullptr;
    engine::Text* m_textOK = nullptr;
    engine::Text* m_textCancel = nullptr;
    engine::Text* m_textNoMoreTips = nullptr;
    engine::Button* m_buttonNoMoreTips = nullptr;

    static bool m_isFinish;
    static engine::Weak<engine::Object> m_relateUI;
    static bool m_noMoreTips;
    static std::string m_tips;
    static bool m_showToggle;
    static UI_ConfirmUI* m_UI;

    // Opens the dialog over the current screen, which stays visible.
    static void OpenUI(engine::Object* relateUI, const std::string& tips, bool showToggle);
    // Whether `asker` may act on an OK now: the answer is OK and meant for it. Clears the
    // answer when it is.
    static bool TakeFinish(const engine::Object* asker);

    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;

    // Every opening: clears the answer, shows the question and the third button as asked.
    void InitUI();
    void RefreshText();
    void ButtonOKPress();
    void ButtonCancelPress();
    void ButtonNoMoreTips();

    static engine::Object* Create(engine::Transform* parent);

private:
    engine::Button* m_buttonOK = nullptr;
    engine::Button* m_buttonCancel = nullptr;
};
