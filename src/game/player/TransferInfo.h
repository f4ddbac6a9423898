#pragma once
// One teleport point of a city: the name the player gave it and its position.
#include <string>

#include "engine/core/Math.h"

class BinaryWriter;
class BinaryReader;

class TransferInfo {
public:
    std::string m_name;
    engine::Vector3 m_pos;

    void WriteToBinary(BinaryWriter& writer) const;
    void ReadFromBinary(BinaryReader& reader, int versionNo);
};
