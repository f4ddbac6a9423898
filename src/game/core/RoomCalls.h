#pragma once
// The check the room calls that hurt or heal share: the sender must be a member of the room
// and every value a finite amount. A refusal is logged once per kind of receiver and call.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/RoomClient.h"

namespace roomcalls {

inline bool Amount(float v) { return std::isfinite(v) && v >= 0; }

// `receiver` names what got the call in the log ("hero", "summon").
inline bool FromMember(const engine::net::CallInfo& info, bool valuesOk, const char* receiver) {
    bool member = info.local || engine::net::RoomClient::Main().FindMember(info.sender) != nullptr;
    if (member && valuesOk) return true;
    std::string name(info.method);
    engine::LogOnce(engine::LogLevel::Warning, std::string(receiver) + " call refused " + name,
                    std::string(receiver) + " call \"" + name + "\" from actor " + std::to_string(info.sender) +
                        " refused: " + (member ? "a value out of range" : "not a room member"));
    return false;
}

}  // namespace roomcalls
