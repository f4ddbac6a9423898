#pragma once
// Sending a monster's remote calls to all copies of its network object (the sender's own
// copy runs the call at once). Monster code only; single-player play calls directly.
#include "engine/core/Object.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"

namespace monster_net {

// False when the object has no live network object (the caller then runs the call itself).
template <class... A>
bool CallAll(engine::Object* object, const char* method, const A&... args) {
    auto* view = object->GetComponent<engine::net::NetView>();
    auto net = view ? view->net() : nullptr;
    if (!net) return false;
    return engine::net::RoomClient::Main().Call(*net, method, engine::net::Target::All, args...);
}

}  // namespace monster_net
