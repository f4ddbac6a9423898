#include "engine/render/SceneLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DataRead.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLook.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Scene.h"

namespace engine {
namespace {

using namespace render3d;

constexpr size_t kMaxEntries = 20000;
constexpr int kGroundLayer = 8;  // the physics layer "Ground"
constexpr Color kDefaultSky{0.55f, 0.7f, 0.86f, 1};

struct State {
    Weak<Object> root;
    Color sky = kDefaultSky;
};
State& S() {
    static State& s = *new State;
    return s;
}

enum class Dress { Plain, Tree, Pine, DeadTree, House, Fire };

bool Contains(const std::string& name, const char* word) {
    std::string a = name, b = word;
    for (char& c : a) c = (char)std::tolower((unsigned char)c);
    for (char& c : b) c = (char)std::tolower((unsigned char)c);
    return a.find(b) != std::string::npos;
}

Dress GuessDress(const std::string& name) {
    if (Contains(name, "deadtree")) return Dress::DeadTree;
    if (Contains(name, "pine")) return Dress::Pine;
    if (Contains(name, "tree") || Contains(name, "oak") || Contains(name, "birch") || Contains(name, "willow"))
        return Dress::Tree;
    if (Contains(name, "brazier") || Contains(name, "campfire") || Contains(name, "torch")) return Dress::Fire;
    return Dress::Plain;
}

bool DressByName(std::string_view s, Dress& d) {
    static const std::pair<const char*, Dress> kNames[] = {{"plain", Dress::Plain}, {"tree", Dress::Tree},
                                                           {"pine", Dress::Pine},   {"deadtree", Dress::DeadTree},
                                                           {"house", Dress::House}, {"fire", Dress::Fire}};
    for (auto& [n, v] : kNames)
        if (s == n) return d = v, true;
    return false;
}

Color Shade(Color c, float f) { return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a}; }

MeshRenderer* Shape(Object* parent, const std::string& name, PrimitiveType type, Vector3 pos, Vector3 scale, Color c,
                    Vector3 euler = {}) {
    Object* o = Object::Create(name, &parent->transform());
    o->SetLayer(parent->layer());
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    return o->AddComponent<MeshRenderer>(Mesh::Primitive(type), c);
}

// Dressing in the entry's own frame (its centre; y up), for a shape of the given size.
void DressUp(Object* o, Dress dress, Vector3 size, Color color) {
    const float top = size.y * 0.5f;
    switch (dress) {
        case Dress::Plain: break;
        case Dress::Tree: {
            // A round crown of three overlapping balls.
            float r = std::max(size.x, size.z) * 2.4f + size.y * 0.28f;
            Color leaf{0.3f, 0.52f, 0.25f, 1};
            Shape(o, "Crown", PrimitiveType::Sphere, {0, top + r * 0.35f, 0}, {r * 1.6f, r * 1.3f, r * 1.6f}, leaf);
            Shape(o, "Crown2", PrimitiveType::Sphere, {r * 0.35f, top + r * 0.75f, r * 0.15f}, {r, r * 0.9f, r},
                  Shade(leaf, 1.12f));
            Shape(o, "Crown3", PrimitiveType::Sphere, {-r * 0.3f, top + r * 0.65f, -r * 0.25f},
                  {r * 1.1f, r * 0.9f, r * 1.1f}, Shade(leaf, 0.9f));
            break;
        }
        case Dress::Pine: {
            float r = std::max(size.x, size.z) * 2.6f + size.y * 0.2f;
            Color leaf{0.2f, 0.42f, 0.28f, 1};
            for (int i = 0; i < 3; ++i)
                Shape(o, "Tier" + std::to_string(i), PrimitiveType::Cone,
                      {0, top - size.y * 0.15f + i * r * 0.55f, 0}, {r * (1.7f - i * 0.4f), r * 0.9f, r * (1.7f - i * 0.4f)},
                      Shade(leaf, 1 + i * 0.08f));
            break;
        }
        case Dress::DeadTree: {
            float w = std::max(size.x, size.z);
            Shape(o, "Branch", PrimitiveType::Cylinder, {w * 0.6f, top * 0.55f, 0}, {w * 0.35f, size.y * 0.45f, w * 0.35f},
                  color, {0, 0, -40});
            Shape(o, "Branch2", PrimitiveType::Cylinder, {-w * 0.5f, top * 0.8f, w * 0.2f},
                  {w * 0.3f, size.y * 0.35f, w * 0.3f}, color, {20, 0, 45});
            break;
        }
        case Dress::House: {
            // A pitched roof: a box turned 45 degrees about the long axis, half above the walls.
            bool alongX = size.x >= size.z;
            // A little shorter than the walls: the half of the turned box below the eaves stays inside
            // the house instead of showing as a diamond at each gable end.
            float span = alongX ? size.z : size.x, len = (alongX ? size.x : size.z) * 0.98f;
            float side = span * 0.7071f * 1.02f;
            Vector3 scale = alongX ? Vector3{len, side, side} : Vector3{side, side, len};
            Vector3 euler = alongX ? Vector3{45, 0, 0} : Vector3{0, 0, 45};
            Shape(o, "Roof", PrimitiveType::Box, {0, top, 0}, scale, {0.6f, 0.26f, 0.2f, 1}, euler);
            Shape(o, "Door", PrimitiveType::Box, {0, -top + std::min(1.1f, size.y * 0.3f), alongX ? -size.z * 0.5f : 0},
                  {std::min(1.2f, size.x * 0.3f), std::min(2.2f, size.y * 0.6f), 0.08f}, {0.35f, 0.22f, 0.14f, 1});
            break;
        }
        case Dress::Fire: {
            Object* f = Object::Create("Flame", &o->transform());
            f->SetLayer(o->layer());
            f->transform().SetLocalPosition({0, top + 0.05f, 0});
            auto* p = f->AddComponent<ParticleEmitter>();
            p->settings = ParticleSettings::Fire(std::max(size.x, size.z));
            p->rate = 26;
            p->Play();
            break;
        }
    }
}

// A wall of a room (a scene's "rooms"): it fades while it stands between a camera that
// looks into its room and the room, so the hero and what is by that wall stay in sight.
class RoomWall : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;
    Bounds room;

    void Submit(RenderQueue& q) override {
        if (!mesh) return;
        if (!q.camera || !Hides(*q.camera)) return MeshRenderer::Submit(q);
        Color c = color;
        c.a *= kFaded;
        q.AddMesh(mesh.get(), worldMatrix(), c, texture.get(), flags | kDrawTransparent);
    }

private:
    static constexpr float kFaded = 0.2f;
    // The camera is past this wall, seen from the room's middle, along the wall's side.
    bool Hides(const Camera& cam) const {
        const Bounds* in = RoomInView(cam);
        if (!in || in->center != room.center || in->extents != room.extents) return false;
        const Vector3 w = transform().position() - room.center, c = cam.transform().position() - room.center;
        const bool alongX = std::fabs(w.x) * room.extents.z > std::fabs(w.z) * room.extents.x;
        const float wall = alongX ? w.x : w.z, eye = alongX ? c.x : c.z;
        return wall * eye > 0 && std::fabs(eye) > std::fabs(wall);
    }
};

bool Inside(const Bounds& b, Vector3 p) {
    const Vector3 lo = b.min(), hi = b.max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// "rooms": [{"center": [x,y,z], "size": [x,y,z]}]: boxes that are indoors, their floor at
// the bottom; the walls whose middles are inside one are its walls.
void ReadRooms(JsonValue list, const std::string& where) {
    if (!list.IsValid()) return;
    if (!list.IsArray()) {
        LogError(where + ": \"rooms\" is not a list");
        return;
    }
    for (size_t i = 0; i < std::min(list.Size(), kMaxEntries); ++i) {
        Vector3 c, size;
        if (!list[i].Get("center").ReadVec3(c) || !list[i].Get("size").ReadVec3(size) || size.x <= 0 || size.y <= 0 ||
            size.z <= 0) {
            LogError(where + ": rooms[" + std::to_string(i) + "] skipped: bad or missing \"center\" or \"size\"");
            continue;
        }
        RenderSettings::rooms.push_back({c, size * 0.5f});
    }
}

const Bounds* RoomOf(const std::string& group, Vector3 center) {
    if (group != "walls") return nullptr;
    for (const Bounds& r : RenderSettings::rooms)
        if (Inside(r, center)) return &r;
    return nullptr;
}

// Shapes that share a face's plane where they overlap flicker, the depth test unable to
// choose between them (a wall's end in a gate post's side, two walls' tops at a corner).
// Each shape that would is drawn a hair larger than the last such one: out to the sides and
// up, its bottom staying on the ground. Only the drawing changes, not what collides.
class Coplanar {
public:
    // The grown size and centre of an unturned box or cylinder.
    void Separate(PrimitiveType type, Vector3& center, Vector3& size) {
        if (type == PrimitiveType::Sphere) return;
        Box b{center - size * 0.5f, center + size * 0.5f, type == PrimitiveType::Box};
        for (const Box& o : m_seen)
            if (SharesAFace(b, o)) {
                const float grow = kStep * (float)(1 + m_grown++ % kSteps);
                size += Vector3{2 * grow, grow, 2 * grow};
                center.y += grow * 0.5f;
                b = {center - size * 0.5f, center + size * 0.5f, b.box};
                break;
            }
        m_seen.push_back(b);
    }

private:
    static constexpr float kStep = 0.006f;  // many times the depth buffer's step at play distance
    static constexpr int kSteps = 8;
    struct Box {
        Vector3 lo, hi;
        bool box;  // false: a cylinder, whose sides are round (only its top counts)
    };
    static float Axis(Vector3 v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
    static bool SharesAFace(const Box& a, const Box& b) {
        constexpr float kSame = 1e-4f, kOverlap = 1e-3f;
        for (int ax = 0; ax < 3; ++ax) {
            if (ax != 1 && !(a.box && b.box)) continue;
            const int u = (ax + 1) % 3, v = (ax + 2) % 3;
            if (std::min(Axis(a.hi, u), Axis(b.hi, u)) - std::max(Axis(a.lo, u), Axis(b.lo, u)) < kOverlap ||
                std::min(Axis(a.hi, v), Axis(b.hi, v)) - std::max(Axis(a.lo, v), Axis(b.lo, v)) < kOverlap)
                continue;
            // Bottoms face the ground and are never seen.
            if (std::fabs(Axis(a.hi, ax) - Axis(b.hi, ax)) < kSame) return true;
            if (ax != 1 && std::fabs(Axis(a.lo, ax) - Axis(b.lo, ax)) < kSame) return true;
        }
        return false;
    }
    std::vector<Box> m_seen;
    int m_grown = 0;
};

struct Entry {
    std::string name;
    PrimitiveType type = PrimitiveType::Box;
    Vector3 center, size{1, 1, 1}, rotation;
    Color color;
    int layer = 0;
    bool visible = true;
    Dress dress = Dress::Plain;
    // Art of the installed set, drawn instead of the shape when it is there.
    std::string model, texture;
    float modelTurn = 0, modelHeight = 0, tile = 4;
    bool fit = false;  // the texture once over each face instead of repeating
    Color tint = Color::White();
};

// The installed art set's file of a path a scene names; empty when the set is not installed
// or the path is not a plain relative one (said once per scene load).
std::string ArtFile(const std::string& rel, const std::string& where) {
    if (rel.empty()) return {};
    const std::string root = ModelLook::Root();
    if (root.empty()) return {};
    if (!Resources::IsSafePath(rel)) {
        LogError(where + ": refused art path \"" + rel + "\"");
        return {};
    }
    return root + "/" + rel;
}

// The art set's ground pictures are painted for a darker light than our sun: they are
// drawn this much brighter.
Color Brighter(Color c) { return {c.r * 1.3f, c.g * 1.3f, c.b * 1.25f, c.a}; }

// A box of `size` whose faces repeat a texture every `tile` world units (or, fitted, show
// it once each).
std::shared_ptr<Mesh> TiledBox(Vector3 size, float tile, bool fit = false) {
    auto m = std::make_shared<Mesh>("TiledBox");
    const Vector3 h = size * 0.5f;
    const float k = 1.0f / std::max(tile, 0.05f);
    auto face = [&](Vector3 n, Vector3 u, Vector3 v, float du, float dv) {
        // u, v: unit axes across the face; du, dv: its half sizes along them.
        const Vector3 c{n.x * h.x, n.y * h.y, n.z * h.z};
        const uint32_t base = (uint32_t)m->vertices.size();
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            Vertex3D vx;
            vx.position = c + u * (su[i] * du) + v * (sv[i] * dv);
            vx.normal = n;
            vx.uv = fit ? Vector2{(su[i] + 1) * 0.5f, (sv[i] + 1) * 0.5f} : Vector2{(su[i] * du) * k, (sv[i] * dv) * k};
            m->vertices.push_back(vx);
        }
        // Counter-clockwise seen from outside.
        const Vector3 cr = Vector3::Cross(u, v);
        if (Vector3::Dot(cr, n) > 0) m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    face({0, 1, 0}, {1, 0, 0}, {0, 0, 1}, h.x, h.z);
    face({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, h.x, h.z);
    face({1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h.z, h.y);
    face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h.z, h.y);
    face({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, h.x, h.y);
    face({0, 0, -1}, {1, 0, 0}, {0, 1, 0}, h.x, h.y);
    m->Changed();
    return m;
}

// The placement of a model fitted into a box of `size` centred on the object: its first
// frame's footprint (turned by `turn`) fills the box's, and it stands on the box's bottom.
// `height` > 0 sizes it by height instead.
Matrix4x4 FitModel(const Model& m, Vector3 size, float turn, float height = 0) {
    const Bounds& b = m.firstFrame;
    const bool sideways = std::fmod(std::fabs(turn) + 45.0f, 180.0f) > 90.0f;
    const float bx = std::max(sideways ? b.size().z : b.size().x, 1e-3f);
    const float bz = std::max(sideways ? b.size().x : b.size().z, 1e-3f);
    const float s = height > 0 ? height / std::max(b.size().y, 1e-3f) : std::min(size.x / bx, size.z / bz);
    return Matrix4x4::Translate({0, -size.y * 0.5f, 0}) * Matrix4x4::Scale({s, s, s}) *
           Matrix4x4::Rotate(Quaternion::Euler(0, turn, 0)) *
           Matrix4x4::Translate({-b.center.x, -b.min().y, -b.center.z});
}

bool ReadEntry(JsonValue e, const std::string& group, Entry& out, std::string& why) {
    if (!e.IsObject()) return why = "not an object", false;
    if (e.Has("name")) out.name = e.Get("name").Str();
    std::string shape = e.Has("shape") ? e.Get("shape").Str() : "box";
    if (shape == "box") out.type = PrimitiveType::Box;
    else if (shape == "cylinder") out.type = PrimitiveType::Cylinder;
    else if (shape == "sphere") out.type = PrimitiveType::Sphere;
    else return why = "unknown shape \"" + shape + "\"", false;
    if (group != "props" && out.type != PrimitiveType::Box) return why = "ground and walls are boxes", false;
    if (!e.Get("center").ReadVec3(out.center)) return why = "bad or missing \"center\"", false;
    if (out.type == PrimitiveType::Box) {
        if (!e.Get("size").ReadVec3(out.size) || out.size.x <= 0 || out.size.y <= 0 || out.size.z <= 0)
            return why = "bad or missing \"size\"", false;
    } else {
        float r = 0, h = 0;
        if (!e.Get("radius").ReadFloat(r) || r <= 0) return why = "bad or missing \"radius\"", false;
        if (out.type == PrimitiveType::Cylinder) {
            if (!e.Get("height").ReadFloat(h) || h <= 0) return why = "bad or missing \"height\"", false;
            out.size = {2 * r, h, 2 * r};
        } else {
            out.size = {2 * r, 2 * r, 2 * r};
        }
    }
    if (e.Has("rotation") && !e.Get("rotation").ReadVec3(out.rotation)) return why = "bad \"rotation\"", false;
    if (e.Has("color") && !e.Get("color").ReadColor(out.color)) return why = "bad \"color\"", false;
    if (e.Has("layer")) {
        int n = -1;
        if (cell::ParseInt(e.Get("layer").Text(), n) && n >= 0 && n < 32) out.layer = n;
        else if (e.Get("layer").Text() == "Ground") out.layer = kGroundLayer;
        // Other named layers are the physics side's business; drawing keeps the default.
    }
    if (e.Has("visible") && !e.Get("visible").ReadBool(out.visible)) return why = "bad \"visible\"", false;
    out.dress = GuessDress(out.name);
    if (e.Has("look") && !DressByName(e.Get("look").Text(), out.dress))
        return why = "unknown look \"" + e.Get("look").Str() + "\"", false;
    if (e.Has("model")) out.model = e.Get("model").Str();
    if (e.Has("texture")) out.texture = e.Get("texture").Str();
    if (e.Has("modelTurn") && !ReadFloatIn(e.Get("modelTurn"), -360, 360, out.modelTurn))
        return why = "bad \"modelTurn\"", false;
    if (e.Has("modelHeight") && !ReadFloatIn(e.Get("modelHeight"), 0.05f, 200, out.modelHeight))
        return why = "bad \"modelHeight\"", false;
    if (e.Has("tile") && !ReadFloatIn(e.Get("tile"), 0.05f, 1000, out.tile)) return why = "bad \"tile\"", false;
    if (e.Has("tint") && !e.Get("tint").ReadColor(out.tint)) return why = "bad \"tint\"", false;
    if (e.Has("fit") && !e.Get("fit").ReadBool(out.fit)) return why = "bad \"fit\"", false;
    return true;
}

void ReadLights(JsonValue v, const std::string& where) {
    RenderSettings::Reset();
    if (!v.IsValid()) return;
    if (!v.IsObject()) {
        LogWarning(where + ": \"lights\" is not an object");
        return;
    }
    if (v.Has("ambient") && !v.Get("ambient").ReadColor(RenderSettings::ambientLight))
        LogWarning(where + ": bad ambient light");
    JsonValue sun = v.Get("sun");
    if (!sun.IsObject()) return;
    Vector3 rot;
    if (sun.Has("rotation")) {
        if (sun.Get("rotation").ReadVec3(rot)) RenderSettings::SetSunRotation(rot);
        else LogWarning(where + ": bad sun rotation");
    }
    if (sun.Has("color") && !sun.Get("color").ReadColor(RenderSettings::sunColor)) LogWarning(where + ": bad sun colour");
    if (sun.Has("intensity") && !ReadFloatIn(sun.Get("intensity"), 0, 8, RenderSettings::sunIntensity))
        LogWarning(where + ": bad sun intensity");
}

std::shared_ptr<const Model> ArtModel(const std::string& rel, const std::string& where) {
    std::string file = ArtFile(rel, where);
    return file.empty() ? nullptr : Model::Load(file);
}

std::shared_ptr<Texture> ArtTexture(const std::string& rel, const std::string& where) {
    std::string file = ArtFile(rel, where);
    return file.empty() ? nullptr : LoadArtTexture(file);
}

// Ground far past the place's own, under it, so no camera sees the end of the world:
// {"texture": path, "tile": units, "size": units, "y": height, "color": [r,g,b]}.
void BuildBackdrop(JsonValue d, Object* look, const std::string& where) {
    if (!d.IsValid()) return;
    if (!d.IsObject()) {
        LogError(where + ": \"backdrop\" is not an object");
        return;
    }
    float size = 900, y = -0.06f, tile = 6;
    Color color{0.4f, 0.55f, 0.3f, 1};
    if (d.Has("size")) ReadFloatIn(d.Get("size"), 10, 5000, size);
    if (d.Has("y")) ReadFloatIn(d.Get("y"), -1000, 1000, y);
    if (d.Has("tile")) ReadFloatIn(d.Get("tile"), 0.05f, 1000, tile);
    if (d.Has("color") && !d.Get("color").ReadColor(color)) LogWarning(where + ": bad backdrop colour");
    Color tint = Color::White();
    if (d.Has("tint") && !d.Get("tint").ReadColor(tint)) LogWarning(where + ": bad backdrop tint");
    Object* o = Object::Create("Backdrop", &look->transform());
    o->SetLayer(kGroundLayer);
    o->transform().SetLocalPosition({0, y - 0.5f, 0});
    std::shared_ptr<Texture> tex = ArtTexture(d.Has("texture") ? d.Get("texture").Str() : std::string(), where);
    auto* r = o->AddComponent<MeshRenderer>(TiledBox({size, 1, size}, tile), tex ? Brighter(tint) : color);
    r->texture = tex;
}

// Trees, bushes, rocks and other pieces of the installed set that only show:
// [{"model": path, "position": [x,y,z], "turn": degrees, "scale": s, "fps": frames a second}].
void BuildDressing(JsonValue list, Object* look, const std::string& where) {
    if (!list.IsValid() || ModelLook::Root().empty()) return;
    if (!list.IsArray()) {
        LogError(where + ": \"dressing\" is not a list");
        return;
    }
    Object* holder = Object::Create("dressing", &look->transform());
    const size_t n = std::min(list.Size(), kMaxEntries);
    for (size_t i = 0; i < n; ++i) {
        JsonValue e = list[i];
        Vector3 pos;
        float turn = 0, scale = 1, fps = 0;
        if (!e.IsObject() || !e.Get("position").ReadVec3(pos) || (e.Has("turn") && !ReadFloatIn(e.Get("turn"), -360, 360, turn)) ||
            (e.Has("scale") && !ReadFloatIn(e.Get("scale"), 0.01f, 100, scale)) ||
            (e.Has("fps") && !ReadFloatIn(e.Get("fps"), 0, 120, fps))) {
            LogError(where + ": dressing[" + std::to_string(i) + "] not drawn: bad position, turn, scale or fps");
            continue;
        }
        std::shared_ptr<const Model> m = ArtModel(e.Has("model") ? e.Get("model").Str() : std::string(), where);
        if (!m) continue;
        Object* o = Object::Create("Dressing" + std::to_string(i), &holder->transform());
        o->transform().SetLocalPosition(pos);
        o->transform().SetLocalEulerAngles({0, turn, 0});
        auto* r = o->AddComponent<ModelRenderer>();
        r->model = m;
        r->local = Matrix4x4::Scale({scale, scale, scale});
        r->framesPerSecond = fps;
        if (e.Has("tint")) e.Get("tint").ReadColor(r->color);
    }
}

}  // namespace

void SceneLook::Build(const std::string& sceneName, JsonValue root) {
    State& st = S();
    const std::string where = "Scenes/" + sceneName;
    if (Object* old = st.root.Get(); old && !old->IsDestroyPending()) Object::Destroy(old);
    ReadLights(root.Get("lights"), where);
    st.sky = kDefaultSky;
    if (root.Has("sky") && !root.Get("sky").ReadColor(st.sky)) LogWarning(where + ": bad \"sky\"");
    RenderSettings::SetSky(st.sky);
    ReadRooms(root.Get("rooms"), where);

    Object* look = Object::Create("LevelLook");
    st.root.Reset(look);
    Coplanar coplanar;
    for (const char* group : {"ground", "walls", "props"}) {
        const std::string g = group;
        JsonValue list = root.Get(group);
        if (!list.IsValid()) continue;
        if (!list.IsArray()) {
            LogError(where + ": \"" + g + "\" is not a list");
            continue;
        }
        Object* holder = Object::Create(g, &look->transform());
        size_t n = std::min(list.Size(), kMaxEntries);
        for (size_t i = 0; i < n; ++i) {
            Entry en;
            en.color = g == "ground" ? Color{0.42f, 0.58f, 0.32f, 1} : g == "walls" ? Color{0.62f, 0.6f, 0.56f, 1}
                                                                                   : Color{0.55f, 0.45f, 0.33f, 1};
            if (g == "ground") en.layer = kGroundLayer;
            std::string why;
            if (!ReadEntry(list[i], g, en, why)) {
                LogError(where + ": " + g + "[" + std::to_string(i) + "] not drawn: " + why);
                continue;
            }
            if (!en.visible) continue;
            if (en.name.empty()) en.name = g + std::to_string(i);
            if (en.model.empty() && en.rotation == Vector3{}) coplanar.Separate(en.type, en.center, en.size);
            Object* o = Object::Create(en.name, &holder->transform());
            o->SetLayer(en.layer);
            o->transform().SetLocalPosition(en.center);
            o->transform().SetLocalEulerAngles(en.rotation);
            if (std::shared_ptr<const Model> m = ArtModel(en.model, where)) {
                auto* r = o->AddComponent<ModelRenderer>();
                r->model = m;
                r->local = FitModel(*m, en.size, en.modelTurn, en.modelHeight);
                r->color = en.tint;
                continue;
            }
            std::shared_ptr<Texture> tex = ArtTexture(en.texture, where);
            const bool tiled = tex && (en.type == PrimitiveType::Box || en.type == PrimitiveType::Cylinder);
            std::shared_ptr<Mesh> mesh = !tiled ? Mesh::Primitive(en.type)
                                         : en.type == PrimitiveType::Box ? TiledBox(en.size, en.tile, en.fit)
                                                                         : Mesh::MakeCylinder(en.size.x * 0.5f, en.size.y, 24, en.tile);
            const Color c = tex ? Brighter(en.tint) : en.color;
            MeshRenderer* r = nullptr;
            if (const Bounds* room = RoomOf(g, en.center)) {
                auto* w = o->AddComponent<RoomWall>(mesh, c);
                w->room = *room;
                r = w;
            } else {
                r = o->AddComponent<MeshRenderer>(mesh, c);
            }
            if (tiled) r->texture = tex;
            else r->localScale = en.size;
            if (en.color.a < 0.999f && !tex) r->flags |= kDrawTransparent;
            DressUp(o, en.dress, en.size, en.color);
        }
    }
    BuildBackdrop(root.Get("backdrop"), look, where);
    BuildDressing(root.Get("dressing"), look, where);
}

void SceneLook::Install() {
    SceneManager::AddLoadHook([](const std::string& name, JsonValue root) { Build(name, root); });
}

Object* SceneLook::root() { return S().root.Get(); }
Color SceneLook::sky() { return S().sky; }

}  // namespace engine
