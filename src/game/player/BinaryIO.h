#pragma once
// The save primitives shared by every record of the career file and the settings file:
// little-endian int32, float32, float64, one-byte bools and strings as a 7-bit varint byte
// length followed by UTF-8. Reading checks every length against what remains and throws
// SaveDataError instead of reading past the end.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryWriter {
public:
    void WriteInt32(int32_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBool(bool v) { m_bytes.push_back(v ? 1 : 0); }
    void WriteString(std::string_view s);

    const std::string& Bytes() const { return m_bytes; }
    std::string TakeBytes() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : m_bytes(bytes) {}

    int32_t ReadInt32();
    float ReadFloat();
    double ReadDouble();
    bool ReadBool();
    std::string ReadString();
    // A list or map count: a non-negative int32 that cannot ask for more items than the
    // remaining bytes could hold at `minItemBytes` each.
    int32_t ReadCount(size_t minItemBytes);

    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_bytes.size() - m_pos; }

private:
    const char* Take(size_t n, const char* what);
    std::string_view m_bytes;
    size_t m_pos = 0;
};
