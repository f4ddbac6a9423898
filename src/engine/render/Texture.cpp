/*
 * Holds pictures as pixels in memory and copies them to OpenGL when a handle is asked for. PNG
 * files pass through DecodePng, either at once or, when no GL context is current, at the first use
 * of the pixels. SetPixels changes only the memory copy and widens a range of dirty rows, which
 * GLHandle later uploads. Render textures keep no pixels in memory and draw through a framebuffer
 * built on demand. GL names are stored with the context that made them, and are used or deleted
 * only while that context is current.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/GLState.h"

namespace engine {
namespace {
constexpr int kMaxSide = 8192;  // pictures from mods are bounded

// The largest picture file read (a mod's pictures are far smaller).
constexpr size_t kMaxFileBytes = 64u << 20;

// Decodes PNG bytes with reads bounded by the bytes held: a chunk that claims more than
// the file has, or a file cut anywhere, fails at once with a log line instead of being
// read past (a decoder that ignored short reads spun on such files for ever).
std::shared_ptr<Texture> DecodePng(const std::string& bytes, const std::string& name) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        LogError("picture " + name + " is not a PNG");
        return nullptr;
    }
    // Every chunk must lie inside the file, up to and with its IEND.
    for (size_t at = 8;;) {
        // A chunk is a 4 byte length, a 4 byte type, the data and a 4 byte checksum, so 12 bytes
        // at least. `at` never passes the end, because the length test below bounds each step, so
        // this subtraction cannot wrap.
        if (bytes.size() - at < 12) {
            LogError("picture " + name + " ends before its IEND chunk");
            return nullptr;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const uint32_t length = ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
        const std::string type = bytes.substr(at + 4, 4);
        // Compared by subtraction, since adding 12 to a huge claimed length could wrap where
        // size_t has 32 bits.
        if (length > bytes.size() - at - 12) {
            LogError("picture " + name + ": its " + type + " chunk claims " + std::to_string(length) +
                     " bytes, more than the file holds");
            return nullptr;
        }
        // An IHDR chunk at 8 holds 13 bytes, so the next chunk starts at 8 + 12 + 13 = 33.
        at += 12 + (size_t)length;
        if (type == "IEND") break;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        LogError("cannot decode the picture " + name + ": " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    // Tested before the pixel buffer is allocated: a small file can declare huge sides. At the
    // limit the buffer is 8192 x 8192 x 4 bytes, 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > (uint32_t)kMaxSide || image.height > (uint32_t)kMaxSide) {
        LogError("picture " + name + " has a bad size " + std::to_string(image.width) + "x" +
                 std::to_string(image.height) + " (at most " + std::to_string(kMaxSide) + " a side)");
        png_image_free(&image);
        return nullptr;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the bytes per pixel from the format.
    image.format = PNG_FORMAT_RGBA;  // straight alpha, rows top to bottom
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
        LogError("cannot decode the picture " + name + ": " + image.message);
        png_image_free(&image);
        return nullptr;
    }
    return Texture::Create((int)image.width, (int)image.height, TextureFormat::RGBA8, px.data(), name);
}
}  // namespace

// Ids start at 1 and the counter is atomic, so textures made on different threads still get
// different ids.
uint64_t Texture::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture(int w, int h, TextureFormat f, std::string name)
    : m_width(w), m_height(h), m_format(f), m_name(std::move(name)), m_id(NextId()) {}

// A GL name means something only in its own context; in another one the same number could belong
// to a different texture. With any other context current, or none, nothing is deleted here.
Texture::~Texture() {
    if (m_gl && m_glContext == glstate::Current()) glDeleteTextures(1, &m_gl);
}

std::shared_ptr<Texture> Texture::Create(int w, int h, TextureFormat f, const uint8_t* pixels, std::string name) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        LogError("texture " + name + ": bad size " + std::to_string(w) + "x" + std::to_string(h));
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture(w, h, f, std::move(name)));
    // Widened to size_t before multiplying, as the largest size allowed, 16384 x 16384 x 4, does
    // not fit an int.
    size_t bytes = (size_t)w * h * (f == TextureFormat::RGBA8 ? 4 : 1);
    // `pixels` must hold w * h pixels in format `f`, rows packed without padding. Null gives a
    // zeroed picture, which is transparent in both formats.
    if (pixels) t->m_pixels.assign(pixels, pixels + bytes);
    else t->m_pixels.assign(bytes, 0);
    t->m_dirtyY0 = 0;
    t->m_dirtyY1 = h;
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const uint8_t px[4] = {255, 255, 255, 255};
    static std::shared_ptr<Texture> white = Create(1, 1, TextureFormat::RGBA8, px, "white");
    return white;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    std::string bytes;
    try {
        bytes = ReadFileBounded(path, kMaxFileBytes);
    } catch (const std::exception& e) {
        LogError(std::string("missing picture ") + path + " (" + e.what() + ")");
        return nullptr;
    }
    return DecodePng(bytes, path);
}

// Without a current context, returns a texture that knows its size and path but has no pixels yet.
// GetAlpha, SetPixels and GLHandle each call Decode first when a path is still waiting. With a
// context, the file is decoded straight away.
std::shared_ptr<Texture> Texture::LoadFileWhenNeeded(const std::string& path) {
    if (glstate::Current()) return LoadFile(path);
    // The size from the PNG's header (the signature, then the IHDR chunk), and its last
    // chunk, which must be IEND: a file cut short is decoded now, so that it is refused now.
    unsigned char h[24] = {}, end[12] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    size_t got = f ? std::fread(h, 1, sizeof h, f) : 0;
    // Seeking back from the end fails on a file shorter than 12 bytes; gotEnd is then 0 and the
    // file takes the full decode below.
    size_t gotEnd = f && std::fseek(f, -(long)sizeof end, SEEK_END) == 0 ? std::fread(end, 1, sizeof end, f) : 0;
    if (f) std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    // Each byte is widened before the shift, because a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    auto be32 = [&](int at) { return (uint32_t)h[at] << 24 | (uint32_t)h[at + 1] << 16 | (uint32_t)h[at + 2] << 8 | h[at + 3]; };
    if (got < sizeof h || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0 ||
        gotEnd < sizeof end || std::memcmp(end, kEnd, sizeof end) != 0)
        return LoadFile(path);  // not a whole plain PNG: decoded now, with its own messages
    // Width and height are the first two fields of IHDR: 8 bytes of signature, 4 of length and 4
    // of type put them at offsets 16 and 20.
    uint32_t w = be32(16), ht = be32(20);
    if (w == 0 || ht == 0 || w > 16384 || ht > 16384) return LoadFile(path);
    std::shared_ptr<Texture> t(new Texture((int)w, (int)ht, TextureFormat::RGBA8, path));
    t->m_deferredPath = path;
    return t;
}

// Fills in the pixels of a deferred texture, once. The path is taken out first, so a failed decode
// is not tried again on every call. The size was already given out, to sprites for instance, so a
// file that now fails or differs in size yields transparent pixels of the promised size. Dirty
// rows need no update: no GL texture exists yet, and GLHandle marks the whole height when it makes
// one.
void Texture::Decode() const {
    std::string path = std::move(m_deferredPath);
    m_deferredPath.clear();
    auto full = LoadFile(path);
    if (full && full->m_width == m_width && full->m_height == m_height) {
        m_pixels = std::move(full->m_pixels);
    } else {
        if (full) LogError("picture " + path + " is not the size its header gave; drawn transparent");
        m_pixels.assign((size_t)m_width * m_height * 4, 0);
    }
}

std::shared_ptr<Texture> Texture::LoadMemory(const std::string& bytes, const std::string& name) {
    return DecodePng(bytes, name);
}

// Decodes before testing for empty pixels, or a deferred picture would read as opaque. Points
// outside the picture, and textures with no pixels in memory such as render textures, count as
// fully opaque.
float Texture::GetAlpha(int x, int y) const {
    if (!m_deferredPath.empty()) Decode();
    if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return 1;
    size_t i = (size_t)y * m_width + x;
    return (m_format == TextureFormat::RGBA8 ? m_pixels[i * 4 + 3] : m_pixels[i]) / 255.0f;
}

// Copies a block into the memory copy; the GL texture changes at the next GLHandle. `src` holds w
// * h pixels in this texture's own format, rows packed.
void Texture::SetPixels(int x, int y, int w, int h, const uint8_t* src) {
    if (!m_deferredPath.empty()) Decode();
    if (!src || m_pixels.empty()) return;
    const int bpp = m_format == TextureFormat::RGBA8 ? 4 : 1;
    // Clips the block to the texture. With x -2 and w 5, x0 is 0 and x1 is 3, so three columns are
    // copied, starting at source column 2.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, m_width), y1 = std::min(y + h, m_height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int r = y0; r < y1; ++r)
        std::memcpy(&m_pixels[((size_t)r * m_width + x0) * bpp], src + ((size_t)(r - y) * w + (x0 - x)) * bpp,
                    (size_t)(x1 - x0) * bpp);
    // An empty range is replaced, otherwise the two are joined. Writing rows 2 to 4 and then 10 to
    // 12 uploads everything from 2 to 12, which is right because the memory copy holds the rows
    // between as well.
    if (m_dirtyY0 >= m_dirtyY1) {
        m_dirtyY0 = y0;
        m_dirtyY1 = y1;
    } else {
        m_dirtyY0 = std::min(m_dirtyY0, y0);
        m_dirtyY1 = std::max(m_dirtyY1, y1);
    }
}

// Returns the GL name for the current context, or 0 without one, creating the texture and
// uploading dirty rows as needed. It leaves the texture bound to the active unit. Call it again
// before drawing rather than keeping the number, since pending pixels and filter changes are
// applied here.
unsigned Texture::GLHandle() {
    uint64_t ctx = glstate::Current();
    if (!ctx) return 0;
    if (!m_deferredPath.empty()) Decode();
    const bool alpha = m_format == TextureFormat::Alpha8;
    if (m_glContext != ctx || !m_gl) {
        // A name from another context is dropped, not deleted, as it cannot be freed from here.
        // The new texture is refilled from the memory copy.
        m_gl = 0;
        glGenTextures(1, &m_gl);
        m_glContext = ctx;
        glBindTexture(GL_TEXTURE_2D, m_gl);
        // Wrapping is set only at creation, so `repeat` has to be chosen before the first call in
        // a context.
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (alpha) {
            // Glyph atlases: white with the coverage as alpha.
            GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
        }
        // Reserves storage only; the pixels follow through the dirty rows below.
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, m_width, m_height, 0, alpha ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        m_dirtyY0 = 0;
        // With no pixels in memory the range stays empty and nothing is uploaded, so a render
        // texture's content is left to the GPU.
        m_dirtyY1 = m_pixels.empty() ? 0 : m_height;
        m_glPointFilter = !pointFilter;  // forces the filter below
    } else {
        glBindTexture(GL_TEXTURE_2D, m_gl);
    }
    if (m_glPointFilter != pointFilter) {
        GLint f = pointFilter ? GL_NEAREST : GL_LINEAR;
        // Only the minifying filter may use mipmaps; GL does not accept a mipmap mode for
        // magnifying.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps && !pointFilter ? GL_LINEAR_MIPMAP_LINEAR : f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        m_glPointFilter = pointFilter;
    }
    if (m_dirtyY0 < m_dirtyY1 && !m_pixels.empty()) {
        const int bpp = alpha ? 1 : 4;
        // GL assumes rows padded to 4 bytes by default. An Alpha8 row 5 pixels wide would be read
        // in steps of 8 and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_dirtyY0, m_width, m_dirtyY1 - m_dirtyY0, alpha ? GL_RED : GL_RGBA,
                        GL_UNSIGNED_BYTE, &m_pixels[(size_t)m_dirtyY0 * m_width * bpp]);
        m_dirtyY0 = m_dirtyY1 = 0;
        // Smaller levels are rebuilt after each upload, or they would go on showing the old
        // picture at a distance.
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    }
    return m_gl;
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int w, int h, std::string name) : Texture(w, h, TextureFormat::RGBA8, std::move(name)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int w, int h, std::string name) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        LogError("render texture " + name + ": bad size " + std::to_string(w) + "x" + std::to_string(h));
        return nullptr;
    }
    return std::shared_ptr<RenderTexture>(new RenderTexture(w, h, std::move(name)));
}

// Runs before the base destructor, which deletes the colour texture. The test for a nonzero
// context keeps GL from being called when neither a framebuffer nor a context exists.
RenderTexture::~RenderTexture() {
    if (m_fboContext && m_fboContext == glstate::Current()) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(1, &m_depth);
    }
}

// Builds the framebuffer on first use in a context: the texture's own GL storage for colour, plus
// one renderbuffer shared by depth and stencil.
bool RenderTexture::EnsureFramebuffer() {
    uint64_t ctx = glstate::Current();
    if (!ctx) return false;
    if (m_fboContext == ctx && m_fbo) return true;
    unsigned tex = GLHandle();  // storage of the size, no pixels
    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    m_fboContext = ctx;
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Building changed the framebuffer binding, so the frame's target is bound again; Begin and
    // Clear then bind this one themselves.
    glstate::BindFrameTarget();
    if (!ok) LogError("render texture " + m_name + " is incomplete");
    return ok;
}

// On false nothing was bound, so the caller must not draw as if into this texture. Pair a true
// result with End.
bool RenderTexture::Begin() {
    if (!EnsureFramebuffer()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    return true;
}

void RenderTexture::End() {
    if (glstate::Current()) glstate::BindFrameTarget();
}

void RenderTexture::Clear(Color c) {
    if (!EnsureFramebuffer()) return;
    GLint prev = 0;
    // Read after EnsureFramebuffer, which may itself change the binding. This lets Clear be called
    // while another target is bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // A scissor box would limit glClear to part of the texture. The test stays off afterwards, so
    // a caller that relies on it must enable it again.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)prev);
}

// Ignores a bad or unchanged size. Otherwise the content is lost, and names fetched earlier from
// GLHandle are no longer valid.
void RenderTexture::Resize(int w, int h) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || (w == m_width && h == m_height)) return;
    if (m_fboContext && m_fboContext == glstate::Current()) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(1, &m_depth);
        if (m_gl) glDeleteTextures(1, &m_gl);
    }
    // Zeroed names and contexts make the next Begin, Clear or GLHandle build everything again at
    // the new size.
    m_fbo = m_depth = m_gl = 0;
    m_fboContext = m_glContext = 0;
    m_width = w;
    m_height = h;
}

}  // namespace engine
