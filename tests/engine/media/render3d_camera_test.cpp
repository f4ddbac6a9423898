// Cameras without GL: matrices, world-to-screen and screen-to-world, rays, viewport
// rectangles, orthographic views, render-texture targets and the frustum.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Clear();
        engine::Window::SetSize(800, 400);  // headless: the virtual screen
    }
    void TearDown() override {
        World::Clear();
        engine::Window::SetSize(1920, 1080);
    }
    Camera* Make(Vector3 pos, Vector3 euler = {}, const char* name = "Camera") {
        Object* o = Object::Create(name);
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
    Camera* cam = Make({0, 0, 0});
    cam->fieldOfView = 90;  // tan(45) = 1: at distance d the view is 2d high and 4d wide
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 10}, {400, 200, 10}},    // straight ahead: the centre
        {{20, 0, 10}, {800, 200, 10}},   // the right edge
        {{-20, -10, 10}, {0, 0, 10}},    // the lower left corner
        {{5, 2.5f, 5}, {600, 300, 5}},   // half way to the upper right
        {{0, 0, -10}, {400, 200, -10}},  // behind: z is negative
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.01f);

    // Moved and turned: a point 10 ahead of the camera's forward is at the centre.
    Camera* turned = Make({3, 2, 1}, {0, 90, 0});
    ExpectNear(turned->transform().forward(), {1, 0, 0});
    ExpectNear(turned->WorldToScreenPoint({13, 2, 1}), {400, 200, 10}, 0.01f);
    // Its right is world -z: a point to its right lands right of the centre.
    EXPECT_GT(turned->WorldToScreenPoint({13, 2, -2}).x, 400);
    EXPECT_GT(turned->WorldToScreenPoint({13, 4, 1}).y, 200);
}

// The view-projection (with the place, facing and viewport screen points use) is kept
// between calls; every change of place, turn or lens (and of the screen's shape) must show
// in the next one.
TEST_F(CameraTest, TheKeptViewFollowsEveryChange) {
    Object* rig = Object::Create("Rig");
    Camera* cam = Make({0, 1, -5});
    cam->transform().SetParent(&rig->transform(), true);
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"moved", [&] { cam->transform().SetPosition({1, 2, -4}); }},
        {"turned", [&] { cam->transform().SetEulerAngles({10, 30, 0}); }},
        {"its parent moved", [&] { rig->transform().SetPosition({0, 0, 3}); }},
        {"its parent turned", [&] { rig->transform().SetEulerAngles({0, 45, 0}); }},
        {"field of view", [&] { cam->fieldOfView = 40; }},
        {"near plane", [&] { cam->nearClipPlane = 1; }},
        {"far plane", [&] { cam->farClipPlane = 50; }},
        {"screen shape", [&] { engine::Window::SetSize(1000, 1000); }},
        {"viewport", [&] { cam->rect = {0, 0, 0.5f, 1}; }},
        {"orthographic", [&] { cam->orthographic = true; }},
        {"orthographic size", [&] { cam->orthographicSize = 12; }},
    };
    Matrix4x4 before = cam->viewProjectionMatrix();
    for (const auto& c : cases) {
        c.apply();
        const Matrix4x4 now = cam->viewProjectionMatrix();
        EXPECT_NE(now.m, before.m) << c.change;
        const Matrix4x4 fresh = cam->projectionMatrix() * cam->worldToCameraMatrix();
        EXPECT_EQ(now.m, fresh.m) << c.change;
        // Screen points follow too: the kept place, facing and viewport with the matrix.
        const Vector3 p{0.5f, 1.5f, 6};
        const Vector4 clip = fresh * Vector4{p.x, p.y, p.z, 1};
        const Rect r = cam->pixelRect();
        const Vector3 seen{r.x + (clip.x / clip.w * 0.5f + 0.5f) * r.width, r.y + (clip.y / clip.w * 0.5f + 0.5f) * r.height,
                           Vector3::Dot(p - cam->transform().position(), cam->transform().forward())};
        SCOPED_TRACE(c.change);
        ExpectNear(cam->WorldToScreenPoint(p), seen, 1e-3f);
        before = now;
    }
}

TEST_F(CameraTest, RaysThroughTheScreenAndBack) {
    Camera* cam = Make({1, 5, -10}, {30, 20, 0});
    Ray centre = cam->ScreenPointToRay(Vector2{400, 200});
    ExpectNear(centre.direction, cam->transform().forward());
    // The ray starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(centre.origin - cam->transform().position(), cam->transform().forward()),
                cam->nearClipPlane, 1e-3f);

    // Every screen point's ray passes through the world point that projects there.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{4, 1, 3}, Vector3{-6, 2, 8}}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Ray r = cam->ScreenPointToRay(s);
        Vector3 toP = p - r.origin;
        float along = Vector3::Dot(toP, r.direction);
        ExpectNear(r.GetPoint(along), p, 2e-3f);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
    }
    // A ray of the ground pick (the lower middle of the screen) meets the ground ahead.
    Ray down = cam->ScreenPointToRay(Vector2{400, 50});
    float enter = 0;
    ASSERT_TRUE(Plane({0, 1, 0}, {0, 0, 0}).Raycast(down, enter));
    Vector3 hit = down.GetPoint(enter);
    EXPECT_NEAR(hit.y, 0, 1e-3f);
    EXPECT_NEAR(cam->WorldToScreenPoint(hit).x, 400, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint(hit).y, 50, 0.05f);
}

TEST_F(CameraTest, ViewportRectanglesAndTargets) {
    Camera* right = Make({0, 0, 0});
    right->rect = {0.5f, 0, 0.5f, 1};
    Rect px = right->pixelRect();
    EXPECT_EQ(px, (Rect{400, 0, 400, 400}));
    EXPECT_FLOAT_EQ(right->aspect(), 1);
    ExpectNear(right->WorldToScreenPoint({0, 0, 10}), {600, 200, 10}, 0.01f);
    ExpectNear(right->ScreenPointToRay(Vector2{600, 200}).direction, {0, 0, 1});
    ExpectNear(right->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-4f);

    // A rectangle past the target's edge is clipped to it.
    right->rect = {0.75f, -0.5f, 0.5f, 1};
    EXPECT_EQ(right->pixelRect(), (Rect{600, 0, 200, 200}));

    // A render texture is the target: its size, not the screen's.
    Camera* preview = Make({0, 0, 0}, {}, "Preview");
    preview->targetTexture = RenderTexture::Create(256, 128);
    EXPECT_EQ(preview->pixelWidth(), 256);
    EXPECT_EQ(preview->pixelHeight(), 128);
    ExpectNear(preview->WorldToScreenPoint({0, 0, 5}), {128, 64, 5}, 0.01f);
}

TEST_F(CameraTest, OrthographicMinimapView) {
    // Looking straight down from above, 5 units of half height over a 2:1 screen.
    Camera* cam = Make({10, 100, 20}, {90, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 5;
    ExpectNear(cam->transform().forward(), {0, -1, 0});
    ExpectNear(cam->WorldToScreenPoint({10, 0, 20}), {400, 200, 100}, 0.01f);
    // North (+z) is up on the screen, east (+x) right; the height does not matter.
    ExpectNear(cam->WorldToScreenPoint({20, 0, 25}), {800, 400, 100}, 0.01f);
    ExpectNear(cam->WorldToScreenPoint({20, 50, 25}), {800, 400, 50}, 0.01f);
    // Every ray runs straight down, from the point above.
    Ray r = cam->ScreenPointToRay(Vector2{0, 0});
    ExpectNear(r.direction, {0, -1, 0});
    EXPECT_NEAR(r.origin.x, 0, 1e-3f);
    EXPECT_NEAR(r.origin.z, 15, 1e-3f);
}

TEST_F(CameraTest, MainCameraAndDrawingOrder) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make({0, 0, 0}, {}, "A");
    Camera* b = Make({0, 0, 0}, {}, "B");
    Camera* c = Make({0, 0, 0}, {}, "C");
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    EXPECT_EQ(Camera::main(), nullptr);  // none is tagged
    a->object()->SetTag("MainCamera");
    c->object()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    c->object()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    c->object()->SetActive(true);
    a->SetEnabled(true);
    // By depth, equal depths in the order made.
    EXPECT_EQ(Camera::DrawingCameras(), (std::vector<Camera*>{b, a, c}));
    Object::Destroy(b->object());
    World::ProcessDestroys();
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST(Matrix, InverseProductAndObjectMatrices) {
    World::Clear();
    Object* root = Object::Create("Root");
    root->transform().SetPosition({1, 2, 3});
    root->transform().SetEulerAngles({10, 40, -20});
    root->transform().SetLocalScale({2, 2, 2});
    Object* child = Object::Create("Child", &root->transform());
    child->transform().SetLocalPosition({0.5f, -1, 4});
    child->transform().SetLocalEulerAngles({0, -70, 15});
    Matrix4x4 m = ObjectMatrix(child->transform());
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, -3}}) {
        Vector3 want = child->transform().TransformPoint(p);
        ExpectNear(m.MultiplyPoint3x4(p), want, 1e-3f);
        ExpectNear((m.Inverse() * m).MultiplyPoint(p), p, 1e-4f);
    }
    // A singular matrix inverts to the identity rather than to infinities.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse().m, Matrix4x4::Identity().m);
    World::Clear();
}

TEST(Frustum, BoxesInsideOutsideAndAcross) {
    World::Clear();
    engine::Window::SetSize(800, 400);
    Object* o = Object::Create("Camera");
    auto* cam = o->AddComponent<Camera>();
    cam->farClipPlane = 100;
    Frustum f = cam->frustum();
    struct Case {
        Bounds b;
        bool meets;
    } cases[] = {
        {{{0, 0, 10}, {1, 1, 1}}, true},      // ahead
        {{{0, 0, -10}, {1, 1, 1}}, false},    // behind
        {{{0, 0, 150}, {1, 1, 1}}, false},    // past the far plane
        {{{0, 0, 100}, {1, 1, 1}}, true},     // across the far plane
        {{{60, 0, 10}, {1, 1, 1}}, false},    // far to the right
        {{{18, 0, 10}, {10, 1, 1}}, true},    // across the right side (half width 11.5 there)
        {{{0, 0, 0.1f}, {0.05f, 0.05f, 0.05f}}, false},  // before the near plane
    };
    for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.b), c.meets) << c.b.center.x << "," << c.b.center.z;
    EXPECT_TRUE(f.Contains({0, 0, 50}));
    EXPECT_FALSE(f.Contains({0, 0, 101}));
    World::Clear();
    engine::Window::SetSize(1920, 1080);
}

}  // namespace
