#pragma once
// Ray casts, overlap queries and trigger contacts.
//
// Contacts are found once per physics step (the app's FixedStep hook: 50 Hz of scaled
// time, so none while the time scale is 0). A contact needs a trigger on at least one side
// and a collider that is not static on at least one side, on layers that meet. Both
// objects' active, enabled behaviours get OnTriggerEnter on the first step of a contact,
// OnTriggerStay on each later step and OnTriggerExit on the step it ends.
//
// A collider that leaves play (disabled, its object deactivated or destroyed) ends its
// contacts: each side that got the enter and can still receive callbacks gets
// OnTriggerExit, at the next physics step, or at once when the collider is being
// destroyed (its object is still whole then). An object that is deactivated or destroyed
// during a step gets no more contacts in that step, and nobody gets one with it.
//
// Queries see colliders where their transforms are now. A ray that starts inside a
// collider does not hit it.
#include <limits>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Geometry3D.h"

namespace engine {

enum class QueryTriggers { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Whether queries with QueryTriggers::UseGlobal see triggers.
    static inline bool queriesHitTriggers = true;

    // The first hit along the ray, nearest first.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = Layers::kDefaultRaycast, QueryTriggers q = QueryTriggers::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = Layers::kDefaultRaycast, QueryTriggers q = QueryTriggers::UseGlobal);
    // A camera's pointer ray (Camera::ScreenPointToRay) and the like.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = Layers::kDefaultRaycast, QueryTriggers q = QueryTriggers::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = Layers::kDefaultRaycast,
                                              QueryTriggers q = QueryTriggers::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = Layers::kDefaultRaycast,
                                              QueryTriggers q = QueryTriggers::UseGlobal);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = Layers::kAll,
                                                QueryTriggers q = QueryTriggers::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = {},
                                             int layerMask = Layers::kAll, QueryTriggers q = QueryTriggers::UseGlobal);

    // Layers that do not meet get no contacts (queries are filtered by their masks).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // One physics step: finds contacts and sends their callbacks.
    static void Step();
    // Adds Step to the app's FixedStep hooks (once per set of hooks).
    static void Install();

    static size_t ColliderCount();
    static size_t ContactCount();
    // Forgets contacts and layer settings (tests).
    static void Reset();
};

}  // namespace engine
