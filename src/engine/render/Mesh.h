#pragma once
// Triangle meshes: positions, normals, texture coordinates and vertex colours, kept on the
// CPU and uploaded to GL lazily (per context) the first time a frame draws them.
//
// The primitives are unit shapes centred on the origin, so that one shared mesh drawn with
// a scale draws every size: a box 1x1x1, a sphere of diameter 1, a cylinder of diameter 1
// and height 1, a capsule of diameter 1 and height 2, a cone with its base (diameter 1) at
// y = -0.5 and its tip at y = 0.5, a plane 1x1 at y = 0 facing up, and a quad 1x1 in the
// xy plane facing -z (towards a camera looking along +z).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Geometry3D.h"

namespace engine {

struct Vertex3D {
    Vector3 position;
    Vector3 normal{0, 1, 0};
    Vector2 uv;
    uint32_t color = 0xffffffffu;  // RGBA bytes, r in the lowest byte
};

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

class Mesh {
public:
    explicit Mesh(std::string name = "") : m_name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return m_name; }
    std::vector<Vertex3D> vertices;
    std::vector<uint32_t> indices;  // triangles

    // Call after changing vertices or indices: bounds are recomputed, GL data re-sent.
    void Changed();
    const Bounds& bounds() const { return m_bounds; }
    size_t triangleCount() const { return indices.size() / 3; }

    // The shared unit primitives.
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
    // Fresh meshes (the primitives are made with these).
    static std::shared_ptr<Mesh> MakeBox(Vector3 size = {1, 1, 1});
    static std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int slices = 16, int stacks = 10);
    // `tile` > 0: the texture repeats every `tile` units around and up the side and across
    // the ends, instead of once around.
    static std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 1, int slices = 16, float tile = 0);
    static std::shared_ptr<Mesh> MakeCapsule(float radius = 0.5f, float height = 2, int slices = 14, int capStacks = 5);
    static std::shared_ptr<Mesh> MakeCone(float radius = 0.5f, float height = 1, int slices = 16);
    static std::shared_ptr<Mesh> MakePlane(float width = 1, float depth = 1);
    static std::shared_ptr<Mesh> MakeQuad(float width = 1, float height = 1);

    // GL side, used by the renderer: the vertex array of this mesh in the current context
    // (0 with none), uploading pending data.
    unsigned GLVertexArray();
    unsigned GLVertexBuffer() const { return m_vbo; }

private:
    std::string m_name;
    Bounds m_bounds;
    bool m_dirty = true;
    unsigned m_vao = 0, m_vbo = 0, m_ebo = 0;
    uint64_t m_glContext = 0;
};

// Packs a colour into RGBA bytes (r lowest). Inline: effects pack one for every particle.
inline uint32_t PackColor32(Color c) {
    // Rounds half up as lround does for these (never negative) values, without its call.
    auto b = [](float v) { return (uint32_t)(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace engine
