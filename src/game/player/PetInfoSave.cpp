// The pet record of the career file.
#include "engine/core/Binary.h"
#include "game/player/PetInfo.h"

void PetInfo::WriteToBinary(engine::BinaryWriter& w) const {
    w.WriteInt32((int32_t)m_battleAttribute);
    w.WriteFloat(m_attackVal);
    w.WriteFloat(m_poisonDamage);
    w.WriteFloat(m_criticalRate);
    w.WriteFloat(m_criticalVal);
    w.WriteInt32(m_upgradePoint);
    w.WriteInt32(m_enhanceNum);
}

void PetInfo::ReadFromBinary(engine::BinaryReader& r, int /*versionNo*/) {
    // An element outside the five is kept: the pet's look and labels fall back to Physic.
    m_battleAttribute = (BattleAttribute)r.ReadInt32();
    m_attackVal = r.ReadFloat();
    m_poisonDamage = r.ReadFloat();
    m_criticalRate = r.ReadFloat();
    m_criticalVal = r.ReadFloat();
    m_upgradePoint = r.ReadInt32();
    m_enhanceNum = r.ReadInt32();
}
