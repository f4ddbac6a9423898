#pragma once
// A road block in a place's scene that the story shows and hides by id. Only what the
// story's obstacle event reads is here; registering comes with the places subsystem.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

class ObstacleCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(ObstacleCtrl)

    std::string m_id;
};
