#pragma once
// A behaviour on a network object: it reaches its object's network copy through the
// object's NetView, answers whether this client runs it, and is told once when its copy
// has been bound (the place to bind remote calls and the state stream). Outside a room
// the object has no network copy and the behaviour counts as the owner.
#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/net/NetView.h"

namespace engine::net {

class NetBehaviour : public Behaviour {
public:
    // The network copy of this object; null outside a room or once it is gone.
    std::shared_ptr<NetObject> net() const {
        auto* view = object()->GetComponent<NetView>();
        return view ? view->net() : nullptr;
    }
    // Not networked, or this client runs the object.
    bool HasLocalAuthority() const {
        auto n = net();
        return !n || n->IsMine();
    }
    // Whether a call's sender owns this object (local runs of the owner's own calls count).
    bool FromOwner(const CallInfo& info) const {
        auto n = net();
        return n && info.sender == n->OwnerActor();
    }
    // Sends a remote call on this object's copy; false when it has none.
    template <class... A>
    bool Rpc(std::string_view method, Target target, const A&... args) const {
        auto n = net();
        return n && RoomClient::Main().Call(*n, method, target, args...);
    }

    // The object's network copy was bound to this object (for every copy, own or not).
    virtual void OnNetworkCreated(NetObject& /*net*/, bool /*own*/) {}
};

}  // namespace engine::net
