/*
 * Copies the combat columns of a table row into a stat block, reading each through TableRow, so a
 * missing key or an unreadable number throws and leaves the later fields unread.
 */
#include "game/content/NPCInfo.h"

#include <string>

#include "game/content/TableRow.h"

namespace {
void ReadImmune(NPCInfo& info, const TableRow& r) {
    // Columns count from 1 and the array from 0: "immune1" fills m_immune[0] and "immune5" fills
    // m_immune[4].
    for (int i = 0; i < 5; ++i) info.m_immune[i] = r.Float("immune" + std::to_string(i + 1));
}
}  // namespace

void NPCInfo::ReadFromRow(const TableRow& r) {
    m_level = r.Int("level");
    m_hpLimit = r.Float("hpLimit");
    m_mpLimit = r.Float("mpLimit");
    m_hpRecovery = r.Float("hpRecovery");
    m_mpRecovery = r.Float("mpRecovery");
    m_attackVal = r.Float("attackVal");
    m_defenceVal = r.Float("defenceVal");
    m_moveSpeed = r.Float("moveSpeed");
    ReadImmune(*this, r);
    m_poisonDamage = r.Float("poisonDamage");
    m_poisonResist = r.Float("poisonResist");
    m_criticalRate = r.Float("criticalRate");
    m_criticalVal = r.Float("criticalVal");
    m_dodge = r.Float("dodge");
}

// Level, HP, MP, attack and defence are not touched, so they keep whatever the object held before.
void NPCInfo::ReadSummonFromRow(const TableRow& r) {
    m_moveSpeed = r.Float("moveSpeed");
    ReadImmune(*this, r);
    m_poisonDamage = r.Float("poisonDamage");
    m_poisonResist = r.Float("poisonResist");
    m_criticalRate = r.Float("criticalRate");
    m_criticalVal = r.Float("criticalVal");
    m_dodge = r.Float("dodge");
}
