/*
 * Saves and restores the potion buffs as eight bare floats; both lists must keep the same order,
 * or one buff's value would be read as another's time.
 */
#include "game/player/DrugState.h"

#include "game/player/BinaryIO.h"

void DrugState::WriteToBinary(BinaryWriter& w) const {
    for (float v : {m_hpRecovery, m_hpRecoveryLeftTime, m_mpRecovery, m_mpRecoveryLeftTime, m_attackVal,
                    m_attackLeftTime, m_defenceVal, m_defenceLeftTime})
        w.WriteFloat(v);
}

void DrugState::ReadFromBinary(BinaryReader& r, int /*versionNo*/) {
    for (float* v : {&m_hpRecovery, &m_hpRecoveryLeftTime, &m_mpRecovery, &m_mpRecoveryLeftTime, &m_attackVal,
                     &m_attackLeftTime, &m_defenceVal, &m_defenceLeftTime})
        *v = r.ReadFloat();
}
