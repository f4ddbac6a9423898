#pragma once
// The pet's statistics, kept in the player model and saved as the career file's last block.
#include <cstdint>

#include "game/core/Enums.h"

namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

class PetInfo {
public:
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    float m_attackVal = 0;
    float m_poisonDamage = 0;
    float m_criticalRate = 0;  // percent
    float m_criticalVal = 0;   // factor of a critical shot
    int32_t m_upgradePoint = 0;  // unspent upgrade points; each hero level-up adds one
    int32_t m_enhanceNum = 0;

    // A new pet of the element: attack 50, poison 50 for Physic only, 5 % critical at 1.5, one point.
    void Init(BattleAttribute battleAttribute);
    // The base attack raised by the hero's mastery of the pet's element (2 % a point).
    float GetAttackVal() const;

    // The 28-byte pet record of the career file (PetInfoSave.cpp), the same for every version.
    void WriteToBinary(engine::BinaryWriter& writer) const;
    void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
};
