#include "engine/core/Binary.h"

namespace engine {

void BinaryWriter::Put(const void* p, size_t n) { m_bytes.append(static_cast<const char*>(p), n); }

void BinaryWriter::WriteString(std::string_view s) {
    uint32_t n = (uint32_t)s.size();
    while (n >= 0x80) {
        m_bytes.push_back((char)(n | 0x80));
        n >>= 7;
    }
    m_bytes.push_back((char)n);
    m_bytes.append(s);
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
    if (n < 0 || n > max || (minBytesEach > 0 && (size_t)n > remaining() / minBytesEach))
        throw BinaryError("bad count " + std::to_string(n) + " at byte " + std::to_string(at));
    return n;
}

}  // namespace engine
