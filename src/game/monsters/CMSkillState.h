#pragma once
// The timed status effects on one monster. Times are seconds left; a value applies while
// its time is above 0. The monster's common update counts the times down.
#include "engine/core/Math.h"

class CMSkillState {
public:
    float m_swampMoveFactor = 0;  // movement factor while poisoned (only a swamp sets it)
    float m_poisonDamage = 0;     // per second
    float m_poisonLeftTime = 0;
    float m_dizzyTime = 0;
    float m_trapLeftTime = 0;  // no movement, defence scaled by m_trapRate
    float m_trapRate = 0;
    float m_frozenLeftTime = 0;  // no movement
    float m_rotLeftTime = 0;
    float m_rotVal = 0;  // defence taken away while rotting
    float m_blackHoleTime = 0;  // damage taken doubled
    float m_leftPushingTime = 0;
    engine::Vector3 m_pushVec;  // units per second
    float m_poisonWeakenTime = 0;
    float m_poisonWeaken = 0;  // poison resistance taken away
    float m_iceLeftTime = 0;   // an attack in progress plays at half speed

    // Every effect off; the swamp factor and the trap rate back to 1.
    void Clear() { *this = CMSkillState{}, m_swampMoveFactor = 1, m_trapRate = 1; }
};
