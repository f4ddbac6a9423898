#pragma once
// Shared pieces of the career file's readers: count bounds, the smallest encoded size of
// the records (so a count is checked against the bytes left before anything is
// allocated) and the version tests the readers gate on.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Binary.h"
#include "engine/core/Math.h"

namespace savefmt {

// No list or map of a career file comes near this; a larger count is damage.
constexpr int32_t kMaxCount = 1 << 20;
// A storage box is far larger in memory than its smallest record, so fewer are allowed.
constexpr int32_t kMaxStorageBoxes = 4096;

// Smallest encoded sizes.
constexpr size_t kString = 1;  // the empty string
constexpr size_t kInt = 4;
constexpr size_t kStringInt = kString + kInt;
constexpr size_t kGameLog = kInt + 2 * kString;
constexpr size_t kTransferInfo = kString + 3 * 4;
// 100 presence flags, 50 strings, 25 presence flags.
constexpr size_t kStorageBox = 100 + 50 * kString + 25;
// A farm plot: its id and nine int32.
constexpr size_t kFarmObject = kString + 9 * kInt;
// Nine int32, a bool and a string, the purchase count, the weapon flag.
constexpr size_t kNPCRecord = 9 * kInt + 1 + kString + kInt + 1;

inline int32_t ReadCount(engine::BinaryReader& r, size_t minBytesEach) { return r.ReadCount(kMaxCount, minBytesEach); }

[[noreturn]] inline void Fail(const std::string& what) { throw engine::BinaryError(what); }

// An enumeration stored as int32 that must be one of [lo, hi].
inline int32_t ReadEnum(engine::BinaryReader& r, int32_t lo, int32_t hi, const char* what) {
    size_t at = r.position();
    int32_t v = r.ReadInt32();
    if (v < lo || v > hi) Fail(std::string("bad ") + what + " " + std::to_string(v) + " at byte " + std::to_string(at));
    return v;
}

// A position or direction: a damaged file must not put the hero or camera at infinity.
inline engine::Vector3 ReadVector3(engine::BinaryReader& r, const char* what) {
    size_t at = r.position();
    engine::Vector3 v;
    v.x = r.ReadFloat();
    v.y = r.ReadFloat();
    v.z = r.ReadFloat();
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        Fail(std::string("bad ") + what + " at byte " + std::to_string(at));
    return v;
}

inline void WriteVector3(engine::BinaryWriter& w, engine::Vector3 v) {
    w.WriteFloat(v.x);
    w.WriteFloat(v.y);
    w.WriteFloat(v.z);
}

}  // namespace savefmt
