/*
 * Grows the write buffer, and encodes and decodes strings, raw bytes and counts; each read
 * compares a length with what remains before using it, so bad data throws instead of running past
 * the end.
 */
#include "engine/core/Binary.h"

#include <algorithm>

namespace engine {

// At least doubling keeps many small writes cheap; the floor of 256 serves the first write, when
// the buffer is empty.
void BinaryWriter::Grow(size_t n) { m_bytes.resize(std::max({m_size + n, 2 * m_bytes.size(), (size_t)256})); }

void BinaryWriter::WriteString(std::string_view s) {
    uint32_t n = (uint32_t)s.size();
    // 300 goes out as 0xAC 0x02: its low seven bits 0x2C with the high bit set, then 300 >> 7 = 2.
    while (n >= 0x80) {
        WriteByte((uint8_t)(n | 0x80));
        n >>= 7;
    }
    WriteByte((uint8_t)n);
    WriteBytes(s);
}

std::string BinaryReader::ReadString() {
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) throw BinaryError("bad string length at byte " + std::to_string(m_pos));
        uint8_t b = Get<uint8_t>();
        n |= (uint32_t)(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    return std::string(ReadBytes(n));
}

std::string_view BinaryReader::ReadBytes(size_t n) {
    if (remaining() < n)
        throw BinaryError("a length of " + std::to_string(n) + " at byte " + std::to_string(m_pos) +
                          " runs past the end");
    std::string_view v = m_bytes.substr(m_pos, n);
    m_pos += n;
    return v;
}

int32_t BinaryReader::ReadCount(int32_t max, size_t minBytesEach) {
    size_t at = m_pos;
    int32_t n = ReadInt32();
    // Dividing what remains, rather than multiplying n, cannot overflow.
    if (n < 0 || n > max || (minBytesEach > 0 && (size_t)n > remaining() / minBytesEach))
        throw BinaryError("bad count " + std::to_string(n) + " at byte " + std::to_string(at));
    return n;
}

}  // namespace engine
