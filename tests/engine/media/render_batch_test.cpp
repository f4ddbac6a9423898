// The 2D draw list (batching, clipping, nine-slice), sprites and textures from PNG, and the
// null renderer of headless runs.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

std::shared_ptr<Texture> Tex(int w = 4, int h = 4) { return Texture::Create(w, h, TextureFormat::RGBA8); }
const Rect kUV{0, 0, 1, 1};

TEST(RenderBatch, SameTextureAndClipIsOneDrawCall) {
    DrawList dl;
    auto t = Tex();
    for (int i = 0; i < 500; ++i) dl.PushQuad({i * 2.0f, 0, 2, 2}, kUV, Color::White(), t.get());
    EXPECT_EQ(dl.quadCount(), 500u);
    EXPECT_EQ(dl.drawCallCount(), 1u);
    dl.Clear();
    EXPECT_EQ(dl.quadCount(), 0u);
    EXPECT_EQ(dl.drawCallCount(), 0u);
}

TEST(RenderBatch, AClipChangeSplits) {
    DrawList dl;
    auto t = Tex();
    const Clip a = Clip::To({0, 0, 100, 100}), b = Clip::To({0, 100, 100, 100});
    dl.PushQuad({10, 10, 5, 5}, kUV, Color::White(), t.get());
    dl.PushQuad({10, 10, 5, 5}, kUV, Color::White(), t.get(), a);
    dl.PushQuad({20, 10, 5, 5}, kUV, Color::White(), t.get(), a);
    dl.PushQuad({20, 110, 5, 5}, kUV, Color::White(), t.get(), b);
    dl.PushQuad({20, 110, 5, 5}, kUV, Color::White(), t.get());
    ASSERT_EQ(dl.drawCallCount(), 4u);
    const auto& bs = dl.batches();
    EXPECT_EQ(bs[1].clip, a);
    EXPECT_EQ(bs[1].quadCount, 2u);
    EXPECT_EQ(bs[1].firstQuad, 1u);
    EXPECT_FALSE(bs[3].clip.enabled);
}

TEST(RenderBatch, TexturesShareACallUpToTheSlotLimit) {
    DrawList dl;
    std::vector<std::shared_ptr<Texture>> ts;
    for (int i = 0; i < DrawList::kMaxBatchTextures + 1; ++i) ts.push_back(Tex());
    // Untextured quads draw with the shared white texture and take one slot.
    dl.PushQuad({0, 0, 1, 1}, kUV, Color::Red(), nullptr);
    dl.PushQuad({0, 0, 1, 1}, kUV, Color::Red(), Texture::White().get());
    for (int i = 0; i < DrawList::kMaxBatchTextures - 1; ++i) {
        dl.PushQuad({0, 0, 1, 1}, kUV, Color::White(), ts[i].get());
        dl.PushQuad({0, 0, 1, 1}, kUV, Color::White(), nullptr);  // back to a texture it has
    }
    EXPECT_EQ(dl.drawCallCount(), 1u);
    EXPECT_EQ(dl.batches()[0].textureCount, DrawList::kMaxBatchTextures);
    // Each vertex names its texture's slot.
    EXPECT_EQ(dl.vertices()[0].slot, 0);
    EXPECT_EQ(dl.vertices()[2 * 4].slot, 1);
    dl.PushQuad({0, 0, 1, 1}, kUV, Color::White(), ts.back().get());  // a ninth texture
    EXPECT_EQ(dl.drawCallCount(), 2u);
    EXPECT_EQ(dl.vertices().back().slot, 0);
}

TEST(RenderBatch, InvisibleAndClippedAwayQuadsAreDropped) {
    DrawList dl;
    dl.PushQuad({0, 0, 10, 10}, kUV, Color::Clear());
    dl.PushQuad({0, 0, 0, 10}, kUV, Color::White());
    const Clip view = Clip::To({100, 100, 50, 50});
    dl.PushQuad({0, 0, 10, 10}, kUV, Color::White(), nullptr, view);     // outside
    dl.PushQuad({150, 120, 10, 10}, kUV, Color::White(), nullptr, view);  // touches the edge only
    EXPECT_EQ(dl.quadCount(), 0u);
    EXPECT_EQ(dl.drawCallCount(), 0u);
    dl.PushQuad({140, 140, 20, 20}, kUV, Color::White(), nullptr, view);  // partly inside: kept
    EXPECT_EQ(dl.quadCount(), 1u);
    // Nested views clip to the overlap; no overlap drops everything.
    Clip inner = view.Intersect({120, 0, 100, 130});
    EXPECT_EQ(inner, Clip::To({120, 100, 30, 30}));
    Clip none = view.Intersect({0, 0, 10, 10});
    dl.PushQuad({0, 0, 1000, 1000}, kUV, Color::White(), nullptr, none);
    EXPECT_EQ(dl.quadCount(), 1u);
    EXPECT_EQ(Clip::None().Intersect({1, 2, 3, 4}), Clip::To({1, 2, 3, 4}));
}

TEST(RenderBatch, QuadVerticesColoursAndRenderTextureFlip) {
    DrawList dl;
    auto t = Tex();
    dl.PushQuad({10, 20, 30, 40}, {0.25f, 0.5f, 0.5f, 0.25f}, Color{1, 0, 0, 0.5f}, t.get());
    const auto& v = dl.vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, 10);
    EXPECT_EQ(v[0].y, 20);
    EXPECT_EQ(v[2].x, 40);
    EXPECT_EQ(v[2].y, 60);
    EXPECT_EQ(v[0].u, 0.25f);
    EXPECT_EQ(v[0].v, 0.5f);
    EXPECT_EQ(v[2].u, 0.75f);
    EXPECT_EQ(v[2].v, 0.75f);
    EXPECT_EQ(v[0].color, 0x800000FFu);
    // Render targets are sampled upside down.
    auto rt = RenderTexture::Create(64, 32);
    ASSERT_TRUE(rt);
    dl.PushQuad({0, 0, 10, 10}, kUV, Color::White(), rt.get());
    EXPECT_EQ(dl.vertices()[4].v, 1.0f);
    EXPECT_EQ(dl.vertices()[6].v, 0.0f);
    // A rotated quad with its own corners.
    const Vector2 p[4] = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    dl.PushQuad(p, uv, Color::White(), t.get());
    EXPECT_EQ(dl.quadCount(), 3u);
    EXPECT_EQ(dl.vertices()[9].x, 10);
}

struct Slice {
    Rect rect, uv;
};
std::vector<Slice> Slices(const DrawList& dl) {
    std::vector<Slice> out;
    const auto& v = dl.vertices();
    for (size_t i = 0; i < v.size(); i += 4)
        out.push_back({{v[i].x, v[i].y, v[i + 2].x - v[i].x, v[i + 2].y - v[i].y},
                       {v[i].u, v[i].v, v[i + 2].u - v[i].u, v[i + 2].v - v[i].v}});
    return out;
}

TEST(RenderNineSlice, CornersKeepTheirSizeEdgesAndCentreStretch) {
    // A 40x40 texture; the sprite is its 30x20 part at (10, 10), borders l4 b6 r8 t2.
    auto sprite = Sprite::Create(Tex(40, 40), {10, 10, 30, 20}, {4, 6, 8, 2});
    ASSERT_TRUE(sprite);
    DrawList dl;
    dl.PushNineSlice({100, 200, 200, 100}, *sprite, Color::White());
    auto s = Slices(dl);
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].rect, (Rect{100, 200, 4, 2}));   // top-left corner: left x top
    EXPECT_EQ(s[2].rect, (Rect{292, 200, 8, 2}));   // top-right
    EXPECT_EQ(s[4].rect, (Rect{104, 202, 188, 92}));  // centre
    EXPECT_EQ(s[8].rect, (Rect{292, 294, 8, 6}));   // bottom-right: right x bottom
    EXPECT_FLOAT_EQ(s[0].uv.x, 10 / 40.0f);
    EXPECT_FLOAT_EQ(s[0].uv.width, 4 / 40.0f);
    EXPECT_FLOAT_EQ(s[0].uv.height, 2 / 40.0f);
    EXPECT_FLOAT_EQ(s[8].uv.x + s[8].uv.width, 40 / 40.0f);
    EXPECT_FLOAT_EQ(s[8].uv.y + s[8].uv.height, 30 / 40.0f);
    EXPECT_FLOAT_EQ(s[4].uv.width, 18 / 40.0f);

    // Border scale, no centre, and a rectangle smaller than its borders.
    dl.Clear();
    dl.PushNineSlice({0, 0, 200, 100}, *sprite, Color::White(), Clip::None(), false, 2);
    s = Slices(dl);
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0].rect, (Rect{0, 0, 8, 4}));
    dl.Clear();
    dl.PushNineSlice({0, 0, 6, 100}, *sprite, Color::White());
    s = Slices(dl);
    ASSERT_EQ(s.size(), 6u);  // the zero-width middle column is left out
    EXPECT_FLOAT_EQ(s[0].rect.width, 2);
    EXPECT_FLOAT_EQ(s[1].rect.width, 4);
    EXPECT_EQ(dl.drawCallCount(), 1u);

    // No borders: one stretched quad.
    dl.Clear();
    auto plain = Sprite::Create(Tex(40, 40), {0, 0, 20, 20});
    dl.PushNineSlice({0, 0, 100, 100}, *plain, Color::White());
    EXPECT_EQ(dl.quadCount(), 1u);
}

TEST(RenderBatch, TextAndImagesOfManyWidgetsFitFewCalls) {
    DrawList dl;
    auto panel = Sprite::Create(Tex(32, 32), {}, {8, 8, 8, 8});
    auto icon = Sprite::Create(Tex(16, 16));
    TextStyle st;
    st.fontSize = 18;
    auto text = LayoutText("物品 Item 123", {200, 30}, st);
    ASSERT_FALSE(text.quads.empty());
    for (int i = 0; i < 300; ++i) {
        Vector2 at{(float)(i % 10) * 200, (float)(i / 10) * 40};
        dl.PushNineSlice({at.x, at.y, 200, 40}, *panel, Color::White());
        dl.PushSprite({at.x, at.y, 16, 16}, *icon, Color::White());
        dl.PushText(text, at, Color{1, 1, 1, 0.5f});
    }
    EXPECT_EQ(dl.drawCallCount(), 1u);
    EXPECT_EQ(dl.quadCount(), 300 * (9 + 1 + text.quads.size()));
    // The tint multiplies the glyphs' colours.
    EXPECT_EQ(dl.vertices().back().color >> 24, 128u);
}

// Many texts pushed in one call draw exactly what their glyphs draw as quads of their own:
// the same vertices, batches and slots, with faded runs, clipped and empty glyphs left out.
TEST(RenderBatch, GlyphRunsInOneCallDrawAsTheirGlyphsAsQuads) {
    auto a = Tex(), b = Tex();
    std::vector<GlyphQuad> glyphs;
    for (int i = 0; i < 12; ++i) {
        const float w = i == 5 ? 0 : 10;  // one empty glyph
        const Color c = i == 8 ? Color{1, 1, 1, 0} : Color{1, 0.5f + 0.04f * i, 0.2f, 1};
        glyphs.push_back({{(float)i * 12, 0, w, 14}, {0.1f * i, 0, 0.1f, 0.5f}, c, i % 4 == 3 ? b.get() : a.get()});
    }
    const DrawList::GlyphRun runs[] = {{glyphs.data(), 3, {5, 5}, Color::White(), {1, 1}},
                                       {glyphs.data() + 3, 0, {0, 0}, Color::White(), {1, 1}},
                                       {glyphs.data() + 3, 4, {40, 20}, Color{1, 1, 1, 0}, {1, 1}},  // faded out
                                       {glyphs.data() + 3, 9, {-30, 60}, Color{0.5f, 1, 1, 0.5f}, {2, 1.5f}},
                                       {glyphs.data(), 12, {300, 100}, Color{1, 0, 0, 1}, {0.5f, 0.5f}}};
    for (const Clip& clip : {Clip::None(), Clip::To({0, 0, 200, 120})}) {
        DrawList one, each;
        one.PushGlyphRuns(runs, std::size(runs), clip);
        // Each glyph as a quad of its own, tinted.
        for (const auto& r : runs)
            for (size_t i = 0; i < r.count; ++i) {
                const GlyphQuad& g = r.glyphs[i];
                const Color c{g.color.r * r.tint.r, g.color.g * r.tint.g, g.color.b * r.tint.b, g.color.a * r.tint.a};
                each.PushQuad({r.origin.x + g.rect.x * r.scale.x, r.origin.y + g.rect.y * r.scale.y,
                               g.rect.width * r.scale.x, g.rect.height * r.scale.y},
                              g.uv, c, g.texture, clip);
            }
        ASSERT_GT(one.quadCount(), 0u);
        ASSERT_EQ(one.quadCount(), each.quadCount());
        for (size_t i = 0; i < one.vertices().size(); ++i) {
            const Vertex2D &p = one.vertices()[i], &q = each.vertices()[i];
            EXPECT_TRUE(p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.color == q.color && p.slot == q.slot)
                << "vertex " << i;
        }
        ASSERT_EQ(one.batches().size(), each.batches().size());
        for (size_t i = 0; i < one.batches().size(); ++i) {
            EXPECT_EQ(one.batches()[i].firstQuad, each.batches()[i].firstQuad);
            EXPECT_EQ(one.batches()[i].quadCount, each.batches()[i].quadCount);
            EXPECT_EQ(one.batches()[i].textureCount, each.batches()[i].textureCount);
        }
    }
}

// ---- sprites and textures from files ----

class RenderSprites : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("zarn-sprites-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "Image");
        oldRoot = Resources::Root();
        Resources::SetRoot(dir.string());
        Sprite::ClearCache();
        SetLogSink([](LogLevel l, std::string_view m, void* self) {
            if (l == LogLevel::Error) static_cast<RenderSprites*>(self)->errors.emplace_back(m);
        }, this);
    }
    void TearDown() override {
        SetLogSink(nullptr, nullptr);
        Resources::SetRoot(oldRoot);
        Sprite::ClearCache();
        std::filesystem::remove_all(dir);
    }
    // A w x h PNG whose left half is opaque red and right half transparent.
    void WritePng(const std::filesystem::path& p, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* px = (uint8_t*)s->pixels + y * s->pitch + x * 4;
                px[0] = 255;
                px[1] = (uint8_t)y;
                px[2] = 0;
                px[3] = x < w / 2 ? 255 : 0;
            }
        ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0);
        SDL_FreeSurface(s);
    }
    void WriteText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::filesystem::path dir;
    std::string oldRoot;
    std::vector<std::string> errors;
};

TEST_F(RenderSprites, LoadsByPathLazilyAndCaches) {
    WritePng(dir / "Image/Box.png", 8, 4);
    auto s = Sprite::Load("Image/Box");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), (Vector2{8, 4}));
    EXPECT_EQ(s->name(), "Image/Box");
    EXPECT_EQ(s->pixelsPerUnit(), 100);
    EXPECT_TRUE(s->border().IsZero());
    EXPECT_EQ(s->uv(), kUV);
    EXPECT_EQ(Sprite::Load("Image/Box"), s);
    // Headless, the size came from the header; nothing is decoded until the pixels are read.
    EXPECT_TRUE(s->texture()->pixelsDeferred());
    // Pixels come through in order: rows top to bottom, RGBA.
    const auto& px = s->texture()->pixels();
    EXPECT_FALSE(s->texture()->pixelsDeferred());
    ASSERT_EQ(px.size(), 8u * 4 * 4);
    EXPECT_EQ(px[(3 * 8 + 0) * 4 + 1], 3);
    EXPECT_FLOAT_EQ(s->AlphaAt({0.1f, 0.5f}), 1);
    EXPECT_FLOAT_EQ(s->AlphaAt({0.9f, 0.5f}), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RenderSprites, MissingRefusedAndBrokenPicturesAreNullWithALogLine) {
    EXPECT_EQ(Sprite::Load("Image/Nothing"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Sprite::Load("Image/Nothing"), nullptr);  // the miss is cached: no second line
    EXPECT_EQ(errors.size(), 1u);
    for (const char* bad : {"../Image/Box", "/etc/passwd", "Image\\Box", "Image//Box", ""}) {
        errors.clear();
        EXPECT_EQ(Sprite::Load(bad), nullptr) << bad;
        EXPECT_FALSE(errors.empty()) << bad;
    }
    WriteText(dir / "Image/Fake.png", "not a picture");
    std::string truncated;
    WritePng(dir / "whole.png", 16, 16);
    {
        std::ifstream in(dir / "whole.png", std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(in), {});
    }
    WriteText(dir / "Image/Cut.png", truncated.substr(0, truncated.size() / 2));
    errors.clear();
    EXPECT_EQ(Sprite::Load("Image/Fake"), nullptr);
    EXPECT_EQ(Sprite::Load("Image/Cut"), nullptr);
    EXPECT_EQ(Texture::LoadFile((dir / "none.png").string()), nullptr);
    EXPECT_EQ(Texture::LoadMemory(truncated.substr(0, 40), "cut"), nullptr);
    EXPECT_EQ(Texture::LoadMemory("", "empty"), nullptr);
    EXPECT_EQ(errors.size(), 5u);
}

// A whole-looking picture damaged inside is only found out when its pixels are first read
// (headless): one log line, and it reads as transparent instead of crashing a hit test.
TEST_F(RenderSprites, APictureDamagedInsideReadsTransparentWithALogLine) {
    WritePng(dir / "whole.png", 16, 16);
    std::string bytes;
    {
        std::ifstream in(dir / "whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (size_t i = 40; i + 12 < bytes.size(); ++i) bytes[i] = (char)0x5a;  // IDAT gone, IEND kept
    {
        std::ofstream out(dir / "Image/Inside.png", std::ios::binary);
        out << bytes;
    }
    auto s = Sprite::Load("Image/Inside");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), (Vector2{16, 16}));
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(s->AlphaAt({0.1f, 0.5f}), 0);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FLOAT_EQ(s->AlphaAt({0.2f, 0.5f}), 0);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RenderSprites, ModPicturesFromAbsolutePathsAndMemory) {
    WritePng(dir / "mod.png", 6, 2);
    auto t = Texture::LoadFile((dir / "mod.png").string());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 6);
    EXPECT_EQ(t->format(), TextureFormat::RGBA8);
    auto s = Sprite::LoadFile((dir / "mod.png").string());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), (Vector2{6, 2}));
    std::ifstream in(dir / "mod.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto m = Texture::LoadMemory(bytes, "mod");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->pixels(), t->pixels());
    EXPECT_NE(m->id(), t->id());
}

// PNG chunks as the format writes them: length, type, data, CRC of type and data.
std::string PngChunk(const std::string& type, const std::string& data, uint32_t claimedLength) {
    auto be32 = [](uint32_t v) {
        return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
    };
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : type + data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return be32(claimedLength) + type + data + be32(~crc);
}

// A picture from outside is read within its bytes: a file cut anywhere, or one whose
// ancillary chunk claims more bytes than the file holds, is refused with a log line at
// once (the decoder used to spin on those for ever).
TEST_F(RenderSprites, CutAndLyingPicturesAreRefusedAtOnce) {
    WritePng(dir / "whole.png", 16, 16);
    std::string whole;
    {
        std::ifstream in(dir / "whole.png", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_TRUE(Texture::LoadMemory(whole, "whole"));
    const size_t afterHeader = 8 + 25;  // the signature and the IHDR chunk
    ASSERT_EQ(whole.compare(12, 4, "IHDR"), 0);
    for (size_t n = 0; n < whole.size(); ++n) {
        errors.clear();
        ASSERT_EQ(Texture::LoadMemory(whole.substr(0, n), "cut"), nullptr) << n;
        ASSERT_EQ(errors.size(), 1u) << n;
    }
    const struct {
        const char* type;
        std::string data;
    } ancillary[] = {{"gAMA", std::string("\0\0\xb1\x8f", 4)}, {"tEXt", std::string("Title\0zarn", 10)},
                     {"bKGD", std::string(6, '\0')}, {"tRNS", std::string(6, '\0')}, {"tIME", std::string(7, '\1')}};
    for (const auto& a : ancillary) {
        for (uint32_t claimed : {(uint32_t)a.data.size() + 1, 1000u, 0x7fffffffu}) {
            // The lying chunk after the header, with the rest of the file, and as the end.
            for (bool rest : {true, false}) {
                std::string bytes = whole.substr(0, afterHeader) + PngChunk(a.type, a.data, claimed);
                if (rest) bytes += whole.substr(afterHeader);
                errors.clear();
                EXPECT_EQ(Texture::LoadMemory(bytes, "lying"), nullptr) << a.type << " claims " << claimed;
                EXPECT_EQ(errors.size(), 1u) << a.type << " claims " << claimed;
            }
        }
        // Told the truth, the same chunk is fine.
        std::string honest = whole.substr(0, afterHeader) + PngChunk(a.type, a.data, (uint32_t)a.data.size()) +
                             whole.substr(afterHeader);
        EXPECT_TRUE(Texture::LoadMemory(honest, "honest")) << a.type;
    }
    // Through a file, the same.
    std::string lying = whole.substr(0, afterHeader) + PngChunk("tEXt", "Title", 0x00ffffff);
    WriteText(dir / "lying.png", lying);
    std::ofstream(dir / "lying.png", std::ios::binary) << lying;
    errors.clear();
    EXPECT_EQ(Texture::LoadFile((dir / "lying.png").string()), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RenderSprites, SideFileGivesBordersAndScale) {
    WritePng(dir / "Image/Panel.png", 32, 32);
    WriteText(dir / "Image/Panel.sprite.json", R"({"border": [4, 5, 6, 7], "pixelsPerUnit": 50})");
    auto s = Sprite::Load("Image/Panel");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->border(), (SpriteBorder{4, 5, 6, 7}));
    EXPECT_EQ(s->pixelsPerUnit(), 50);
    // A bad side file is reported and ignored; the picture still loads.
    WritePng(dir / "Image/Odd.png", 8, 8);
    WriteText(dir / "Image/Odd.sprite.json", R"({"border": [1, 2], "pixelsPerUnit": -1})");
    auto o = Sprite::Load("Image/Odd");
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->border().IsZero());
    EXPECT_EQ(o->pixelsPerUnit(), 100);
    EXPECT_EQ(errors.size(), 2u);
    // Borders larger than the sprite are clamped into it.
    auto c = Sprite::Create(o->texture(), {}, {100, 100, 100, 100});
    EXPECT_LE(c->border().left + c->border().right, 8);
    EXPECT_LE(c->border().top + c->border().bottom, 8);
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

TEST(RenderTextures, PixelsAlphaAndBadSizes) {
    uint8_t px[4] = {0, 64, 128, 255};
    auto a = Texture::Create(2, 2, TextureFormat::Alpha8, px);
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->GetAlpha(1, 1), 1);
    EXPECT_FLOAT_EQ(a->GetAlpha(1, 0), 64 / 255.0f);
    EXPECT_FLOAT_EQ(a->GetAlpha(-1, 0), 1);
    uint8_t block[4] = {9, 9, 9, 9};
    a->SetPixels(1, 1, 2, 2, block);  // clipped to the texture
    EXPECT_EQ(a->pixels(), (std::vector<uint8_t>{0, 64, 128, 9}));
    EXPECT_EQ(Texture::Create(0, 4, TextureFormat::RGBA8), nullptr);
    EXPECT_EQ(Texture::Create(100000, 4, TextureFormat::RGBA8), nullptr);
    EXPECT_EQ(RenderTexture::Create(-1, 4), nullptr);
    EXPECT_EQ(Texture::White()->GetAlpha(0, 0), 1);
    // No GL here: no handles, and a render texture cannot be a target.
    EXPECT_EQ(a->GLHandle(), 0u);
    auto rt = RenderTexture::Create(16, 16);
    EXPECT_FALSE(rt->Begin());
    rt->End();
    rt->Clear();
}

// ---- the null renderer ----

class RenderNull : public ::testing::Test {
protected:
    void SetUp() override {
        App::ClearHooks();
        ASSERT_TRUE(Window::Init({}, true));
    }
    void TearDown() override {
        Window::Shutdown();
        App::ClearHooks();
    }
};

TEST_F(RenderNull, HeadlessFramesBatchAndCountWithoutGL) {
    EXPECT_FALSE(Window::isOpen());
    EXPECT_TRUE(Renderer::isNull());
    EXPECT_EQ(Window::width(), 1920);
    EXPECT_EQ(Window::height(), 1080);
    Window::SetSize(2400, 1080);
    EXPECT_EQ(Window::width(), 2400);

    std::vector<int> order;
    auto t = Tex();
    Renderer::AddPass(1000, [&] {
        order.push_back(1000);
        DrawList& c = Renderer::canvas();
        c.PushQuad({0, 0, 10, 10}, kUV, Color::White(), t.get());
        c.PushQuad({0, 0, 10, 10}, kUV, Color::White(), t.get(), Clip::To({0, 0, 5, 5}));
    });
    int early = Renderer::AddPass(0, [&] {
        order.push_back(0);
        DrawList rt;
        rt.PushQuad({0, 0, 1, 1}, kUV, Color::White());
        EXPECT_EQ(Renderer::Submit(rt, 64, 64), 1);
    });
    Renderer::AddPass(500, [&] { throw std::runtime_error("a failing pass"); });
    App::Frame(1.0 / 60);
    EXPECT_EQ(order, (std::vector<int>{0, 1000}));
    EXPECT_EQ(Renderer::drawCallsLastFrame(), 3);
    EXPECT_EQ(Renderer::quadsLastFrame(), 3);
    EXPECT_EQ(Renderer::canvas().quadCount(), 0u);  // cleared for the next frame

    Renderer::RemovePass(early);
    App::Frame(1.0 / 60);
    EXPECT_EQ(Renderer::drawCallsLastFrame(), 2);
    EXPECT_FALSE(Renderer::SaveScreenshot("/tmp/never.png"));
    int w = -1, h = -1;
    EXPECT_TRUE(Renderer::ReadPixels(w, h).empty());
    EXPECT_EQ(w, 0);
}

TEST_F(RenderNull, EventsReachListenersFocusAndQuit) {
    std::vector<Uint32> seen;
    int id = Window::AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
    Window::AddEventListener([](const SDL_Event&) { throw std::runtime_error("a failing listener"); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Window::Dispatch(e);
    EXPECT_FALSE(App::isFocused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Window::Dispatch(e);
    EXPECT_TRUE(App::isFocused());
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    Window::Dispatch(e);  // no window: nothing to make full screen
    EXPECT_FALSE(Window::isFullScreen());
    Window::RemoveEventListener(id);
    e = {};
    e.type = SDL_QUIT;
    Window::Dispatch(e);
    App::Frame(1.0 / 60);  // a quit request is taken at the end of the frame
    EXPECT_TRUE(App::quitRequested());
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_KEYDOWN}));
}

}  // namespace
