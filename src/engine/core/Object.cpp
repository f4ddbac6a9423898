/*
 * Runs the object tree: poses, parents, lookup by path and the callbacks that follow a change of
 * activity. SetActive and SetParent change the flag or link first, let RefreshActive settle the
 * subtree's flags, and only then start the callbacks through PropagateActive, so these see
 * consistent flags. World is handed each new object and keeps the enabled behaviours, with
 * m_inList telling whether a behaviour is among them. A callback may change the tree again, so the
 * walks re-check their conditions as they go.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reused.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Deactivations whose callbacks are running. A callback that deactivates or moves an object
// the walk has not reached yet leaves it inactive either way (no change seen), and the walk
// then steps past it: such a change must disable what is still enabled under it itself.
int g_deactivating = 0;
const bool kFreshStatics = Statics::Keep(g_deactivating);
}  // namespace

// ---- Transform ----

uint64_t Transform::s_writes = 0;

// World values are computed afresh by recursing to the root on each call, so in a deep hierarchy
// keep the result instead of asking repeatedly.
Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

Quaternion Transform::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

Vector3 Transform::lossyScale() const {
    // Scales multiply axis by axis and ignore rotation, so with a rotated child under an unevenly
    // scaled parent this is an approximation.
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

void Transform::SetPosition(Vector3 p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(Quaternion q) {
    // Removes the parent's rotation from the left, since rotation() puts it there. Normalising
    // stops rounding errors from building up.
    m_localRotation = m_parent ? (m_parent->rotation().Inverse() * q).Normalized() : q;
    Touch();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: move, rotate, then scale. With a position of x = 10
    // and scale 2, world 14 becomes (14 - 10) / 2 = 2.
    Vector3 v = rotation().Inverse() * (world - position());
    Vector3 s = lossyScale();
    // An axis scaled to zero cannot be undone; it gives 0 rather than infinity.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 e) { SetLocalRotation((m_localRotation * Quaternion::Euler(e)).Normalized()); }

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse parenting a transform to itself.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        LogError("cannot parent " + m_object->Path() + " under its own descendant");
        return;
    }
    bool wasActive = m_object->activeInHierarchy();
    // The world pose and activity depend on the parent chain, so they are read before the link
    // changes.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    if (m_parent) {
        std::erase(m_parent->m_children, this);
        // The old parent must be marked here, because Touch() below walks up the new chain only.
        m_parent->MarkTreeChanged();
    }
    m_parent = parent;
    Touch();
    if (parent) parent->m_children.push_back(this);
    m_object->RefreshActive();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. Under a zero scale the
        // world value is kept as the local one.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    bool nowActive = m_object->activeInHierarchy();
    // Comes last so that callbacks find the new parent and the final pose. The second condition
    // handles a move made inside a running deactivation, as described at g_deactivating.
    if (wasActive != nowActive || (!nowActive && g_deactivating > 0)) m_object->PropagateActive(nowActive);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return (int)(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    std::erase(s, this);
    // Clamped after the removal, when the list is one shorter: moving A to 2 in A, B, C leaves B,
    // C, and inserting at 2 gives B, C, A. SetAsLastSibling passes the full count and depends on
    // this clamp.
    index = std::clamp(index, 0, (int)s.size());
    s.insert(s.begin() + index, this);
    m_parent->MarkTreeChanged();
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex((int)m_parent->m_children.size());
}

// Takes the first child of the right name at each level and does not go back to try a second one
// of the same name. Inactive children are found too, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->m_object->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// ---- Component ----

Transform& Component::transform() const { return m_object->transform(); }
const std::string& Component::name() const { return m_object->name(); }

// ---- Object ----

Object::Object(std::string name) : m_name(std::move(name)) {}

Object::~Object() {
    // Done while the components are still whole: once a component's own destructor starts, its
    // derived part goes first, and the enabled list and routines should not refer to it by then.
    for (auto& c : m_components)
        if (Behaviour* b = c->asBehaviour()) {
            if (b->m_inList) World::RemoveEnabled(b);
            Routines::StopAll(b);
        }
}

Object* Object::Create(std::string name, Transform* parent) {
    std::shared_ptr<Object> obj(new Object(std::move(name)));
    Object* raw = obj.get();
    // Ownership moves to World here, so only the raw pointer may be used from this point.
    World::Register(std::move(obj));
    if (parent) {
        raw->m_transform.m_parent = parent;
        // The new object has no components yet, so the parent's activity can be copied without
        // running callbacks.
        raw->m_activeInHierarchy = parent->m_object->m_activeInHierarchy;
        parent->m_children.push_back(&raw->m_transform);
        parent->MarkTreeChanged();
    }
    return raw;
}

void Object::Destroy(Object* obj) {
    // The pending flag keeps an object from being queued twice; null is accepted and ignored.
    if (!obj || obj->m_destroyPending || obj->m_destroyed) return;
    obj->m_destroyPending = true;
    World::QueueDestroy(obj);
}

std::vector<Object*> Object::Roots() {
    std::vector<Object*> out;
    // The world's list can contain null entries, so each one is tested before use.
    for (auto& o : World::Objects())
        if (o && !o->m_transform.m_parent && !o->m_destroyed) out.push_back(o.get());
    return out;
}

Object* Object::Find(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : World::Objects()) {
        if (!o || o->m_transform.m_parent || o->m_destroyed || o->m_name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // Several roots may share a name: when the rest of the path is missing under one, the
        // search goes on with the next.
        if (Transform* t = o->m_transform.Find(path.substr(slash + 1))) return t->m_object;
    }
    return nullptr;
}

void Object::DontDestroyOnLoad(Object* obj) {
    // The flag goes on the root, whichever object of the tree was passed.
    if (obj) obj->m_transform.root()->m_object->m_keep = true;
}

void Object::RefreshActive() {
    const Transform* p = m_transform.m_parent;
    const bool now = m_activeSelf && (!p || p->m_object->m_activeInHierarchy);
    // The children depend on this flag and their own, so if it has not changed nothing below can
    // have changed either.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    for (Transform* c : m_transform.m_children) c->m_object->RefreshActive();
}

std::string Object::Path() const {
    std::string p = m_name;
    // Builds from the leaf upwards: "Button", "Panel/Button", "Canvas/Panel/Button".
    for (const Transform* t = m_transform.m_parent; t; t = t->m_parent) p = t->m_object->m_name + "/" + p;
    return p;
}

void Object::SetActive(bool active) {
    if (active == m_activeSelf || m_destroyed) return;
    bool was = activeInHierarchy();
    m_activeSelf = active;
    m_transform.MarkTreeChanged();
    RefreshActive();
    bool now = activeInHierarchy();
    // Switching an object on under an inactive parent changes only its own flag: was and now are
    // both false, and no callback runs.
    if (was != now || (!now && g_deactivating > 0)) PropagateActive(now);
}

void Object::PropagateActive(bool now) {
    // A counter rather than a flag, because a callback may start another deactivation inside this
    // one.
    if (!now) ++g_deactivating;
    PropagateActiveNow(now);
    if (!now) --g_deactivating;
}

void Object::PropagateActiveNow(bool now) {
    // Snapshot: callbacks may add components or children.
    Reused<Behaviour*> keptBehaviours;
    std::vector<Behaviour*>& behaviours = *keptBehaviours;
    for (auto& c : m_components)
        if (Behaviour* b = c->asBehaviour()) behaviours.push_back(b);
    for (Behaviour* b : behaviours) {
        if (activeInHierarchy() != now || m_destroyed) return;  // a callback changed it again
        if (now) {
            // Awake runs once, ahead of the first OnEnable, and even for a behaviour that is
            // disabled.
            if (!b->m_awoken) {
                b->m_awoken = true;
                World::Call(b, "Awake", [b] { b->Awake(); });
            }
            // Tested after Awake, which may itself have disabled the behaviour, enabled it already
            // or deactivated the object.
            if (b->m_enabled && !b->m_inList && activeInHierarchy()) {
                World::AddEnabled(b);
                World::Call(b, "OnEnable", [b] { b->OnEnable(); });
            }
        } else {
            // Deactivating stops routines even for a disabled behaviour, whereas SetEnabled(false)
            // leaves them running.
            Routines::StopAll(b);
            if (b->m_inList) {
                World::RemoveEnabled(b);
                World::Call(b, "OnDisable", [b] { b->OnDisable(); });
            }
        }
    }
    Reused<Transform*> keptChildren;
    std::vector<Transform*>& children = *keptChildren;
    children.assign(m_transform.m_children.begin(), m_transform.m_children.end());
    for (Transform* c : children) {
        // A callback may have moved this child to another parent since the snapshot; SetParent has
        // then dealt with its activity.
        if (c->m_parent != &m_transform) continue;
        Object* o = c->m_object;
        // A child switched off by itself was inactive before and after, so its subtree is passed
        // over.
        if (o->m_activeSelf && !o->m_destroyed && o->activeInHierarchy() == now) o->PropagateActiveNow(now);
    }
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    // Set before anything else, since Awake and OnEnable may ask for their object.
    c->m_object = this;
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    m_transform.MarkTreeChanged();  // a layout may have to see it
    auto* b = dynamic_cast<Behaviour*>(raw);
    raw->m_isBehaviour = b != nullptr;
    // On an inactive object Awake waits until PropagateActiveNow first activates it.
    if (!b || !activeInHierarchy()) return;
    b->m_awoken = true;
    World::Call(b, "Awake", [b] { b->Awake(); });
    if (b->m_enabled && !b->m_inList && activeInHierarchy()) {
        World::AddEnabled(b);
        World::Call(b, "OnEnable", [b] { b->OnEnable(); });
    }
}

// ---- Behaviour ----

Behaviour::~Behaviour() {
    if (m_inList) World::RemoveEnabled(this);
    Routines::StopAll(this);
}

// The base versions run when a class does not override the method, and report to World that this
// behaviour leaves the pass. An override should therefore not call its base as if it did nothing.
void Behaviour::Update() { World::LeavePass(this, World::UpdatePass); }
void Behaviour::FixedUpdate() { World::LeavePass(this, World::FixedPass); }
void Behaviour::LateUpdate() { World::LeavePass(this, World::LatePass); }

bool Behaviour::isActiveAndEnabled() const { return m_enabled && object() && object()->activeInHierarchy(); }

void Behaviour::SetEnabled(bool e) {
    if (e == m_enabled) return;
    m_enabled = e;
    // On an inactive object only the flag is stored; PropagateActiveNow reads it on activation.
    if (!object() || !object()->activeInHierarchy()) return;
    if (e) {
        if (!m_awoken) {
            m_awoken = true;
            World::Call(this, "Awake", [this] { Awake(); });
        }
        // m_enabled is read again because Awake may have switched the behaviour off.
        if (!m_inList && m_enabled) {
            World::AddEnabled(this);
            World::Call(this, "OnEnable", [this] { OnEnable(); });
        }
    } else if (m_inList) {
        World::RemoveEnabled(this);
        World::Call(this, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // A refused routine is dropped and the caller gets an empty handle.
    if (!isActiveAndEnabled()) {
        LogWarning("routine not started: " + (object() ? object()->Path() : std::string("?")) + " is inactive");
        return {};
    }
    return Routines::Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle h) { Routines::Stop(h); }
void Behaviour::StopAllRoutines() { Routines::StopAll(this); }

}  // namespace engine
