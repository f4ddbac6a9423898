#pragma once
// Upgrades bought for four of the Summoner's summons, saved with the career.
#include <cstdint>

#include "game/player/BinaryIO.h"

class SMAddition {
public:
    static int32_t m_deathAttackNum;
    static float m_deathAttack;
    static int32_t m_deathHPNum;
    static float m_deathHP;
    static int32_t m_earthAttackNum;
    static float m_earthAttack;
    static int32_t m_earthHPNum;
    static float m_earthHP;
    static int32_t m_fireAttackNum;
    static float m_fireAttack;
    static int32_t m_fireHPNum;
    static float m_fireHP;
    static int32_t m_iceAttackNum;
    static float m_iceAttack;
    static int32_t m_iceHPNum;
    static float m_iceHP;

    static void Clear();
    static void WriteToBinary(BinaryWriter& writer);
    // Files before 202211020 have no such block: nothing is read.
    static void ReadFromBinary(BinaryReader& reader, int versionNo);
};
