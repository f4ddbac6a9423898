#pragma once
// Potion buffs: each a value and the seconds it still runs.
#include "game/player/BinaryIO.h"

class DrugState {
public:
    float m_hpRecovery = 0;  // extra HP per second
    float m_hpRecoveryLeftTime = 0;
    float m_mpRecovery = 0;  // extra MP per second
    float m_mpRecoveryLeftTime = 0;
    float m_attackVal = 0;  // attack x (1 + value)
    float m_attackLeftTime = 0;
    float m_defenceVal = 0;  // defence x (1 + value)
    float m_defenceLeftTime = 0;

    void Clear() { *this = DrugState{}; }
    void WriteToBinary(BinaryWriter& writer) const;
    void ReadFromBinary(BinaryReader& reader, int versionNo);
};
