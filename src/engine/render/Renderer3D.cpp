/*
 * Draws the 3D part of a frame with OpenGL: renderables in a registry are culled for a camera,
 * those in view submit themselves to a queue of instances and effects, and the queue goes out in
 * batched draw calls. Install adds two passes to the renderer: the first resets the figures, moves
 * the effects on and draws the cameras that have a render texture; the second draws the others and
 * closes the drawn frame. RenderCamera runs Collect and then DrawQueue, so one queue, held in the
 * State singleton, is refilled camera by camera. EnsureGL makes the programs and buffers when a
 * context is first met. With no GL to draw with, the draw calls are still counted from the queue.
 */
#include "engine/render/Renderer3D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Reused.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GLState.h"
#include "engine/render/Model.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// ---- settings ----

void RenderSettings::Reset() {
    ambientLight = {0.42f, 0.42f, 0.48f, 1};
    // The way the light travels, not the way to the sun, so a sun overhead has a negative y; the
    // drawing code negates it.
    sunDirection = {0.32f, -0.77f, 0.55f};
    sunColor = {1.0f, 0.96f, 0.88f, 1};
    sunIntensity = 1;
    fog = true;
    fogStart = 60;
    fogEnd = 220;
    skyHorizon = {0.78f, 0.86f, 0.93f, 1};
    skyZenith = {0.34f, 0.53f, 0.82f, 1};
    rooms.clear();
    indoorDark = {0.045f, 0.04f, 0.035f, 1};
}

// Makes both ends of the sky gradient from one colour: 35% of the way to white at the horizon, 40%
// of the way to a deep blue at the zenith. A mid grey of 0.5 gives a horizon of 0.5 + 0.5 * 0.35 =
// 0.675, and a zenith blue of 0.5 + 0.12 * 0.4 = 0.548. The alpha given is ignored and becomes 1.
void RenderSettings::SetSky(Color c) {
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    skyHorizon = mix(c, Color::White(), 0.35f);
    skyZenith = mix(c, Color{0.12f, 0.28f, 0.62f, 1}, 0.4f);
}

// Finds the room the camera looks into by following its forward ray down to a level one unit above
// the floor of a room and testing x and z there. The first match in list order wins, and null
// means none. The result points into RenderSettings::rooms, so it is good only until that list
// changes.
const Bounds* RoomInView(const Camera& cam) {
    if (cam.orthographic || RenderSettings::rooms.empty()) return nullptr;
    const Vector3 o = cam.transform().position(), d = cam.transform().forward();
    // A view that is level or turned upwards never comes down to a floor; leaving here also keeps
    // the division by d.y below away from zero.
    if (d.y > -1e-3f) return nullptr;
    constexpr float kMargin = 0.5f;  // a hero by the wall still counts as inside
    for (const Bounds& room : RenderSettings::rooms) {
        const float y = room.min().y + 1;
        // Steps along the ray to the level y: an eye at 11 looking with d.y = -0.8 at a floor at 0
        // gives t = (1 - 11) / -0.8 = 12.5.
        const float t = (y - o.y) / d.y;
        // The level lies behind the camera, which is already lower than one unit above this floor.
        if (t < 0) continue;
        const Vector3 p = o + d * t, lo = room.min(), hi = room.max();
        if (p.x >= lo.x - kMargin && p.x <= hi.x + kMargin && p.z >= lo.z - kMargin && p.z <= hi.z + kMargin)
            return &room;
    }
    return nullptr;
}

// Turns the forward axis by the given angles, so a zero rotation shines along Vector3::Forward().
void RenderSettings::SetSunRotation(Vector3 e) { sunDirection = Quaternion::Euler(e) * Vector3::Forward(); }

// ---- the queue ----

void RenderQueue::Clear() {
    // Empties the instance lists but keeps the buckets and their memory for the next camera. A
    // bucket past m_used still holds its old mesh and texture pointers; they are not read until
    // BucketFor or AddMorph has overwritten them.
    for (size_t i = 0; i < m_used; ++i) m_buckets[i].instances.clear();
    m_used = 0;
    for (size_t i = 0; i < m_morphUsed; ++i) m_morph[i].instances.clear();
    m_morphUsed = 0;
    m_last = 0;
    // The effect vectors keep their size; these counts alone say how much of them is in use.
    m_effectCount = 0;
    m_recordCount = 0;
    m_effectBatches.clear();
    m_outline = false;
}

size_t RenderQueue::instanceCount() const {
    size_t n = 0;
    for (size_t i = 0; i < m_used; ++i) n += m_buckets[i].instances.size();
    for (size_t i = 0; i < m_morphUsed; ++i) n += m_morph[i].instances.size();
    return n;
}

// Finds or makes the bucket for a mesh, texture and flags, which together make one instanced draw.
// The bucket of the last call is tried first, as runs of equal parts are common, and then the
// others in turn. Use the reference before the next call, which may grow the list.
RenderQueue::Bucket& RenderQueue::BucketFor(const Mesh* mesh, const Texture* tex, uint32_t flags) {
    if (m_last < m_used) {
        Bucket& b = m_buckets[m_last];
        if (b.mesh == mesh && b.texture == tex && b.flags == flags) return b;
    }
    for (size_t i = 0; i < m_used; ++i) {
        Bucket& b = m_buckets[i];
        if (b.mesh == mesh && b.texture == tex && b.flags == flags) {
            m_last = i;
            return b;
        }
    }
    // Grows the list only when no bucket is left over from earlier use. A reused one has an empty
    // instance list because Clear emptied it, so setting its key is enough.
    if (m_used == m_buckets.size()) m_buckets.emplace_back();
    Bucket& b = m_buckets[m_used];
    b.mesh = mesh;
    b.texture = tex;
    b.flags = flags;
    m_last = m_used++;
    return b;
}

// Adds one instance of a mesh. The queue keeps the bare pointers, so mesh and texture must live
// until the queue has been drawn or cleared. A null mesh or one without indices adds nothing.
void RenderQueue::AddMesh(const Mesh* mesh, const Matrix4x4& model, Color color, const Texture* tex, uint32_t flags) {
    if (!mesh || mesh->indices.empty()) return;
    if (m_outline) {
        // Collecting an outline: only the hull, in the outline's colour.
        if (flags & (kDrawTransparent | kDrawDecal)) return;
        // With no texture and fixed flags, parts that share a mesh fall into one bucket whatever
        // they normally look like. The caller's own culling flag is dropped too, since a hull is
        // drawn by its back faces.
        Bucket& b = BucketFor(mesh, nullptr, kDrawOutline | kDrawUnlit);
        InstanceData& d = b.instances.emplace_back();
        std::memcpy(d.model, model.m.data(), sizeof d.model);
        d.color[0] = m_outlineColor.r;
        d.color[1] = m_outlineColor.g;
        d.color[2] = m_outlineColor.b;
        d.color[3] = m_outlineColor.a;
        return;
    }
    Bucket& b = BucketFor(mesh, tex, flags);
    InstanceData& d = b.instances.emplace_back();
    // The layout must agree with the attributes set in DrawQueue: the matrix as four columns in
    // the first 64 bytes, then the colour.
    std::memcpy(d.model, model.m.data(), sizeof d.model);
    d.color[0] = color.r;
    d.color[1] = color.g;
    d.color[2] = color.b;
    d.color[3] = color.a;
}

// Adds one instance of an animated mesh between two of its frames. The frame pair is part of the
// bucket's key but the blend is not, so figures at different points between the same two frames
// still share a draw call. The texture comes from the mesh itself when it is drawn.
void RenderQueue::AddMorph(const MorphMesh* mesh, uint32_t frameA, uint32_t frameB, float blend,
                           const Matrix4x4& model, Color color, Color team, uint32_t flags) {
    if (!mesh || mesh->indexCount == 0) return;
    if (m_outline) {
        if (flags & (kDrawTransparent | kDrawDecal)) return;
        // Replaced before the search below, so that a hull goes into an outline bucket and not
        // into the one of the solid body.
        flags = kDrawOutline | kDrawUnlit;
        color = m_outlineColor;
    }
    MorphBucket* b = nullptr;
    // Searches from the newest bucket back, which finds a run of the same pose at the first try.
    for (size_t i = m_morphUsed; i-- > 0;) {
        MorphBucket& c = m_morph[i];
        if (c.mesh == mesh && c.frameA == frameA && c.frameB == frameB && c.flags == flags) {
            b = &c;
            break;
        }
    }
    if (!b) {
        if (m_morphUsed == m_morph.size()) m_morph.emplace_back();
        b = &m_morph[m_morphUsed++];
        b->mesh = mesh;
        b->frameA = frameA;
        b->frameB = frameB;
        b->flags = flags;
    }
    MorphInstanceData& d = b->instances.emplace_back();
    std::memcpy(d.model, model.m.data(), sizeof d.model);
    d.color[0] = color.r;
    d.color[1] = color.g;
    d.color[2] = color.b;
    d.color[3] = color.a;
    // The shader reads the blend from x and the team colour from the other three. A negative team
    // red switches the team colour off for this instance.
    d.blendTeam[0] = blend;
    d.blendTeam[1] = team.r;
    d.blendTeam[2] = team.g;
    d.blendTeam[3] = team.b;
}

namespace {
// `count` more items of an effect stream (vertices or billboard records) in the batch of
// its texture, flags and kind, a new batch when the last one differs. The vector only grows,
// so a frame's items are written once by their effect, never cleared first.
template <class T>
T* EffectSpace(std::vector<RenderQueue::EffectBatch>& batches, std::vector<T>& items, size_t& used, size_t count,
               const Texture* tex, uint32_t flags, bool billboards) {
    // Done before the comparison, so effects without a texture and effects on plain white share a
    // batch.
    if (!tex) tex = Texture::White().get();
    if (batches.empty() || batches.back().texture != tex || batches.back().flags != flags ||
        batches.back().billboards != billboards) {
        RenderQueue::EffectBatch b;
        b.texture = tex;
        b.flags = flags;
        // Counted within the batch's own stream: vertices and billboard records are numbered
        // separately.
        b.first = (uint32_t)used;
        b.billboards = billboards;
        batches.push_back(b);
    }
    const size_t at = used;
    // At least doubles when it grows: with 100 items held, 90 used and 20 more wanted, the size
    // becomes max(110, 200) = 200. Growing may move the items, so a pointer returned earlier must
    // not be used after another call on the same stream.
    if (at + count > items.size()) items.resize(std::max(at + count, items.size() * 2));
    used += count;
    // The last batch ends where the used part of its stream ended, so adding to it keeps its range
    // unbroken.
    batches.back().count += (uint32_t)count;
    return items.data() + at;
}
}  // namespace

// Gives room for `count` vertices that the caller must fill completely, since the memory may still
// hold an earlier camera's effects. The result is null for a count of zero and while an outline is
// collected, as effects have no hull, so callers have to test it.
EffectVertex* RenderQueue::AddTriangleSpace(size_t count, const Texture* tex, uint32_t flags) {
    if (m_outline || count == 0) return nullptr;
    return EffectSpace(m_effectBatches, m_effectVertices, m_effectCount, count, tex, flags, false);
}

// One record stands for a whole billboard; the vertex shader makes its six vertices when it is
// drawn. Otherwise the rules of AddTriangleSpace hold.
BillboardRecord* RenderQueue::AddBillboardSpace(size_t count, const Texture* tex, uint32_t flags) {
    if (m_outline || count == 0) return nullptr;
    return EffectSpace(m_effectBatches, m_records, m_recordCount, count, tex, flags, true);
}

void RenderQueue::AddTriangles(const EffectVertex* v, size_t count, const Texture* tex, uint32_t flags) {
    if (count < 3) return;
    // Drops an unfinished triangle: 8 vertices become 6. Neighbouring batches are joined into one
    // range when drawn, so a stray vertex here would shift the triangles that follow.
    count -= count % 3;
    if (EffectVertex* out = AddTriangleSpace(count, tex, flags)) std::copy(v, v + count, out);
}

void RenderQueue::AddQuad(const Vector3 c[4], Color color, const Texture* tex, uint32_t flags) {
    if (EffectVertex* v = AddTriangleSpace(6, tex, flags)) WriteQuad(v, c, PackColor32(color));
}

// Writes a billboard as plain vertices, turned to the camera with the axes that Collect put in the
// queue. It therefore suits only the camera being collected. The size is the full width and
// height, and the rotation is in degrees.
void RenderQueue::WriteBillboard(EffectVertex* v, Vector3 center, Vector2 size, Color color, float rotation) const {
    Vector3 r = cameraRight, u = cameraUp;
    if (rotation != 0) {
        float a = rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Turns both axes within the view plane, from right towards up: at 90 degrees r becomes
        // the old up and u the old right reversed.
        Vector3 r2 = r * cs + u * sn, u2 = u * cs - r * sn;
        r = r2;
        u = u2;
    }
    Vector3 hx = r * (size.x * 0.5f), hy = u * (size.y * 0.5f);
    // Top-left, top-right, bottom-right, bottom-left: uv (0,0) is the picture's top-left.
    const Vector3 c[4] = {center - hx + hy, center + hx + hy, center + hx - hy, center - hx - hy};
    WriteQuad(v, c, PackColor32(color));
}

void RenderQueue::AddBillboard(Vector3 center, Vector2 size, Color color, const Texture* tex, float rotation,
                               uint32_t flags) {
    if (EffectVertex* v = AddTriangleSpace(6, tex, flags)) WriteBillboard(v, center, size, color, rotation);
}

// From here to EndOutline, AddMesh and AddMorph record hulls and effects are refused. The colour
// is stored with each instance, but the width is one value for the whole queue, read when it is
// drawn, so the last width set applies to all its hulls.
void RenderQueue::BeginOutline(Color c, float width) {
    m_outline = true;
    m_outlineColor = c;
    m_outlineWidth = width;
}

void RenderQueue::EndOutline() { m_outline = false; }

// ---- renderables ----

namespace {
std::vector<Renderable*>& Registry() {
    // Allocated and never freed, so a renderable destroyed late in the program's exit still finds
    // the registry.
    static std::vector<Renderable*>& r = *new std::vector<Renderable*>;
    return r;
}
// Counts every renderable made or gone: what a frame's cameras cull from is gathered again
// when it changes.
unsigned long& RegistryChanges() {
    static unsigned long n = 0;
    return n;
}
}  // namespace

Renderable::Renderable() {
    auto& r = Registry();
    // Remembering the place lets the destructor take the entry out without a search.
    m_index = r.size();
    r.push_back(this);
    ++RegistryChanges();
}

Renderable::~Renderable() {
    auto& r = Registry();
    ++RegistryChanges();
    if (m_index < r.size() && r[m_index] == this) {
        // Fills the gap with the last entry and corrects that entry's index: taking out number 2
        // of five moves number 4 into its place. The registry's order therefore changes with
        // removals. When this is the last entry, it is written over itself and then popped.
        r[m_index] = r.back();
        r[m_index]->m_index = m_index;
        r.pop_back();
    }
}

bool Renderable::isVisible() const { return enabled && object() && object()->activeInHierarchy(); }

const std::vector<Renderable*>& Renderable::all() { return Registry(); }

// Works out the world bounds once in a drawn frame and hands the same box to each camera. A move
// after the first call shows in the next frame. Outside a drawn frame the number is 0 and nothing
// is cached.
Bounds Renderable::frameBounds() {
    const unsigned long frame = Renderer3D::drawingFrame();
    if (frame == 0) return worldBounds();
    if (m_boundsFrame != frame) {
        m_frameBounds = worldBounds();
        m_boundsFrame = frame;
    }
    return m_frameBounds;
}

// ---- GL ----

namespace {

// What both vertex shaders take: the vertex, the instance's matrix and colour; and what
// they hand the fragment shader.
const char* kVertexInputs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
layout(location = 8) in vec4 i_color;
)";
// Separate from the inputs so that the morph shader can declare more inputs in between; the
// #version line has to come first and so opens the inputs.
const char* kVertexOutputs = R"(uniform mat4 u_viewProj;
uniform float u_outline;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
out vec4 v_team;
)";

// s2 holds the squared length of each matrix column, which is the squared scale. With a scale of 2
// along x, a normal's x is divided by 4 and multiplied by 2, giving the 1/2 an inverse transpose
// would; the floor of 1e-10 keeps a flattened scale from dividing by zero. For the outline, a
// corner at 0.5 moves by 0.5 * 2 * width / scale, then times the scale, so by exactly the width
// whatever the size of the part.
const std::string kMeshVertex = std::string(kVertexInputs) + kVertexOutputs + R"(void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    mat3 m3 = mat3(m);
    vec3 s2 = max(vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2])), vec3(1e-10));
    // Inverse transpose of a rotation times a scale: the rotation times 1/scale.
    vec3 n = normalize(m3 * (a_normal / s2));
    v_team = vec4(0.0);
    vec4 w = m * vec4(a_pos, 1.0);
    // Outline hulls grow by the width on every side of a unit primitive.
    w.xyz += m3 * (a_pos * (2.0 * u_outline) / sqrt(s2));
    v_world = w.xyz;
    v_normal = n;
    v_uv = a_uv;
    v_color = a_color * i_color;
    gl_Position = u_viewProj * w;
}
)";

// A morph mesh: two of its frames blended per instance; team-coloured parts take the
// instance's team colour where their texture's alpha is low.
const std::string kMorphVertex = std::string(kVertexInputs) + R"(layout(location = 9) in vec3 a_pos2;
layout(location = 10) in vec3 a_normal2;
layout(location = 11) in vec4 i_blendTeam;
uniform int u_teamMesh;
)" +
                                  kVertexOutputs + R"(void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    mat3 m3 = mat3(m);
    vec3 s2 = max(vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2])), vec3(1e-10));
    float t = i_blendTeam.x;
    vec3 p = mix(a_pos, a_pos2, t);
    vec3 n = m3 * (mix(a_normal, a_normal2, t) / s2);
    n = dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    vec4 w = m * vec4(p, 1.0);
    w.xyz += n * u_outline;
    v_world = w.xyz;
    v_normal = n;
    v_uv = a_uv;
    v_color = a_color * i_color;
    // A negative red: this instance shows no team colour (its alpha cuts out instead).
    v_team = vec4(i_blendTeam.yzw, u_teamMesh == 1 && i_blendTeam.y >= 0.0 ? 1.0 : 0.0);
    gl_Position = u_viewProj * w;
}
)";

// Shared by the mesh and morph programs, hence the common outputs above. A team-coloured part uses
// its texture's alpha as a mask between team colour and picture, so it is never cut out. Normals
// of faces seen from behind are turned round to light both sides. Fog reaches at most 85%: from 60
// to 220, a point 140 away has f = 0.5 and takes 0.425 of the fog colour. An end not above the
// start means no fog.
const char* kMeshFragment = R"(#version 330 core
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
in vec4 v_team;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform sampler2D u_tex;
uniform int u_useTex;
uniform int u_flipV;
uniform int u_unlit;
uniform int u_alphaTest;
uniform vec3 u_camPos;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (u_useTex == 1) {
        vec4 t = texture(u_tex, vec2(v_uv.x, u_flipV == 1 ? 1.0 - v_uv.y : v_uv.y));
        if (v_team.w > 0.5) {
            t = vec4(mix(v_team.rgb, t.rgb, t.a), 1.0);
        } else if (u_alphaTest == 1 && t.a < 0.5) {
            discard;
        }
        c *= t;
    }
    if (u_unlit == 0) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        float nl = dot(n, u_lightDir);
        // Sky light from above, a darker bounce from below, and a weak fill from the side
        // away from the sun so that shaded faces keep their shape.
        float hemi = 0.5 + 0.5 * n.y;
        vec3 light = u_ambient * mix(0.8, 1.2, hemi) + u_lightColor * (max(nl, 0.0) + 0.22 * max(-nl, 0.0));
        c.rgb *= light;
    }
    if (u_fog.y > u_fog.x) {
        float f = clamp((distance(v_world, u_camPos) - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
        c.rgb = mix(c.rgb, u_fogColor, f * 0.85);
    }
    o_color = c;
}
)";

// Effects blend premultiplied: ordinary blending keeps its alpha, added light writes none,
// so both go through one blend state and a run of batches keeps its collected order in one
// draw. a_kind: the layer of the shared shapes (low four bits), +16 for added light.
// Billboards (u_billboards 1) are drawn one instance a record: its colour and kind come in
// a_color and a_kind, its centre, size and turn in i_centerSize and i_angle, and the six
// vertices of the instance are its corners, in the order of RenderQueue::WriteQuad.
const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_kind;
layout(location = 4) in vec4 i_centerSize;
layout(location = 5) in float i_angle;
uniform mat4 u_viewProj;
uniform int u_billboards;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
flat out int v_layer;
flat out int v_additive;
void main() {
    int k = int(a_kind + 0.5);
    v_layer = k & 15;
    v_additive = k >> 4;
    v_color = a_color;
    vec3 p = a_pos;
    v_uv = a_uv;
    if (u_billboards == 1) {
        // Top-left, top-right, bottom-right; top-left, bottom-right, bottom-left.
        int v = gl_VertexID % 6;
        int corner = v < 3 ? v : (v == 3 ? 0 : (v == 4 ? 2 : 3));
        float x = (corner == 1 || corner == 2) ? 1.0 : 0.0, y = corner < 2 ? 0.0 : 1.0;
        v_uv = vec2(x, y);
        float c = cos(i_angle), s = sin(i_angle);
        vec3 r = u_camRight * c + u_camUp * s, u = u_camUp * c - u_camRight * s;
        p = i_centerSize.xyz + (r * (x * 2.0 - 1.0) + u * (1.0 - y * 2.0)) * (i_centerSize.w * 0.5);
    }
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// Multiplies the colour by its alpha here because the blend state adds it as it is. A colour of
// 0.8 at alpha 0.5 writes 0.4; ordinary blending also writes alpha 0.5 and so keeps half of what
// is behind, while added light writes alpha 0 and keeps all of it.
const char* kEffectFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
flat in int v_layer;
flat in int v_additive;
uniform sampler2D u_tex;
uniform sampler2DArray u_shapes;
uniform int u_useShapes;
uniform int u_flipV;
out vec4 o_color;
void main() {
    vec4 t = u_useShapes == 1 ? texture(u_shapes, vec3(v_uv, float(v_layer)))
                              : texture(u_tex, vec2(v_uv.x, u_flipV == 1 ? 1.0 - v_uv.y : v_uv.y));
    vec4 c = v_color * t;
    o_color = vec4(c.rgb * c.a, v_additive == 1 ? 0.0 : c.a);
}
)";

// The sky: one triangle over the whole view at the far plane, each pixel coloured by the
// height of its view ray; below the horizon it stays the horizon's colour (the ground's
// backdrop covers it).
const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 nearP = u_invViewProj * vec4(p, -1.0, 1.0), farP = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = farP.xyz / farP.w - nearP.xyz / nearP.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The zenith colour is reached at a ray height of 0.55, not straight up. The sun is a narrow glow
// plus a wide one; looking right at it, they add 0.35 + 0.08 = 0.43 of the sun's colour.
const char* kSkyFragment = R"(#version 330 core
in vec3 v_dir;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_dir);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = mix(u_horizon, u_zenith, smoothstep(0.0, 0.55, up));
    float s = max(dot(d, u_toSun), 0.0);
    c += u_sunColor * (pow(s, 48.0) * 0.35 + pow(s, 6.0) * 0.08);
    o_color = vec4(c, 1.0);
}
)";

// The uniform locations of this and the two structs below are unset until EnsureGL has linked the
// programs.
struct SkyProgram {
    unsigned id = 0;
    int invViewProj, horizon, zenith, toSun, sunColor;
};

struct MeshProgram {
    unsigned id = 0;
    int viewProj, outline, lightDir, lightColor, ambient, tex, useTex, flipV, unlit, camPos, fogColor, fog;
    int alphaTest, teamMesh;
};
struct EffectProgram {
    unsigned id = 0;
    int viewProj, tex, flipV, shapes, useShapes, billboards, camRight, camUp;
};

// The GL names here belong to `context`, and EnsureGL replaces the whole struct when another
// context is current. The byte sizes are the capacities of the buffers, not the amounts in use.
struct GLSide {
    uint64_t context = 0;
    MeshProgram mesh, morph;
    EffectProgram effect;
    SkyProgram sky;
    unsigned skyVao = 0;
    unsigned instanceVbo = 0;
    size_t instanceBytes = 0;
    unsigned morphInstanceVbo = 0;
    size_t morphInstanceBytes = 0;
    unsigned effectVao = 0, effectVbo = 0;
    size_t effectBytes = 0;
    unsigned effectKindVbo = 0;  // one byte a vertex: a_kind
    size_t effectKindBytes = 0;
    unsigned billboardVao = 0, billboardVbo = 0, billboardKindVbo = 0;  // records, and a byte each
    size_t billboardBytes = 0, billboardKindBytes = 0;
    unsigned shapeArray = 0;  // the shared effect textures as layers (SharedLayer)
    bool failed = false;
};

// A renderable that is shown, with what every camera culls it by: gathered once for all
// the cameras of a drawn frame, so the later ones walk a flat list instead of the objects.
struct Shown {
    // Not owned: ShownNow gathers the list again once the registry has changed.
    Renderable* r;
    Bounds bounds;
    int layer;
    uint8_t traits;
};
// Bits for Shown::traits, so that Collect can leave out what a camera does not want with one mask.
enum : uint8_t { kShownEffect = 1, kShownTransparent = 2, kShownMarkedBody = 4 };

struct State {
    bool installed = false;
    // `drawing` is the number of the frame being drawn and 0 between frames. `lastDrawing` only
    // counts up, so a number is not used for a second frame and cached bounds cannot be taken for
    // current ones.
    unsigned long drawing = 0, lastDrawing = 0;
    Render3DStats frame;
    // Shared by the cameras: it holds what the latest one collected until the next clears it.
    RenderQueue queue;
    GLSide gl;
    std::vector<Shown> shown;
    unsigned long shownFrame = 0, shownChanges = 0;  // what `shown` was gathered for
};
State& S() {
    static State& s = *new State;
    return s;
}

// The effect textures most effects use, the shapes and plain white: drawn from one array
// texture, so effects on any of them join one draw.
constexpr int kShapeSize = 64;
// A texture's place in this list is its layer in the array texture. The list is made once and
// textures are matched by address, so these objects have to stay the same ones while the program
// runs. The effect shader reads the layer from four bits, which limits the list to 16 entries.
const std::vector<const Texture*>& SharedEffectTextures() {
    static const std::vector<const Texture*>& t = *new std::vector<const Texture*>{
        Texture::White().get(),
        RenderAssets::Shape(EffectShape::Soft).get(),
        RenderAssets::Shape(EffectShape::Circle).get(),
        RenderAssets::Shape(EffectShape::Ring).get(),
        RenderAssets::Shape(EffectShape::Square).get(),
        RenderAssets::Shape(EffectShape::Spark).get(),
    };
    return t;
}

// A shared texture's layer, or -1 for a texture of its own.
int SharedLayer(const Texture* t) {
    const auto& shared = SharedEffectTextures();
    for (size_t i = 0; i < shared.size(); ++i)
        if (shared[i] == t) return (int)i;
    return -1;
}

// A shared texture's pixels at the array's size (plain white is one pixel).
std::vector<uint8_t> ShapeLayerPixels(const Texture& t) {
    const size_t n = (size_t)kShapeSize * kShapeSize * 4;
    const auto& px = t.pixels();
    if (t.width() == kShapeSize && t.height() == kShapeSize && t.format() == TextureFormat::RGBA8 && px.size() == n)
        return px;
    // A texture of another size or format becomes solid opaque white, which is right for the plain
    // white one and for no other picture; a shape added to the list must be 64 by 64 in RGBA8.
    return std::vector<uint8_t>(n, 255);
}

// The draws of a queue's effects: ground decals first, then the rest, each phase in the
// order collected; a run of batches that are all on shared textures, or all on the same
// texture of their own, and all triangles or all billboards (records that follow each
// other, one instanced draw) is one draw. `draw(decal, ownTexture or null, batches of the run)`.
template <class Draw>
void ForEachEffectRun(const RenderQueue& q, Draw&& draw) {
    // Kept between calls for its memory, so `draw` must not start another walk from inside this
    // one.
    static std::vector<const RenderQueue::EffectBatch*> run;
    const auto& batches = q.effectBatches();
    for (int phase = 0; phase < 2; ++phase) {
        const bool decal = phase == 0;
        const Texture* key = nullptr;
        run.clear();
        for (const auto& b : batches) {
            // The same list is walked twice and one kind is skipped each time, which puts decals
            // first without disturbing the order within either kind.
            if (((b.flags & kDrawDecal) != 0) != decal) continue;
            // Null stands for any shared texture, so a spark followed by a ring does not break the
            // run.
            const Texture* k = SharedLayer(b.texture) >= 0 ? nullptr : b.texture;
            const RenderQueue::EffectBatch* last = run.empty() ? nullptr : run.back();
            // Triangles may lie in several ranges, but billboards must be one range of records. If
            // records 0 to 3 are plain, 4 and 5 decals and 6 to 8 plain, the later phase meets a
            // range ending at 4 and another starting at 6, and draws them separately. A change
            // between ordinary and added light breaks nothing, as that is stored with each vertex
            // or record.
            if (last && (k != key || b.billboards != last->billboards ||
                         (b.billboards && last->first + last->count != b.first))) {
                draw(decal, key, run);
                run.clear();
            }
            key = k;
            run.push_back(&b);
        }
        // The loop draws a run when the next one starts, so the last run is still waiting here.
        if (!run.empty()) draw(decal, key, run);
    }
}

// Logs a failure but returns the shader all the same; the link then fails, and Link reports that
// with 0.
unsigned CompileShader(GLenum type, const char* src, const char* what) {
    unsigned sh = glCreateShader(type);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        LogError(std::string("3D shader (") + what + ") does not compile: " + log);
    }
    return sh;
}

unsigned Link(const char* vs, const char* fs, const char* what) {
    unsigned v = CompileShader(GL_VERTEX_SHADER, vs, what), f = CompileShader(GL_FRAGMENT_SHADER, fs, what);
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Only marks the shaders for deletion: GL keeps them while they are attached to the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        LogError(std::string("3D shader (") + what + ") does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The GL objects of the current context; false when there is none or they failed.
bool EnsureGL() {
    GLSide& g = S().gl;
    uint64_t ctx = glstate::Current();
    if (!ctx) return false;
    // A failure is remembered for the context, so broken shaders are not compiled and logged again
    // for each camera.
    if (g.context == ctx) return !g.failed;
    // Names from the earlier context may mean other objects in this one, so they are forgotten
    // without being deleted. The capacities go back to 0 with them, which makes the next upload
    // allocate.
    g = {};
    g.context = ctx;
    g.mesh.id = Link(kMeshVertex.c_str(), kMeshFragment, "meshes");
    g.morph.id = Link(kMorphVertex.c_str(), kMeshFragment, "models");
    g.effect.id = Link(kEffectVertex, kEffectFragment, "effects");
    g.sky.id = Link(kSkyVertex, kSkyFragment, "sky");
    if (!g.mesh.id || !g.morph.id || !g.effect.id || !g.sky.id) {
        g.failed = true;
        return false;
    }
    // One set of names serves both programs. A uniform that a program lacks, such as u_teamMesh in
    // the mesh program, gets location -1, and GL ignores values set there.
    for (MeshProgram* mp : {&g.mesh, &g.morph}) {
        MeshProgram& m = *mp;
        auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
        m.viewProj = u("u_viewProj");
        m.outline = u("u_outline");
        m.lightDir = u("u_lightDir");
        m.lightColor = u("u_lightColor");
        m.ambient = u("u_ambient");
        m.tex = u("u_tex");
        m.useTex = u("u_useTex");
        m.flipV = u("u_flipV");
        m.unlit = u("u_unlit");
        m.camPos = u("u_camPos");
        m.fogColor = u("u_fogColor");
        m.fog = u("u_fog");
        m.alphaTest = u("u_alphaTest");
        m.teamMesh = u("u_teamMesh");
    }
    auto& e = g.effect;
    e.viewProj = glGetUniformLocation(e.id, "u_viewProj");
    e.tex = glGetUniformLocation(e.id, "u_tex");
    e.flipV = glGetUniformLocation(e.id, "u_flipV");
    e.shapes = glGetUniformLocation(e.id, "u_shapes");
    e.useShapes = glGetUniformLocation(e.id, "u_useShapes");
    e.billboards = glGetUniformLocation(e.id, "u_billboards");
    e.camRight = glGetUniformLocation(e.id, "u_camRight");
    e.camUp = glGetUniformLocation(e.id, "u_camUp");
    auto& k = g.sky;
    k.invViewProj = glGetUniformLocation(k.id, "u_invViewProj");
    k.horizon = glGetUniformLocation(k.id, "u_horizon");
    k.zenith = glGetUniformLocation(k.id, "u_zenith");
    k.toSun = glGetUniformLocation(k.id, "u_toSun");
    k.sunColor = glGetUniformLocation(k.id, "u_sunColor");
    glGenVertexArrays(1, &g.skyVao);  // the triangle's corners come from the vertex number
    glGenBuffers(1, &g.instanceVbo);
    glGenBuffers(1, &g.morphInstanceVbo);
    glGenVertexArrays(1, &g.effectVao);
    glGenBuffers(1, &g.effectVbo);
    // The vertex array remembers which buffer each attribute reads. Upload later gives the same
    // buffers new storage under the same names, so this setup is needed once.
    glBindVertexArray(g.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.effectVbo);
    const GLsizei stride = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(EffectVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(EffectVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(EffectVertex, color));
    glGenBuffers(1, &g.effectKindVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.effectKindVbo);
    glEnableVertexAttribArray(3);
    // Not normalised, unlike the colour: a byte of 17 reaches the shader as 17.0, which it splits
    // into layer 1 and added light.
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
    glBindVertexArray(0);
    // Billboards: every attribute one a record (pointed at the run's records when drawn).
    glGenVertexArrays(1, &g.billboardVao);
    glGenBuffers(1, &g.billboardVbo);
    glGenBuffers(1, &g.billboardKindVbo);
    glBindVertexArray(g.billboardVao);
    for (int a : {2, 3, 4, 5}) {
        glEnableVertexAttribArray(a);
        // Moves on once an instance, so the six vertices of a billboard read the same record.
        // Attributes 0 and 1 stay off, as the shader takes position and uv from the vertex number.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // The shared shapes, one layer each, sampled as their own textures are.
    glGenTextures(1, &g.shapeArray);
    glBindTexture(GL_TEXTURE_2D_ARRAY, g.shapeArray);
    // There are no mipmaps, and GL's default minifying filter needs them; without this the array
    // would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const auto& shared = SharedEffectTextures();
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kShapeSize, kShapeSize, (GLsizei)shared.size(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The pixels are a temporary vector, which is enough because GL copies them before the call
    // returns.
    for (size_t i = 0; i < shared.size(); ++i)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, (GLint)i, kShapeSize, kShapeSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        ShapeLayerPixels(*shared[i]).data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return true;
}

// Replaces a buffer's contents and leaves it bound. Capacity grows at least twofold: from 1000
// bytes, a need of 1200 gives 2000 and a need of 3000 gives 3000. Asking for new storage each time
// spares the driver from waiting for draws that still read the old one.
void Upload(unsigned vbo, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)capacity, nullptr, GL_STREAM_DRAW);  // orphans the last camera's
    glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)bytes, data);
}

// Puts the texture, or plain white for null, on unit 0 and sets its flip flag. The program that
// `flipLocation` belongs to must already be in use, since glUniform writes to the current program.
void BindTexture(const Texture* t, int flipLocation) {
    Texture* tex = const_cast<Texture*>(t ? t : Texture::White().get());
    glActiveTexture(GL_TEXTURE0);
    tex->GLHandle();  // binds, uploading pending pixels
    glUniform1i(flipLocation, tex->flipsV() ? 1 : 0);
}

// Draws a filled queue with the camera's matrices into the bound target. Returns draw calls.
int DrawQueue(const Camera& cam, const RenderQueue& q, Color fc) {
    GLSide& g = S().gl;
    Matrix4x4 vp = cam.viewProjectionMatrix();
    int calls = 0;
    const auto& buckets = q.buckets();
    const size_t used = q.bucketCount();

    // All instances in one buffer; each bucket points its attributes at its part.
    size_t total = 0;
    static std::vector<size_t> offsets;
    offsets.assign(used, 0);
    for (size_t i = 0; i < used; ++i) {
        // Running totals: buckets of 3, 5 and 2 instances start at 0, 3 and 8, and the total is
        // 10.
        offsets[i] = total;
        total += buckets[i].instances.size();
    }

    glEnable(GL_DEPTH_TEST);
    // A later surface at exactly the same depth still draws over the earlier one.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    const auto& morphs = q.morphBuckets();
    const size_t morphUsed = q.morphBucketCount();
    size_t morphTotal = 0;
    static std::vector<size_t> morphOffsets;
    morphOffsets.assign(morphUsed, 0);
    for (size_t i = 0; i < morphUsed; ++i) {
        morphOffsets[i] = morphTotal;
        morphTotal += morphs[i].instances.size();
    }
    if (total || morphTotal) {
        Vector3 sun = RenderSettings::sunDirection;
        if (cam.headlight) {
            const Transform& ct = cam.transform();
            // A light that goes with the camera: mostly along the view, somewhat downwards and to
            // the right, so that faces at different angles stay distinct.
            sun = ct.forward() * 0.8f - ct.up() * 0.45f + ct.right() * 0.3f;
        }
        // The shader takes the direction to the light, the reverse of the way it shines.
        const Vector3 l = (-sun).Normalized();
        const float si = RenderSettings::sunIntensity * 0.85f;
        const Vector3 cp = cam.transform().position();
        // Needs a perspective camera that clears to a colour, because the fog fades into that
        // colour. Otherwise the end is sent as 0, and the shader sees an end below the start and
        // leaves fog out.
        const bool fog = RenderSettings::fog && !cam.orthographic && cam.clearFlags == CameraClearFlags::SolidColor;
        // Uniform values belong to a program, so what is the same for all buckets is set once in
        // both.
        for (MeshProgram* mp : {&g.mesh, &g.morph}) {
            const MeshProgram& m = *mp;
            glUseProgram(m.id);
            glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, vp.m.data());
            glUniform3f(m.lightDir, l.x, l.y, l.z);
            glUniform3f(m.lightColor, RenderSettings::sunColor.r * si, RenderSettings::sunColor.g * si,
                        RenderSettings::sunColor.b * si);
            glUniform3f(m.ambient, RenderSettings::ambientLight.r, RenderSettings::ambientLight.g,
                        RenderSettings::ambientLight.b);
            glUniform1i(m.tex, 0);
            glUniform3f(m.camPos, cp.x, cp.y, cp.z);
            glUniform3f(m.fogColor, fc.r, fc.g, fc.b);
            glUniform2f(m.fog, RenderSettings::fogStart, fog ? RenderSettings::fogEnd : 0.0f);
            glUniform1i(m.alphaTest, 0);
        }
        if (total) {
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
            const size_t bytes = total * sizeof(InstanceData);
            // One buffer is sized for all the buckets and filled part by part, which saves joining
            // the instances in memory first. It grows as in Upload.
            if (bytes > g.instanceBytes) g.instanceBytes = std::max(bytes, g.instanceBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)g.instanceBytes, nullptr, GL_STREAM_DRAW);  // orphans the last
            for (size_t i = 0; i < used; ++i)
                if (!buckets[i].instances.empty())
                    glBufferSubData(GL_ARRAY_BUFFER, (GLintptr)(offsets[i] * sizeof(InstanceData)),
                                    (GLsizeiptr)(buckets[i].instances.size() * sizeof(InstanceData)),
                                    buckets[i].instances.data());
        }
        if (morphTotal) {
            glBindBuffer(GL_ARRAY_BUFFER, g.morphInstanceVbo);
            const size_t bytes = morphTotal * sizeof(MorphInstanceData);
            if (bytes > g.morphInstanceBytes) g.morphInstanceBytes = std::max(bytes, g.morphInstanceBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)g.morphInstanceBytes, nullptr, GL_STREAM_DRAW);
            for (size_t i = 0; i < morphUsed; ++i)
                if (!morphs[i].instances.empty())
                    glBufferSubData(GL_ARRAY_BUFFER, (GLintptr)(morphOffsets[i] * sizeof(MorphInstanceData)),
                                    (GLsizeiptr)(morphs[i].instances.size() * sizeof(MorphInstanceData)),
                                    morphs[i].instances.data());
        }
        auto faces = [](uint32_t flags) {
            if (flags & kDrawOutline) {
                // Culls the front faces of a hull. What is left is the inside of its far half,
                // which the body covers except for a rim around its silhouette.
                glEnable(GL_CULL_FACE);
                glCullFace(GL_FRONT);
            } else if (flags & kDrawNoCull) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
            if (flags & (kDrawTransparent | kDrawDecal)) {
                glEnable(GL_BLEND);
                // The alpha channel has its own factors so that a target's coverage builds up: 0.5
                // drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are still tested against depth but do not write it, so one of
                // them does not hide another drawn after it.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        };
        auto phaseOf = [](uint32_t flags) {
            // The outline flag is tested first and so decides the phase whatever other flags are
            // set.
            return (flags & kDrawOutline) ? 1 : (flags & (kDrawTransparent | kDrawDecal)) ? 2 : 0;
        };
        // Points the per-instance attributes at one bucket's part of the bound buffer; `base` is
        // that part's first byte. The setting goes into the bound vertex array, so the mesh's
        // array and the instance buffer must both be bound beforehand.
        auto instanceAttribs = [](size_t base, GLsizei stride, bool morph) {
            for (int c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(4 + c);
                // A matrix takes four attributes, one a column, 16 bytes apart.
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + c * 16));
                glVertexAttribDivisor(4 + c, 1);
            }
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + 64));
            glVertexAttribDivisor(8, 1);
            if (morph) {
                glEnableVertexAttribArray(11);
                glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + 80));
                glVertexAttribDivisor(11, 1);
            }
        };

        // Solid first, then outline hulls, then blended meshes.
        for (int phase = 0; phase < 3; ++phase) {
            // Starts again in each phase because the morph loop switches programs; a phase with no
            // meshes then costs no switch.
            bool meshProgram = false;
            for (size_t i = 0; i < used; ++i) {
                const auto& b = buckets[i];
                if (b.instances.empty() || phaseOf(b.flags) != phase) continue;
                Mesh* mesh = const_cast<Mesh*>(b.mesh);
                if (!meshProgram) {
                    glUseProgram(g.mesh.id);
                    meshProgram = true;
                }
                // No vertex array is bound here otherwise, so this call has to leave the mesh's
                // own bound. It comes before the instance buffer and attributes, which would else
                // be recorded in another mesh's array.
                if (!mesh->GLVertexArray()) continue;
                glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
                instanceAttribs(offsets[i] * sizeof(InstanceData), sizeof(InstanceData), false);
                faces(b.flags);
                const auto& m = g.mesh;
                // Zero leaves the vertices where they are; the value has to be set for each bucket
                // because the uniform keeps the last one.
                glUniform1f(m.outline, (b.flags & kDrawOutline) ? q.outlineWidth() : 0.0f);
                glUniform1i(m.unlit, (b.flags & kDrawUnlit) ? 1 : 0);
                glUniform1i(m.useTex, b.texture ? 1 : 0);
                if (b.texture) BindTexture(b.texture, m.flipV);
                glDrawElementsInstanced(GL_TRIANGLES, (GLsizei)mesh->indices.size(), GL_UNSIGNED_INT, nullptr,
                                        (GLsizei)b.instances.size());
                ++calls;
            }
            bool morphProgram = false;
            for (size_t i = 0; i < morphUsed; ++i) {
                const auto& b = morphs[i];
                if (b.instances.empty() || phaseOf(b.flags) != phase) continue;
                MorphMesh* mesh = const_cast<MorphMesh*>(b.mesh);
                const auto& m = g.morph;
                if (!morphProgram) {
                    glUseProgram(m.id);
                    morphProgram = true;
                }
                if (!mesh->GLVertexArray()) continue;
                // The two frames: positions and normals interleaved, a frame after the other.
                glBindBuffer(GL_ARRAY_BUFFER, mesh->GLFrameBuffer());
                // Six floats a vertex: a mesh of 100 vertices has frames of 2400 bytes, so frame 3
                // has its positions from byte 7200 and its normals from 7212.
                const size_t frameBytes = (size_t)mesh->vertices * 24;
                // A frame number past the end is held at the last frame, which keeps the
                // attributes inside the buffer. The mesh must have at least one frame.
                const uint32_t fa = std::min(b.frameA, mesh->frames - 1), fb = std::min(b.frameB, mesh->frames - 1);
                const int attrib[4] = {0, 1, 9, 10};
                const size_t at[4] = {fa * frameBytes, fa * frameBytes + 12, fb * frameBytes, fb * frameBytes + 12};
                for (int k = 0; k < 4; ++k) {
                    // Set again for each bucket, as buckets of the same mesh differ in their two
                    // frames.
                    glEnableVertexAttribArray(attrib[k]);
                    glVertexAttribPointer(attrib[k], 3, GL_FLOAT, GL_FALSE, 24, (void*)at[k]);
                }
                glBindBuffer(GL_ARRAY_BUFFER, g.morphInstanceVbo);
                instanceAttribs(morphOffsets[i] * sizeof(MorphInstanceData), sizeof(MorphInstanceData), true);
                // A two-sided mesh is drawn without culling, but its hull keeps the outline's
                // culling, or the hull would cover the body.
                faces(b.flags | (mesh->twoSided && !(b.flags & kDrawOutline) ? (uint32_t)kDrawNoCull : 0u));
                const bool outline = b.flags & kDrawOutline;
                glUniform1f(m.outline, outline ? q.outlineWidth() : 0.0f);
                glUniform1i(m.unlit, (b.flags & kDrawUnlit) ? 1 : 0);
                const Texture* tex = outline ? nullptr : mesh->texture.get();
                glUniform1i(m.useTex, tex ? 1 : 0);
                glUniform1i(m.teamMesh, mesh->teamColor && !outline ? 1 : 0);
                // Low alpha cuts holes in solid bodies only; in the blended phase alpha is left to
                // the blending.
                glUniform1i(m.alphaTest, phase == 0 ? 1 : 0);
                if (tex) BindTexture(tex, m.flipV);
                glDrawElementsInstanced(GL_TRIANGLES, (GLsizei)mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                        (GLsizei)b.instances.size());
                ++calls;
            }
        }
        glBindVertexArray(0);
    }

    // Effects: decals on the ground first, then the rest in the order collected.
    const auto ev = q.effectVertices();
    const auto records = q.billboardRecords();
    if (!ev.empty() || !records.empty()) {
        auto& e = g.effect;
        glUseProgram(e.id);
        glUniformMatrix4fv(e.viewProj, 1, GL_FALSE, vp.m.data());
        glUniform1i(e.tex, 0);
        glUniform1i(e.shapes, 1);
        // The same axes that WriteBillboard uses, so billboards turned by the shader and those
        // written as vertices face alike.
        glUniform3f(e.camRight, q.cameraRight.x, q.cameraRight.y, q.cameraRight.z);
        glUniform3f(e.camUp, q.cameraUp.x, q.cameraUp.y, q.cameraUp.z);
        // The shapes stay on unit 1 for all the runs while BindTexture changes unit 0, so going
        // from one to the other takes just a uniform.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, g.shapeArray);
        glActiveTexture(GL_TEXTURE0);
        // Each vertex's (record's) shape layer and blending, batch by batch.
        static std::vector<uint8_t> kinds, recordKinds;
        kinds.resize(ev.size());
        recordKinds.resize(records.size());
        for (const auto& b : q.effectBatches()) {
            const int layer = std::max(0, SharedLayer(b.texture));
            // One byte a vertex or record: a ring, layer 3, with added light gives 3 | 16 = 19,
            // which the shader splits into 19 & 15 = 3 and 19 >> 4 = 1. A texture of its own gets
            // layer 0, which is not used since its run samples u_tex.
            std::memset((b.billboards ? recordKinds : kinds).data() + b.first,
                        layer | ((b.flags & kDrawAdditive) ? 16 : 0), b.count);
        }
        if (!ev.empty()) {
            glBindVertexArray(g.effectVao);
            Upload(g.effectVbo, g.effectBytes, ev.data(), ev.size() * sizeof(EffectVertex));
            Upload(g.effectKindVbo, g.effectKindBytes, kinds.data(), kinds.size());
        }
        if (!records.empty()) {
            Upload(g.billboardVbo, g.billboardBytes, records.data(), records.size() * sizeof(BillboardRecord));
            Upload(g.billboardKindVbo, g.billboardKindBytes, recordKinds.data(), recordKinds.size());
        }
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        static std::vector<GLint> firsts;
        static std::vector<GLsizei> counts;
        ForEachEffectRun(q, [&](bool decal, const Texture* own, const auto& run) {
            if (decal) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Pulls decals slightly towards the viewer in depth, so that they win over the
                // ground they lie on instead of flickering with it.
                glPolygonOffset(-2, -2);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
            glUniform1i(e.useShapes, own ? 0 : 1);
            if (own) BindTexture(own, e.flipV);
            const bool billboards = run.front()->billboards;
            glUniform1i(e.billboards, billboards ? 1 : 0);
            if (billboards) {
                // The run's records follow each other: one instance each.
                const size_t first = run.front()->first;
                GLsizei n = 0;
                for (const RenderQueue::EffectBatch* b : run) n += (GLsizei)b->count;
                constexpr GLsizei stride = sizeof(BillboardRecord);
                // The start of the run goes into the attribute pointers, since drawing instances
                // from a given first one is not in OpenGL 3.3. For a run from record 10, the
                // record attributes start at 10 records and the kinds at byte 10.
                const size_t at = first * sizeof(BillboardRecord);
                glBindVertexArray(g.billboardVao);
                glBindBuffer(GL_ARRAY_BUFFER, g.billboardVbo);
                glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, (void*)(at + offsetof(BillboardRecord, center)));
                glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, (void*)(at + offsetof(BillboardRecord, angle)));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)(at + offsetof(BillboardRecord, color)));
                glBindBuffer(GL_ARRAY_BUFFER, g.billboardKindVbo);
                glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, (void*)first);
                glDrawArraysInstanced(GL_TRIANGLES, 0, 6, n);
                ++calls;
                return;
            }
            glBindVertexArray(g.effectVao);
            firsts.clear();
            counts.clear();
            for (const RenderQueue::EffectBatch* b : run) {
                // Batches that follow each other in the buffer are one range.
                if (!firsts.empty() && (GLuint)(firsts.back() + counts.back()) == b->first) {
                    counts.back() += (GLsizei)b->count;
                    continue;
                }
                firsts.push_back((GLint)b->first);
                counts.push_back((GLsizei)b->count);
            }
            if (firsts.size() == 1) glDrawArrays(GL_TRIANGLES, firsts[0], counts[0]);
            else glMultiDrawArrays(GL_TRIANGLES, firsts.data(), counts.data(), (GLsizei)firsts.size());
            ++calls;
        });
        // The last run may have been a decal, which leaves the offset on.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }

    // Back to what the 2D renderer expects.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return calls;
}

// Whether any of the view lies above the horizon (a camera looking down at the ground
// sees no sky, and software GL need not fill the screen for it).
bool SeesSky(const Camera& cam) {
    // Unprojects the four corners of the far plane and compares their heights with the eye's. The
    // highest point of that flat rectangle is one of its corners, so four tests are enough: with
    // the eye at 20, corners at 25 show sky and corners at 15 or lower do not.
    const Matrix4x4 inv = cam.viewProjectionMatrix().Inverse();
    const Vector3 eye = cam.transform().position();
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            const Vector4 f = inv * Vector4{x, y, 1, 1};
            // A corner with w of 0 has no finite position and is passed over.
            if (f.w != 0 && f.y / f.w > eye.y) return true;
        }
    return false;
}

// Comes after the clear and before the queue. It neither tests nor writes depth, so whatever
// DrawQueue draws next covers it.
void DrawSky(const Camera& cam) {
    GLSide& g = S().gl;
    const Matrix4x4 inv = cam.viewProjectionMatrix().Inverse();
    const Vector3 toSun = (-RenderSettings::sunDirection).Normalized();
    const Color h = RenderSettings::skyHorizon, z = RenderSettings::skyZenith, sc = RenderSettings::sunColor;
    glUseProgram(g.sky.id);
    glUniformMatrix4fv(g.sky.invViewProj, 1, GL_FALSE, inv.m.data());
    glUniform3f(g.sky.horizon, h.r, h.g, h.b);
    glUniform3f(g.sky.zenith, z.r, z.g, z.b);
    glUniform3f(g.sky.toSun, toSun.x, toSun.y, toSun.z);
    glUniform3f(g.sky.sunColor, sc.r, sc.g, sc.b);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The core profile draws nothing without a vertex array, even though this one has no
    // attributes.
    glBindVertexArray(g.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// The draw calls the queue should take, found without GL. Effects go through the same
// ForEachEffectRun as the real drawing, so both split them alike; a mesh that yields no vertex
// array is counted here but not drawn.
int CountCalls(const RenderQueue& q) {
    int calls = 0;
    for (size_t i = 0; i < q.bucketCount(); ++i)
        if (!q.buckets()[i].instances.empty()) ++calls;
    for (size_t i = 0; i < q.morphBucketCount(); ++i)
        if (!q.morphBuckets()[i].instances.empty()) ++calls;
    ForEachEffectRun(q, [&](bool, const Texture*, const auto&) { ++calls; });
    return calls;
}

// Draws either the cameras with a render texture or those without. The textured ones go in the
// earlier pass, so their pictures are ready for whatever is drawn to the frame later.
void RenderCameras(bool toTextures) {
    Reused<Camera*> cameras;
    Camera::DrawingCameras(*cameras);
    for (Camera* c : *cameras)
        if ((c->targetTexture != nullptr) == toTextures) Renderer3D::RenderCamera(*c);
}

}  // namespace

namespace {
// Asks for `lines` cache lines from `at` on (a hint: it never faults).
void PrefetchLines(const void* at, int lines) {
    const char* p = static_cast<const char*>(at);
    for (int i = 0; i < lines; ++i) __builtin_prefetch(p + i * 64);
}

// The shown renderables of this drawn frame, gathered once for its cameras (by the first
// pass, which moves the effects on in the same walk: `simulate`); outside a drawn frame (a
// camera drawn by hand) afresh each time.
const std::vector<Shown>& ShownNow(bool simulate = false) {
    State& s = S();
    const unsigned long frame = Renderer3D::drawingFrame();
    // The list is reused only within one drawn frame and while no renderable has come or gone.
    // Hiding an object or changing its layer between two cameras of a frame is not noticed until
    // the next frame.
    if (!simulate && frame != 0 && s.shownFrame == frame && s.shownChanges == RegistryChanges()) return s.shown;
    s.shown.clear();
    const float dt = Time::deltaTime, udt = Time::unscaledDeltaTime;
    const auto& all = Renderable::all();
    // Simulation may not add or remove renderables; walk by index anyway. The renderables
    // and their objects are far apart in memory and cold by now: each is asked for a few
    // steps before it is reached (a prefetch never faults, so an object gone is no matter).
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < all.size(); ++i) {
        // In two stages, because finding the object means reading the renderable: that is asked
        // for eight steps ahead, and its object four steps ahead, when the renderable should have
        // arrived.
        if (i + kAhead < all.size()) PrefetchLines(all[i + kAhead], 6);
        if (i + kAhead / 2 < all.size()) PrefetchLines(all[i + kAhead / 2]->object(), 4);
        Renderable* r = all[i];
        if (!r->enabled) continue;
        Object* o = r->object();
        if (!o || !o->activeInHierarchy()) continue;
        // Has to come before frameBounds below, which keeps its box for the whole frame: an effect
        // moved afterwards would be culled by its old place.
        if (simulate && r->needsSimulation()) r->Simulate(dt, udt);
        const uint8_t traits = (r->isEffect() ? kShownEffect : 0) | (r->isTransparent() ? kShownTransparent : 0) |
                               (r->isMarkedBody() ? kShownMarkedBody : 0);
        s.shown.push_back({r, r->frameBounds(), o->layer(), traits});
    }
    s.shownFrame = frame;
    s.shownChanges = RegistryChanges();
    return s.shown;
}
}  // namespace

void Renderer3D::Install() {
    State& s = S();
    // Makes repeated calls harmless; a second pair of passes would simulate and draw everything
    // twice.
    if (s.installed) return;
    s.installed = true;
    Renderer::AddPass(0, [] {
        // The first pass of a frame: a new frame's figures, and its effects move on.
        State& s = S();
        // Cleared before the test below, so a frame that skips its draw lists reports zeros and
        // not the figures of the frame before.
        s.frame = {};
        if (Renderer::skipsDrawLists()) return;  // effects only make pixels
        // Marks the drawn frame as open before the simulation, so that the list it gathers carries
        // this number and the cameras can reuse it. It stays open across both passes.
        s.drawing = ++s.lastDrawing;
        SimulateFrame();
        RenderCameras(true);
    });
    Renderer::AddPass(100, [] {
        // Declared before the early return, so the frame is closed on that path too.
        struct Done {
            ~Done() { S().drawing = 0; }  // also when a camera throws
        } done;
        if (Renderer::skipsDrawLists()) return;
        RenderCameras(false);
    });
}

namespace {
// A distance's bits, which order as the distance does (a NaN as the farthest).
uint32_t FarthestFirst(float squaredDistance) {
    // Written as a negation because a comparison with NaN is false, which brings NaN here as well
    // as negative values.
    if (!(squaredDistance >= 0)) return ~0u;
    uint32_t bits;
    // For floats that are not negative, the bits read as an integer keep the order: 1.0 is
    // 0x3F800000 and 2.0 is 0x40000000.
    std::memcpy(&bits, &squaredDistance, sizeof bits);
    return bits;
}

// Sorts keys by their top half, the distance, keeping equal ones in the order they come (their
// bottom half, the order met, ascends already): what a sort of the whole keys gives. A
// frame's blended things are thousands, so byte by byte, stably, beats comparing.
void SortByDistance(std::vector<uint64_t>& keys, std::vector<uint64_t>& spare) {
    const size_t n = keys.size();
    // Few keys are not worth the counting tables; sorting whole keys gives the same order because
    // the bottom half breaks ties.
    if (n < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    // All four tables are filled in one walk, which works because moving keys about does not
    // change how often a byte value occurs.
    uint32_t count[4][256] = {};
    for (uint64_t k : keys)
        for (int d = 0; d < 4; ++d) ++count[d][(k >> (32 + 8 * d)) & 255];
    spare.resize(n);
    uint64_t *from = keys.data(), *to = spare.data();
    for (int d = 0; d < 4; ++d) {
        uint32_t* c = count[d];
        const int shift = 32 + 8 * d;
        // Such a pass would move nothing. It also skips the swap, so the number of swaps can be
        // odd or even.
        if (c[(from[0] >> shift) & 255] == n) continue;  // one value of this byte for all
        uint32_t sum = 0;
        // Turns counts into starting places: counts of 2, 0 and 3 become 0, 2 and 2, with the sum
        // ending at 5.
        for (uint32_t& b : std::span(c, 256)) sum += std::exchange(b, sum);
        // Walking forwards keeps keys with an equal byte in their order, which the passes from the
        // lowest byte up depend on.
        for (size_t i = 0; i < n; ++i) to[c[(from[i] >> shift) & 255]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the sorted keys are in `spare`.
    if (from != keys.data()) std::copy(from, from + n, keys.data());
}
}  // namespace

// In the walk that gathers what the frame's cameras cull.
void Renderer3D::SimulateFrame() { ShownNow(true); }

// Fills the queue with what one camera sees, dropping what it held. The figures are added to `st`,
// so they sum up over the cameras of a frame. The camera's position and axes are set before
// anything submits, as WriteBillboard reads them.
void Renderer3D::Collect(Camera& cam, RenderQueue& q, Render3DStats& st) {
    q.Clear();
    q.camera = &cam;
    const Transform& t = cam.transform();
    q.cameraPosition = t.position();
    Quaternion rot = t.rotation();
    q.cameraRight = rot * Vector3::Right();
    q.cameraUp = rot * Vector3::Up();
    q.cameraForward = rot * Vector3::Forward();
    const Frustum fr = cam.frustum();
    ++st.cameras;

    // Blended things, farthest first; equal distances keep the order they were met in. A
    // key is the distance's bits (a distance is never negative, so its bits order as it
    // does) turned over above the place it was met: one integer sort.
    static std::vector<Renderable*> blended;
    static std::vector<uint64_t> keys;
    blended.clear();
    keys.clear();
    // The traits this camera leaves out; a renderable with any of them is skipped before it counts
    // as considered.
    const uint8_t left = (cam.effects ? 0 : kShownEffect) | (cam.bodies ? 0 : kShownMarkedBody);
    const std::vector<Shown>& shown = ShownNow();
    constexpr size_t kAhead = 8;  // renderables asked for before they submit (see ShownNow)
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i + kAhead < shown.size()) PrefetchLines(shown[i + kAhead].r, 6);
        const Shown& e = shown[i];
        if (!cam.Sees(e.layer) || (e.traits & left)) continue;
        ++st.considered;
        if (!fr.Intersects(e.bounds)) {
            ++st.culled;
            continue;
        }
        ++st.visible;
        if (e.traits & kShownTransparent) {
            // The distance is inverted so that an ascending sort puts the farthest first: squared
            // distances 4 and 1 have bits 0x40800000 and 0x3F800000, inverted 0xBF7FFFFF and
            // 0xC07FFFFF, and the 4 comes out smaller. The low half is the index in `blended`,
            // which also settles ties. A NaN inverts to 0 and goes before everything.
            keys.push_back((uint64_t)~FarthestFirst((e.bounds.center - q.cameraPosition).SqrMagnitude()) << 32 |
                           blended.size());
            blended.push_back(e.r);
        } else {
            // Solid things need no order among themselves, since the depth test sorts them out,
            // and so submit at once, ahead of all the blended ones.
            e.r->Submit(q);
        }
    }
    static std::vector<uint64_t> spare;
    SortByDistance(keys, spare);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size()) PrefetchLines(blended[(uint32_t)keys[i + kAhead]], 6);
        // The cast keeps the low half of the key, the index.
        blended[(uint32_t)keys[i]]->Submit(q);
    }
    st.instances += (int)q.instanceCount();
    st.effectTriangles += (int)q.effectTriangleCount();
}

// Collects and draws one camera and returns its draw calls. The count from the queue stands when
// there is no GL, the target cannot be bound or the camera's rectangle rounds to nothing;
// otherwise the number really issued replaces it.
int Renderer3D::RenderCamera(Camera& cam) {
    State& s = S();
    Collect(cam, s.queue, s.frame);
    int calls = CountCalls(s.queue);
    // Collected above; what follows is the driver's work.
    std::optional<FrameStats::Span> driver;
    if (!Renderer::isNull()) driver.emplace(FrameStats::Cost::Driver);
    if (driver && EnsureGL()) {
        bool bound = true;
        // When Begin fails, the drawing and the matching End are both skipped.
        if (cam.targetTexture) bound = cam.targetTexture->Begin();
        else glstate::BindFrameTarget();
        if (bound) {
            Rect px = cam.pixelRect();
            int x = (int)std::lround(px.x), y = (int)std::lround(px.y);
            int w = (int)std::lround(px.width), h = (int)std::lround(px.height);
            if (w > 0 && h > 0) {
                glViewport(x, y, w, h);
                // glClear ignores the viewport but keeps to the scissor, so without it a camera on
                // part of the target would wipe the rest.
                glEnable(GL_SCISSOR_TEST);
                glScissor(x, y, w, h);
                // A sky camera clears to the horizon and draws the sky when it sees any;
                // looking into a room it sees the dark outside it.
                Color c = cam.backgroundColor;
                bool sky = false;
                if (cam.sky && cam.clearFlags == CameraClearFlags::SolidColor && !cam.orthographic) {
                    const bool indoors = RoomInView(cam) != nullptr;
                    c = indoors ? RenderSettings::indoorDark : RenderSettings::skyHorizon;
                    sky = !indoors && SeesSky(cam);
                }
                if (cam.clearFlags == CameraClearFlags::SolidColor) {
                    glClearColor(c.r, c.g, c.b, c.a);
                    // The mask also governs clearing: with depth writes off, the old depth would
                    // stay.
                    glDepthMask(GL_TRUE);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                } else if (cam.clearFlags == CameraClearFlags::Depth) {
                    glDepthMask(GL_TRUE);
                    glClear(GL_DEPTH_BUFFER_BIT);
                }
                if (sky) DrawSky(cam);
                // The clear colour doubles as the fog colour, so distant things fade into the
                // background they stand against. A drawn sky adds one call.
                calls = DrawQueue(cam, s.queue, c) + (sky ? 1 : 0);
                glDisable(GL_SCISSOR_TEST);
            }
            if (cam.targetTexture) cam.targetTexture->End();
            else glstate::BindFrameTarget();
        }
    }
    s.frame.drawCalls += calls;
    return calls;
}

const Render3DStats& Renderer3D::lastFrame() { return S().frame; }
unsigned long Renderer3D::drawingFrame() { return S().drawing; }
// What the last camera collected; the reference is to the shared queue and changes when another
// camera is rendered.
const RenderQueue& Renderer3D::lastQueue() { return S().queue; }

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&RenderSettings::Reset), true);
// The renderer's passes go with each case (Renderer.cpp), so the next camera adds them again.
const bool kFreshPasses = (Statics::OnReset([] {
                               State& s = S();
                               s.installed = false;
                               // The list still points at renderables of the case that ended.
                               // Frame 0 marks it as belonging to no drawn frame, so the next one
                               // gathers it afresh.
                               s.shown.clear();
                               s.shownFrame = 0;
                           }),
                           true);
}  // namespace

}  // namespace engine
