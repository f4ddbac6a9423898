#pragma once
// A story trigger volume placed in a place's scene. When the local hero enters (or leaves)
// it, it runs its trigger's event conditions; a trigger that fired is counted and, for the
// once-a-day, once-a-game and once-a-visit kinds, spent. In a room only the host runs
// triggers, and only for its own hero. Scenes set the fields with the "TriggerCtrl"
// component: {"triggerID": "TR1001", "checkEnter": true, "checkExit": false}.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

namespace engine {
class Collider;
}

class TriggerCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(TriggerCtrl)

    std::string m_triggerID;
    bool m_checkEnter = true;
    bool m_checkExit = true;

    // Runs the trigger: the tip "错误：TriggerID<" + id + ">不存在" for an unknown id;
    // otherwise its EC list, and when a row fired the spent mark and one more fire count.
    // A broken row is logged; a row that fired before it still counts.
    void ExecuteTrigger();
    // Whether a contact with `other` may run the trigger.
    bool CanRunFor(const engine::Collider* other) const;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
