/*
 * Generates the primitive shapes as vertex and index lists and keeps a GL copy of a mesh in step
 * with its CPU data. A maker appends faces or rings, then calls Changed, which refreshes the
 * bounds and marks the data as pending. No GL call happens until GLVertexArray is asked for the
 * mesh; it creates the objects for the current context if needed and sends pending data. Editing
 * the lists without calling Changed leaves both the bounds and an earlier upload stale.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cmath>

#include "engine/render/GLState.h"

namespace engine {

namespace {
// Corners go around the face, with a-b as the edge where v is 1 and c-d where it is 0. The four
// vertices are not shared with neighbouring faces, so each face keeps its flat normal and edges
// stay sharp. By the usual cross product these triangles point against n; the view's z flip turns
// them counter-clockwise on screen. The other shapes wind the same way.
void AddQuadFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    uint32_t base = (uint32_t)m.vertices.size();
    m.vertices.push_back({a, n, {0, 1}});
    m.vertices.push_back({b, n, {1, 1}});
    m.vertices.push_back({c, n, {1, 0}});
    m.vertices.push_back({d, n, {0, 0}});
    // Counter-clockwise seen from outside (the normal's side).
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}
}  // namespace

Mesh::~Mesh() {
    // GL names are only numbers within a context: under another one the same numbers could belong
    // to different objects, so nothing is deleted then. Zero means the mesh was never uploaded.
    if (m_glContext && m_glContext == glstate::Current()) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ebo);
    }
}

void Mesh::Changed() {
    m_dirty = true;
    if (vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starts from a real vertex, so the origin isn't pulled into the box of a mesh lying
    // elsewhere. Vertices that no triangle uses count too.
    Vector3 lo = vertices[0].position, hi = lo;
    for (const Vertex3D& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType t) {
    // The order must match PrimitiveType, whose value is the index. All the shapes are built on
    // the first call and then shared, so changing one changes it for every user.
    static const std::shared_ptr<Mesh> kMeshes[] = {MakeBox(),   MakeSphere(),      MakeCylinder(), MakeCapsule(),
                                                    MakeCone(),  MakePlane(),       MakeQuad()};
    return kMeshes[(int)t];
}

std::shared_ptr<Mesh> Mesh::MakeBox(Vector3 s) {
    auto m = std::make_shared<Mesh>("Box");
    Vector3 h = s * 0.5f;
    float x = h.x, y = h.y, z = h.z;
    AddQuadFace(*m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});      // +z
    AddQuadFace(*m, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {0, 0, -1});  // -z
    AddQuadFace(*m, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {1, 0, 0});       // +x
    AddQuadFace(*m, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});  // -x
    AddQuadFace(*m, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 1, 0});       // +y
    AddQuadFace(*m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0});  // -y
    m->Changed();
    return m;
}

std::shared_ptr<Mesh> Mesh::MakeSphere(float r, int slices, int stacks) {
    auto m = std::make_shared<Mesh>("Sphere");
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    for (int i = 0; i <= stacks; ++i) {
        float v = (float)i / stacks, phi = v * kPi;
        // One vertex more than slices: the last repeats the first position with u = 1 instead of
        // 0, otherwise the final slice would run the texture backwards. The defaults give 11 rings
        // of 17, or 187 vertices.
        for (int j = 0; j <= slices; ++j) {
            float u = (float)j / slices, th = u * 2 * kPi;
            Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m->vertices.push_back({n * r, n, {u, v}});
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // b lies directly below a on the next ring. With 16 slices, stack 1 and slice 0 give a
            // = 17 and b = 34. At the poles one triangle of each pair has no area.
            uint32_t a = i * (slices + 1) + j, b = a + slices + 1;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->Changed();
    return m;
}

namespace {
// A ring of side faces between two heights with radii r0 (at y0) and r1 (at y1).
void AddSide(Mesh& m, float r0, float y0, float r1, float y1, int slices) {
    uint32_t base = (uint32_t)m.vertices.size();
    // The normal leans up by the radius lost per unit of height: 0 for a cylinder, 0.5 / 1 = 0.5
    // for the default cone. Expects y1 above y0; the minimum only prevents a division by zero.
    float slope = (r0 - r1) / std::max(y1 - y0, 1e-6f);
    for (int j = 0; j <= slices; ++j) {
        float u = (float)j / slices, th = u * 2 * kPi;
        float c = std::cos(th), s = std::sin(th);
        Vector3 n = Vector3{c, slope, s}.Normalized();
        // Vertices alternate bottom, top. At a cone's tip the top ones share a position but keep
        // their own normals, so the shading still runs around the side.
        m.vertices.push_back({{c * r0, y0, s * r0}, n, {u, 1}});
        m.vertices.push_back({{c * r1, y1, s * r1}, n, {u, 0}});
    }
    for (int j = 0; j < slices; ++j) {
        // a and a + 1 are this step's bottom and top, a + 2 and a + 3 the next step's.
        uint32_t a = base + j * 2;
        m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

// A fan around a centre vertex. The rim is separate from the side's because its normals point
// straight up or down, which keeps the edge sharp.
void AddDisc(Mesh& m, float r, float y, bool up, int slices) {
    uint32_t base = (uint32_t)m.vertices.size();
    Vector3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int j = 0; j <= slices; ++j) {
        float th = (float)j / slices * 2 * kPi, c = std::cos(th), s = std::sin(th);
        m.vertices.push_back({{c * r, y, s * r}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int j = 0; j < slices; ++j) {
        uint32_t a = base + 1 + j;
        // Seen from below the rim runs the other way around, so the lower disc swaps two corners
        // to face outwards.
        if (up) m.indices.insert(m.indices.end(), {base, a, a + 1});
        else m.indices.insert(m.indices.end(), {base, a + 1, a});
    }
}
}  // namespace

std::shared_ptr<Mesh> Mesh::MakeCylinder(float r, float h, int slices, float tile) {
    auto m = std::make_shared<Mesh>("Cylinder");
    slices = std::max(slices, 3);
    AddSide(*m, r, -h / 2, r, h / 2, slices);
    AddDisc(*m, r, h / 2, true, slices);
    AddDisc(*m, r, -h / 2, false, slices);
    if (tile > 0)
        for (Vertex3D& v : m->vertices)
            v.uv = std::fabs(v.normal.y) > 0.5f ? Vector2{v.position.x / tile, v.position.z / tile}
                                                : Vector2{v.uv.x * 2 * kPi * r / tile, v.position.y / tile};
    m->Changed();
    return m;
}

std::shared_ptr<Mesh> Mesh::MakeCone(float r, float h, int slices) {
    auto m = std::make_shared<Mesh>("Cone");
    slices = std::max(slices, 3);
    // A top radius of 0 closes the side at the tip, so only the base needs a disc.
    AddSide(*m, r, -h / 2, 0.0f, h / 2, slices);
    AddDisc(*m, r, -h / 2, false, slices);
    m->Changed();
    return m;
}

std::shared_ptr<Mesh> Mesh::MakeCapsule(float r, float h, int slices, int capStacks) {
    auto m = std::make_shared<Mesh>("Capsule");
    slices = std::max(slices, 3);
    capStacks = std::max(capStacks, 1);
    // The height includes both caps. The defaults leave 2 / 2 - 0.5 = 0.5 on each side of the
    // middle for the straight part; a height below the diameter leaves none and the shape is a
    // sphere.
    float half = std::max(h / 2 - r, 0.0f);
    // Rings from the top pole to the bottom pole; the two middle rings bound the side.
    std::vector<std::pair<float, float>> rings;  // (angle from the top, centre offset)
    for (int i = 0; i <= capStacks; ++i) rings.push_back({(float)i / capStacks * kPi / 2, half});
    // Starts at the same angle the top cap ended on, but around the lower centre. The band between
    // these two rings is the straight side, and their equal horizontal normals shade it smoothly
    // into the caps.
    for (int i = 0; i <= capStacks; ++i) rings.push_back({kPi / 2 + (float)i / capStacks * kPi / 2, -half});
    for (size_t i = 0; i < rings.size(); ++i) {
        float phi = rings[i].first, off = rings[i].second;
        for (int j = 0; j <= slices; ++j) {
            float u = (float)j / slices, th = u * 2 * kPi;
            Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            Vector3 p = n * r + Vector3{0, off, 0};
            // v follows height rather than angle, so the texture isn't squeezed at the joints:
            // with the defaults y = 1 gives 0 and y = -1 gives 1.
            m->vertices.push_back({p, n, {u, 0.5f - p.y / std::max(h, 1e-6f)}});
        }
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = (uint32_t)(i * (slices + 1) + j), b = a + slices + 1;
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->Changed();
    return m;
}

std::shared_ptr<Mesh> Mesh::MakePlane(float w, float d) {
    auto m = std::make_shared<Mesh>("Plane");
    float x = w / 2, z = d / 2;
    AddQuadFace(*m, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, 1, 0});
    m->Changed();
    return m;
}

std::shared_ptr<Mesh> Mesh::MakeQuad(float w, float h) {
    auto m = std::make_shared<Mesh>("Quad");
    float x = w / 2, y = h / 2;
    AddQuadFace(*m, {x, -y, 0}, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {0, 0, -1});
    m->Changed();
    return m;
}

// Leaves the vertex array bound whenever there is a context, so call it with the intended context
// current.
unsigned Mesh::GLVertexArray() {
    uint64_t ctx = glstate::Current();
    if (!ctx) return 0;
    if (m_glContext != ctx) {
        // A new context: the old names died with the old one.
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ebo);
        m_glContext = ctx;
        // The new buffers are empty, so the data must go up again even if it hasn't changed.
        m_dirty = true;
        // Must be bound before the rest: it records the index buffer and, for each attribute, the
        // vertex buffer bound at that moment. Attribute numbers 0 to 3 have to agree with the
        // shaders' inputs.
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
        const GLsizei stride = sizeof(Vertex3D);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex3D, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex3D, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex3D, uv));
        glEnableVertexAttribArray(3);
        // Normalized, so a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex3D, color));
    } else {
        glBindVertexArray(m_vao);
    }
    if (m_dirty) {
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(Vertex3D)), vertices.data(),
                     GL_STATIC_DRAW);
        // The index buffer binding belongs to the bound vertex array. Both paths above have bound
        // this mesh's own, so no other mesh's array is altered.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        m_dirty = false;
    }
    return m_vao;
}

}  // namespace engine
