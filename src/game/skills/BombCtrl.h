#pragma once
// The timed bomb: 5 s after it is laid it explodes once, hurting every monster and summon
// within its radius and every hero closer than it, the caster included; the damage goes
// straight to each one's ReduceHP.
#include <vector>

#include "game/skills/SkillObjectCtrl.h"

namespace engine {
class Decal;
}

class BombCtrl : public SkillObjectCtrl {
public:
    ZARN_BEHAVIOUR(BombCtrl)
    static constexpr float kFuse = 5;

    engine::Transform* m_transformCircle = nullptr;  // distances are measured from it
    engine::Decal* m_projectorCircle = nullptr;      // shows the radius
    float m_leftTime = kFuse;
    float m_radius = 3;
    float m_damage = 0;
    bool m_exploded = false;
    static std::vector<engine::Weak<BombCtrl>> m_listBombCtrl;

    static BombCtrl* GenOne(float damage, float radius, engine::Vector3 pos);
    void ExecuteExplosion();
    void ExecuteExplosionEffect();

    void Update() override;
    void OnEnable() override;
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;

protected:
    void Park() override { m_listBombCtrl.emplace_back(this); }
    void SetRadius(float radius);
};
