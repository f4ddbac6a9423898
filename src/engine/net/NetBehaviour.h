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
        NetView* v = view();
        return v ? v->net() : nullptr;
    }
    // The object's NetView, found once and kept while its component list stays the same
    // (components are only ever added): no type check per call on the frame's hot paths.
    NetView* view() const {
        const size_t count = object()->components().size();
        if (count != m_viewOf) {
            m_view = object()->GetComponent<NetView>();
            m_viewOf = count;
        }
        return m_view;
    }
    // Not networked, or this client runs the object.
    bool HasLocalAuthority() const {
        NetView* v = view();
        if (!v) return true;
        auto n = v->net();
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

private:
    mutable NetView* m_view = nullptr;
    mutable size_t m_viewOf = (size_t)-1;
};

}  // namespace engine::net
