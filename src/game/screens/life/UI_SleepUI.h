#pragma once
// The sleep screen: one second of real time asleep, then the day changes (calendar, NPCs,
// farm plots, strength refilled) and the morning notice tells of today's festival or of
// pests on the farm.
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_SleepUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SleepUI)

    engine::Object* m_partSleeping = nullptr;
    engine::Object* m_partNotify = nullptr;
    engine::Text* m_textSleeping = nullptr;
    engine::Text* m_textNotify = nullptr;
    engine::Text* m_textClose = nullptr;
    bool m_isSleeping = false;
    float m_leftTime = 1;

    static UI_SleepUI* m_UI;

    // Shows the screen over the current one (which stays visible) and falls asleep.
    static void OpenUI();
    // The day change; true when there is a morning notice (then in m_textNotify).
    bool ExecuteOneDay();
    void ButtonClosePress();

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
};
