#pragma once
// One teleport point of a city: the name the player gave it and its position.
#include <string>

#include "engine/core/Math.h"

#include "game/player/BinaryIO.h"

class TransferInfo {
public:
    std::string m_name;
    engine::Vector3 m_pos;

    void WriteToBinary(BinaryWriter& writer) const;
    void ReadFromBinary(BinaryReader& reader, int versionNo);
};
