#pragma once
// A mesh drawn at its object's transform, in a colour (times the mesh's vertex colours) and
// optionally with a texture. Static scene geometry, props and simple shapes use it; the
// shared unit primitives (Mesh::Primitive) with the object's scale draw any size.
//
// Template data, "components": {"mesh": {"shape": "box"|"sphere"|"cylinder"|"capsule"|
//   "cone"|"plane"|"quad", "size": [x,y,z], "offset": [x,y,z], "color": [r,g,b(,a)],
//   "texture": "Image/...", "unlit": false}}
// ("size" scales the unit shape under the object; "offset" moves it.)
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Texture.h"

namespace engine {

class MeshRenderer : public Renderable {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> m, Color c = Color::White()) : mesh(std::move(m)), color(c) {}

    std::shared_ptr<Mesh> mesh;
    Color color = Color::White();
    std::shared_ptr<Texture> texture;
    uint32_t flags = 0;  // DrawFlag bits
    // The mesh's own placement under the object (size and offset of template data).
    Vector3 localScale{1, 1, 1};
    Vector3 localOffset;

    Matrix4x4 worldMatrix() const;
    Bounds worldBounds() const override;
    void Submit(RenderQueue& queue) override;
    bool isTransparent() const override { return (flags & kDrawTransparent) != 0; }

    // Registers the "mesh" template component reader (once).
    static void RegisterReader();
};

// The matrix of an object's transform (position, rotation, lossy scale).
Matrix4x4 ObjectMatrix(const Transform& t);

}  // namespace engine
