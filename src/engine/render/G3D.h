#pragma once
// G3D version 4 model files: morph-animated triangle meshes (every frame keeps all its
// vertex positions and normals), little-endian. The packaged art set ships its figures,
// buildings and landscape pieces in this format.
//
// Layout: "G3D", version byte 4, mesh count (uint16), model type byte (0: morph meshes);
// per mesh: a name (64 bytes), frame, vertex and index counts (uint32 each), diffuse and
// specular colours (3 float32 each), specular power and opacity (float32), a property mask
// (uint32: bit 0 team colour, bit 1 two-sided), a texture mask (uint32: bit 0 diffuse,
// 1 specular, 2 normal) followed by a 64-byte file name per set bit, the positions and
// then the normals (frames x vertices x 3 float32 each), texture coordinates (vertices x 2
// float32, when any texture is set) and the indices (uint32, triangles).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct G3DMesh {
    std::string name;
    uint32_t frames = 0, vertices = 0;
    float diffuse[3] = {1, 1, 1};
    float specular[3] = {0, 0, 0};
    float specularPower = 0, opacity = 1;
    uint32_t properties = 0;
    std::string texture;          // the diffuse texture's file name, relative to the model; empty: none
    std::vector<float> positions;  // frames * vertices * 3
    std::vector<float> normals;    // frames * vertices * 3
    std::vector<float> uvs;        // vertices * 2, or empty
    std::vector<uint32_t> indices;

    static constexpr uint32_t kTeamColor = 1u << 0;
    static constexpr uint32_t kTwoSided = 1u << 1;
};

struct G3DModel {
    std::vector<G3DMesh> meshes;
};

// Parses a whole file's bytes. False with the reason in `error` for anything that is not a
// sound version-4 file: a wrong signature or version, counts whose data does not fit the
// bytes that remain, bytes left over after the last mesh, indices past the vertices, a
// number that is not finite. `out` is only filled on success.
bool ParseG3D(std::string_view bytes, G3DModel& out, std::string& error);

}  // namespace engine
