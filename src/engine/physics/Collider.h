#pragma once
// Colliders: spheres, boxes and capsules on objects. A collider takes its tag and layer
// from its object. Triggers report contacts (OnTriggerEnter/Stay/Exit to the behaviours of
// both objects); other colliders are only met by triggers, ray casts and overlaps.
// A static collider never moves (scenery); a collider that moves must not be static.
//
// Template data, "components": {"collider": {...}} (or a list of such objects):
//   "shape": "sphere" | "box" | "capsule", "center": [x,y,z], "radius": r,
//   "size": [x,y,z] (box), "height": h, "direction": 0|1|2 (capsule axis x|y|z),
//   "trigger": true|false, "static": true|false, "enabled": true|false
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"

namespace engine {

class Collider;

enum class ColliderShape { Sphere, Box, Capsule };

// An axis-aligned box by its corners, for the broad phase (render has a centre/extents
// Bounds for culling).
struct Aabb {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    bool Intersects(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Object* object() const;
    Transform* transform() const;
};

// A collider's shape in world space, as of the moment it was computed.
struct WorldShape {
    ColliderShape type = ColliderShape::Sphere;
    Vector3 center;       // sphere and box centre; middle of a capsule's segment
    Quaternion rotation;  // box orientation
    Vector3 half;         // box half extents
    float radius = 0;     // sphere and capsule
    Vector3 a, b;         // capsule segment ends
    Aabb bounds;
};

// The physics world's cached view of a moving collider in play (its broad phase).
struct ColliderProxy {
    WorldShape shape;
    uint64_t stamp = 0;  // Transform::writes() when `shape` was taken
    bool valid = false;  // shape taken since the collider came into play or changed
    bool filed = false;  // in the grid, under cells x0..x1, z0..z1 (or the oversize list)
    bool oversize = false;
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    uint32_t seen = 0;  // the last query that visited it
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    ColliderShape shape() const { return m_shape; }
    bool isTrigger() const { return m_trigger; }
    void SetTrigger(bool t) { m_trigger = t; }
    bool isStatic() const { return m_static; }
    void SetStatic(bool s);
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 c);

    // The object's tag and layer.
    const std::string& tag() const { return object()->tag(); }
    bool CompareTag(std::string_view t) const { return object()->CompareTag(t); }
    int layer() const { return object()->layer(); }

    // The behaviour that owns this collider: a component of its object (or of a parent).
    template <typename T>
    T* GetComponent() const {
        return object()->GetComponent<T>();
    }
    template <typename T>
    T* GetComponentInParent() const {
        return object()->GetComponentInParent<T>();
    }

    // Enabled, on an active object that is not being destroyed: the collider takes part in
    // contacts and queries.
    bool IsLive() const;

    WorldShape ComputeWorldShape() const;
    Aabb bounds() const { return ComputeWorldShape().bounds; }
    // The point of the collider nearest to `p` (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    // This collider alone; a ray that starts inside it does not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const;

    // Serial number, never reused (contact bookkeeping).
    uint32_t id() const { return m_id; }

    // The behaviours of this collider's object that hear its contacts (every one that is not
    // a collider), found once and kept while the object's component list stays the same.
    const std::vector<Behaviour*>& ContactReceivers() const;

protected:
    explicit Collider(ColliderShape s);
    void ShapeChanged();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct PhysicsWorld;
    ColliderShape m_shape;
    bool m_trigger = false;
    bool m_static = false;
    bool m_registered = false;
    Vector3 m_center;
    uint32_t m_id;
    size_t m_slot = 0;  // index in the physics world's list
    ColliderProxy m_proxy;
    mutable std::vector<Behaviour*> m_receivers;
    mutable size_t m_receiversOf = (size_t)-1;  // the component count they were found at
};

class SphereCollider : public Collider {
public:
    ZARN_BEHAVIOUR(SphereCollider)
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius() const { return m_radius; }
    void SetRadius(float r);

private:
    friend class Collider;
    float m_radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    ZARN_BEHAVIOUR(BoxCollider)
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size() const { return m_size; }
    void SetSize(Vector3 s);

private:
    friend class Collider;
    Vector3 m_size{1, 1, 1};
};

class CapsuleCollider : public Collider {
public:
    ZARN_BEHAVIOUR(CapsuleCollider)
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius() const { return m_radius; }
    float height() const { return m_height; }
    int direction() const { return m_direction; }  // 0 x, 1 y, 2 z
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

private:
    friend class Collider;
    float m_radius = 0.5f;
    float m_height = 2;
    int m_direction = 1;
};

}  // namespace engine
