// A menu-like canvas drawn into a real window (run it under Xvfb: software GL): a
// full-window background, layered panels, icons from six pictures and text, so most
// batches sample several textures. Reports wall time per frame, the driver's work and the
// buffer swap included, since that is where the 2D shader's cost lands. Without a display
// it says so and measures nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

std::shared_ptr<Texture> Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[((size_t)y * w + x) * 4];
            p[0] = (uint8_t)(r ^ (x * 3)), p[1] = (uint8_t)(g ^ (y * 5)), p[2] = b, p[3] = 230;
        }
    return Texture::Create(w, h, TextureFormat::RGBA8, px.data());
}

struct Menu {
    std::vector<std::shared_ptr<Texture>> pictures;
    TextLayoutResult text;
    int pass = -1;
    Menu() {
        for (int i = 0; i < 6; ++i) pictures.push_back(Picture(64, 64, (uint8_t)(40 * i), (uint8_t)(200 - 30 * i), 90));
        pictures.push_back(Picture(512, 288, 30, 40, 80));  // the background
        TextStyle st;
        st.fontSize = 26;
        st.color = Color::White();
        text = LayoutText("开始游戏 Continue 设置", {400, 40}, st);
        pass = Renderer::AddPass(1000, [this] { Push(Renderer::canvas()); });
    }
    size_t kinds = 6;  // pictures the rows use (the batch also holds the background and the font)
    void Push(DrawList& c) const {
        const float w = (float)Window::width(), h = (float)Window::height();
        c.PushQuad({0, 0, w, h}, {0, 0, 1, 1}, Color::White(), pictures[6].get());
        for (int row = 0; row < 8; ++row) {
            const float y = 40 + row * (h - 80) / 8;
            c.PushQuad({w * 0.2f, y, w * 0.6f, (h - 80) / 8 - 8}, {0, 0, 1, 1}, Color{1, 1, 1, 0.8f},
                       pictures[(size_t)row % kinds].get());
            for (int k = 0; k < 6; ++k)
                c.PushQuad({w * 0.22f + k * 70.0f, y + 6, 56, 56}, {0, 0, 1, 1}, Color::White(),
                           pictures[(size_t)(row + k) % kinds].get());
            c.PushText(text, {w * 0.5f, y + 14});
        }
    }
};

void BM_WindowMenuFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    static bool open = Window::Init({"zarn bench", (int)state.range(0), (int)state.range(1)}, false);
    if (!open) {
        state.SkipWithError("no window");
        return;
    }
    static Menu menu;
    menu.kinds = (size_t)state.range(2);
    for (int i = 0; i < 10; ++i) App::Frame(1.0 / 60);  // uploads and first layouts
    for (auto _ : state) App::Frame(1.0 / 60);
    state.counters["draw_calls"] = Renderer::drawCallsLastFrame();
    state.counters["quads"] = Renderer::quadsLastFrame();
}
// Window size, then the row pictures: 1 makes a batch of three textures, 3 of five (as the
// start screen draws), 6 of eight.
BENCHMARK(BM_WindowMenuFrame)->Args({1280, 720, 1})->Args({1280, 720, 3})->Args({1280, 720, 6})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
