#pragma once
// Textured, morph-animated models read from G3D files (G3D.h), each file read once for all
// of its users. The frames stay whole on the GPU; a draw names two frames and a blend
// factor and the vertex shader blends them, so an animated crowd costs no CPU per vertex.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Geometry3D.h"

namespace engine {

class Texture;

class MorphMesh {
public:
    MorphMesh() = default;
    ~MorphMesh();
    MorphMesh(const MorphMesh&) = delete;
    MorphMesh& operator=(const MorphMesh&) = delete;

    uint32_t frames = 0, vertices = 0;
    uint32_t indexCount = 0;
    Color diffuse = Color::White();
    bool teamColor = false;  // the texture's alpha marks where the team colour shows
    bool twoSided = false;
    std::shared_ptr<Texture> texture;  // read only with a GL context
    std::string textureFile;           // its file; empty: none, or not found
    Bounds bounds;  // over every frame

    // CPU side until the first upload (never kept without a GL context): per frame, per
    // vertex position then normal (6 floats); uvs per vertex; indices.
    std::vector<float> frameData;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;

    // GL side, used by the renderer: the vertex array in the current context, uploading on
    // first use (0 with no context). The frame attributes are pointed per draw.
    unsigned GLVertexArray();
    unsigned GLFrameBuffer() const { return m_frames; }

private:
    unsigned m_vao = 0, m_frames = 0, m_uv = 0, m_ebo = 0;
    uint64_t m_glContext = 0;
};

class Model {
public:
    // The model of a file (absolute path), read and cached on first use; every later call
    // with the same path shares it. Null for a file that is missing or damaged: the reason
    // is logged once for the file and the caller falls back to its own look.
    static std::shared_ptr<const Model> Load(const std::string& path);
    // Parses a file without caching it (tests). Null with the reason in `error`. Without a
    // GL context only the sizes are kept and no texture is read.
    static std::shared_ptr<Model> Read(const std::string& path, std::string& error, bool textures = true);
    static void ClearCache();
    static size_t cachedCount();  // files read (successfully or not) since the last clear

    const std::string& path() const { return m_path; }
    std::vector<std::unique_ptr<MorphMesh>> meshes;
    uint32_t frames = 1;   // the most frames of any of its meshes
    Bounds firstFrame;     // of frame 0, all meshes
    Bounds allFrames;
    size_t triangleCount() const;

private:
    std::string m_path;
};

// A picture file in any format SDL2_image reads (PNG, BMP, TGA, JPEG), read once per path.
// Null (logged once) when missing or undecodable. Wrapping and mipmaps suit models and ground.
std::shared_ptr<Texture> LoadArtTexture(const std::string& path);

}  // namespace engine

#include "engine/render/Renderer3D.h"

namespace engine {

// A model standing still or playing its frames in a loop at its object (scenery: buildings,
// trees, rocks), sized and turned by its own placement under the object.
class ModelRenderer : public Renderable {
public:
    std::shared_ptr<const Model> model;
    Matrix4x4 local = Matrix4x4::Identity();  // the model's placement under the object
    Color color = Color::White();
    float framesPerSecond = 0;                // 0: its first frame
    bool cutout = true;                       // the texture's alpha cuts out (no team colour)

    Bounds worldBounds() const override;
    void Submit(RenderQueue& q) override;
};

}  // namespace engine
