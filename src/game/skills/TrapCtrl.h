#pragma once
// The snare trap: the first monster that steps on it is stunned for 2.5 s and held with
// lowered defence for a while; one trap catches one monster, even when two step on it in one
// physics step. Unsprung, it lapses without effect. Heroes and summons do not set it off.
#include <vector>

#include "game/skills/SkillObjectCtrl.h"

class TrapCtrl : public SkillObjectCtrl {
public:
    ZARN_BEHAVIOUR(TrapCtrl)
    static constexpr float kDizzyTime = 2.5f;

    float m_duration = 1;
    float m_leftTime = 0;
    float m_effectVal = 0;   // seconds the monster is held
    float m_effectVal2 = 1;  // its defence factor while held
    bool m_caught = false;
    static std::vector<engine::Weak<TrapCtrl>> m_listTrapCtrl;

    static TrapCtrl* GenOne(float duration, float effectVal, float effectVal2, engine::Vector3 pos);

    void Update() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;

protected:
    void Park() override { m_listTrapCtrl.emplace_back(this); }
};
