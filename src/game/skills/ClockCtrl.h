#pragma once
// The Assassin's time marker: when it runs out it brings the hero back to where it was cast,
// with the HP of that moment (never above the HP limit of now). Alone there is one marker: a
// new cast moves and restarts it with the bar it already shows.
#include "game/skills/SkillObjectCtrl.h"

class ClockCtrl : public SkillObjectCtrl {
public:
    ZARN_BEHAVIOUR(ClockCtrl)
    float m_curHP = 0;
    float m_leftTime = 0;
    float m_duration = 1;
    static engine::Weak<ClockCtrl> m_clockCtrl;  // the single-player marker

    static ClockCtrl* GenOne(float duration, float hp, engine::Vector3 pos);
    void ExecuteTime();

    void Update() override;
    void OnEnable() override;
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
};
