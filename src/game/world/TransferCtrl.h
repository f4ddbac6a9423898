#pragma once
// A door: a trigger zone that moves the local hero between the outdoor map and an indoor
// room of the same scene, to the door target point of its id.
// Scene data: "components": {"transfer": {"target": "T2", "enter": true, "relate": "HouseDoorIn"}}
// (relate: the name of the door at the other end, a root object of the scene).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

class TransferCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(TransferCtrl)
    TransferCtrl* m_relateCtrl = nullptr;
    std::string m_transferPos;  // id in PosCtrl::m_dicTransPos
    bool m_isEnter = false;     // the door leads indoors
    std::string m_relateName;

    // Doors of the current scene that have a door at the other end (the navigation routes
    // through them).
    static std::vector<TransferCtrl*> m_listTransferCtrl;

    // Moves the local hero (and the pet) through the door. False, moving nothing, when the
    // scene lacks the target point (logged).
    bool Transfer();

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
};
