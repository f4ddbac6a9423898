#pragma once
// What the room calls that hurt, heal or spawn share: each refusal is counted and the log
// gets one line per sender and kind of refusal a minute, however many a hostile member
// sends; a sender's calls on one object are held to a rate.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/NetObject.h"

namespace roomcalls {

inline bool Amount(float v) { return std::isfinite(v) && v >= 0; }

// Counts a refusal of `kind` ("monster damage", "hero damage", "spawn", ...) from actor
// `sender`; `why` says what was wrong in the minute's line.
void Refuse(int sender, std::string_view kind, const std::string& why);
// Refusals counted since the process (or the test case) started: of one sender, or of all
// when `sender` is 0.
uint64_t RefusedCount(int sender = 0);

// True when a call of `lane` from `sender` on object `objectId` stays within `perSecond`
// calls a second, with bursts up to `burst` (real time, so a paused field does not pile
// calls up); a call over it takes nothing from the allowance.
bool WithinRate(int sender, uint32_t objectId, int lane, double perSecond, double burst);

// A sender the room knows (or this client's own call), and values that are finite amounts.
// `receiver` names what got the call in the log ("hero", "summon").
bool FromMember(const engine::net::CallInfo& info, bool valuesOk, const char* receiver);

}  // namespace roomcalls
