// A canvas of 2,000 widgets (a nine-slice panel, an icon and a text each) with 20,000
// glyphs of mixed Chinese and English: CPU time per frame for text layout (cached until a
// text changes) and batching into the frame's draw list, headless (the null renderer
// submits nothing to GL but batches and counts in full), and the draw calls it makes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kWidgets = 2000;
constexpr int kGlyphsPerText = 10;  // 5 Chinese, 5 Latin letters or digits

const char32_t kHan[] = U"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过"
                        U"家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见"
                        U"经头面公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿"
                        U"者向情部正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世"
                        U"气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性通目华报立马命张"
                        U"活难神数件安表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲界及今京务制解各任至"
                        U"清物台象记边共风战干接它许八特觉望直服毛林题建南度统色字请交爱让认算论百吃义科怎元社术结六"
                        U"功指思非流每青管夫连远资队跟带花快条院变联言权往展该领传近留红治决周保达办运武半候七必城父"
                        U"體國華語東馬長門見車貝書說時會來對學這個們發點開關電話寫讀買賣錢問題樣進過還邊後從氣愛";
const char kLatin[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string MakeText(int i, int serial) {
    std::string s;
    unsigned h = (unsigned)i * 2654435761u + (unsigned)serial * 40503u;
    const size_t han = sizeof(kHan) / sizeof(kHan[0]) - 1;
    for (int k = 0; k < kGlyphsPerText / 2; ++k) {
        h = h * 1103515245u + 12345u;
        AppendUtf8(s, kHan[(h >> 8) % han]);
    }
    s += ' ';
    for (int k = 0; k < kGlyphsPerText / 2; ++k) {
        h = h * 1103515245u + 12345u;
        s += kLatin[(h >> 8) % (sizeof(kLatin) - 1)];
    }
    return s;
}

struct Widget {
    Rect rect;
    int clip;  // which view clips it, -1 none
    const Sprite* icon;
    std::string text;
    TextLayoutCache layout;
};

struct Canvas {
    std::shared_ptr<Sprite> panel;
    std::vector<std::shared_ptr<Sprite>> icons;
    std::vector<Widget> widgets;
    std::vector<Clip> views;
    TextStyle style;
    int serial = 0;

    Canvas() {
        std::vector<uint8_t> px(32 * 32 * 4, 200);
        panel = Sprite::Create(Texture::Create(32, 32, TextureFormat::RGBA8, px.data()), {}, {6, 6, 6, 6});
        for (int i = 0; i < 3; ++i) icons.push_back(Sprite::Create(Texture::Create(16, 16, TextureFormat::RGBA8, px.data())));
        style.fontSize = 14;
        style.color = Color::White();
        style.alignment = TextAnchor::MiddleLeft;
        // Four regions of 500 widgets: two plain panels and two scroll views.
        views = {Clip::None(), Clip::None(), Clip::To({960, 0, 480, 1080}), Clip::To({1440, 0, 480, 1080})};
        widgets.resize(kWidgets);
        for (int i = 0; i < kWidgets; ++i) {
            int region = i / 500, k = i % 500;
            Widget& w = widgets[i];
            w.rect = {region * 480.0f + (k % 3) * 160.0f, (k / 3) * 6.4f, 158, 20};
            w.clip = region >= 2 ? region : -1;
            w.icon = icons[i % icons.size()].get();
            w.text = MakeText(i, 0);
        }
    }

    // One frame of the canvas: layout (cached) and batching.
    void Draw(DrawList& dl) {
        for (Widget& w : widgets) {
            const Clip& clip = w.clip < 0 ? Clip::None() : views[w.clip];
            dl.PushNineSlice(w.rect, *panel, Color::White(), clip);
            dl.PushSprite({w.rect.x + 2, w.rect.y + 2, 16, 16}, *w.icon, Color::White(), clip);
            const TextLayoutResult& r = w.layout.Layout(w.text, {w.rect.width - 20, w.rect.height}, style);
            dl.PushText(r, {w.rect.x + 20, w.rect.y}, Color::White(), clip);
        }
    }
};

Canvas& TheCanvas() {
    static Canvas c;
    return c;
}

void Report(benchmark::State& state) {
    state.counters["draw_calls"] = Renderer::drawCallsLastFrame();
    state.counters["quads"] = Renderer::quadsLastFrame();
    size_t glyphs = 0;
    for (auto& w : TheCanvas().widgets) glyphs += w.layout.Layout(w.text, {w.rect.width - 20, w.rect.height},
                                                                  TheCanvas().style).quads.size();
    state.counters["glyphs"] = (double)glyphs;
}

// Every text unchanged: the steady state of a screen.
void BM_TextCanvasFrame(benchmark::State& state) {
    Canvas& c = TheCanvas();
    int pass = Renderer::AddPass(1000, [&] { c.Draw(Renderer::canvas()); });
    Renderer::BeginDraw();
    Renderer::EndDraw();  // first frame: lays every text out, fills the atlas
    for (auto _ : state) {
        Renderer::BeginDraw();
        Renderer::EndDraw();
    }
    Renderer::RemovePass(pass);
    Report(state);
}
BENCHMARK(BM_TextCanvasFrame)->Unit(benchmark::kMicrosecond);

// 20 texts (1%) change every frame (timers, counters): their layouts are redone.
void BM_TextCanvasFrameWithChanges(benchmark::State& state) {
    Canvas& c = TheCanvas();
    int pass = Renderer::AddPass(1000, [&] { c.Draw(Renderer::canvas()); });
    for (auto _ : state) {
        ++c.serial;
        for (int k = 0; k < 20; ++k) {
            int i = (c.serial * 20 + k) * 97 % kWidgets;
            c.widgets[i].text = MakeText(i, c.serial % 4);
        }
        Renderer::BeginDraw();
        Renderer::EndDraw();
    }
    Renderer::RemovePass(pass);
    Report(state);
}
BENCHMARK(BM_TextCanvasFrameWithChanges)->Unit(benchmark::kMicrosecond);

// The first frame of a new screen: every text laid out from nothing (glyphs cached).
void BM_TextCanvasLayoutAll(benchmark::State& state) {
    Canvas& c = TheCanvas();
    for (auto _ : state) {
        for (auto& w : c.widgets) w.layout.Invalidate();
        DrawList& dl = Renderer::canvas();
        c.Draw(dl);
        benchmark::DoNotOptimize(dl.quadCount());
        dl.Clear();
    }
}
BENCHMARK(BM_TextCanvasLayoutAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
