#pragma once
// Objects: a name, a tag, an active flag, a transform in a hierarchy, and components.
// Objects live until Destroy (which takes effect at the end of the frame) or until a
// scene load destroys every object not kept across loads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;
class Behaviour;

class Transform {
public:
    explicit Transform(Object* owner) : m_object(owner) {}
    Object* object() const { return m_object; }

    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalPosition(Vector3 p) {
        m_localPosition = p;
        Touch();
    }
    void SetLocalRotation(Quaternion q) {
        m_localRotation = q;
        Touch();
    }
    void SetLocalScale(Vector3 s) {
        m_localScale = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees);  // about local axes

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }

    Transform* parent() const { return m_parent; }
    // Re-parents; keeps the world pose when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return m_children.size(); }
    Transform* GetChild(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by a '/'-separated path of names.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Every write of a local pose or a parent takes a fresh number from one counter, so a
    // cache of a world pose (the physics broad phase) can tell whether anything on the
    // chain to the root changed since it was taken: ChainStamp() > the count it took.
    static uint64_t writes() { return s_writes; }
    uint64_t stamp() const { return m_stamp; }  // this transform's last write
    uint64_t ChainStamp() const {
        uint64_t s = m_stamp;
        for (const Transform* t = m_parent; t; t = t->m_parent) s = t->m_stamp > s ? t->m_stamp : s;
        return s;
    }

    // Whether this transform or anything under it changed (a pose, a parent, the child
    // list, an activation) since the UI layout last took it as laid out, so the layout can
    // pass over whole subtrees that did not. Marking walks up only to the first marked
    // ancestor: on a tree nobody clears (the 3D world) it costs one step.
    bool treeChanged() const { return m_treeChanged; }
    void MarkTreeChanged() {
        m_treeChanged = true;
        for (Transform* t = m_parent; t && !t->m_treeChanged; t = t->m_parent) t->m_treeChanged = true;
    }
    void ClearTreeChanged() { m_treeChanged = false; }

private:
    void Touch() {
        m_stamp = ++s_writes;
        MarkTreeChanged();
    }
    static uint64_t s_writes;
    friend class Object;
    friend class World;
    Object* m_object;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    uint64_t m_stamp = 0;
    bool m_treeChanged = true;
};

class Component {
public:
    virtual ~Component() = default;
    Object* object() const { return m_object; }
    Transform& transform() const;
    const std::string& name() const;
    // The behaviour this component is, or null; told once, when it is attached.
    Behaviour* asBehaviour() const;

private:
    friend class Object;
    Object* m_object = nullptr;
    bool m_isBehaviour = false;  // a behaviour's flags share its word
};

class Object : public std::enable_shared_from_this<Object> {
public:
    // Makes a new active object at the origin, a root or a child of `parent`.
    static Object* Create(std::string name, Transform* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    static void Destroy(Object* obj);
    // Finds an object by a '/'-separated path from a root ("Canvas/Panel/Button"); active
    // or not. A leading '/' is allowed.
    static Object* Find(std::string_view path);
    static std::vector<Object*> Roots();
    // Keeps the object's root alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return m_tag == t; }
    int layer() const { return m_layer; }
    void SetLayer(int l) { m_layer = l; }

    bool activeSelf() const { return m_activeSelf; }
    // Active itself and under active parents: kept as a flag, refreshed whenever an
    // activity or a parent changes, so the frame's many asks cost one read.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    bool keepAcrossLoads() const { return m_keep; }
    bool IsDestroyed() const { return m_destroyed; }
    bool IsDestroyPending() const { return m_destroyPending; }
    // Path from the root, for logs ("Canvas/Panel/Button").
    std::string Path() const;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (templates attach behaviours by class name).
    Component* AddComponent(std::unique_ptr<Component> c) {
        Component* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components) {
            if constexpr (std::is_final_v<T>) {
                // No class derives from it: the exact type is the only match.
                if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (auto* c = t->object()->GetComponent<T>()) return c;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* c = GetComponent<T>()) return c;
        for (Transform* ch : m_transform.children())
            if (auto* c = ch->object()->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : m_transform.children())
            ch->object()->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    std::weak_ptr<Object> weak() { return weak_from_this(); }

private:
    friend class World;
    friend class Transform;
    explicit Object(std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    // Runs OnEnable/OnDisable for the subtree after a change of hierarchy activity.
    void PropagateActive(bool nowActive);
    void PropagateActiveNow(bool nowActive);
    // Sets the activity flag of the subtree from its own and its parent's, before any
    // callback runs: a subtree whose flag stays is not walked.
    void RefreshActive();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_keep = false;
    bool m_destroyPending = false;
    bool m_destroyed = false;
    size_t m_worldIndex = 0;  // its place in the world's object list
    Transform m_transform{this};
    std::vector<std::unique_ptr<Component>> m_components;
};

// A handle that reads as empty once its object is destroyed. A pooled object that is
// only deactivated stays valid.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) { Reset(p); }
    void Reset(T* p) {
        m_ptr = p;
        if (!p) {
            m_obj.reset();
            m_raw = nullptr;
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) m_raw = p;
        else m_raw = p->object();
        m_obj = m_raw->weak();
    }
    // Objects live and die on the frame's thread, so a look at the count is enough (no
    // lock and release of a share on every call).
    T* Get() const { return !m_obj.expired() && !m_raw->IsDestroyed() ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::weak_ptr<Object> m_obj;
    Object* m_raw = nullptr;
    T* m_ptr = nullptr;
};

}  // namespace engine
