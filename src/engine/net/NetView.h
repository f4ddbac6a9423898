#pragma once
// Network objects as engine objects: a template instantiated for every copy, with a NetView
// component that lets behaviours reach their network object (to bind remote calls and
// streams, test ownership and send calls).
#include <memory>

#include "engine/core/Object.h"
#include "engine/net/RoomClient.h"

namespace engine::net {

class NetView : public Component {
public:
    // Calls and states that arrive after the object is gone reach nothing.
    ~NetView() override {
        if (auto n = m_net.lock()) n->ClearHandlers();
    }
    std::weak_ptr<NetObject> m_net;
    std::shared_ptr<NetObject> net() const { return m_net.lock(); }
    bool IsMine() const {
        auto n = m_net.lock();
        return n && n->IsMine();
    }
};

// Points the client's object hooks at the engine's templates: every network object is made
// from its template at its spawn pose, carries a NetView, and is destroyed with its copy.
// `onCreated` lets the game bind calls and streams of the new object.
void UseTemplatesForNetworkObjects(RoomClient& client,
                                   std::function<void(Object& object, NetObject& net, bool own)> onCreated = {});

// The engine object of a network object, or null once it is gone.
Object* LocalObject(const NetObject& net);

}  // namespace engine::net
