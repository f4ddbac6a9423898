#pragma once
// One slot of the save preview: the short header at the front of a career file that the
// continue and new-game screens show without reading the rest.
#include <string>

#include "game/core/Enums.h"

namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

class SaveInfo {
public:
    bool m_isEmpty = true;
    std::string m_name;
    int m_day = 0;
    GameDifficulty m_difficulty = GameDifficulty::Normal;
    bool m_isPlus = false;
    CareerLevel m_careerLevel = CareerLevel::E;
    int m_gameState = 0;  // 0 playing, 1 cleared, 2 failed
    int m_modState = 0;
    std::string m_modName;

    // The header of the live model and the current mod state.
    static void SavePreviewInfo(engine::BinaryWriter& writer);
    // Reads the header with its version gates; fields a version lacks stay as they are.
    // Throws on a damaged header.
    void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
};
