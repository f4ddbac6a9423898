#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Holes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reused.h"
#include "engine/core/Routine.h"

namespace engine {
namespace {
// Never destroyed: objects still alive when the process exits must not be torn down
// during static destruction, after the lists they unregister from are gone.
std::vector<std::shared_ptr<Object>>& g_objects = *new std::vector<std::shared_ptr<Object>>;
std::vector<Behaviour*>& g_enabled = *new std::vector<Behaviour*>;
size_t g_holes = 0;
int g_walking = 0;
std::vector<std::weak_ptr<Object>> g_destroyQueue;
// Places in g_objects of the objects marked destroyed since the last erase.
std::vector<size_t> g_deadPlaces;
size_t g_objectHoles = 0;
// Each pass's behaviours (fixed, update, late): the enabled ones whose class has the
// callback, in the order they were enabled; a disabled one leaves a hole.
struct PassList {
    std::vector<Behaviour*>& items = *new std::vector<Behaviour*>;
    size_t holes = 0;
};
PassList g_passes[3];
int PassSlot(World::Pass pass) { return pass == World::FixedPass ? 0 : pass == World::UpdatePass ? 1 : 2; }
// Enabled behaviours whose Start has not run yet, in the order they were enabled: the start
// pass walks these, not every behaviour of the world. A disabled one leaves a hole.
std::vector<Behaviour*>& g_toStart = *new std::vector<Behaviour*>;

}  // namespace

void World::CompactNow() {
    CloseHoles(g_enabled, &Behaviour::m_listIndex);
    g_holes = 0;
}

void World::DropFromPass(int k, Behaviour* b) {
    PassList& p = g_passes[k];
    const size_t at = b->m_passIndex[k];
    if (at < p.items.size() && p.items[at] == b) {
        p.items[at] = nullptr;
        ++p.holes;
    }
}

void World::CompactPass(int k) {
    PassList& p = g_passes[k];
    size_t w = 0;
    for (Behaviour* b : p.items)
        if (b) {
            b->m_passIndex[k] = (uint32_t)w;
            p.items[w++] = b;
        }
    p.items.resize(w);
    p.holes = 0;
}

template <typename F>
void World::WalkPass(int k, F&& f) {
    PassList& p = g_passes[k];
    const size_t n = p.items.size();  // those enabled during the walk wait for the next one
    ++g_walking;
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = p.items[i]; b && b->m_started) f(b);
    --g_walking;
    if (g_walking == 0 && p.holes * 8 > p.items.size()) CompactPass(k);
}

namespace {
template <typename F>
void Walk(F&& f) {
    size_t n = g_enabled.size();
    ++g_walking;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = g_enabled[i];
        if (b) f(b);
    }
    --g_walking;
}
}  // namespace

void World::MarkDestroyed(Object* o) {
    if (!o->m_destroyed) g_deadPlaces.push_back(o->m_worldIndex);
    o->m_destroyed = true;
    o->m_destroyPending = true;
    for (Transform* c : o->transform().children()) MarkDestroyed(c->object());
}

void World::CallOnDestroy(Object* o) {
    Reused<Transform*> kept;
    std::vector<Transform*>& children = *kept;
    children.assign(o->transform().children().begin(), o->transform().children().end());
    for (Transform* c : children) CallOnDestroy(c->object());
    for (auto& c : o->components())
        if (Behaviour* b = c->asBehaviour()) {
            Routines::StopAll(b);
            if (b->m_awoken && !b->m_destroyedCalled) {
                b->m_destroyedCalled = true;
                World::Call(b, "OnDestroy", [b] { b->OnDestroy(); });
            }
        }
}

void World::EraseDestroyed() {
    if (g_deadPlaces.empty()) return;
    // Move out first: destructors must not run while the list is being rewritten (and may
    // destroy more, which the next erase takes).
    Reused<std::shared_ptr<Object>> kept;
    std::vector<std::shared_ptr<Object>>& dead = *kept;
    Reused<size_t> keptPlaces;
    std::vector<size_t>& places = *keptPlaces;
    places.swap(g_deadPlaces);
    for (size_t at : places) {
        if (at >= g_objects.size() || !g_objects[at] || !g_objects[at]->IsDestroyed()) continue;
        dead.push_back(std::move(g_objects[at]));
        ++g_objectHoles;
    }
    places.clear();
    if (g_objectHoles * 2 > g_objects.size()) {
        size_t w = 0;
        for (size_t i = 0; i < g_objects.size(); ++i)
            if (g_objects[i]) {
                g_objects[i]->m_worldIndex = w;
                if (i != w) g_objects[w] = std::move(g_objects[i]);
                ++w;
            }
        g_objects.resize(w);
        g_objectHoles = 0;
    }
    dead.clear();
}

void World::Register(std::shared_ptr<Object> obj) {
    obj->m_worldIndex = g_objects.size();
    g_objects.push_back(std::move(obj));
}
const std::vector<std::shared_ptr<Object>>& World::Objects() { return g_objects; }
size_t World::ObjectCount() { return g_objects.size() - g_objectHoles; }

void World::AddEnabled(Behaviour* b) {
    b->m_inList = true;
    b->m_listIndex = (uint32_t)g_enabled.size();
    g_enabled.push_back(b);
    for (int k = 0; k < 3; ++k)
        if (!(b->m_noPass & (1 << k))) {
            b->m_passIndex[k] = (uint32_t)g_passes[k].items.size();
            g_passes[k].items.push_back(b);
        }
    if (!b->m_started) g_toStart.push_back(b);
}

void World::LeavePass(Behaviour* b, Pass pass) {
    if (b->m_noPass & pass) return;
    b->m_noPass |= pass;
    if (b->m_inList) DropFromPass(PassSlot(pass), b);
}

void World::RemoveEnabled(Behaviour* b) {
    if (!b->m_inList) return;
    b->m_inList = false;
    if (!b->m_started)
        for (size_t i = g_toStart.size(); i-- > 0;)
            if (g_toStart[i] == b) {
                g_toStart[i] = nullptr;
                break;
            }
    if (b->m_listIndex < g_enabled.size() && g_enabled[b->m_listIndex] == b) {
        g_enabled[b->m_listIndex] = nullptr;
        ++g_holes;
    }
    for (int k = 0; k < 3; ++k)
        if (!(b->m_noPass & (1 << k))) DropFromPass(k, b);
    // Holes are closed once they outnumber the live entries (a pass's, too, after its walk),
    // never during a walk, so removing n behaviours costs O(n), not O(n) each.
    if (g_walking > 0) return;
    if (g_holes * 2 > g_enabled.size()) CompactNow();
    for (int k = 0; k < 3; ++k)
        if (g_passes[k].holes * 2 > g_passes[k].items.size()) CompactPass(k);
}

void World::LogFailure(Behaviour* b, const char* callback, const char* what) {
    std::string who = b && b->object() ? b->object()->Path() : std::string("?");
    LogError(std::string(callback) + " of " + who + " failed: " + what);
}

void World::Guard(Behaviour* b, const char* callback, const std::function<void()>& f) { Call(b, callback, f); }

void World::RunStarts() {
    // Those enabled during the pass start in the next one, as a walk of the enabled list
    // would have it.
    const size_t n = g_toStart.size();
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = g_toStart[i];
        if (!b || b->m_started || !b->m_inList) continue;
        b->m_started = true;
        g_toStart[i] = nullptr;
        Call(b, "Start", [b] { b->Start(); });
    }
    size_t w = 0;
    for (size_t i = n; i < g_toStart.size(); ++i)
        if (g_toStart[i]) g_toStart[w++] = g_toStart[i];
    g_toStart.resize(w);
}

void World::RunUpdate() {
    WalkPass(1, [](Behaviour* b) { Call(b, "Update", [b] { b->Update(); }); });
}

void World::RunFixedUpdate() {
    WalkPass(0, [](Behaviour* b) { Call(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
}

void World::RunLateUpdate() {
    WalkPass(2, [](Behaviour* b) { Call(b, "LateUpdate", [b] { b->LateUpdate(); }); });
}

void World::BroadcastFocus(bool focused) {
    Walk([focused](Behaviour* b) { Call(b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); }); });
}

void World::BroadcastQuit() {
    Walk([](Behaviour* b) { Call(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); }); });
}

void World::QueueDestroy(Object* obj) { g_destroyQueue.push_back(obj->weak()); }

void World::DestroyNow(Object* obj) {
    if (obj->IsDestroyed()) return;
    if (obj->activeInHierarchy()) {
        obj->m_activeSelf = false;  // OnDisable for the whole subtree
        obj->RefreshActive();
        obj->PropagateActive(false);
    }
    CallOnDestroy(obj);
    if (obj->transform().m_parent) {
        std::erase(obj->transform().m_parent->m_children, &obj->transform());
        obj->transform().m_parent->MarkTreeChanged();
        obj->transform().m_parent = nullptr;
        obj->RefreshActive();
    }
    MarkDestroyed(obj);
}

void World::ProcessDestroys() {
    // Destroy handlers may queue more; take turns until none are left.
    while (!g_destroyQueue.empty()) {
        Reused<std::weak_ptr<Object>> kept;  // swapped with the queue, so both keep their room
        std::vector<std::weak_ptr<Object>>& q = *kept;
        q.swap(g_destroyQueue);
        for (auto& w : q)
            if (auto o = w.lock(); o && !o->IsDestroyed()) DestroyNow(o.get());
    }
    EraseDestroyed();
}

void World::DestroyUnkept() {
    for (Object* r : Object::Roots())
        if (!r->keepAcrossLoads()) DestroyNow(r);
    EraseDestroyed();
}

void World::Clear() {
    for (Object* r : Object::Roots()) DestroyNow(r);
    g_destroyQueue.clear();
    EraseDestroyed();
    Routines::Clear();
}

size_t World::EnabledCount() { return g_enabled.size() - g_holes; }

}  // namespace engine
