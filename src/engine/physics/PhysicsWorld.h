#pragma once
// Internal: the registry of colliders in play and their contacts.
#include "engine/physics/Collider.h"

namespace engine {

struct PhysicsWorld {
    static void Register(Collider* c);
    // Leaves play: its contacts end (exits queued for the next step).
    static void Unregister(Collider* c);
    // Being destroyed: exits queued about it are sent now; nothing refers to it afterwards.
    static void Forget(Collider* c);
    // Its size, centre or axis changed.
    static void ShapeChanged(Collider* c);
    static ColliderProxy& Proxy(Collider* c) { return c->m_proxy; }
};

}  // namespace engine
