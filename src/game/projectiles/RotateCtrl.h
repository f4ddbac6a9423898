#pragma once
// Spins a part of an object template about its own forward axis, one turn a second (a
// thrown blade, a bomb's core).
#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

class RotateCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(RotateCtrl)
    engine::Transform* m_transform = nullptr;  // the part it turns; set in the template

    void Update() override;
};
