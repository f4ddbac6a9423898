#pragma once
// The pet's statistics, kept in the player model.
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
    float m_criticalRate = 0;
    float m_criticalVal = 0;
    int32_t m_upgradePoint = 0;  // unspent upgrade points; each hero level-up adds one
    int32_t m_enhanceNum = 0;

    // The 28-byte pet record of the career file (PetInfoSave.cpp), the same for every version.
    void WriteToBinary(engine::BinaryWriter& writer) const;
    void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
};
