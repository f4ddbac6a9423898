#pragma once
// The frames-per-second counter in a corner of the screen, shown when the settings ask.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

class FPSCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(FPSCtrl)
    engine::Text* m_textFPS = nullptr;
    int m_frameCount = 0;
    float m_deltaTime = 0;
    float m_timeInterval = 0.2f;
    static FPSCtrl* m_instance;  // made hidden by the centre-tip set-up

    // Nothing when the counter does not exist yet.
    static void SetShow(bool show);

    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
