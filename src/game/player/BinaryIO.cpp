/*
 * Turns numbers and strings into a byte stream and back, with the lowest byte first whatever the
 * machine's own order. Floats and doubles travel as their raw bits, so they return unchanged. The
 * reader takes its bytes through Take, which checks the remaining length before it moves the
 * position, so fields must be read in the order they were written.
 */
#include "game/player/BinaryIO.h"

#include <cstring>

void BinaryWriter::WriteInt32(int32_t v) {
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; ++i) m_bytes.push_back((char)((u >> (8 * i)) & 0xff));
}

void BinaryWriter::WriteFloat(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    WriteInt32((int32_t)u);
}

void BinaryWriter::WriteDouble(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) m_bytes.push_back((char)((u >> (8 * i)) & 0xff));
}

// The length goes out in groups of 7 bits, lowest first, with the top bit set while more follow:
// 300 becomes 0xAC 0x02. The do loop makes an empty string write one zero byte.
void BinaryWriter::WriteString(std::string_view s) {
    uint64_t n = s.size();
    do {
        uint8_t b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        m_bytes.push_back((char)b);
    } while (n);
    m_bytes.append(s);
}

const char* BinaryReader::Take(size_t n, const char* what) {
    if (n > Remaining())
        throw SaveDataError(std::string("save data ends inside ") + what + " at byte " + std::to_string(m_pos));
    const char* p = m_bytes.data() + m_pos;
    m_pos += n;
    return p;
}

int32_t BinaryReader::ReadInt32() {
    // Unsigned bytes keep values from 0x80 up from spreading their sign into the higher bits.
    const auto* p = (const unsigned char*)Take(4, "an int32");
    uint32_t u = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    return (int32_t)u;
}

float BinaryReader::ReadFloat() {
    uint32_t u = (uint32_t)ReadInt32();
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

double BinaryReader::ReadDouble() {
    const auto* p = (const unsigned char*)Take(8, "a float64");
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

bool BinaryReader::ReadBool() { return *Take(1, "a bool") != 0; }

std::string BinaryReader::ReadString() {
    uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        // Five length bytes (shifts 0 to 28) are the most accepted; a sixth is refused.
        if (shift > 28) throw SaveDataError("bad string length at byte " + std::to_string(m_pos));
        uint8_t b = (uint8_t)*Take(1, "a string length");
        n |= (uint64_t)(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    const char* p = Take((size_t)n, "a string");
    return std::string(p, (size_t)n);
}

int32_t BinaryReader::ReadCount(size_t minItemBytes) {
    size_t at = m_pos;
    int32_t n = ReadInt32();
    if (n < 0) throw SaveDataError("negative count " + std::to_string(n) + " at byte " + std::to_string(at));
    // Dividing avoids the overflow a product could cause. With 10 bytes left and items of at least
    // 4, a count of 2 passes and 3 throws, before the caller sizes anything by it. A minimum of 0
    // skips this test.
    if (minItemBytes && (size_t)n > Remaining() / minItemBytes)
        throw SaveDataError("count " + std::to_string(n) + " at byte " + std::to_string(at) +
                            " is larger than the rest of the data");
    return n;
}
