// A real window with a GL context (run under Xvfb by the media.window_screenshot test):
// a small canvas with Chinese and English text, quads, a nine-slice, a clipped quad and a
// render texture, checked pixel by pixel in the screenshot.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

struct Shot {
    std::shared_ptr<Texture> tex;
    const uint8_t* At(int x, int y) const { return &tex->pixels()[((size_t)y * tex->width() + x) * 4]; }
    bool Is(int x, int y, int r, int g, int b, int tol = 8) const {
        const uint8_t* p = At(x, y);
        return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
    }
    // Pixels brighter than `level` in every channel, within a rectangle.
    int Bright(const Rect& r, int level = 160) const {
        int n = 0;
        for (int y = (int)r.y; y < (int)(r.y + r.height); ++y)
            for (int x = (int)r.x; x < (int)(r.x + r.width); ++x) {
                const uint8_t* p = At(x, y);
                if (p[0] > level && p[1] > level && p[2] > level) ++n;
            }
        return n;
    }
};

Rect Bounds(const TextLayoutResult& r, Vector2 at, size_t from, size_t to) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = from; i < to && i < r.quads.size(); ++i) {
        const Rect& q = r.quads[i].rect;
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x + q.width);
        y1 = std::max(y1, q.y + q.height);
    }
    return {at.x + x0, at.y + y0, x1 - x0, y1 - y0};
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (the CTest entry runs this under xvfb-run)";
        App::ClearHooks();
        ASSERT_TRUE(engine::Window::Init({"zarn test", 800, 450}, false));
        ASSERT_TRUE(engine::Window::isOpen());
        dir = std::filesystem::temp_directory_path() / ("zarn-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        for (int id : passes) Renderer::RemovePass(id);
        engine::Window::Shutdown();
        App::ClearHooks();
        if (!dir.empty() && !std::getenv("ZARN_KEEP_SHOTS")) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::vector<int> passes;
};

TEST_F(Window, DrawsAChineseAndEnglishCanvasIntoTheScreenshot) {
    EXPECT_FALSE(Renderer::isNull());
    ASSERT_EQ(engine::Window::width(), 800);
    ASSERT_EQ(engine::Window::height(), 450);
    Renderer::clearColor = Color::FromBytes(20, 30, 60);

    TextStyle st;
    st.fontSize = 40;
    st.color = Color::White();
    const Vector2 textAt{40, 30};
    auto text = LayoutText("中文繁體 English", {720, 60}, st);
    ASSERT_EQ(text.quads.size(), 11u);

    // A sprite with a white 2-pixel frame and a transparent centre, drawn nine-sliced.
    std::vector<uint8_t> frame(16 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x < 2 || y < 2 || x >= 14 || y >= 14)
                for (int c = 0; c < 4; ++c) frame[(y * 16 + x) * 4 + c] = 255;
    auto frameSprite = Sprite::Create(Texture::Create(16, 16, TextureFormat::RGBA8, frame.data()), {}, {2, 2, 2, 2});

    // A render texture: red top half, green bottom half.
    auto rt = RenderTexture::Create(64, 64);
    passes.push_back(Renderer::AddPass(0, [&] {
        ASSERT_TRUE(rt->Begin());
        rt->Clear(Color::Clear());
        DrawList d;
        d.PushQuad({0, 0, 64, 32}, {0, 0, 1, 1}, Color::Red());
        d.PushQuad({0, 32, 64, 32}, {0, 0, 1, 1}, Color::Green());
        Renderer::Submit(d, 64, 64);
        rt->End();
    }));
    passes.push_back(Renderer::AddPass(1000, [&] {
        DrawList& c = Renderer::canvas();
        c.PushText(text, textAt);
        c.PushQuad({40, 150, 100, 60}, {0, 0, 1, 1}, Color::FromBytes(0, 0, 255));
        c.PushNineSlice({200, 150, 160, 100}, *frameSprite, Color::White());
        // Half of this quad is outside its clip rectangle.
        c.PushQuad({400, 150, 100, 100}, {0, 0, 1, 1}, Color::Yellow(), nullptr, Clip::To({400, 150, 50, 100}));
        c.PushQuad({600, 150, 64, 64}, {0, 0, 1, 1}, Color::White(), rt.get());
    }));

    for (int i = 0; i < 3; ++i) App::Frame(1.0 / 60);
    EXPECT_LE(Renderer::drawCallsLastFrame(), 4);  // one for the texture, split by the clip
    const std::string file = (dir / "shot.png").string();
    ASSERT_TRUE(Renderer::SaveScreenshot(file));
    Shot shot{Texture::LoadFile(file)};
    ASSERT_TRUE(shot.tex);
    ASSERT_EQ(shot.tex->width(), 800);
    ASSERT_EQ(shot.tex->height(), 450);

    // Text: bright pixels inside the Chinese glyphs and inside the English word, and the
    // background colour around the text.
    Rect chinese = Bounds(text, textAt, 0, 4);
    Rect english = Bounds(text, textAt, 4, 11);
    EXPECT_GT(shot.Bright(chinese), chinese.width * chinese.height * 0.1f) << "Chinese text missing";
    EXPECT_GT(shot.Bright(english), english.width * english.height * 0.08f) << "English text missing";
    EXPECT_TRUE(shot.Is(20, 20, 20, 30, 60));
    EXPECT_EQ(shot.Bright({0, 100, 800, 40}), 0);  // the band between the text and the quads
    EXPECT_TRUE(shot.Is(10, 440, 20, 30, 60));

    // Text is crisp: most glyph pixels are fully on or fully off.
    int edge = 0, total = 0;
    for (int y = (int)chinese.y; y < (int)(chinese.y + chinese.height); ++y)
        for (int x = (int)chinese.x; x < (int)(chinese.x + chinese.width); ++x) {
            int v = shot.At(x, y)[0];
            ++total;
            if (v > 60 && v < 200) ++edge;
        }
    EXPECT_LT(edge, total / 4);

    EXPECT_TRUE(shot.Is(90, 180, 0, 0, 255));                // the blue quad
    EXPECT_TRUE(shot.Is(201, 200, 255, 255, 255));           // the frame's left edge
    EXPECT_TRUE(shot.Is(280, 151, 255, 255, 255));           // its top edge, stretched
    EXPECT_TRUE(shot.Is(280, 200, 20, 30, 60));              // its hollow centre
    EXPECT_TRUE(shot.Is(425, 200, 255, 235, 4));             // inside the clip
    EXPECT_TRUE(shot.Is(475, 200, 20, 30, 60));              // clipped away
    EXPECT_TRUE(shot.Is(632, 160, 255, 0, 0));               // the render texture, upright:
    EXPECT_TRUE(shot.Is(632, 205, 0, 255, 0));               // red on top, green below
}

// One frame in three drawn: the passes still run every frame, the window keeps the last
// drawn frame, and a screenshot asked after an undrawn frame is of the next frame, drawn for it.
// With a window open, big blocks the heap has no room for are mapped on their own (and go
// back to the system when freed), even after a bigger block was freed: the heap does not
// grow to keep the driver's per-frame buffers as holes.
TEST_F(Window, BigBlocksAreMappedOnTheirOwn) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#else
    void* (*volatile alloc)(size_t) = std::malloc;
    void (*volatile release)(void*) = std::free;
    // Freeing a mapped block of 4 MB would otherwise raise the size the heap serves itself.
    void* big = alloc(4u << 20);
    std::memset(big, 1, 4u << 20);
    release(big);
    // 128 blocks of 1 MB: more than the heap has free, whatever ran before.
    const size_t mappedBefore = mallinfo2().hblkhd;
    std::vector<void*> blocks;
    for (int i = 0; i < 128; ++i) {
        blocks.push_back(alloc(1u << 20));
        std::memset(blocks.back(), 1, 1u << 20);
    }
    EXPECT_GE(mallinfo2().hblkhd - mappedBefore, size_t(64) << 20);
    for (void* b : blocks) release(b);
#endif
}

TEST_F(Window, DrawingOneFrameInNStillShootsTheFrameAsked) {
    struct Reset {
        ~Reset() { Renderer::drawEvery = 1; }
    } reset;
    Renderer::drawEvery = 3;
    int passRuns = 0;
    long frame = 0;
    passes.push_back(Renderer::AddPass(1000, [&] {
        ++passRuns;
        frame = Time::frameCount;
        // The frame number in the red channel: the picture tells which frame it is.
        Renderer::canvas().PushQuad({0, 0, 800, 450}, {0, 0, 1, 1}, Color::FromBytes((uint8_t)(frame * 10 % 250), 0, 0));
    }));
    while (Time::frameCount % 3 != 2) App::Frame(1.0 / 60);  // the next frame is drawn
    std::vector<bool> drawn;
    const int runsBefore = passRuns;
    for (int i = 0; i < 6; ++i) {
        App::Frame(1.0 / 60);
        drawn.push_back(Renderer::lastFrameDrawn());
    }
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, false, true, false, false}));
    EXPECT_EQ(passRuns, runsBefore + 6) << "undrawn frames run their passes too";
    const std::string file = (dir / "asked.png").string();
    ASSERT_TRUE(Renderer::SaveScreenshot(file));  // after an undrawn frame: waits for the next
    EXPECT_FALSE(std::filesystem::exists(file));
    const int before = passRuns;
    App::Frame(1.0 / 60);
    EXPECT_EQ(passRuns, before + 1);
    EXPECT_TRUE(Renderer::lastFrameDrawn()) << "the frame a shot waits for is drawn";
    Shot shot{Texture::LoadFile(file)};
    ASSERT_TRUE(shot.tex);
    EXPECT_TRUE(shot.Is(400, 200, (int)(frame * 10 % 250), 0, 0, 2)) << "the shot is of frame " << frame;
}

TEST_F(Window, ResizeFollowsTheWindowAndFocusGoesToTheApp) {
    engine::Window::SetSize(1024, 576);
    App::Frame(1.0 / 60);
    EXPECT_EQ(engine::Window::width(), 1024);
    EXPECT_EQ(engine::Window::height(), 576);
    int w = 0, h = 0;
    auto px = Renderer::ReadPixels(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(px.size(), 1024u * 576 * 4);
    // Events pushed into SDL's queue reach the listeners in the next frame.
    int quits = 0;
    int id = engine::Window::AddEventListener([&](const SDL_Event& e) { quits += e.type == SDL_QUIT; });
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    App::Frame(1.0 / 60);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(App::quitRequested());
    engine::Window::RemoveEventListener(id);
}

}  // namespace
