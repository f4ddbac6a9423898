#pragma once
// The goddess model rig that the goddess screen shows. The model and its camera come from
// the rig's template ("GodessDisplay"); until it exists an empty rig stands in.
#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

class GodessDisplayCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(GodessDisplayCtrl)
    static GodessDisplayCtrl* m_instance;

    static void Show();
    static void Hide();

    void OnDestroy() override {
        if (m_instance == this) m_instance = nullptr;
    }
};
