#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/App.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/GLState.h"

namespace engine {

// ---- which context is current ----
namespace glstate {
namespace {
uint64_t g_context = 0;
unsigned g_frameFbo = 0;
int g_frameW = 0, g_frameH = 0;
}  // namespace
uint64_t Current() { return g_context; }
void Set(uint64_t c) { g_context = c; }
void SetFrameTarget(unsigned fbo, int w, int h) {
    g_frameFbo = fbo;
    g_frameW = w;
    g_frameH = h;
}
void BindFrameTarget() {
    if (!g_context) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g_frameFbo);
    glViewport(0, 0, g_frameW, g_frameH);
}
}  // namespace glstate

namespace {

struct PassEntry {
    int id, order;
    Renderer::Pass pass;
};

struct State {
    std::vector<PassEntry> passes;
    // The passes as the frame runs them, copied again only after a pass came or went, so
    // a steady frame allocates nothing; passes may add or remove passes while it runs.
    std::vector<Renderer::Pass> running;
    bool passesChanged = true;
    int drawDepth = 0;
    int nextPassId = 1;
    DrawList canvas;
    int drawCalls = 0, quads = 0;
    int lastDrawCalls = 0, lastQuads = 0;
    bool inFrame = false;
    // A frame left undrawn (drawEvery): it runs as headless, and the window keeps
    // showing the last drawn one.
    bool skipping = false, lastSkipped = false;
    std::vector<std::string> pendingShots;

    // GL side (valid while a context is attached)
    int width = 0, height = 0;
    unsigned frameFbo = 0, frameColor = 0, frameDepth = 0;
    // programs[n - 1] draws batches of n textures.
    unsigned programs[DrawList::kMaxBatchTextures] = {};
    bool programFailed[DrawList::kMaxBatchTextures] = {};  // logged once, not tried again
    int uTarget[DrawList::kMaxBatchTextures] = {};
    unsigned vao = 0, vbo = 0, ebo = 0;
    size_t eboQuads = 0;
    size_t vboBytes = 0;
    bool frameReady = false;  // a finished frame is in frameFbo
};
State& S() {
    static State s;
    return s;
}
// Passes belong to the case that added them (engine/core/Statics.h): one left behind would
// draw in the next case with what it captured gone. Ids go on counting, so a stale id never
// removes a newer pass.
const bool kFreshPasses = (Statics::OnReset([] {
                               State& s = S();
                               s.passes.clear();
                               s.running.clear();
                               s.passesChanged = true;
                           }),
                           true);
uint64_t g_contextCounter = 0;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_slot;
uniform vec2 u_target;
out vec2 v_uv;
out vec4 v_color;
flat out int v_slot;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_slot = int(a_slot + 0.5);
    gl_Position = vec4(a_pos.x / u_target.x * 2.0 - 1.0, 1.0 - a_pos.y / u_target.y * 2.0, 0.0, 1.0);
}
)";

// GLSL 3.30 indexes sampler arrays only by constants, so the slot picks a texture through
// branches. Each batch uses the program made for its texture count, and the branches form
// a binary tree: software GL pays for each test it passes, so a long chain made the last
// slots (and every many-texture batch) cost more than the one-texture case.
void AppendPick(std::string& out, int lo, int hi) {
    if (hi - lo == 1) {
        out += "t = textureLod(u_tex[" + std::to_string(lo) + "], v_uv, 0.0);\n";
        return;
    }
    int mid = (lo + hi) / 2;
    out += "if (v_slot < " + std::to_string(mid) + ") {\n";
    AppendPick(out, lo, mid);
    out += "} else {\n";
    AppendPick(out, mid, hi);
    out += "}\n";
}

std::string FragmentFor(int textures) {
    std::string src = "#version 330 core\nin vec2 v_uv;\nin vec4 v_color;\nflat in int v_slot;\n";
    src += "uniform sampler2D u_tex[" + std::to_string(textures) + "];\nout vec4 o_color;\nvoid main() {\nvec4 t;\n";
    AppendPick(src, 0, textures);
    src += "o_color = t * v_color;\n}\n";
    return src;
}

unsigned Compile(GLenum type, const char* src) {
    unsigned sh = glCreateShader(type);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        LogError(std::string("2D shader does not compile: ") + log);
    }
    return sh;
}

// The program for batches of `n` textures, made the first time a batch needs it, so a
// window opens without compiling the seven it may never use. 0 when it does not link.
unsigned ProgramFor(State& s, int n) {
    unsigned& program = s.programs[n - 1];
    if (program || s.programFailed[n - 1]) return program;
    const std::string src = FragmentFor(n);
    unsigned vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, src.c_str());
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        LogError(std::string("2D shader does not link: ") + log);
        glDeleteProgram(program);
        program = 0;
        s.programFailed[n - 1] = true;
        return 0;
    }
    glUseProgram(program);
    s.uTarget[n - 1] = glGetUniformLocation(program, "u_target");
    for (int i = 0; i < n; ++i) {
        std::string name = "u_tex[" + std::to_string(i) + "]";
        glUniform1i(glGetUniformLocation(program, name.c_str()), i);
    }
    return program;
}

bool MakeProgram(State& s) {
    // The one-texture program is made at once: a shader the driver refuses shows at start.
    if (!ProgramFor(s, 1)) return false;
    glGenVertexArrays(1, &s.vao);
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ebo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex2D, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex2D, slot));
    glBindVertexArray(0);
    return true;
}

void MakeFrameTarget(State& s) {
    if (s.frameFbo) {
        glDeleteFramebuffers(1, &s.frameFbo);
        glDeleteTextures(1, &s.frameColor);
        glDeleteRenderbuffers(1, &s.frameDepth);
    }
    glGenTextures(1, &s.frameColor);
    glBindTexture(GL_TEXTURE_2D, s.frameColor);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &s.frameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width, s.height);
    glGenFramebuffers(1, &s.frameFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) LogError("the frame target is incomplete");
    glstate::SetFrameTarget(s.frameFbo, s.width, s.height);
    s.frameReady = false;
}

void EnsureIndices(State& s, size_t quads) {
    if (quads <= s.eboQuads) return;
    size_t n = std::max<size_t>(quads, std::max<size_t>(s.eboQuads * 2, 4096));
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; ++q) {
        uint32_t b = (uint32_t)(q * 4);
        uint32_t* p = &idx[q * 6];
        p[0] = b; p[1] = b + 1; p[2] = b + 2; p[3] = b; p[4] = b + 2; p[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    s.eboQuads = n;
}

std::vector<uint8_t> ReadFrame(State& s) {
    std::vector<uint8_t> px((size_t)s.width * s.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top.
    const size_t row = (size_t)s.width * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < s.height / 2; ++y) {
        uint8_t* a = &px[y * row];
        uint8_t* b = &px[(s.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window shows no transparency
    return px;
}

bool WriteShot(State& s, const std::string& path) {
    std::vector<uint8_t> px = ReadFrame(s);
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), s.width, s.height, 32, s.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf) {
        LogError(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
    SDL_FreeSurface(surf);
    if (!ok) LogError("cannot write the screenshot " + path + ": " + IMG_GetError());
    else LogInfo("screenshot saved to " + path);
    return ok;
}

}  // namespace

Color Renderer::clearColor = Color::Black();
int Renderer::drawEvery = 1;
bool Renderer::drawsHeadless = false;
const bool kFreshSettings = Statics::Keep(Renderer::drawsHeadless);

int Renderer::AddPass(int order, Pass pass) {
    State& s = S();
    int id = s.nextPassId++;
    PassEntry e{id, order, std::move(pass)};
    auto at = std::upper_bound(s.passes.begin(), s.passes.end(), order,
                               [](int o, const PassEntry& p) { return o < p.order; });
    s.passes.insert(at, std::move(e));
    s.passesChanged = true;
    return id;
}

void Renderer::RemovePass(int id) {
    auto& p = S().passes;
    p.erase(std::remove_if(p.begin(), p.end(), [id](const PassEntry& e) { return e.id == id; }), p.end());
    S().passesChanged = true;
}

DrawList& Renderer::canvas() { return S().canvas; }
bool Renderer::isNull() { return glstate::Current() == 0 || S().skipping; }
bool Renderer::skipsDrawLists() { return glstate::Current() == 0 && App::isHeadless() && !drawsHeadless; }
bool Renderer::lastFrameDrawn() { return glstate::Current() != 0 && !S().lastSkipped; }
int Renderer::drawCallsLastFrame() { return S().lastDrawCalls; }
int Renderer::quadsLastFrame() { return S().lastQuads; }

int Renderer::Submit(const DrawList& list, int tw, int th) {
    State& s = S();
    const int calls = (int)list.drawCallCount();
    s.drawCalls += calls;
    s.quads += (int)list.quadCount();
    if (isNull() || calls == 0 || tw <= 0 || th <= 0) return calls;

    // From here on the work is the driver's (the loop only walks the batches).
    FrameStats::Span driver(FrameStats::Cost::Driver);
    glBindVertexArray(s.vao);
    EnsureIndices(s, list.quadCount());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    size_t bytes = list.vertices().size() * sizeof(Vertex2D);
    if (bytes > s.vboBytes) s.vboBytes = std::max(bytes, s.vboBytes * 2);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)s.vboBytes, nullptr, GL_STREAM_DRAW);  // orphans last frame's
    glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)bytes, list.vertices().data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int used = -1;  // the program bound, by texture count - 1
    for (const Batch& b : list.batches()) {
        const int program = std::clamp(b.textureCount, 1, DrawList::kMaxBatchTextures) - 1;
        if (program != used) {
            if (!ProgramFor(s, program + 1)) continue;
            used = program;
            glUseProgram(s.programs[program]);
            glUniform2f(s.uTarget[program], (float)tw, (float)th);
        }
        for (int i = 0; i < b.textureCount; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            b.textures[i]->GLHandle();  // binds (and uploads pending pixels)
        }
        if (b.clip.enabled) {
            int x0 = (int)std::floor(b.clip.rect.x), y0 = (int)std::floor(b.clip.rect.y);
            int x1 = (int)std::ceil(b.clip.rect.x + b.clip.rect.width);
            int y1 = (int)std::ceil(b.clip.rect.y + b.clip.rect.height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, th - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, (GLsizei)(b.quadCount * 6), GL_UNSIGNED_INT,
                       (void*)(uintptr_t)((size_t)b.firstQuad * 6 * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    return calls;
}

void Renderer::BeginDraw() {
    State& s = S();
    s.inFrame = true;
    s.drawCalls = s.quads = 0;
    if (s.drawDepth == 0)
        s.skipping = drawEvery > 1 && Time::frameCount % drawEvery != 0 && s.pendingShots.empty();
    if (!isNull()) {
        FrameStats::Span driver(FrameStats::Cost::Driver);
        glstate::BindFrameTarget();
        glDisable(GL_SCISSOR_TEST);
        glClearColor(clearColor.r, clearColor.g, clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // A copy: passes may add or remove passes. A nested frame (a pass drawing one) takes a
    // copy of its own.
    std::vector<Pass> nested;
    if (s.drawDepth == 0 && s.passesChanged) {
        s.running.clear();
        for (auto& p : s.passes) s.running.push_back(p.pass);
        s.passesChanged = false;
    } else if (s.drawDepth > 0) {
        for (auto& p : s.passes) nested.push_back(p.pass);
    }
    std::vector<Pass>& passes = s.drawDepth == 0 ? s.running : nested;
    ++s.drawDepth;
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{s.drawDepth};
    for (auto& p : passes) {
        try {
            p();
        } catch (const std::exception& e) {
            LogError(std::string("render pass failed: ") + e.what());
        } catch (...) {
            LogError("render pass failed with an unknown exception");
        }
    }
}

void Renderer::EndDraw() {
    State& s = S();
    if (!s.inFrame) s.drawCalls = s.quads = 0;  // a frame driven without BeginDraw
    if (!isNull()) glstate::BindFrameTarget();
    Submit(s.canvas, isNull() ? 1 : s.width, isNull() ? 1 : s.height);
    s.canvas.Clear();
    s.lastDrawCalls = s.drawCalls;
    s.lastQuads = s.quads;
    s.inFrame = false;
    if (!isNull()) {
        s.frameReady = true;
        FrameStats::Span driver(FrameStats::Cost::Driver);
        for (const std::string& p : s.pendingShots) WriteShot(s, p);
        s.pendingShots.clear();
    }
    s.lastSkipped = s.skipping;
    s.skipping = false;
    if (glstate::Current() == 0) s.pendingShots.clear();
}

bool Renderer::SaveScreenshot(const std::string& path) {
    State& s = S();
    if (glstate::Current() == 0) {
        LogError("no screenshot " + path + ": nothing is drawn in a headless run");
        return false;
    }
    // Mid-frame, or after a frame left undrawn: taken when the next drawn frame is finished
    // (the frame after an undrawn one is drawn for it).
    if (s.inFrame || s.lastSkipped) {
        s.pendingShots.push_back(path);
        return true;
    }
    if (!s.frameReady) {
        LogError("no screenshot " + path + ": no frame has been drawn yet");
        return false;
    }
    return WriteShot(s, path);
}

std::vector<uint8_t> Renderer::ReadPixels(int& w, int& h) {
    State& s = S();
    w = h = 0;
    if (isNull() || !s.frameReady) return {};
    w = s.width;
    h = s.height;
    return ReadFrame(s);
}

void Renderer::AttachGL(int w, int h) {
    State& s = S();
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!glstate::Current()) {
        glstate::Set(++g_contextCounter);
        s.eboQuads = s.vboBytes = 0;
        s.frameFbo = 0;
        MakeProgram(s);
    } else if (w == s.width && h == s.height) {
        return;
    }
    s.width = w;
    s.height = h;
    MakeFrameTarget(s);
}

void Renderer::DetachGL() {
    State& s = S();
    if (!glstate::Current()) return;
    // Shots asked after the last frame (the end of a run) are of the last one drawn.
    if (s.frameReady)
        for (const std::string& p : s.pendingShots) WriteShot(s, p);
    s.pendingShots.clear();
    glDeleteFramebuffers(1, &s.frameFbo);
    glDeleteTextures(1, &s.frameColor);
    glDeleteRenderbuffers(1, &s.frameDepth);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ebo);
    glDeleteVertexArrays(1, &s.vao);
    for (unsigned& program : s.programs) {
        glDeleteProgram(program);
        program = 0;
    }
    for (bool& failed : s.programFailed) failed = false;
    s.frameFbo = s.frameColor = s.frameDepth = s.vbo = s.ebo = s.vao = 0;
    s.frameReady = false;
    glstate::SetFrameTarget(0, 0, 0);
    glstate::Set(0);
}

void Renderer::BlitToWindow() {
    State& s = S();
    if (isNull()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
