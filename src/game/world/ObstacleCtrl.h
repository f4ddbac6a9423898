#pragma once
// A road block of a scene, shown and hidden by id by the story engine. It registers when
// the scene's objects are made, so a block that starts hidden can be shown later.
// Scene data: "components": {"obstacle": {"id": "OB1"}}.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

class ObstacleCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(ObstacleCtrl)
    std::string m_id;

    // Adds the block to GlobalCtrl::m_dicObstacle; a second block with the same id is
    // refused with an error log (ids are unique within a scene).
    bool Register();
    void OnDestroy() override;
};
