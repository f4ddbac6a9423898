/*
 * Sets a new pet's statistics and derives its attack: with mastery 10, the base 50 becomes 50 *
 * 1.2 = 60.
 */
#include "game/player/PetInfo.h"

#include "game/player/Player.h"

void PetInfo::Init(BattleAttribute battleAttribute) {
    m_battleAttribute = battleAttribute;
    m_attackVal = 50;
    m_poisonDamage = battleAttribute == BattleAttribute::Physic ? 50.0f : 0.0f;
    m_criticalRate = 5;
    m_criticalVal = 1.5f;
    m_upgradePoint = 1;
    m_enhanceNum = 0;
}

float PetInfo::GetAttackVal() const {
    return m_attackVal * (1 + 0.02f * Player::GetMaster((int)m_battleAttribute, true));
}
