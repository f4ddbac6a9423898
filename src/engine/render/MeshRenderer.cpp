#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/render/DataRead.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/Templates.h"

namespace engine {

Matrix4x4 ObjectMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? ObjectMatrix(*t.parent()) * local : local;
}

Matrix4x4 MeshRenderer::worldMatrix() const {
    Matrix4x4 m = ObjectMatrix(transform());
    if (localOffset == Vector3{} && localScale == Vector3::One()) return m;
    return m * Matrix4x4::TRS(localOffset, {}, localScale);
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {transform().position(), {}};
    return mesh->bounds().Transformed(worldMatrix());
}

void MeshRenderer::Submit(RenderQueue& q) {
    if (mesh) q.AddMesh(mesh.get(), worldMatrix(), color, texture.get(), flags);
}

namespace {
bool ShapeByName(std::string_view s, PrimitiveType& t) {
    static const std::pair<const char*, PrimitiveType> kNames[] = {
        {"box", PrimitiveType::Box},         {"sphere", PrimitiveType::Sphere}, {"cylinder", PrimitiveType::Cylinder},
        {"capsule", PrimitiveType::Capsule}, {"cone", PrimitiveType::Cone},     {"plane", PrimitiveType::Plane},
        {"quad", PrimitiveType::Quad}};
    for (auto& [n, v] : kNames)
        if (s == n) return t = v, true;
    return false;
}

void ReadMesh(Object& obj, JsonValue d) {
    using namespace render3d;
    if (!d.IsObject()) throw std::runtime_error("\"mesh\" is not an object");
    PrimitiveType type = PrimitiveType::Box;
    std::string shape = d.Has("shape") ? d.Get("shape").Str() : "box";
    if (!ShapeByName(shape, type)) throw std::runtime_error("unknown mesh shape \"" + shape + "\"");
    auto* r = obj.AddComponent<MeshRenderer>(Mesh::Primitive(type));
    if (d.Has("size") && !d.Get("size").ReadVec3(r->localScale)) throw std::runtime_error("bad mesh \"size\"");
    if (d.Has("offset") && !d.Get("offset").ReadVec3(r->localOffset)) throw std::runtime_error("bad mesh \"offset\"");
    if (d.Has("color") && !d.Get("color").ReadColor(r->color)) throw std::runtime_error("bad mesh \"color\"");
    bool flag = false;
    if (d.Get("unlit").ReadBool(flag) && flag) r->flags |= kDrawUnlit;
    if (r->color.a < 0.999f) r->flags |= kDrawTransparent;
    if (d.Has("texture")) r->texture = RenderAssets::LoadTexture(d.Get("texture").Str());
}

const bool g_reader = [] {
    MeshRenderer::RegisterReader();
    return true;
}();
}  // namespace

void MeshRenderer::RegisterReader() {
    static bool done = false;
    if (done) return;
    done = true;
    Templates::RegisterComponentReader("mesh", ReadMesh);
}

}  // namespace engine
