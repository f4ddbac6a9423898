// The UI kit's share of a frame: a canvas of 2,000 widgets (a nine-slice panel with an
// icon and a text of 5 Chinese and 5 Latin characters each, half of them in two scroll
// views) laid out and pushed into the frame's draw list, and the pointer pass (layout and
// a ray cast under the mouse). Headless: the null renderer batches and counts in full.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Must stay divisible by 4, since each of the four regions takes kWidgets / 4. The 167 rows in the
// scroll height below are worked out for 500 widgets a region and have to change with it.
constexpr int kWidgets = 2000;

// The index seeds a multiplicative generator on wrapping unsigned arithmetic, so widget i gets the
// same text on every run. The shift by 8 drops the low bits, which repeat with short periods in
// such a generator. For i = 0 the first step gives h = 12345, 12345 >> 8 is 48, and 48 modulo the
// 46 characters picks index 2. The "- 1" keeps the terminating zero out of the draw.
std::string MakeText(int i) {
    static const char32_t han[] = U"勇者之路的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生會體國華語";
    static const char latin[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    unsigned h = (unsigned)i * 2654435761u;
    for (int k = 0; k < 5; ++k) {
        h = h * 1103515245u + 12345u;
        AppendUtf8(s, han[(h >> 8) % (sizeof(han) / sizeof(han[0]) - 1)]);
    }
    s += ' ';
    for (int k = 0; k < 5; ++k) {
        h = h * 1103515245u + 12345u;
        s += latin[(h >> 8) % (sizeof(latin) - 1)];
    }
    return s;
}

struct Screen {
    Screen() {
        Window::SetSize(1920, 1080);
        std::vector<uint8_t> px(32 * 32 * 4, 200);
        // Both textures read from the same buffer: 32 x 32 x 4 is 4,096 bytes, and the 16 x 16
        // icon needs only the first 1,024.
        auto panel = Sprite::Create(Texture::Create(32, 32, TextureFormat::RGBA8, px.data()), {}, {6, 6, 6, 6});
        auto icon = Sprite::Create(Texture::Create(16, 16, TextureFormat::RGBA8, px.data()));
        Object* canvas = ui::CreateCanvas("Canvas", 10);
        // Four columns 480 wide fill the 1920 window. Regions 0 and 1 hold their widgets directly;
        // in 2 and 3 the parent is switched to a scrolled content rectangle.
        for (int region = 0; region < 4; ++region) {
            RectTransform* area = ui::CreateRect("Region" + std::to_string(region), &canvas->transform(), {}, {480, 1080},
                                                 {0, 0.5f});
            area->SetPivot({0, 0.5f});
            area->SetAnchoredPosition({region * 480.0f, 0});
            Transform* parent = &area->transform();
            if (region >= 2) {
                area->object()->AddComponent<Image>()->color = Color::Clear();
                area->object()->AddComponent<RectMask>();
                auto* scroll = area->object()->AddComponent<ScrollRect>();
                RectTransform* content = ui::CreateRect("Content", parent, {}, {0, 0});
                content->SetAnchors({0, 1}, {1, 1});
                content->SetPivot({0.5f, 1});
                scroll->content = content;
                // Three columns put k = 499 in row 166, so 167 rows of 30 make 5,010 units of
                // content behind a view 1,080 high.
                scroll->SetContentHeight(167 * 30.0f);
                parent = &content->transform();
            }
            for (int k = 0; k < kWidgets / 4; ++k) {
                int i = region * (kWidgets / 4) + k;
                Image* w = ui::CreateImage("W" + std::to_string(i), parent, {}, {158, 28});
                RectTransform* r = w->rectTransform();
                r->SetAnchors({0, 1}, {0, 1});
                r->SetPivot({0, 1});
                // Integer division gives the row and the remainder the column: k = 4 lands at x =
                // 160, y = -30, or -40 in the plain regions. Y is negative because the anchor and
                // pivot are at the top left.
                r->SetAnchoredPosition({(k % 3) * 160.0f, -(k / 3) * 30.0f - (region >= 2 ? 0 : 10)});
                w->sprite = panel;
                w->type = Image::Type::Sliced;
                Image* ic = ui::CreateImage("Icon", &w->transform(), {12, 0}, {16, 16}, Color::White());
                ic->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
                ic->sprite = icon;
                // With icons and texts left out of the ray cast, the panel is the only target in
                // each widget.
                ic->raycastTarget = false;
                Text* t = ui::CreateText("Text", &w->transform(), MakeText(i), 14, {10, 0}, {-20, 0});
                t->rectTransform()->Stretch();
                // Set after Stretch so that these margins are the ones that stand. The -20 leaves
                // 138 of the panel's 158 units for the text, and the shift by 10 keeps it clear of
                // the icon.
                t->rectTransform()->SetSizeDelta({-20, 0});
                t->rectTransform()->SetAnchoredPosition({10, 0});
                t->alignment = TextAnchor::MiddleLeft;
                t->raycastTarget = false;
            }
        }
        EventSystem::Install();
        // Exit handlers run in reverse order with static destructors, so whatever static was fully
        // built before this line is still alive when the world is cleared.
        std::atexit([] { World::Clear(); });  // before the engine's own statics go
        Renderer::BeginDraw();
        Renderer::EndDraw();  // first frame: every text laid out, glyphs rasterised
    }
};

// Built on the first call and shared by both benchmarks. The library may call a benchmark function
// several times while it settles the iteration count, and building anew each time would stack up
// canvases.
Screen& TheScreen() {
    static Screen s;
    return s;
}

void BM_UiCanvasFrame(benchmark::State& state) {
    TheScreen();
    // Read after TheScreen() so that building the canvas is not charged to the frames.
    long allocs = bench::Allocations();
    for (auto _ : state) {
        Renderer::BeginDraw();
        Renderer::EndDraw();
    }
    state.counters["allocs_per_frame"] = (double)(bench::Allocations() - allocs) / (double)state.iterations();
    state.counters["draw_calls"] = Renderer::drawCallsLastFrame();
    state.counters["quads"] = Renderer::quadsLastFrame();
}
BENCHMARK(BM_UiCanvasFrame)->Unit(benchmark::kMicrosecond);

void BM_UiPointerPass(benchmark::State& state) {
    TheScreen();
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    // The lowest bit of n flips x between 1500 and 1501: the pointer moves in every iteration yet
    // stays inside the last region, which spans 1440 to 1920.
    int n = 0;
    long allocs = bench::Allocations();
    for (auto _ : state) {
        // The mouse moving over a scroll view: a ray cast every frame.
        e.position = {1500.0f + (n++ & 1), 700};
        // The event is queued before BeginFrame so that this frame's input includes it, and
        // Process then works from that input.
        Input::Push(e);
        Input::BeginFrame();
        EventSystem::Process();
    }
    state.counters["allocs_per_frame"] = (double)(bench::Allocations() - allocs) / (double)state.iterations();
}
BENCHMARK(BM_UiPointerPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
