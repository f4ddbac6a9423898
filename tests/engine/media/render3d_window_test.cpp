// The 3D scene in a real window (run under Xvfb by the media.window_screenshot test): the
// demo field with figures, a camera into a render texture shown on the canvas, viewport
// rectangles and an orthographic minimap camera, checked in the screenshot.
#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Figure.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLook.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"

using namespace engine;

namespace {

constexpr int kW = 800, kH = 450;

struct Pixels {
    std::vector<uint8_t> px;  // rows top to bottom
    int w = 0, h = 0;
    // (x, y) with y up from the bottom, as screen points are.
    const uint8_t* At(int x, int y) const { return &px[((size_t)(h - 1 - y) * w + x) * 4]; }
    template <typename F>
    int Count(F&& f, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
        if (x1 < 0) x1 = w;
        if (y1 < 0) y1 = h;
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += f(At(x, y)) ? 1 : 0;
        return n;
    }
};

// Hues that survive light and shade: strong magenta and strong cyan.
bool Magenta(const uint8_t* p) { return p[0] > 110 && p[2] > 110 && p[1] < p[0] / 2 && p[1] < p[2] / 2; }
bool Cyan(const uint8_t* p) { return p[1] > 110 && p[2] > 110 && p[0] < p[1] / 2 && p[0] < p[2] / 2; }
bool Near(const uint8_t* p, Color c, int tol = 10) {
    return std::abs(p[0] - (int)(c.r * 255)) <= tol && std::abs(p[1] - (int)(c.g * 255)) <= tol &&
           std::abs(p[2] - (int)(c.b * 255)) <= tol;
}

class Window3D : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (the CTest entry runs this under xvfb-run)";
        App::ClearHooks();
        World::Clear();
        ASSERT_TRUE(engine::Window::Init({"zarn 3D test", kW, kH}, false));
        // These cases look at the figures' own shapes and colours; the packaged models have
        // a case of their own.
        ModelLook::SetRootForTests("");
        dir = std::filesystem::temp_directory_path() / ("zarn-window3d-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        World::Clear();
        engine::Window::Shutdown();
        App::ClearHooks();
        RenderSettings::Reset();
        ModelLook::Clear();
        Model::ClearCache();
        if (!dir.empty() && !std::getenv("ZARN_KEEP_SHOTS")) std::filesystem::remove_all(dir);
    }
    Pixels Shoot(const std::string& name) {
        for (int i = 0; i < 3; ++i) App::Frame(1.0 / 60);
        EXPECT_TRUE(Renderer::SaveScreenshot((dir / (name + ".png")).string()));
        Pixels p;
        p.px = Renderer::ReadPixels(p.w, p.h);
        return p;
    }
    static Figure* MakeFigure(const char* look, Vector3 at, float yaw, const char* state) {
        Object* o = Object::Create(look);
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles({0, yaw, 0});
        FigureLook l;
        FigureLook::Named(look, l);
        auto* f = o->AddComponent<Figure>(l);
        f->Play(state, 0);
        return f;
    }
    std::filesystem::path dir;
};

TEST_F(Window3D, FieldSceneWithFiguresIsDrawnWhereTheCameraProjectsThem) {
    // The demo field, loaded the way the game loads scenes.
    SceneManager::ClearHooks();
    SceneLook::Install();
    SceneManager::LoadScene("GP1003");
    App::Frame(1.0 / 60);
    ASSERT_NE(SceneLook::root(), nullptr);
    SceneManager::ClearHooks();

    // The hero just past the arrival point P1 (0, 0, -72), seen by a follow camera.
    const Vector3 p1{0, 0, -72};
    Object* camObj = Object::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition(p1 + Vector3{0, 4.5f, -6});
    camObj->transform().LookAt(p1 + Vector3{0, 1, 6});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = SceneLook::sky();
    ASSERT_EQ(Camera::main(), cam);

    // Two figures in colours the scene has nowhere else, and monsters at their points.
    FigureLook hero;
    hero.colors.top = {0.9f, 0.1f, 0.85f, 1};
    hero.colors.bottom = {0.75f, 0.05f, 0.7f, 1};
    hero.weapon = FigureWeapon::Sword;
    const Vector3 heroPos = p1 + Vector3{-1.5f, 0, 4};
    Object* h = Object::Create("Hero");
    h->transform().SetPosition(heroPos);
    h->transform().SetEulerAngles({0, 200, 0});
    h->AddComponent<Figure>(hero)->Play("Walk", 0);
    FigureLook blob;
    blob.body = FigureBody::Blob;
    blob.height = 1;
    blob.colors.top = {0.05f, 0.85f, 0.9f, 1};
    blob.colors.bottom = {0.1f, 0.75f, 0.8f, 1};
    const Vector3 blobPos = p1 + Vector3{2, 0, 5};
    Object* b = Object::Create("Slime");
    b->transform().SetPosition(blobPos);
    b->AddComponent<Figure>(blob)->Play("Idle", 0);
    MakeFigure("ForestWolf", {-12, 0, -60}, 30, "Run");   // L1
    MakeFigure("Bandit", {14, 0, -62}, 300, "Attack");    // L2
    MakeFigure("Warrior", p1 + Vector3{-4, 0, 9}, 160, "Attack");
    MakeFigure("Mage", p1 + Vector3{0.5f, 0, 10}, 180, "Cast");
    MakeFigure("SkeletonWarrior", {-8, 0, -40}, 180, "Death");  // L7
    Object* fx = Object::Create("Sparks");
    fx->transform().SetPosition(p1 + Vector3{3, 1, 5});
    auto* sparks = fx->AddComponent<ParticleEmitter>();
    sparks->settings = ParticleSettings::Sparks();
    sparks->burstCount = 40;
    sparks->Play();

    Pixels shot = Shoot("field");
    ASSERT_EQ(shot.w, kW);
    ASSERT_EQ(shot.h, kH);

    // Not blank: sky above, ground below, and many different colours in between.
    EXPECT_TRUE(Near(shot.At(kW / 2, kH - 3), SceneLook::sky(), 40)) << "no sky at the top";
    int greenish = shot.Count([](const uint8_t* p) { return p[1] > p[0] + 15 && p[1] > p[2] + 15; }, 0, 0, kW, kH / 4);
    EXPECT_GT(greenish, kW * kH / 4 / 3) << "the meadow is missing";
    std::vector<bool> seen(4096);
    int distinct = 0;
    for (size_t i = 0; i < shot.px.size(); i += 4) {
        int key = (shot.px[i] >> 4) << 8 | (shot.px[i + 1] >> 4) << 4 | (shot.px[i + 2] >> 4);
        if (!seen[key]) seen[key] = true, ++distinct;
    }
    EXPECT_GT(distinct, 60);

    // The figures' colours are there, around the screen points of their chests.
    Vector3 heroAt = cam->WorldToScreenPoint(heroPos + Vector3{0, 1.2f, 0});
    Vector3 blobAt = cam->WorldToScreenPoint(blobPos + Vector3{0, 0.5f, 0});
    ASSERT_GT(heroAt.z, 0);
    int r = 40;
    EXPECT_GT(shot.Count(Magenta, (int)heroAt.x - r, (int)heroAt.y - r, (int)heroAt.x + r, (int)heroAt.y + r), 150)
        << "hero not at " << heroAt.x << "," << heroAt.y;
    EXPECT_GT(shot.Count(Cyan, (int)blobAt.x - r, (int)blobAt.y - r, (int)blobAt.x + r, (int)blobAt.y + r), 150)
        << "slime not at " << blobAt.x << "," << blobAt.y;
    EXPECT_LT(shot.Count(Magenta, 0, 0, kW / 3, kH), shot.Count(Magenta)) << "the hero is right of the left third";

    // Instanced: the figures' hundred-odd parts go out in a handful of calls.
    const Render3DStats& st = Renderer3D::lastFrame();
    EXPECT_GT(st.instances, 100);
    EXPECT_LT(st.drawCalls, 30);
}

TEST_F(Window3D, CameraIntoARenderTextureShownOnTheCanvas) {
    // A figure far away from everything, seen by a camera that draws only into a texture.
    Object* f = Object::Create("Goddess");
    f->transform().SetPosition({0, -200, 0});
    FigureLook look;
    look.colors.top = look.colors.bottom = {0.9f, 0.1f, 0.85f, 1};
    f->AddComponent<Figure>(look);
    auto rt = RenderAssets::GetRenderTexture("TestPreview", 128, 128);
    ASSERT_TRUE(rt);
    Object* c = Object::Create("PreviewCamera");
    c->transform().SetPosition({0, -199, 3.5f});
    c->transform().LookAt({0, -199.1f, 0});
    auto* cam = c->AddComponent<Camera>();
    cam->targetTexture = rt;
    cam->backgroundColor = {0, 0, 0, 0};
    cam->headlight = true;
    EXPECT_EQ(cam->pixelWidth(), 128);
    Renderer::clearColor = Color::FromBytes(20, 30, 60);
    int pass = Renderer::AddPass(1000, [&] {
        Renderer::canvas().PushQuad({500, 100, 256, 256}, {0, 0, 1, 1}, Color::White(), rt.get());
    });
    Pixels shot = Shoot("preview");
    Renderer::RemovePass(pass);
    // Canvas rectangles run from the top; the quad covers y 100..356 from the top.
    int inQuad = shot.Count(Magenta, 500, kH - 356, 756, kH - 100);
    EXPECT_GT(inQuad, 2000);
    EXPECT_EQ(shot.Count(Magenta, 0, 0, 480, kH), 0) << "the figure leaked out of the texture";
    EXPECT_TRUE(Near(shot.At(505, kH - 105), {20 / 255.0f, 30 / 255.0f, 60 / 255.0f}, 6))
        << "a clear texture shows the canvas behind it";
}

TEST_F(Window3D, ViewportRectanglesAndAMinimapOnlyLayer) {
    // A marker on the minimap layer above a grey floor.
    Object* floor = Object::Create("Floor");
    floor->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Color{0.5f, 0.5f, 0.5f, 1})->localScale =
        {40, 0.2f, 40};
    Object* marker = Object::Create("Marker");
    marker->SetLayer(Camera::kMiniMapLayer);
    marker->transform().SetPosition({0, 1, 0});
    auto* m = marker->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Color{0.9f, 0.1f, 0.85f, 1});
    m->localScale = {4, 0.2f, 4};
    m->flags = kDrawUnlit;

    Object* left = Object::Create("Left");
    left->transform().SetPosition({0, 6, -8});
    left->transform().LookAt({0, 0, 0});
    auto* a = left->AddComponent<Camera>();
    a->rect = {0, 0, 0.5f, 1};
    a->backgroundColor = {1, 0, 0, 1};
    Object* top = Object::Create("MiniMap");
    top->transform().SetPosition({0, 50, 0});
    top->transform().SetEulerAngles({90, 0, 0});
    auto* mm = top->AddComponent<Camera>();
    mm->orthographic = true;
    mm->orthographicSize = 10;
    mm->rect = {0.5f, 0, 0.5f, 1};
    mm->cullingMask = Camera::kDefaultCullingMask | (1 << Camera::kMiniMapLayer);
    mm->backgroundColor = {0, 0, 1, 1};
    mm->depth = 1;

    Pixels shot = Shoot("viewports");
    // The left camera does not see the marker; the minimap camera does, at its centre.
    EXPECT_EQ(shot.Count(Magenta, 0, 0, kW / 2, kH), 0);
    EXPECT_TRUE(Magenta(shot.At(kW * 3 / 4, kH / 2)));
    // Orthographic: the 4-unit marker spans 4/20 of the view's height.
    int across = shot.Count(Magenta, kW / 2, kH / 2, kW, kH / 2 + 1);
    EXPECT_NEAR(across, kH * 4 / 20, 4);
    // Each camera cleared only its own half.
    EXPECT_TRUE(Near(shot.At(5, kH - 5), {1, 0, 0}, 30));
    EXPECT_TRUE(Near(shot.At(kW - 5, kH - 5), {0.5f, 0.5f, 0.5f}, 90) || Near(shot.At(kW - 5, kH - 5), {0, 0, 1}, 30));
}

// Added light and ordinary blending drawn together keep the order they were collected in:
// a half-clear red square in front of an added green one tints it, it does not sit under it.
TEST_F(Window3D, BlendedEffectsInOneDrawKeepTheirOrder) {
    Object* c = Object::Create("Camera");
    c->transform().SetPosition({0, 0, -10});
    auto* cam = c->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    auto square = [](const char* name, float z, Color color, bool additive) {
        Object* o = Object::Create(name);
        o->transform().SetPosition({0, 0, z});
        auto* b = o->AddComponent<Billboard>();
        b->size = {3, 3};
        b->texture = Texture::White();
        b->color = color;
        b->additive = additive;
        return b;
    };
    square("Glow", 0, {0, 1, 0, 1}, true);
    square("Veil", -2, {1, 0, 0, 0.5f}, false);
    Pixels shot = Shoot("blend-order");
    EXPECT_TRUE(Near(shot.At(kW / 2, kH / 2), {0.5f, 0.5f, 0}, 6));
    EXPECT_TRUE(Near(shot.At(5, 5), {0, 0, 0}, 6));
    EXPECT_EQ(Renderer3D::lastFrame().drawCalls, 1);
}

// The GPU makes each particle's quad from its record: a square of its size facing the
// camera, centred where the particle is, all of an emitter's in one draw.
TEST_F(Window3D, ParticlesAreSquaresOfTheirSizeWhereTheyAre) {
    Object* c = Object::Create("Camera");
    c->transform().SetPosition({0, 0, -10});
    auto* cam = c->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    Object* o = Object::Create("Sparks");
    o->transform().SetPosition({2, 0, 0});
    auto* p = o->AddComponent<ParticleEmitter>();
    p->settings.speed = 0;
    p->settings.radius = 0;
    p->settings.lifetime = 1000;  // no spin to speak of in the frames shot
    p->settings.lifetimeRandom = 0;
    p->settings.startSize = p->settings.endSize = 2;
    p->settings.startColor = p->settings.endColor = {0, 1, 1, 1};
    p->settings.texture = Texture::White();
    p->settings.additive = false;
    p->burstCount = 3;  // three on one spot: one square
    p->Play();
    Pixels shot = Shoot("particles");
    // 10 units away under a 60 degree view: 225 / (10 tan 30) pixels a unit. Each particle
    // is 0.8 to 1.2 times the size: the squares about x 2, y 0 cover 0.8 units either way
    // and none reaches past 1.2.
    const float k = kH / 2 / (10 * std::tan(30 * kDeg2Rad));
    const int cx = (int)std::lround(kW / 2 + 2 * k), cy = kH / 2;
    const int in = (int)(0.8f * k) - 3, out = (int)(1.2f * k) + 3;
    EXPECT_TRUE(Cyan(shot.At(cx, cy)));
    for (int dx : {-1, 1})
        for (int dy : {-1, 1}) {
            EXPECT_TRUE(Cyan(shot.At(cx + dx * in, cy + dy * in))) << dx << " " << dy;
            EXPECT_TRUE(Near(shot.At(cx + dx * out, cy), {0, 0, 0}, 6)) << dx;
            EXPECT_TRUE(Near(shot.At(cx, cy + dy * out), {0, 0, 0}, 6)) << dy;
        }
    EXPECT_EQ(Renderer3D::lastFrame().drawCalls, 1);
}

TEST_F(Window3D, GoddessDisplayRendersIntoItsPicture) {
    // The display rig as the game places it, and a main camera looking at an empty field.
    Object* rig = Templates::Instantiate("GodessDisplay");
    ASSERT_NE(rig, nullptr);
    rig->transform().SetPosition({0, -200, 0});
    Object* m = Object::Create("Main Camera");
    m->transform().SetPosition({0, -199, -5});  // would see the goddess, but not her layer
    m->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    auto rt = RenderAssets::FindRenderTexture("GodessDisplay");
    ASSERT_TRUE(rt);
    int pass = Renderer::AddPass(1000, [&] {
        Renderer::canvas().PushQuad({40, 10, 286, 430}, {0, 0, 1, 1}, Color::White(), rt.get());
    });
    Pixels shot = Shoot("goddess");
    Renderer::RemovePass(pass);
    auto bright = [](const uint8_t* p) { return p[0] > 150 && p[1] > 140 && p[2] > 120; };
    // Her white robe and golden wings fill a good part of the picture, and nothing of her
    // reaches the main camera's view beside it.
    EXPECT_GT(shot.Count(bright, 40, kH - 440, 326, kH - 10), 286 * 430 / 12);
    EXPECT_EQ(shot.Count(bright, 340, 0, kW, kH), 0);
}

TEST_F(Window3D, APackagedModelIsDrawnTexturedAndAnimatedWhereItStands) {
    ModelLook::Clear();
    if (ModelLook::Root().empty()) GTEST_SKIP() << "the art set (Debian package megaglest-data) is not installed";
    Object* c = Object::Create("Main Camera");
    c->transform().SetPosition({0, 1.2f, -5});
    auto* cam = c->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    Figure* f = MakeFigure("Warrior", {0, 0, 0}, 180, "Attack");
    ASSERT_NE(f->modelLook(), nullptr);
    Pixels a = Shoot("model");
    // The textured body covers the middle of the picture in many colours.
    Vector3 at = cam->WorldToScreenPoint({0, 0.9f, 0});
    auto lit = [](const uint8_t* p) { return p[0] + p[1] + p[2] > 60; };
    const int r = 60;
    EXPECT_GT(a.Count(lit, (int)at.x - r, (int)at.y - r, (int)at.x + r, (int)at.y + r), 2000);
    std::set<int> colours;
    for (int y = (int)at.y - r; y < (int)at.y + r; ++y)
        for (int x = (int)at.x - r; x < (int)at.x + r; ++x) {
            const uint8_t* p = a.At(x, y);
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    EXPECT_GT(colours.size(), 40u);
    // Later in the swing the GPU blends other frames: the picture changes.
    f->SetStateTime(0.45f);
    Pixels b = Shoot("model-later");
    size_t changed = 0;
    for (size_t i = 0; i < a.px.size(); i += 4) changed += a.px[i] != b.px[i] || a.px[i + 1] != b.px[i + 1];
    EXPECT_GT(changed, 300u);
}

}  // namespace
