/*
 * Gives sphere, box and capsule colliders their sizes, their world-space shape and their place in
 * the physics world, and builds them from template data. Enabling and disabling a collider enters
 * it in PhysicsWorld's lists and takes it out; setters report through ShapeChanged so that cached
 * shapes are taken anew. Ray casts and closest points on a single collider bypass those caches and
 * compute the shape at each call. Template reading hangs on a static initialiser that registers a
 * reader for the "collider" key.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"
#include "engine/resources/Templates.h"

namespace engine {
namespace {
uint32_t g_nextId = 1;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

Object* RaycastHit::object() const { return collider ? collider->object() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->object()->transform() : nullptr; }

Collider::Collider(ColliderShape s) : m_shape(s), m_id(g_nextId++) {}

Collider::~Collider() { PhysicsWorld::Forget(this); }

bool Collider::IsLive() const {
    const Object* o = object();
    return m_registered && enabled() && o && !o->IsDestroyPending() && o->activeInHierarchy();
}

void Collider::OnEnable() { PhysicsWorld::Register(this); }
void Collider::OnDisable() { PhysicsWorld::Unregister(this); }
void Collider::OnDestroy() { PhysicsWorld::Forget(this); }

void Collider::ShapeChanged() {
    // Nothing is lost for an unregistered collider: Register starts it with an empty proxy or
    // marks the static grid dirty, so the shape is taken then.
    if (m_registered) PhysicsWorld::ShapeChanged(this);
}

void Collider::SetStatic(bool s) {
    if (s == m_static) return;
    if (m_registered) {
        // Unregister and Register pick the list by m_static, so the flag may change only between
        // them; flipping it first would look in the wrong list and leave a stale entry. Open
        // contacts end here and, if the overlap lasts, begin again with a fresh enter at the next
        // step.
        PhysicsWorld::Unregister(this);
        m_static = s;
        PhysicsWorld::Register(this);
    } else {
        m_static = s;
    }
}

void Collider::SetCenter(Vector3 c) {
    m_center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // NaN, infinity and negative values all become 0, so -3 gives a radius of 0.
    m_radius = std::max(0.0f, Finite(r, 0));
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    // Negative sizes lose their sign, so -2 becomes 2, while NaN and infinity become 0.
    m_size = {std::fabs(Finite(s.x, 0)), std::fabs(Finite(s.y, 0)), std::fabs(Finite(s.z, 0))};
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    m_radius = std::max(0.0f, Finite(r, 0));
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    m_height = std::max(0.0f, Finite(h, 0));
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

WorldShape Collider::ComputeWorldShape() const {
    const Transform& t = object()->transform();
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    Vector3 s = t.lossyScale();
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    WorldShape w;
    w.type = m_shape;
    w.center = pos + rot * Vector3::Scale(s, m_center);
    w.rotation = rot;
    switch (m_shape) {
        case ColliderShape::Sphere:
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1,
            // 3, 2) gives 1.5.
            w.radius = static_cast<const SphereCollider*>(this)->m_radius * std::max({s.x, s.y, s.z});
            break;
        case ColliderShape::Box:
            w.half = Vector3::Scale(s, static_cast<const BoxCollider*>(this)->m_size) * 0.5f;
            break;
        case ColliderShape::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(this);
            Vector3 axis = c->m_direction == 0 ? Vector3::Right() : (c->m_direction == 1 ? Vector3::Up() : Vector3::Forward());
            float along = c->m_direction == 0 ? s.x : (c->m_direction == 1 ? s.y : s.z);
            float across = c->m_direction == 0 ? MaxAbs(s.y, s.z) : (c->m_direction == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y));
            w.radius = c->m_radius * across;
            // Height counts the round caps, so the segment is shorter than the capsule: height 2
            // and radius 0.5 at scale 1 give 2 * 0.5 - 0.5 = 0.5, with ends 0.5 either side of the
            // centre. A height below the diameter gives 0 and the capsule becomes a sphere.
            float half = std::max(0.0f, c->m_height * along * 0.5f - w.radius);
            Vector3 d = rot * axis * half;
            w.a = w.center - d;
            w.b = w.center + d;
            break;
        }
    }
    // Has to come last, as the bounds follow from the fields filled in above.
    shapes::ComputeBounds(w);
    return w;
}

Vector3 Collider::ClosestPoint(Vector3 p) const { return shapes::ClosestPoint(ComputeWorldShape(), p); }

bool Collider::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
    Vector3 d = direction.Normalized();
    // The negated comparison also turns away a NaN distance. A normalised direction has squared
    // length 1, so 0.5 leaves room for rounding.
    if (d.SqrMagnitude() < 0.5f || !(maxDistance >= 0)) return false;
    float t;
    Vector3 n;
    if (!shapes::Ray(ComputeWorldShape(), origin, d, maxDistance, t, n)) return false;
    hit.point = origin + d * t;
    hit.normal = n;
    hit.distance = t;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

// ---- template data ----

namespace {
void ReadOne(Object& obj, JsonValue d) {
    if (!d.IsObject()) throw std::runtime_error("a collider is not an object");
    auto bad = [&](const char* key) { throw std::runtime_error(std::string("collider \"") + key + "\" is not valid"); };
    auto num = [&](const char* key, float def) {
        if (!d.Has(key)) return def;
        float f;
        // A missing key takes the default, but one that is present and unreadable or negative
        // throws.
        if (!d.Get(key).ReadFloat(f) || f < 0) bad(key);
        return f;
    };
    auto vec = [&](const char* key, Vector3 def) {
        if (!d.Has(key)) return def;
        Vector3 v;
        if (!d.Get(key).ReadVec3(v)) bad(key);
        return v;
    };
    auto flag = [&](const char* key, bool def) { return d.Get(key).BoolOr(def); };
    // Everything is checked before the collider is made.
    std::string shape = d.Has("shape") ? d.Get("shape").Str() : "box";
    Vector3 center = vec("center", {});
    float radius = num("radius", 0.5f), height = num("height", 2);
    Vector3 size = vec("size", {1, 1, 1});
    int axis = 1;
    if (d.Has("direction") && (!cell::ParseInt(d.Get("direction").Text(), axis) || axis < 0 || axis > 2)) bad("direction");
    Collider* c = nullptr;
    if (shape == "sphere") {
        auto* s = obj.AddComponent<SphereCollider>();
        s->SetRadius(radius);
        c = s;
    } else if (shape == "box") {
        auto* b = obj.AddComponent<BoxCollider>();
        b->SetSize(size);
        c = b;
    } else if (shape == "capsule") {
        auto* k = obj.AddComponent<CapsuleCollider>();
        k->SetRadius(radius);
        k->SetHeight(height);
        k->SetDirection(axis);
        c = k;
    } else {
        // No component has been added on this path, so the object is left as it was.
        throw std::runtime_error("unknown collider shape \"" + shape + "\"");
    }
    c->SetCenter(center);
    c->SetTrigger(flag("trigger", false));
    c->SetStatic(flag("static", false));
    if (!flag("enabled", true)) c->SetEnabled(false);
}

const bool g_reader = [] {
    Templates::RegisterComponentReader("collider", [](Object& obj, JsonValue data) {
        // A list gives one object several colliders, made in list order.
        if (data.IsArray()) {
            for (size_t i = 0; i < data.Size(); ++i) ReadOne(obj, data[i]);
        } else {
            ReadOne(obj, data);
        }
    });
    return true;
}();
}  // namespace

}  // namespace engine
