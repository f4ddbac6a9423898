#include "engine/render/Model.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/G3D.h"
#include "engine/render/GLState.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr size_t kMaxModelBytes = 64u << 20;
constexpr size_t kMaxPictureBytes = 32u << 20;
constexpr int kMaxPictureSide = 4096;

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const Model>> models;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
};
Cache& C() {
    static Cache& c = *new Cache;
    return c;
}
const bool kFresh = (Statics::OnReset([] { C() = Cache{}; }), true);

bool IsFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A texture named by a model, beside it. The art set names a few with another letter case
// than the file has; those are found by a case-blind look through the folder.
std::string TextureBeside(const std::string& modelPath, const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name.front() == '/') return {};
    std::filesystem::path dir = std::filesystem::path(modelPath).parent_path();
    std::filesystem::path full = (dir / name).lexically_normal();
    // A model may reach into its faction's shared folders ("../../x.png"), never out of the
    // art set: at most three folders up.
    std::string rel = full.lexically_relative(dir.parent_path().parent_path().parent_path()).string();
    if (rel.empty() || rel.rfind("..", 0) == 0) return {};
    if (IsFile(full.string())) return full.string();
    std::error_code ec;
    auto lower = [](std::string s) {
        for (char& c : s) c = (char)std::tolower((unsigned char)c);
        return s;
    };
    // Then the same name in another letter case, then the same stem in another picture format.
    const std::string want = lower(full.filename().string()), stem = lower(full.stem().string());
    std::string sameStem;
    for (const auto& e : std::filesystem::directory_iterator(full.parent_path(), ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string n = lower(e.path().filename().string());
        if (n == want) return e.path().string();
        const std::string ext = lower(e.path().extension().string());
        if (sameStem.empty() && lower(e.path().stem().string()) == stem &&
            (ext == ".png" || ext == ".tga" || ext == ".bmp" || ext == ".jpg"))
            sameStem = e.path().string();
    }
    return sameStem;
}

void Grow(Vector3& lo, Vector3& hi, Vector3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

}  // namespace

// ---- textures ----

std::shared_ptr<Texture> LoadArtTexture(const std::string& path) {
    Cache& c = C();
    if (auto it = c.textures.find(path); it != c.textures.end()) return it->second;
    std::shared_ptr<Texture> tex;
    try {
        std::string bytes = ReadFileBounded(path, kMaxPictureBytes);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
        std::string ext = std::filesystem::path(path).extension().string();
        for (char& ch : ext) ch = (char)std::toupper((unsigned char)ch);
        // TGA has no signature: say which format it is.
        SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, ext.size() > 1 ? ext.c_str() + 1 : nullptr) : nullptr;
        if (!s) throw std::runtime_error(std::string("cannot be decoded: ") + IMG_GetError());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) throw std::runtime_error(std::string("cannot be converted: ") + SDL_GetError());
        if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxPictureSide || rgba->h > kMaxPictureSide) {
            SDL_FreeSurface(rgba);
            throw std::runtime_error("has a bad size");
        }
        std::vector<uint8_t> px((size_t)rgba->w * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&px[(size_t)y * rgba->w * 4], (const uint8_t*)rgba->pixels + (size_t)y * rgba->pitch,
                        (size_t)rgba->w * 4);
        tex = Texture::Create(rgba->w, rgba->h, TextureFormat::RGBA8, px.data(), path);
        SDL_FreeSurface(rgba);
        if (tex) {
            tex->repeat = true;
            tex->mipmaps = true;
        }
    } catch (const std::exception& e) {
        LogFileProblemOnce(path, std::string("this picture ") + e.what());
    }
    c.textures[path] = tex;
    return tex;
}

// ---- meshes ----

MorphMesh::~MorphMesh() {
    if (m_glContext && m_glContext == glstate::Current()) {
        glDeleteVertexArrays(1, &m_vao);
        unsigned b[3] = {m_frames, m_uv, m_ebo};
        glDeleteBuffers(3, b);
    }
}

unsigned MorphMesh::GLVertexArray() {
    uint64_t ctx = glstate::Current();
    if (!ctx) return 0;
    if (m_glContext == ctx) {
        glBindVertexArray(m_vao);
        return m_vao;
    }
    // The vertices are let go once on the GPU (and never kept without a context).
    if (frameData.empty()) return 0;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_frames);
    glGenBuffers(1, &m_uv);
    glGenBuffers(1, &m_ebo);
    m_glContext = ctx;
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_frames);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(frameData.size() * 4), frameData.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_uv);
    if (uvs.empty()) {
        std::vector<float> zero((size_t)vertices * 2, 0.0f);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(zero.size() * 4), zero.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(uvs.size() * 4), uvs.data(), GL_STATIC_DRAW);
    }
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glDisableVertexAttribArray(3);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    std::vector<float>().swap(frameData);
    std::vector<float>().swap(uvs);
    std::vector<uint32_t>().swap(indices);
    return m_vao;
}

// ---- models ----

size_t Model::triangleCount() const {
    size_t n = 0;
    for (const auto& m : meshes) n += m->indexCount / 3;
    return n;
}

std::shared_ptr<Model> Model::Read(const std::string& path, std::string& error, bool textures) {
    std::string bytes;
    try {
        bytes = ReadFileBounded(path, kMaxModelBytes);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    G3DModel g;
    if (!ParseG3D(bytes, g, error)) return nullptr;
    auto model = std::make_shared<Model>();
    model->m_path = path;
    const bool gpu = glstate::Current() != 0;
    if (!gpu) textures = false;
    bool first = true, firstAll = true;
    for (G3DMesh& gm : g.meshes) {
        if (gm.indices.empty() || gm.vertices == 0 || gm.frames == 0) continue;
        auto m = std::make_unique<MorphMesh>();
        m->frames = gm.frames;
        m->vertices = gm.vertices;
        m->indexCount = (uint32_t)gm.indices.size();
        m->diffuse = {gm.diffuse[0], gm.diffuse[1], gm.diffuse[2], std::clamp(gm.opacity, 0.0f, 1.0f)};
        m->teamColor = gm.properties & G3DMesh::kTeamColor;
        m->twoSided = gm.properties & G3DMesh::kTwoSided;
        m->frameData.resize((size_t)gm.frames * gm.vertices * 6);
        Vector3 lo0{1e30f, 1e30f, 1e30f}, hi0 = lo0 * -1.0f, lo = lo0, hi = hi0;
        for (uint32_t f = 0; f < gm.frames; ++f)
            for (uint32_t v = 0; v < gm.vertices; ++v) {
                const size_t src = ((size_t)f * gm.vertices + v) * 3, dst = ((size_t)f * gm.vertices + v) * 6;
                for (int k = 0; k < 3; ++k) {
                    m->frameData[dst + k] = gm.positions[src + k];
                    m->frameData[dst + 3 + k] = gm.normals[src + k];
                }
                Vector3 p{gm.positions[src], gm.positions[src + 1], gm.positions[src + 2]};
                Grow(lo, hi, p);
                if (f == 0) Grow(lo0, hi0, p);
            }
        m->bounds = Bounds::FromMinMax(lo, hi);
        // The files keep v from the picture's bottom; our pictures keep rows from the top.
        m->uvs = std::move(gm.uvs);
        for (size_t i = 1; i < m->uvs.size(); i += 2) m->uvs[i] = 1.0f - m->uvs[i];
        m->indices = std::move(gm.indices);
        if (!gm.texture.empty()) {
            m->textureFile = TextureBeside(path, gm.texture);
            if (textures && !m->textureFile.empty()) m->texture = LoadArtTexture(m->textureFile);
            if (m->textureFile.empty() || (textures && !m->texture))
                LogFileProblemOnce(path, "this model's texture " + gm.texture + " is missing");
        }
        if (!gpu) {
            // Nothing draws without a GL context: the sizes are all that is kept.
            std::vector<float>().swap(m->frameData);
            std::vector<float>().swap(m->uvs);
            std::vector<uint32_t>().swap(m->indices);
        }
        Bounds b0 = Bounds::FromMinMax(lo0, hi0);
        if (first) model->firstFrame = b0;
        else {
            model->firstFrame.Encapsulate(b0.min());
            model->firstFrame.Encapsulate(b0.max());
        }
        if (firstAll) model->allFrames = m->bounds;
        else {
            model->allFrames.Encapsulate(m->bounds.min());
            model->allFrames.Encapsulate(m->bounds.max());
        }
        first = firstAll = false;
        model->frames = std::max(model->frames, m->frames);
        model->meshes.push_back(std::move(m));
    }
    if (model->meshes.empty()) {
        error = "has no triangles";
        return nullptr;
    }
    return model;
}

std::shared_ptr<const Model> Model::Load(const std::string& path) {
    Cache& c = C();
    if (auto it = c.models.find(path); it != c.models.end()) return it->second;
    std::string error;
    std::shared_ptr<const Model> m = Read(path, error);
    if (!m) LogFileProblemOnce(path, "this model is refused (its figure look is drawn instead): " + error);
    c.models[path] = m;
    return m;
}

void Model::ClearCache() { C() = Cache{}; }
size_t Model::cachedCount() { return C().models.size(); }

}  // namespace engine

namespace engine {

Bounds ModelRenderer::worldBounds() const {
    if (!model) return {transform().position(), {}};
    return model->allFrames.Transformed(ObjectMatrix(transform()) * local);
}

void ModelRenderer::Submit(RenderQueue& q) {
    if (!model) return;
    const Matrix4x4 world = ObjectMatrix(transform()) * local;
    const Color team{cutout ? -1.0f : color.r, color.g, color.b, 1};
    for (const auto& mesh : model->meshes) {
        uint32_t a = 0, b = 0;
        float blend = 0;
        if (framesPerSecond > 0 && mesh->frames > 1) {
            const double f = std::fmod(Time::time * framesPerSecond, (double)mesh->frames);
            a = std::min((uint32_t)f, mesh->frames - 1);
            b = (a + 1) % mesh->frames;
            blend = (float)(f - a);
        }
        Color c = mesh->texture ? color : Color{color.r * mesh->diffuse.r, color.g * mesh->diffuse.g,
                                                color.b * mesh->diffuse.b, color.a};
        c.a *= mesh->diffuse.a;
        q.AddMorph(mesh.get(), a, b, blend, world, c, team, c.a < 0.999f ? (uint32_t)kDrawTransparent : 0u);
    }
}

}  // namespace engine
