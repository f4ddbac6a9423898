#pragma once
// The Mage's poison swamp: 10 s on the navigation mesh near where it was cast, poisoning and
// slowing whatever stands in it each physics step (monsters, heroes and summons alike, the
// caster included), for 0.2 s after each touch.
#include <vector>

#include "game/skills/SkillObjectCtrl.h"

class PoisonSwampCtrl : public SkillObjectCtrl {
public:
    ZARN_BEHAVIOUR(PoisonSwampCtrl)
    static constexpr float kDuration = 10;
    static constexpr float kHoldTime = 0.2f;
    static constexpr float kRadius = 3;  // the trigger's

    float m_leftTime = 0;
    float m_poisonDamage = 0;  // per second
    float m_moveFactor = 1;
    static std::vector<engine::Weak<PoisonSwampCtrl>> m_listSwampCtrl;

    static PoisonSwampCtrl* GenOne(float damage, float moveFactor, engine::Vector3 pos);

    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;

protected:
    void Park() override { m_listSwampCtrl.emplace_back(this); }
};
