/*
 * Gives fixed English text for value types and failure codes, and checks names for length and
 * control characters; it keeps no state, and the returned literals need no freeing.
 */
#include "engine/net/NetTypes.h"

namespace engine::net {

const char* TypeName(ValueType t) {
    switch (t) {
        case ValueType::Bool: return "bool";
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::Double: return "double";
        case ValueType::String: return "string";
        case ValueType::Vector2: return "Vector2";
        case ValueType::Vector3: return "Vector3";
        case ValueType::Quaternion: return "Quaternion";
    }
    return "?";
}

// A number outside the enum, such as 99, falls past the switch to the last text, so the result is
// never null.
const char* ErrorText(NetError code) {
    switch (code) {
        case NetError::None: return "no error";
        case NetError::RoomFull: return "room is full";
        case NetError::NoSuchRoom: return "no room of that name";
        case NetError::RoomNameTaken: return "a room of that name already exists";
        case NetError::WrongAppId: return "wrong application id";
        case NetError::ServerGone: return "connection to the server lost";
        case NetError::CannotConnect: return "cannot reach the server";
        case NetError::NotReady: return "not connected, or already in a room";
        case NetError::InvalidRequest: return "invalid request";
        case NetError::ProtocolMismatch: return "client and server versions differ";
        case NetError::ServerFull: return "server is full";
        case NetError::ClientDisconnect: return "disconnected";
        case NetError::RemovedByMaster: return "removed from the room by its host";
    }
    return "unknown error";
}

// Length counts bytes, not letters: a limit of 64 holds just 32 two-byte UTF-8 letters.
bool IsValidName(std::string_view name, size_t maxLen) {
    if (name.empty() || name.size() > maxLen) return false;
    // Unsigned matters: where char is signed, the UTF-8 byte 0xC3 would be -61, below 0x20, and
    // accented names would be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace engine::net
