/*
 * Turns a scene's JSON into a level: objects with shapes and static colliders, a navigation mesh
 * over the same geometry, and the scene's lighting. SceneGeometry::Build runs from a scene load
 * hook and takes each ground, wall and prop entry through ReadEntry, MakeObject and AddToMesh, so
 * what is seen, collided with and walked on comes from one parsed Entry. The mesh is built once,
 * after all groups are gathered. Lighting, the level's root and the mesh statistics stay in one
 * shared State that the next Build overwrites and the accessors read.
 */
#include "engine/nav/SceneGeometry.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/resources/Scene.h"

namespace engine {
namespace {

// Applies to each group on its own, so the three groups together can reach 60000 entries.
constexpr size_t kMaxEntries = 20000;

struct State {
    SceneLighting lighting;
    // Weak, because the level may be destroyed elsewhere; Build checks it before destroying the
    // old one.
    Weak<Object> root;
    NavMeshBuildStats stats;
};
State& S() {
    // Allocated once and never freed, so no destructor runs at program exit, when other statics
    // may already be gone.
    static State& s = *new State;
    return s;
}

// One parsed list entry. The initial values stand for keys the JSON may omit, and Build sets the
// colour and layer per group before ReadEntry runs.
struct Entry {
    std::string name;
    SceneShapeKind kind = SceneShapeKind::Box;
    Vector3 center, size{1, 1, 1}, rotation;
    float radius = 0.5f, height = 1;
    Color color;
    std::string tag = "Untagged";
    int layer = 0;
    bool walkable = false, solid = true;
};

// Reads one entry; false (with `why`) when it is unusable.
bool ReadEntry(JsonValue e, const std::string& group, Entry& out, std::string& why) {
    // The comma expression stores the reason and then returns false.
    if (!e.IsObject()) return why = "not an object", false;
    if (e.Has("name")) out.name = e.Get("name").Str();
    std::string shape = e.Has("shape") ? e.Get("shape").Str() : "box";
    if (shape == "box") out.kind = SceneShapeKind::Box;
    else if (shape == "cylinder") out.kind = SceneShapeKind::Cylinder;
    else if (shape == "sphere") out.kind = SceneShapeKind::Sphere;
    else return why = "unknown shape \"" + shape + "\"", false;
    if (group != "props" && out.kind != SceneShapeKind::Box) return why = "ground and walls are boxes", false;
    if (!e.Get("center").ReadVec3(out.center)) return why = "bad or missing \"center\"", false;
    if (out.kind == SceneShapeKind::Box) {
        if (!e.Get("size").ReadVec3(out.size) || out.size.x <= 0 || out.size.y <= 0 || out.size.z <= 0)
            return why = "bad or missing \"size\"", false;
    } else {
        if (!e.Get("radius").ReadFloat(out.radius) || out.radius <= 0) return why = "bad or missing \"radius\"", false;
        if (out.kind == SceneShapeKind::Cylinder) {
            if (!e.Get("height").ReadFloat(out.height) || out.height <= 0) return why = "bad or missing \"height\"", false;
            // Size is kept as the full extents for every kind, so a cylinder of radius 0.5 and
            // height 2 gets {1, 2, 1}.
            out.size = {2 * out.radius, out.height, 2 * out.radius};
        } else {
            out.size = {2 * out.radius, 2 * out.radius, 2 * out.radius};
        }
    }
    if (e.Has("rotation") && !e.Get("rotation").ReadVec3(out.rotation)) return why = "bad \"rotation\"", false;
    if (e.Has("color") && !e.Get("color").ReadColor(out.color)) return why = "bad \"color\"", false;
    if (e.Has("tag")) out.tag = e.Get("tag").Str();
    if (e.Has("layer")) {
        JsonValue l = e.Get("layer");
        int n;
        // A layer may be given by number or by name. A number outside 0..kCount-1 is still looked
        // up as a name, and the entry is rejected if that fails too.
        if (cell::ParseInt(l.Text(), n) && n >= 0 && n < Layers::kCount) out.layer = n;
        else if ((n = Layers::NameToLayer(l.Text())) >= 0) out.layer = n;
        else return why = "unknown layer \"" + l.Str() + "\"", false;
    }
    out.walkable = e.Get("walkable").BoolOr(group == "ground");
    // Ground and walls are solid whatever the entry says; "solid" is read for props alone.
    out.solid = group != "props" || e.Get("solid").BoolOr(true);
    return true;
}

void MakeObject(const Entry& en, const std::string& group, Transform* parent) {
    Object* o = Object::Create(en.name, parent);
    o->SetTag(en.tag);
    o->SetLayer(en.layer);
    o->transform().SetLocalPosition(en.center);
    o->transform().SetLocalEulerAngles(en.rotation);
    auto* look = o->AddComponent<SceneShape>();
    look->kind = en.kind;
    look->size = en.size;
    look->color = en.color;
    look->walkable = en.walkable;
    look->group = group;
    // A prop that is not solid keeps its SceneShape but gets no collider, and AddToMesh leaves it
    // out as well.
    if (!en.solid) return;
    Collider* c = nullptr;
    switch (en.kind) {
        case SceneShapeKind::Box: {
            auto* b = o->AddComponent<BoxCollider>();
            b->SetSize(en.size);
            c = b;
            break;
        }
        case SceneShapeKind::Cylinder: {
            auto* k = o->AddComponent<CapsuleCollider>();
            k->SetRadius(en.radius);
            // A capsule cannot be shorter than its two round ends: radius 1 with height 0.5 gives
            // a collider height of 2.
            k->SetHeight(std::max(en.height, 2 * en.radius));
            c = k;
            break;
        }
        case SceneShapeKind::Sphere: {
            auto* s = o->AddComponent<SphereCollider>();
            s->SetRadius(en.radius);
            c = s;
            break;
        }
    }
    c->SetStatic(true);
}

// Uses the entry's centre and rotation as they are, while MakeObject sets them relative to the
// parent. Mesh and colliders line up only while the level and group objects stay unmoved.
void AddToMesh(const Entry& en, NavMeshInput& in) {
    if (!en.solid) return;
    Quaternion q = Quaternion::Euler(en.rotation);
    switch (en.kind) {
        case SceneShapeKind::Box:
            in.AddBox(en.center, en.size, q, en.walkable);
            break;
        case SceneShapeKind::Cylinder:
            in.AddCylinder(en.center, en.radius, en.height, q, en.walkable);
            break;
        case SceneShapeKind::Sphere:
            // A sphere enters the mesh as a cylinder of its full height but slightly narrower:
            // radius 1 becomes radius 0.9 and height 2.
            in.AddCylinder(en.center, en.radius * 0.9f, en.radius * 2, q, en.walkable);
            break;
    }
}

void ReadSettings(JsonValue v, NavMeshBuildSettings& s, const std::string& where) {
    if (!v.IsObject()) return;
    struct Key {
        const char* name;
        float* field;
        float lo, hi;
    } keys[] = {
        {"cellSize", &s.cellSize, 0.05f, 4},        {"cellHeight", &s.cellHeight, 0.01f, 4},
        {"agentRadius", &s.agentRadius, 0, 10},     {"agentHeight", &s.agentHeight, 0.1f, 20},
        {"agentMaxClimb", &s.agentMaxClimb, 0, 10}, {"agentMaxSlope", &s.agentMaxSlope, 0, 89},
    };
    for (auto& k : keys) {
        if (!v.Has(k.name)) continue;
        float f;
        // Both bounds are allowed. A slope of 95 fails the 0..89 range, so the field keeps its
        // default and the build goes on.
        if (v.Get(k.name).ReadFloat(f) && f >= k.lo && f <= k.hi) *k.field = f;
        else LogWarning(where + ": navmesh \"" + k.name + "\" is not valid; the default is used");
    }
}

void ReadLights(JsonValue v, SceneLighting& l, const std::string& where) {
    // Reset first, so that nothing of the previous scene's lighting remains when keys are absent.
    l = {};
    if (!v.IsValid()) return;
    if (!v.IsObject()) {
        LogWarning(where + ": \"lights\" is not an object");
        return;
    }
    if (v.Has("ambient") && !v.Get("ambient").ReadColor(l.ambient)) LogWarning(where + ": bad ambient light");
    JsonValue sun = v.Get("sun");
    if (!sun.IsObject()) return;
    if (sun.Has("rotation") && !sun.Get("rotation").ReadVec3(l.sunRotation)) LogWarning(where + ": bad sun rotation");
    if (sun.Has("color") && !sun.Get("color").ReadColor(l.sunColor)) LogWarning(where + ": bad sun colour");
    if (sun.Has("intensity") && (!sun.Get("intensity").ReadFloat(l.sunIntensity) || l.sunIntensity < 0)) {
        // A negative number has already been stored by ReadFloat at this point, so the default has
        // to be put back.
        l.sunIntensity = 1;
        LogWarning(where + ": bad sun intensity");
    }
}

}  // namespace

// Returns false only when the mesh build fails. Bad entries are logged and skipped, and the rest
// of the level still loads.
bool SceneGeometry::Build(const std::string& sceneName, JsonValue root) {
    auto& st = S();
    const std::string where = "Scenes/" + sceneName;
    if (Object* old = st.root.Get(); old && !old->IsDestroyPending()) Object::Destroy(old);
    ReadLights(root.Get("lights"), st.lighting, where);

    Object* level = Object::Create("Level");
    st.root.Reset(level);
    NavMeshInput input;
    bool anyWalkable = false;
    for (const char* group : {"ground", "walls", "props"}) {
        JsonValue list = root.Get(group);
        if (!list.IsValid()) continue;
        if (!list.IsArray()) {
            LogError(where + ": \"" + group + "\" is not a list");
            continue;
        }
        Object* holder = Object::Create(std::string(1, (char)std::toupper(group[0])) + (group + 1), &level->transform());
        size_t n = std::min(list.Size(), kMaxEntries);
        if (list.Size() > kMaxEntries) LogError(where + ": \"" + group + "\" has too many entries; the rest are skipped");
        for (size_t i = 0; i < n; ++i) {
            Entry en;
            // Group defaults go in before ReadEntry, which replaces them only where the entry has
            // its own value.
            en.color = std::string(group) == "ground"  ? Color{0.42f, 0.58f, 0.32f, 1}
                       : std::string(group) == "walls" ? Color{0.62f, 0.6f, 0.56f, 1}
                                                       : Color{0.55f, 0.45f, 0.33f, 1};
            if (std::string(group) == "ground") en.layer = Layers::kGround;
            std::string why;
            if (!ReadEntry(list[i], group, en, why)) {
                LogError(where + ": " + group + "[" + std::to_string(i) + "] skipped: " + why);
                continue;
            }
            // The number is the place in the list, counting skipped entries: an unnamed fourth
            // prop is "props3".
            if (en.name.empty()) en.name = std::string(group) + std::to_string(i);
            MakeObject(en, group, &holder->transform());
            AddToMesh(en, input);
            // A walkable prop that is not solid doesn't count, since it adds nothing to the mesh
            // input.
            anyWalkable = anyWalkable || (en.walkable && en.solid);
        }
    }

    NavMeshBuildSettings settings;
    ReadSettings(root.Get("navmesh"), settings, where);
    // A scene without walkable ground is valid. The previous scene's mesh and statistics must
    // still be cleared, or agents would find paths over the old level.
    if (!anyWalkable) {
        NavMesh::Clear();
        st.stats = {};
        return true;
    }
    bool ok = NavMesh::Build(input, settings, &st.stats);
    if (ok)
        LogInfo(where + ": navigation mesh of " + std::to_string(st.stats.polygons) + " polygons in " +
                std::to_string((int)std::lround(st.stats.milliseconds)) + " ms");
    else
        LogError(where + ": " + st.stats.error);
    return ok;
}

void SceneGeometry::Install() {
    // The result can be dropped because Build has already logged any failure.
    SceneManager::AddLoadHook([](const std::string& name, JsonValue root) { Build(name, root); });
}

const SceneLighting& SceneGeometry::lighting() { return S().lighting; }
// Can be null: before the first Build, or once the level object is gone.
Object* SceneGeometry::root() { return S().root.Get(); }
const NavMeshBuildStats& SceneGeometry::navStats() { return S().stats; }

}  // namespace engine
