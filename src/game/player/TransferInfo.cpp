/*
 * Stores a teleport point as its name and then x, y and z as floats, read back in that same order.
 */
#include "game/player/TransferInfo.h"

#include "game/player/BinaryIO.h"

void TransferInfo::WriteToBinary(BinaryWriter& w) const {
    w.WriteString(m_name);
    w.WriteFloat(m_pos.x);
    w.WriteFloat(m_pos.y);
    w.WriteFloat(m_pos.z);
}

void TransferInfo::ReadFromBinary(BinaryReader& r, int /*versionNo*/) {
    m_name = r.ReadString();
    m_pos.x = r.ReadFloat();
    m_pos.y = r.ReadFloat();
    m_pos.z = r.ReadFloat();
}
