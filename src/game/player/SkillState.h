#pragma once
// Skill buffs. Every "time" is the seconds the buff still runs; its values apply while the
// time is above 0. Not saved: a place load clears it.
class SkillState {
public:
    float m_attackEnhanceFactor = 0;
    float m_attackEnhanceTime = 0;
    float m_defenceEnhanceVal = 0;
    float m_defenceEnhanceValSummon = 0;
    float m_defenceEnhanceTime = 0;
    float m_hpRecoveryVal = 0;
    float m_hpRecoveryTime = 0;
    float m_mpRecoveryVal = 0;
    float m_mpRecoveryTime = 0;
    float m_swampPoisonDamage = 0;
    float m_swampMoveFactor = 0;
    float m_swampLeftTime = 0;
    float m_invisibleMPRecovery = 0;
    float m_invisibleTime = 0;
    float m_berserkerTime = 0;
    float m_berserkerFactor = 1;
    int m_berserkerAtkNum = 0;
    float m_berserkerAtkAdd = 0;
    float m_swordStormTime = 0;
    float m_swordStormDamage = 0;
    float m_magicMasterTime = 0;
    float m_magicMasterSkillFactor = 1;
    float m_magicMasterConvertFactor = 0;
    float m_invincibleTime = 0;
    float m_bigHeartTime = 0;
    float m_bigHeartMaxFactor = 0;
    float m_poisonStormTime = 0;
    float m_poisonStormDamage = 0;
    float m_poisonMasterTime = 0;
    float m_poisonMasterFactor = 0;
    float m_desperateTime = 0;
    float m_desperateAttack = 0;
    float m_sacrificeTime = 0;
    float m_sacrificeAttackVal = 0;

    // Everything 0 except the two factors that are 1 when idle.
    void Clear() { *this = SkillState{}; }
};
