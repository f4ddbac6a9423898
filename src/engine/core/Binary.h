#pragma once
// Little-endian binary records: integers and reals in two's complement / IEEE 754, a bool
// as one byte, a string as its UTF-8 byte count in 7-bit groups (low first, high bit set
// on all but the last) followed by the bytes. The reader checks every length against what
// remains and throws BinaryError instead of reading past the end.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class BinaryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryWriter {
public:
    void WriteInt32(int32_t v) { Put(&v, 4); }
    void WriteInt64(int64_t v) { Put(&v, 8); }
    void WriteUInt16(uint16_t v) { Put(&v, 2); }
    void WriteFloat(float v) { Put(&v, 4); }
    void WriteDouble(double v) { Put(&v, 8); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteByte(uint8_t v) { Put(&v, 1); }
    void WriteString(std::string_view s);
    void WriteBytes(std::string_view b) { Put(b.data(), b.size()); }
    const std::string& bytes() {
        m_bytes.resize(m_size);
        return m_bytes;
    }
    std::string Take() {
        m_bytes.resize(m_size);
        m_size = 0;
        return std::move(m_bytes);
    }

private:
    // The bytes written are the first m_size of m_bytes, which is kept longer: a small write
    // is a copy of a few bytes, not a call into the string (a save is tens of thousands).
    void Put(const void* p, size_t n) {
        if (m_bytes.size() - m_size < n) Grow(n);
        std::memcpy(m_bytes.data() + m_size, p, n);
        m_size += n;
    }
    void Grow(size_t n);
    std::string m_bytes;
    size_t m_size = 0;
};

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : m_bytes(bytes) {}
    int32_t ReadInt32() { return Get<int32_t>(); }
    int64_t ReadInt64() { return Get<int64_t>(); }
    uint16_t ReadUInt16() { return Get<uint16_t>(); }
    float ReadFloat() { return Get<float>(); }
    double ReadDouble() { return Get<double>(); }
    // Any non-zero byte reads as true.
    bool ReadBool() { return Get<uint8_t>() != 0; }
    uint8_t ReadByte() { return Get<uint8_t>(); }
    std::string ReadString();
    // A count that must be in [0, max] and cannot need more bytes than remain
    // (each element takes at least `minBytesEach`).
    int32_t ReadCount(int32_t max, size_t minBytesEach = 1);
    std::string_view ReadBytes(size_t n);

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }

private:
    template <typename T>
    T Get() {
        if (remaining() < sizeof(T))
            throw BinaryError("unexpected end of data at byte " + std::to_string(m_pos));
        T v;
        std::memcpy(&v, m_bytes.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    std::string_view m_bytes;
    size_t m_pos = 0;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary records assume a little-endian machine");

}  // namespace engine
