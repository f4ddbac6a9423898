// The whole-scene minimap camera and its per-scene asset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Binary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/core/GlobalCtrl.h"

namespace {

namespace fs = std::filesystem;

// Checks that GlobalCtrl places its minimap camera from a per-scene file of ten floats, and that
// an unusable file leaves the last good placement alone. The fixture points the resource root at a
// temporary folder, where WriteAsset puts the files a test needs, and gathers every message above
// Info in logs, which is how a refusal shows. The world is cleared around each test, so a test
// that needs the camera calls InitMiniMapCamera before RefreshMiniMapCamera.
class MiniMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Clear();
        oldRoot = engine::Resources::Root();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("zarn_minimap_" + std::to_string(::getpid()));
        fs::create_directories(dir / "SceneMiniMap");
        engine::Resources::SetRoot(dir.string());
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                if (l != engine::LogLevel::Info) static_cast<MiniMapTest*>(self)->logs.emplace_back(m);
            },
            this);
    }
    void TearDown() override {
        // The sink holds a bare pointer to this fixture, so it is taken out before the fixture
        // goes away.
        engine::SetLogSink(nullptr, nullptr);
        engine::Resources::SetRoot(oldRoot);
        engine::World::Clear();
        fs::remove_all(dir);
    }

    void WriteAsset(const std::string& scene, std::initializer_list<float> values, const std::string& extra = "") {
        engine::BinaryWriter w;
        for (float v : values) w.WriteFloat(v);
        w.WriteBytes(extra);
        ASSERT_TRUE(engine::WriteFileAtomic((dir / "SceneMiniMap" / (scene + ".bytes")).string(), w.bytes()));
    }

    std::string oldRoot;
    fs::path dir;
    std::vector<std::string> logs;
};

TEST_F(MiniMapTest, AssetAppliedExactly) {
    GlobalCtrl::InitMiniMapCamera();
    engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_TRUE(cam->object()->keepAcrossLoads());
    GlobalCtrl::InitMiniMapCamera();  // once only
    EXPECT_EQ(GlobalCtrl::m_cameraMiniMap.Get(), cam);

    // A rotation that is not unit length, and bytes after the tenth value.
    WriteAsset("Town", {12.5f, 80, -3.25f, 0.6f, 0.1f, -0.2f, 0.9f, 42.5f, 0.5f, 250}, "trailing bytes");
    // The ten values are read in order: position (3), rotation (4), orthographic size, near plane,
    // far plane. The rotation's squared length is 1.22, so normalising it on the way would fail
    // the exact comparison below.
    GlobalCtrl::RefreshMiniMapCamera("Town");
    EXPECT_EQ(cam->transform().position(), (engine::Vector3{12.5f, 80, -3.25f}));
    EXPECT_EQ(cam->transform().rotation(), (engine::Quaternion{0.6f, 0.1f, -0.2f, 0.9f}));
    EXPECT_EQ(cam->orthographicSize, 42.5f);
    EXPECT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_EQ(cam->farClipPlane, 250);
    EXPECT_TRUE(logs.empty());
}

TEST_F(MiniMapTest, BadAssetsLeaveTheCameraAndLog) {
    GlobalCtrl::InitMiniMapCamera();
    engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get();
    ASSERT_NE(cam, nullptr);
    WriteAsset("Good", {1, 2, 3, 0, 0, 0, 1, 10, 0.3f, 100});
    GlobalCtrl::RefreshMiniMapCamera("Good");
    ASSERT_TRUE(logs.empty());

    const float inf = std::numeric_limits<float>::infinity();
    WriteAsset("Short", {1, 2, 3, 0, 0, 0, 1, 10, 0.3f});  // 36 bytes
    // Full length, so here it is the value that has to be refused and not the size.
    WriteAsset("Infinite", {inf, 2, 3, 0, 0, 0, 1, 10, 0.3f, 100});
    for (const char* scene : {"Short", "Infinite", "Missing", "../Good"}) {
        // Cleared for each scene, so one scene's message cannot pass for the next one's.
        logs.clear();
        GlobalCtrl::RefreshMiniMapCamera(scene);
        EXPECT_EQ(cam->transform().position(), (engine::Vector3{1, 2, 3})) << scene;
        EXPECT_EQ(cam->orthographicSize, 10) << scene;
        EXPECT_FALSE(logs.empty()) << scene;
    }

    // Without the camera there is nothing to place.
    engine::World::Clear();
    // Good's file is still on disk, so a message now can only come from the lost camera.
    logs.clear();
    GlobalCtrl::RefreshMiniMapCamera("Good");
    EXPECT_FALSE(logs.empty());
}

}  // namespace
