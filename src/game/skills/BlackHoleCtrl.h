#pragma once
// The Warrior's black hole: for its lifetime it marks every monster within its radius (on the
// ground plane) as held for 0.2 s, doubling the damage it takes, and pulls those outside
// their own radius of the centre toward it at 6 units a second.
#include <vector>

#include "game/skills/SkillObjectCtrl.h"

class BlackHoleCtrl : public SkillObjectCtrl {
public:
    ZARN_BEHAVIOUR(BlackHoleCtrl)
    static constexpr float kPullSpeed = 6;
    static constexpr float kHoldTime = 0.2f;

    float m_leftTime = 0;
    float m_radius = 0;
    static std::vector<engine::Weak<BlackHoleCtrl>> m_listBlackHoleCtrl;  // the pool

    static BlackHoleCtrl* GenOne(float duration, float radius, engine::Vector3 pos);
    // Whether `actor` owns a live black hole near enough to `pos` to pull a monster there
    // (the monsters' owner asks this before a remote pull moves a monster).
    static bool OwnsBlackHoleNear(int actor, engine::Vector3 pos);

    void Update() override;
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void OnDestroy() override;

protected:
    void Park() override { m_listBlackHoleCtrl.emplace_back(this); }
};
