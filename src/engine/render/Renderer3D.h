#pragma once
// The 3D scene: every drawing camera (Camera.h) draws the renderables on the layers of its
// culling mask whose bounds meet its view, in two render passes: order 0 the cameras with
// a render texture, order 100 the cameras on the screen (lowest depth first in each).
//
// Renderables submit into a queue: meshes go into buckets by mesh, texture and kind, and
// each bucket is one instanced draw call however many objects share it; effects (trails,
// billboards, decals) submit triangles and particles a record each (the GPU makes its
// quad), batched by texture and drawn after the solid scene, farthest first, blended. Headless (the null renderer) the passes run the
// same culling and batching and count, so the figures of tests and benchmarks are those of
// a real frame, without GL.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Geometry3D.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class MorphMesh;
class Texture;

// The light of the scene: one directional light (the sun) and an ambient colour, with a
// sky-to-ground tint and a distance fog that fades far objects into the sky colour.
struct RenderSettings {
    static inline Color ambientLight{0.42f, 0.42f, 0.48f, 1};
    static inline Vector3 sunDirection{0.32f, -0.77f, 0.55f};  // the way the light travels
    static inline Color sunColor{1.0f, 0.96f, 0.88f, 1};
    static inline float sunIntensity = 1;
    static inline bool fog = true;
    static inline float fogStart = 60, fogEnd = 220;  // world units from the camera
    // The sky behind the view of cameras that draw it (Camera::sky): a gradient from the
    // horizon up, with a glow around the sun; far things fade into the horizon colour.
    static inline Color skyHorizon{0.78f, 0.86f, 0.93f, 1};
    static inline Color skyZenith{0.34f, 0.53f, 0.82f, 1};
    // Boxes the scene marks as indoors: a sky camera looking into one sees this dark past
    // the room's walls instead of the sky.
    static inline std::vector<Bounds> rooms;
    static inline Color indoorDark{0.045f, 0.04f, 0.035f, 1};
    // Back to the defaults above.
    static void Reset();
    // The sun's direction from euler degrees (the light travels along the rotation's forward).
    static void SetSunRotation(Vector3 eulerDegrees);
    // The sky of a scene from its one colour: a lighter horizon, a deeper zenith.
    static void SetSky(Color sky);
};

// The room of RenderSettings::rooms a perspective camera looks into: its view ray meets the
// room's floor (a figure's height above it) inside the room's walls. Null when none.
const Bounds* RoomInView(const Camera& camera);

enum DrawFlag : uint32_t {
    kDrawUnlit = 1u << 0,        // colour only, no light
    kDrawTransparent = 1u << 1,  // blended, no depth write, after the solid scene
    kDrawOutline = 1u << 2,      // an outline hull (front faces culled, pushed along normals)
    kDrawNoCull = 1u << 3,       // both faces
    kDrawDecal = 1u << 4,        // on the ground: drawn first of the blended things, depth-biased
    kDrawAdditive = 1u << 5,     // added light (sparks)
};

struct InstanceData {
    float model[16];
    float color[4];
};

// A morph mesh's instance: where, its colour, and the blend towards the second frame with
// the team colour (rgb) of its team-coloured parts.
struct MorphInstanceData {
    float model[16];
    float color[4];
    float blendTeam[4];
};

// A vertex of effect triangles, in world space.
struct EffectVertex {
    Vector3 position;
    Vector2 uv;
    uint32_t color;
};

// A particle: a quad facing the camera, `size` wide and high about its centre, turned by
// `angle` radians about the view axis. The GPU makes its corners (a sixth of the writing).
struct BillboardRecord {
    Vector3 center;
    float size;
    float angle;
    uint32_t color;  // RGBA bytes, as PackColor32
};
static_assert(sizeof(Vector3) == 12, "a billboard's centre and size are read as one vec4");

class RenderQueue {
public:
    struct Bucket {
        const Mesh* mesh = nullptr;
        const Texture* texture = nullptr;
        uint32_t flags = 0;
        std::vector<InstanceData> instances;
    };
    struct MorphBucket {
        const MorphMesh* mesh = nullptr;
        uint32_t frameA = 0, frameB = 0;
        uint32_t flags = 0;
        std::vector<MorphInstanceData> instances;
    };
    struct EffectBatch {
        const Texture* texture = nullptr;
        uint32_t flags = 0;
        uint32_t first = 0, count = 0;  // vertices, three per triangle; or billboard records
        bool billboards = false;
    };

    // The camera being drawn (billboards face it).
    const Camera* camera = nullptr;
    Vector3 cameraPosition, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};

    void Clear();
    // One mesh drawn with a model matrix and a colour (times its vertex colours and texture).
    void AddMesh(const Mesh* mesh, const Matrix4x4& model, Color color, const Texture* texture = nullptr,
                 uint32_t flags = 0);
    // A morph mesh between two of its frames (`blend` 0: frame a, 1: frame b), in a colour
    // (times its own and its texture's) with its team-coloured parts in `team` (a negative
    // red: none, the texture's alpha cuts out).
    void AddMorph(const MorphMesh* mesh, uint32_t frameA, uint32_t frameB, float blend, const Matrix4x4& model,
                  Color color, Color team, uint32_t flags = 0);
    // Effect triangles (three vertices each) in world space.
    void AddTriangles(const EffectVertex* v, size_t count, const Texture* texture, uint32_t flags = kDrawTransparent);
    // Room for `count` vertices (three per triangle) of effect triangles in one batch, for the
    // caller to fill; null while an outline is collected (effects have none).
    EffectVertex* AddTriangleSpace(size_t count, const Texture* texture, uint32_t flags = kDrawTransparent);
    // Room for `count` particles' billboard records in one batch, for the caller to fill;
    // null while an outline is collected.
    BillboardRecord* AddBillboardSpace(size_t count, const Texture* texture, uint32_t flags = kDrawTransparent);
    // The six vertices of a billboard (see AddBillboard) written at v.
    void WriteBillboard(EffectVertex* v, Vector3 center, Vector2 size, Color color, float rotation = 0) const;
    // The six vertices of a quad by its four corners (in order around it), with uvs (0,0)
    // (1,0) (1,1) (0,1), written at v.
    static void WriteQuad(EffectVertex* v, const Vector3 corners[4], uint32_t color) {
        v[0] = {corners[0], {0, 0}, color};
        v[1] = {corners[1], {1, 0}, color};
        v[2] = {corners[2], {1, 1}, color};
        v[3] = {corners[0], {0, 0}, color};
        v[4] = {corners[2], {1, 1}, color};
        v[5] = {corners[3], {0, 1}, color};
    }
    // A quad by its four corners (in order around it), with uvs (0,0) (1,0) (1,1) (0,1).
    void AddQuad(const Vector3 corners[4], Color color, const Texture* texture, uint32_t flags = kDrawTransparent);
    // A quad facing the camera, centred on `center`, `size` wide and high, turned by
    // `rotation` degrees about the view axis.
    void AddBillboard(Vector3 center, Vector2 size, Color color, const Texture* texture, float rotation = 0,
                      uint32_t flags = kDrawTransparent);

    // While an outline is collected, meshes also go into its hull bucket in this colour.
    void BeginOutline(Color c, float width);
    void EndOutline();

    const std::vector<Bucket>& buckets() const { return m_buckets; }
    size_t bucketCount() const { return m_used; }
    const std::vector<MorphBucket>& morphBuckets() const { return m_morph; }
    size_t morphBucketCount() const { return m_morphUsed; }
    std::span<const EffectVertex> effectVertices() const { return {m_effectVertices.data(), m_effectCount}; }
    std::span<const BillboardRecord> billboardRecords() const { return {m_records.data(), m_recordCount}; }
    const std::vector<EffectBatch>& effectBatches() const { return m_effectBatches; }
    // Effect triangles, two a billboard record.
    size_t effectTriangleCount() const { return m_effectCount / 3 + m_recordCount * 2; }
    size_t instanceCount() const;
    float outlineWidth() const { return m_outlineWidth; }

private:
    Bucket& BucketFor(const Mesh* mesh, const Texture* texture, uint32_t flags);
    std::vector<Bucket> m_buckets;  // [0, m_used) live this frame; the rest keep memory
    size_t m_used = 0;
    size_t m_last = 0;
    std::vector<MorphBucket> m_morph;  // [0, m_morphUsed) live, as the buckets
    size_t m_morphUsed = 0;
    // [0, m_effectCount) live; the vector only grows, so a frame's vertices are written
    // once by their effect, never cleared first.
    std::vector<EffectVertex> m_effectVertices;
    size_t m_effectCount = 0;
    std::vector<BillboardRecord> m_records;  // [0, m_recordCount) live, grown as the vertices
    size_t m_recordCount = 0;
    std::vector<EffectBatch> m_effectBatches;
    bool m_outline = false;
    Color m_outlineColor;
    float m_outlineWidth = 0.04f;
};

// Something the 3D scene draws. It draws while enabled and its object is active in the
// hierarchy, on the layer of its object.
class Renderable : public Component {
public:
    Renderable();
    ~Renderable() override;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    bool enabled = true;
    bool isVisible() const;  // enabled and active in the hierarchy

    // The world box for culling; an empty box (zero extents) at the object is fine for
    // things that are small.
    virtual Bounds worldBounds() const = 0;
    virtual void Submit(RenderQueue& queue) = 0;
    // Blended things are collected farthest first, after the solid ones.
    virtual bool isTransparent() const { return false; }
    // Fleeting effects (particles, trails): left out by cameras that draw no effects.
    virtual bool isEffect() const { return false; }
    // A body a marker stands for on map views: cameras that draw no bodies leave it out.
    virtual bool isMarkedBody() const { return false; }
    // Advances effects once per frame before drawing (particles, trails).
    virtual void Simulate(float /*scaledDt*/, float /*unscaledDt*/) {}
    virtual bool needsSimulation() const { return false; }

    static const std::vector<Renderable*>& all();

    // worldBounds, worked out once for all the cameras of a drawn frame
    // (Renderer3D::drawingFrame); outside one, afresh each time.
    Bounds frameBounds();

private:
    size_t m_index = 0;
    unsigned long m_boundsFrame = 0;
    Bounds m_frameBounds;
};

struct Render3DStats {
    int cameras = 0;
    int considered = 0;  // renderables looked at, summed over cameras
    int culled = 0;      // outside a camera's view
    int visible = 0;
    int instances = 0;
    int drawCalls = 0;
    int effectTriangles = 0;
};

class Renderer3D {
public:
    // Adds the two render passes (once; Camera does it when the first camera is made).
    static void Install();
    // Collects and draws one camera now into its target (tests, previews). Returns the
    // number of draw calls it made (null renderer: would make).
    static int RenderCamera(Camera& camera);
    // Advances the effects of this frame (once per frame; the passes call it).
    static void SimulateFrame();

    // Figures of the frame drawn last (both passes; the first pass of a frame resets them;
    // RenderCamera calls add to them).
    static const Render3DStats& lastFrame();
    // The queue of the last camera drawn (tests look into it).
    static const RenderQueue& lastQueue();

    // Fills a queue for a camera without drawing (benchmarks, tests).
    static void Collect(Camera& camera, RenderQueue& queue, Render3DStats& stats);

    // Nonzero while the passes of one frame draw their cameras, the same number for all of
    // them and a new one each frame: nothing moves between those cameras, so a renderable
    // may reuse what it worked out for an earlier one. 0 outside (RenderCamera called by hand).
    static unsigned long drawingFrame();
};

}  // namespace engine
