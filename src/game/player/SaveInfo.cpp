/*
 * Writes the preview header from the live model and reads it back into a slot, field by field in
 * the same order, so the two methods must change together. The writer puts out every field; the
 * reader skips those that came with later versions.
 */
#include "game/player/SaveInfo.h"

#include "engine/core/Binary.h"
#include "game/content/ModManager.h"
#include "game/player/Player.h"
#include "game/player/SaveFormat.h"

void SaveInfo::SavePreviewInfo(engine::BinaryWriter& w) {
    w.WriteString(Player::m_playerName);
    w.WriteInt32(Player::m_day);
    w.WriteInt32((int32_t)Player::m_difficulty);
    w.WriteInt32((int32_t)Player::m_careerLevel);
    w.WriteInt32(Player::m_gameState);
    w.WriteInt32(ModManager::m_state);
    w.WriteString(ModManager::m_modName);
    w.WriteBool(Player::m_isPlus);
}

void SaveInfo::ReadFromBinary(engine::BinaryReader& r, int versionNo) {
    m_name = r.ReadString();
    m_day = r.ReadInt32();
    // The screens index labels by these two.
    m_difficulty = (GameDifficulty)savefmt::ReadEnum(r, 0, 4, "difficulty");
    m_careerLevel = (CareerLevel)savefmt::ReadEnum(r, 0, 5, "career level");
    m_gameState = r.ReadInt32();
    if (versionNo >= 202207200) {
        m_modState = r.ReadInt32();
        m_modName = r.ReadString();
    }
    // Strictly greater: 202210289 itself has no such byte, and reading one would shift everything
    // after it.
    if (versionNo > 202210289) m_isPlus = r.ReadBool();
}
