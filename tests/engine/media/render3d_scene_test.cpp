// The 3D scene without GL (the null renderer): culling by view and layer, instanced
// buckets, the outline highlighter, the primitives, scene looks and the render passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "engine/viewer/SceneViewer.h"

using namespace engine;

namespace {

class Scene3D : public ::testing::Test {
protected:
    void SetUp() override {
        World::Clear();
        engine::Window::SetSize(800, 400);
        SetLogSink(
            [](LogLevel l, std::string_view m, void* self) {
                if (l != LogLevel::Info) static_cast<Scene3D*>(self)->problems.emplace_back(m);
            },
            this);
        Object* o = Object::Create("Camera");
        cam = o->AddComponent<Camera>();
        cam->farClipPlane = 200;
    }
    void TearDown() override {
        SetLogSink(nullptr, nullptr);
        World::Clear();
        RenderSettings::Reset();
        engine::Window::SetSize(1920, 1080);
    }
    MeshRenderer* Box(Vector3 at, PrimitiveType t = PrimitiveType::Box, int layer = 0) {
        Object* o = Object::Create("Shape");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        return o->AddComponent<MeshRenderer>(Mesh::Primitive(t));
    }
    Render3DStats Collect(Camera* c = nullptr) {
        Render3DStats st;
        Renderer3D::Collect(c ? *c : *cam, queue, st);
        return st;
    }
    Camera* cam = nullptr;
    RenderQueue queue;
    std::vector<std::string> problems;
};

TEST_F(Scene3D, CullsByViewLayerAndActivity) {
    Box({0, 0, 10});                     // seen
    Box({0, 0, -10});                    // behind
    Box({0, 0, 500});                    // past the far plane
    Box({300, 0, 10});                   // far to the side
    Box({0, 0, 12}, PrimitiveType::Box, Camera::kMiniMapLayer);  // minimap only
    Box({0, 0, 14})->object()->SetActive(false);
    Box({0, 0, 16})->enabled = false;
    Render3DStats st = Collect();
    EXPECT_EQ(st.considered, 4);
    EXPECT_EQ(st.culled, 3);
    EXPECT_EQ(st.visible, 1);
    EXPECT_EQ(st.instances, 1);

    // A camera whose mask names the minimap layer sees the marker too; one that names only
    // that layer sees nothing else.
    cam->cullingMask = 1 << Camera::kMiniMapLayer;
    st = Collect();
    EXPECT_EQ(st.visible, 1);
    EXPECT_EQ(st.considered, 1);
    cam->cullingMask = ~0;
    EXPECT_EQ(Collect().visible, 2);

    // A big box mostly off screen still counts as seen.
    Box({0, 0, -20})->localScale = {2, 2, 60};
    EXPECT_EQ(Collect().visible, 3);
}

TEST_F(Scene3D, SharedMeshesGoIntoOneBucketEach) {
    for (int i = 0; i < 50; ++i) Box({(float)(i % 10) - 5, (float)(i / 10) - 2, 20});
    for (int i = 0; i < 30; ++i) Box({(float)(i % 10) - 5, 0, 30}, PrimitiveType::Sphere)->color = {1, 0, 0, 1};
    Box({0, 0, 25})->flags = kDrawUnlit;  // another kind: its own bucket
    Render3DStats st = Collect();
    EXPECT_EQ(st.instances, 81);
    int used = 0;
    for (size_t i = 0; i < queue.bucketCount(); ++i)
        if (!queue.buckets()[i].instances.empty()) ++used;
    EXPECT_EQ(used, 3);
    // The null renderer counts the draw calls a real frame would make: one per bucket.
    EXPECT_TRUE(Renderer::isNull());
    EXPECT_EQ(Renderer3D::RenderCamera(*cam), 3);
    // Instances keep their colour and model matrix.
    const auto& spheres = queue.buckets()[1];
    EXPECT_EQ(spheres.mesh, Mesh::Primitive(PrimitiveType::Sphere).get());
    EXPECT_FLOAT_EQ(spheres.instances[0].color[0], 1);
    EXPECT_FLOAT_EQ(spheres.instances[0].color[1], 0);
    EXPECT_FLOAT_EQ(spheres.instances[0].model[14], 30);
}

TEST_F(Scene3D, OutlineIsLitOnlyInTheFrameItIsAskedFor) {
    Object* chest = Object::Create("Chest");
    chest->transform().SetPosition({0, 0, 10});
    chest->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box));
    Object* lid = Object::Create("Lid", &chest->transform());
    lid->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere));
    auto* outline = chest->AddComponent<Outline>();
    auto hulls = [&] {
        Collect();
        size_t n = 0;
        for (size_t i = 0; i < queue.bucketCount(); ++i)
            if (queue.buckets()[i].flags & kDrawOutline) n += queue.buckets()[i].instances.size();
        return n;
    };
    EXPECT_EQ(hulls(), 0u);
    outline->Highlight({1, 0.5f, 0, 1});
    EXPECT_EQ(hulls(), 2u);  // the box and the child's sphere
    const auto* hull = &queue.buckets()[0];
    for (size_t i = 0; i < queue.bucketCount(); ++i)
        if (queue.buckets()[i].flags & kDrawOutline) hull = &queue.buckets()[i];
    EXPECT_FLOAT_EQ(hull->instances[0].color[1], 0.5f);
    EXPECT_EQ(queue.instanceCount(), 4u);  // the shapes themselves are drawn once
    ++Time::frameCount;
    EXPECT_EQ(hulls(), 0u);
}

TEST_F(Scene3D, PrimitivesFaceOutwardsAndFitTheUnitBox) {
    for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule,
                            PrimitiveType::Cone, PrimitiveType::Plane, PrimitiveType::Quad}) {
        const Mesh& m = *Mesh::Primitive(t);
        SCOPED_TRACE(m.name());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vector3 size = m.bounds().size();
        float tall = t == PrimitiveType::Capsule ? 2.0f : 1.0f;
        EXPECT_NEAR(std::max({size.x, size.y, size.z}), tall, 1e-3f);
        EXPECT_NEAR(m.bounds().center.SqrMagnitude(), 0, 1e-6f);
        // Front faces wind counter-clockwise seen from outside, as culling expects:
        // in our left-handed world that makes the right-handed cross product point in.
        int bad = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vertex3D &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
            Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
            if (n.SqrMagnitude() < 1e-12f) continue;  // a pole's sliver
            if (Vector3::Dot(n, a.normal + b.normal + c.normal) > 0) ++bad;
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST_F(Scene3D, ATiledCylinderRepeatsItsTextureByWorldUnits) {
    auto mesh = Mesh::MakeCylinder(1, 3, 24, 1.5f);  // 2 pi around, 3 up, 2 across the ends
    const Mesh& m = *mesh;
    float lo = 1e9f, hi = -1e9f, top = -1e9f;
    for (const Vertex3D& v : m.vertices) {
        if (std::fabs(v.normal.y) > 0.5f) {
            EXPECT_LE(std::fabs(v.uv.x), 1 / 1.5f + 1e-4f);
            continue;
        }
        lo = std::min(lo, v.uv.x), hi = std::max(hi, v.uv.x), top = std::max(top, v.uv.y);
    }
    EXPECT_NEAR(hi - lo, 2 * kPi / 1.5f, 1e-3f);  // no stretch at the seam: it runs on past one
    EXPECT_NEAR(top, 1.5f / 1.5f, 1e-4f);
    EXPECT_EQ(m.indices, Mesh::MakeCylinder(1, 3, 24)->indices);  // the same faces, only the texture moved
}

TEST_F(Scene3D, SceneLookBuildsShapesLightsAndDressing) {
    JsonDocument doc = JsonDocument::Parse(R"({
      "sky": [0.2, 0.3, 0.4],
      "lights": {"ambient": [0.3, 0.3, 0.3], "sun": {"rotation": [90, 0, 0], "intensity": 0.5}},
      "ground": [{"name": "Field", "center": [0, -0.5, 0], "size": [50, 1, 50]}],
      "walls": [{"name": "Wall", "center": [0, 1, 20], "size": [10, 2, 1], "color": [0.5, 0.5, 0.5]},
                {"name": "Round", "shape": "cylinder", "center": [0, 0, 0], "radius": 1, "height": 1}],
      "props": [{"name": "Oak1", "shape": "cylinder", "center": [5, 2, 10], "radius": 0.5, "height": 4},
                {"name": "Barn", "center": [-5, 1, 10], "size": [4, 2, 3], "look": "house"},
                {"name": "Hidden", "center": [0, 0, 5], "size": [1, 1, 1], "visible": false},
                {"name": "Broken", "center": [0, 0], "size": [1, 1, 1]},
                {"name": "Odd", "center": [0, 0, 0], "size": [1, 1, 1], "look": "castle"}]
    })");
    SceneLook::Build("Test", doc.Root());
    Object* root = SceneLook::root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(SceneLook::sky(), (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(RenderSettings::sunIntensity, 0.5f);
    EXPECT_NEAR(RenderSettings::sunDirection.y, -1, 1e-4f);
    EXPECT_EQ(RenderSettings::ambientLight, (Color{0.3f, 0.3f, 0.3f, 1}));
    // Ground on the ground layer, the wall at its place and size, walls are boxes only.
    Object* field = Object::Find("LevelLook/ground/Field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->layer(), 8);
    auto* wall = Object::Find("LevelLook/walls/Wall")->GetComponent<MeshRenderer>();
    EXPECT_EQ(wall->localScale, (Vector3{10, 2, 1}));
    Bounds wb = wall->worldBounds();
    EXPECT_NEAR(wb.max().z, 20.5f, 1e-4f);
    EXPECT_EQ(Object::Find("LevelLook/walls/Round"), nullptr);
    // The oak grew a crown and the barn a roof; hidden and broken entries draw nothing.
    EXPECT_GT(Object::Find("LevelLook/props/Oak1")->transform().childCount(), 0u);
    EXPECT_NE(Object::Find("LevelLook/props/Barn/Roof"), nullptr);
    EXPECT_EQ(Object::Find("LevelLook/props/Hidden"), nullptr);
    EXPECT_EQ(Object::Find("LevelLook/props/Broken"), nullptr);
    ASSERT_EQ(problems.size(), 3u);  // the cylinder wall, the bad centre, the unknown look
    EXPECT_NE(problems[1].find("props[3]"), std::string::npos);

    // A second build replaces the first (at the end of the frame).
    SceneLook::Build("Test", doc.Root());
    World::ProcessDestroys();
    EXPECT_EQ(Object::Roots().size(), 2u);  // the camera and the new look
}

TEST_F(Scene3D, ARoomsWallBetweenTheCameraAndTheRoomFadesAndItsOutsideIsDark) {
    JsonDocument doc = JsonDocument::Parse(R"({
      "rooms": [{"center": [0, -48, 0], "size": [10, 4, 10]}, {"center": [0, 0, 0]}],
      "ground": [{"name": "Floor", "center": [0, -50.5, 0], "size": [8, 1, 8]}],
      "walls": [{"name": "North", "center": [0, -48.5, 4.5], "size": [8, 3, 1]},
                {"name": "South", "center": [0, -48.5, -4.5], "size": [8, 3, 1]},
                {"name": "Town", "center": [0, 1, 20], "size": [8, 2, 1]}]
    })");
    SceneLook::Build("Room", doc.Root());
    ASSERT_EQ(problems.size(), 1u);  // the room without a size
    EXPECT_NE(problems[0].find("rooms[1]"), std::string::npos);
    // The z of each wall drawn blended.
    auto faded = [&] {
        Collect();
        std::vector<float> z;
        for (size_t i = 0; i < queue.bucketCount(); ++i)
            if (queue.buckets()[i].flags & kDrawTransparent)
                for (const InstanceData& d : queue.buckets()[i].instances) z.push_back(d.model[14]);
        return z;
    };
    struct Case {
        Vector3 eye, at;
        bool inRoom;
        std::vector<float> fadedZ;
    };
    for (const Case& c : {Case{{0, -40, 12}, {0, -49, 0}, true, {4.5f}},     // past the north wall
                          Case{{0, -40, -12}, {0, -49, 0}, true, {-4.5f}},   // past the south wall
                          Case{{0, -38, 0.5f}, {0, -49, 0}, true, {}},       // straight above
                          Case{{0, 10, 32}, {0, 0, 20}, false, {}}}) {       // out in the town
        cam->transform().SetPosition(c.eye);
        cam->transform().LookAt(c.at);
        EXPECT_EQ(RoomInView(*cam) != nullptr, c.inRoom) << c.eye.z;
        std::vector<float> z = faded();
        ASSERT_EQ(z.size(), c.fadedZ.size()) << c.eye.z;
        for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], c.fadedZ[i], 1e-3f);
    }
    // A new scene without rooms has none.
    SceneLook::Build("Field", JsonDocument::Parse(R"({"ground": []})").Root());
    EXPECT_TRUE(RenderSettings::rooms.empty());
}

TEST_F(Scene3D, ShapesSharingAFacesPlaneAreDrawnApart) {
    JsonDocument doc = JsonDocument::Parse(R"({
      "walls": [{"name": "Wall", "center": [0, 2, 0], "size": [10, 4, 1]},
                {"name": "Corner", "center": [4.5, 2, 5], "size": [1, 4, 10]},
                {"name": "Post", "center": [4, 3, 0], "size": [2, 6, 2]},
                {"name": "Alone", "center": [30, 2, 0], "size": [1, 4, 1]}]
    })");
    SceneLook::Build("Walls", doc.Root());
    auto bounds = [](const char* n) {
        return Object::Find(std::string("LevelLook/walls/") + n)->GetComponent<MeshRenderer>()->worldBounds();
    };
    // The first keeps its size; the corner's top (shared with the wall's) and the post's
    // side (where the wall's end is) move off the shared plane, their bottoms on the ground.
    EXPECT_NEAR(bounds("Wall").max().y, 4, 1e-5f);
    EXPECT_NEAR(bounds("Wall").max().x, 5, 1e-5f);
    EXPECT_GT(bounds("Corner").max().y, 4 + 1e-3f);
    EXPECT_GT(bounds("Post").max().x, 5 + 1e-3f);
    EXPECT_NE(bounds("Corner").max().y, bounds("Post").max().y - 2);
    for (const char* n : {"Wall", "Corner", "Post", "Alone"}) EXPECT_NEAR(bounds(n).min().y, 0, 1e-5f) << n;
    EXPECT_NEAR(bounds("Alone").size().x, 1, 1e-5f);
}

TEST_F(Scene3D, EveryDemoSceneBuildsCleanly) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Resources::Root() + "/Scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) {
        auto text = Resources::LoadText("Scenes/" + n);
        ASSERT_TRUE(text);
        JsonDocument doc = JsonDocument::Parse(*text);
        ASSERT_TRUE(doc.IsValid()) << n;
        SceneLook::Build(n, doc.Root());
        EXPECT_TRUE(problems.empty()) << n << ": " << (problems.empty() ? "" : problems[0]);
        problems.clear();
    }
}

TEST_F(Scene3D, TheLoadHookAndTheRenderPassesRunHeadless) {
    SceneManager::ClearHooks();
    SceneLook::Install();
    App::ClearHooks();
    ASSERT_TRUE(engine::Window::Init({"test", 800, 400}, true));
    for (int i = 0; i < 20; ++i) Box({(float)i, 0, 30});
    App::Frame(1.0 / 60);
    const Render3DStats& st = Renderer3D::lastFrame();
    EXPECT_EQ(st.cameras, 1);
    EXPECT_EQ(st.instances, 20);
    EXPECT_EQ(st.drawCalls, 1);
    if (Resources::Exists("Scenes/GP1003")) {
        SceneManager::LoadScene("GP1003");
        App::Frame(1.0 / 60);
        EXPECT_NE(SceneLook::root(), nullptr);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "GP1003");
    }
    engine::Window::Shutdown();
    App::ClearHooks();
    SceneManager::ClearHooks();
}

// The cameras of a frame cull from what its first camera gathered; something made between
// two of them (by a pass) is still seen by the later one, and the next frame sees changes.
TEST_F(Scene3D, TheCamerasOfAFrameSeeWhatIsMadeBetweenThem) {
    App::ClearHooks();
    ASSERT_TRUE(engine::Window::Init({"test", 800, 400}, true));
    cam->targetTexture = RenderTexture::Create(64, 64);  // drawn in the first pass
    Object* o = Object::Create("Screen");
    Camera* screen = o->AddComponent<Camera>();
    screen->farClipPlane = 200;
    for (int i = 0; i < 4; ++i) Box({(float)i, 0, 30});
    bool make = true;
    const int pass = Renderer::AddPass(50, [&] {
        if (make) Box({0, 2, 30});
        make = false;
    });
    App::Frame(1.0 / 60);
    EXPECT_EQ(Renderer3D::lastFrame().instances, 4 + 5);
    EXPECT_EQ(Renderer3D::lastQueue().instanceCount(), 5u) << "the screen camera sees the new box";
    Box({0, -2, 30})->object()->SetActive(false);
    Box({0, 4, 30})->enabled = false;
    Box({1, 4, 30});
    App::Frame(1.0 / 60);
    EXPECT_EQ(Renderer3D::lastFrame().instances, 6 + 6);
    Renderer::RemovePass(pass);
    engine::Window::Shutdown();
    App::ClearHooks();
}

TEST_F(Scene3D, SceneViewerStartsAtTheArrivalAndFlies) {
    Vector3 pos, euler;
    SceneViewer::StartPose(JsonDocument::Parse(R"({
        "ground": [{"center": [0, -0.5, 0], "size": [100, 1, 100]}, {"center": [0, -50, 0], "size": [9, 1, 9]}],
        "points": [{"type": "Monster", "position": [5, 0, 5]}, {"type": "Player", "position": [0, 0, -40]}]})")
                               .Root(),
                           pos, euler);
    // Above and a little behind the arrival point, looking towards the middle.
    EXPECT_NEAR(pos.x, 0, 1e-3f);
    EXPECT_GT(pos.y, 5);
    EXPECT_LT(pos.z, -40);
    EXPECT_NEAR(euler.y, 0, 1e-3f);

    App::ClearHooks();
    Input::Reset();
    Input::Install();
    Object* o = Object::Create("Viewer");
    auto* fly = o->AddComponent<FreeLookCamera>();
    fly->speed = 6;
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.code = Key::W;
    Input::Push(down);
    for (int i = 0; i < 30; ++i) App::Frame(1.0 / 60);
    EXPECT_NEAR(o->transform().position().z, 3, 0.25f);  // half a second at 6 a second
    Input::Reset();
    App::ClearHooks();
    EXPECT_FALSE(SceneViewer::Start("../Secret"));
    EXPECT_FALSE(SceneViewer::Start("NoSuchScene"));
}

TEST_F(Scene3D, MeshTemplateData) {
    Object* o = Templates::Build(JsonDocument::Parse(R"({"name": "Crate", "components": {"mesh":
        {"shape": "cylinder", "size": [2, 3, 2], "offset": [0, 1.5, 0], "color": "#ff8000"}}})").Root(),
                                 nullptr, "test");
    ASSERT_NE(o, nullptr);
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, Mesh::Primitive(PrimitiveType::Cylinder));
    EXPECT_NEAR(r->color.g, 128 / 255.0f, 1e-4f);
    EXPECT_NEAR(r->worldBounds().max().y, 3, 1e-4f);
    // A bad shape is a log line and no mesh, not a crash.
    problems.clear();
    Object* bad = Templates::Build(
        JsonDocument::Parse(R"({"name": "Bad", "components": {"mesh": {"shape": "torus"}}})").Root(), nullptr, "test");
    if (bad) {
        EXPECT_EQ(bad->GetComponent<MeshRenderer>(), nullptr);
    }
    EXPECT_FALSE(problems.empty());
}

}  // namespace
