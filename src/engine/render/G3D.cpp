/*
 * Turns the bytes of a version 4 G3D morph-mesh file into a G3DModel, or into a message saying
 * what stopped it. A cursor moves once through the buffer, so fields have to be read in exactly
 * the file's order: header, then for each mesh its name, counts, colours, masks, texture names and
 * arrays. Sizes are compared with the bytes left before the big arrays are allocated, and contents
 * are checked once loaded. The result is built in a local model and handed over only when the
 * whole input has been accepted.
 */
#include "engine/render/G3D.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr uint32_t kMaxMeshes = 1024;
constexpr uint32_t kNameBytes = 64;

// A forward cursor over bytes it does not own, so the buffer must outlive it. A read that doesn't
// fit returns false and leaves the position where it was; m_at therefore never passes the end and
// left() cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view b) : m_b(b) {}
    size_t left() const { return m_b.size() - m_at; }
    size_t at() const { return m_at; }
    bool Take(void* out, size_t n) {
        if (n > left()) return false;
        if (n == 0) return true;  // an empty array's storage may be null, which memcpy may not see
        std::memcpy(out, m_b.data() + m_at, n);
        m_at += n;
        return true;
    }
    template <class T>
    bool Get(T& v) {
        return Take(&v, sizeof v);  // the files are little-endian, as is every machine we build for
    }
    // Names fill a fixed 64-byte field. The text ends at the first NUL, or takes all 64 bytes when
    // there is none, and the cursor skips the whole field either way.
    bool Name(std::string& out) {
        if (left() < kNameBytes) return false;
        const char* p = m_b.data() + m_at;
        size_t n = strnlen(p, kNameBytes);
        out.assign(p, n);
        m_at += kNameBytes;
        return true;
    }
    template <class T>
    bool Array(std::vector<T>& out, uint64_t count) {
        // Dividing instead of multiplying keeps a huge count from overflowing, and the test comes
        // before the resize. With 27 bytes left, 7 floats are refused because 27 / 4 is 6.
        if (count > left() / sizeof(T)) return false;
        out.resize((size_t)count);
        return Take(out.data(), (size_t)count * sizeof(T));
    }

private:
    std::string_view m_b;
    size_t m_at = 0;
};

bool AllFinite(const std::vector<float>& v) {
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

void ZeroNonFinite(std::vector<float>& v) {
    for (float& f : v)
        if (!std::isfinite(f)) f = 0;
}

}  // namespace

bool ParseG3D(std::string_view bytes, G3DModel& out, std::string& error) {
    Reader r(bytes);
    char magic[3];
    uint8_t version = 0, type = 0;
    uint16_t meshCount = 0;
    if (!r.Take(magic, 3) || std::memcmp(magic, "G3D", 3) != 0) {
        error = "not a G3D model (no \"G3D\" signature)";
        return false;
    }
    if (!r.Get(version)) {
        error = "cut off after its signature";
        return false;
    }
    if (version != 4) {
        error = "G3D version " + std::to_string(version) + " (only version 4 is read)";
        return false;
    }
    if (!r.Get(meshCount) || !r.Get(type)) {
        error = "cut off in its header";
        return false;
    }
    if (type != 0) {
        error = "model type " + std::to_string(type) + " (only morph meshes, type 0, are read)";
        return false;
    }
    if (meshCount > kMaxMeshes) {
        error = "has " + std::to_string(meshCount) + " meshes (at most " + std::to_string(kMaxMeshes) + ")";
        return false;
    }
    G3DModel model;
    model.meshes.resize(meshCount);
    for (uint32_t i = 0; i < meshCount; ++i) {
        G3DMesh& m = model.meshes[i];
        const std::string where = "mesh " + std::to_string(i + 1) + " of " + std::to_string(meshCount);
        // Returns false so that a failed read can set the message and leave the parser in one
        // statement.
        auto cut = [&](const char* what) {
            error = where + " is cut off in its " + std::string(what) + " (" + std::to_string(r.left()) +
                    " bytes left at byte " + std::to_string(r.at()) + ")";
            return false;
        };
        uint32_t indexCount = 0, textureMask = 0;
        if (!r.Name(m.name)) return cut("name");
        if (!r.Get(m.frames) || !r.Get(m.vertices) || !r.Get(indexCount)) return cut("counts");
        if (!r.Take(m.diffuse, sizeof m.diffuse) || !r.Take(m.specular, sizeof m.specular) ||
            !r.Get(m.specularPower) || !r.Get(m.opacity))
            return cut("colours");
        if (!r.Get(m.properties) || !r.Get(textureMask)) return cut("masks");
        // The set has a few empty meshes (no vertices, no triangles); they read as nothing.
        if (m.frames == 0 && m.vertices > 0) {
            error = where + " has " + std::to_string(m.vertices) + " vertices in no frames";
            return false;
        }
        if (indexCount % 3 != 0) {
            error = where + " has " + std::to_string(indexCount) + " indices, not whole triangles";
            return false;
        }
        // Each set bit has its own name field, which must be consumed even though only bit 0's is
        // kept; otherwise the arrays would be read from the wrong offset. A mask of 5 takes two
        // names, 128 bytes.
        for (int bit = 0; bit < 32; ++bit) {
            if (!(textureMask & (1u << bit))) continue;
            std::string file;
            if (!r.Name(file)) return cut("texture names");
            if (bit == 0) m.texture = file;
        }
        const uint64_t perFrame = (uint64_t)m.vertices * 3;
        const uint64_t floats = (uint64_t)m.frames * perFrame;
        // Say how much is missing before allocating anything.
        const uint64_t need = floats * 8 + (textureMask ? (uint64_t)m.vertices * 8 : 0) + (uint64_t)indexCount * 4;
        if (need > r.left()) {
            error = where + " claims " + std::to_string(m.frames) + " frames of " + std::to_string(m.vertices) +
                    " vertices and " + std::to_string(indexCount) + " indices: " + std::to_string(need) +
                    " bytes, but only " + std::to_string(r.left()) + " remain";
            return false;
        }
        if (!r.Array(m.positions, floats)) return cut("positions");
        if (!r.Array(m.normals, floats)) return cut("normals");
        // One set of coordinates is stored however many textures the mask names, and it is shared
        // by all frames. Without a texture, uvs stays empty.
        if (textureMask && !r.Array(m.uvs, (uint64_t)m.vertices * 2)) return cut("texture coordinates");
        if (!r.Array(m.indices, indexCount)) return cut("indices");
        // In a mesh without vertices any index fails here, so an empty mesh passes only with no
        // indices.
        for (uint32_t idx : m.indices)
            if (idx >= m.vertices) {
                error = where + " has the index " + std::to_string(idx) + " past its " + std::to_string(m.vertices) +
                        " vertices";
                return false;
            }
        if (!AllFinite(m.positions)) {
            error = where + " has a position that is not finite";
            return false;
        }
        // A few files of the set carry broken normals or texture coordinates; those only
        // shade or colour a spot, so they read as zero.
        ZeroNonFinite(m.normals);
        ZeroNonFinite(m.uvs);
        if (!std::isfinite(m.opacity)) m.opacity = 1;
    }
    if (r.left() != 0) {
        error = std::to_string(r.left()) + " bytes follow the last mesh (a damaged file)";
        return false;
    }
    // Reached only on success; after a failure the caller's model is unchanged.
    out = std::move(model);
    return true;
}

}  // namespace engine
