/*
 * Handles the summon upgrades as eight pairs, each a count and a value. Clear, WriteToBinary and
 * ReadFromBinary all walk one table, so they agree on which fields exist and in what order. That
 * order is also the file layout, with nothing stored between the pairs.
 */
#include "game/player/SMAddition.h"

#include "engine/core/Statics.h"

#include "game/player/BinaryIO.h"

int32_t SMAddition::m_deathAttackNum = 0;
float SMAddition::m_deathAttack = 0;
int32_t SMAddition::m_deathHPNum = 0;
float SMAddition::m_deathHP = 0;
int32_t SMAddition::m_earthAttackNum = 0;
float SMAddition::m_earthAttack = 0;
int32_t SMAddition::m_earthHPNum = 0;
float SMAddition::m_earthHP = 0;
int32_t SMAddition::m_fireAttackNum = 0;
float SMAddition::m_fireAttack = 0;
int32_t SMAddition::m_fireHPNum = 0;
float SMAddition::m_fireHP = 0;
int32_t SMAddition::m_iceAttackNum = 0;
float SMAddition::m_iceAttack = 0;
int32_t SMAddition::m_iceHPNum = 0;
float SMAddition::m_iceHP = 0;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(SMAddition::m_deathAttackNum, SMAddition::m_deathAttack,
                                                 SMAddition::m_deathHPNum, SMAddition::m_deathHP,
                                                 SMAddition::m_earthAttackNum, SMAddition::m_earthAttack,
                                                 SMAddition::m_earthHPNum, SMAddition::m_earthHP,
                                                 SMAddition::m_fireAttackNum, SMAddition::m_fireAttack,
                                                 SMAddition::m_fireHPNum, SMAddition::m_fireHP,
                                                 SMAddition::m_iceAttackNum, SMAddition::m_iceAttack,
                                                 SMAddition::m_iceHPNum, SMAddition::m_iceHP);

struct Pair {
    int32_t* num;
    float* val;
};
// The row order is the order in the career file: attack before HP for each summon. Swapping two
// rows would load existing saves into the wrong fields, and a new row would shift all that is read
// after this block.
const Pair kFields[8] = {
    {&SMAddition::m_deathAttackNum, &SMAddition::m_deathAttack}, {&SMAddition::m_deathHPNum, &SMAddition::m_deathHP},
    {&SMAddition::m_earthAttackNum, &SMAddition::m_earthAttack}, {&SMAddition::m_earthHPNum, &SMAddition::m_earthHP},
    {&SMAddition::m_fireAttackNum, &SMAddition::m_fireAttack},   {&SMAddition::m_fireHPNum, &SMAddition::m_fireHP},
    {&SMAddition::m_iceAttackNum, &SMAddition::m_iceAttack},     {&SMAddition::m_iceHPNum, &SMAddition::m_iceHP},
};
}  // namespace

void SMAddition::Clear() {
    for (const Pair& p : kFields) {
        *p.num = 0;
        *p.val = 0;
    }
}

// Each pair takes an int32 and a float, 8 bytes, so the block is 8 × 8 = 64 bytes.
void SMAddition::WriteToBinary(BinaryWriter& w) {
    for (const Pair& p : kFields) {
        w.WriteInt32(*p.num);
        w.WriteFloat(*p.val);
    }
}

void SMAddition::ReadFromBinary(BinaryReader& r, int versionNo) {
    // Returning here leaves the statics as they were, not zero: they keep the values from before
    // the load unless Clear ran first.
    if (versionNo < 202211020) return;
    for (const Pair& p : kFields) {
        *p.num = r.ReadInt32();
        *p.val = r.ReadFloat();
    }
}
