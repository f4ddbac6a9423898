// The camera in the demo city through the real frame loop: it follows a moving focus at
// its distance and angle, shakes and comes back, and a tap on an NPC standing at today's
// point opens that NPC's card.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/world/WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/content/NPC.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/story/GameEvent.h"
#include "game/world/NPCCtrl.h"
#include "game/world/PosCtrl.h"
#include "game/world/PosInfo.h"

using engine::Object;
using engine::Vector3;

namespace {

// Stands in for the hero: moves the focus every frame, before the camera runs.
class FocusMover : public engine::Behaviour {
public:
    // In units per second, since Update scales it by deltaTime: 30 frames of 1/60 s move the focus
    // by about (1, 0, 0.5).
    Vector3 velocity{2, 0, 1};
    void Update() override {
        transform().SetPosition(transform().position() + velocity * engine::Time::deltaTime);
    }
};

// Runs each test against the loaded scene GP1001 with a live CameraFocus object. Much of the state
// is static and outlives a test, so SetUp resets it before loading and TearDown empties the world,
// the navmesh and the hooks for the next test.
class CitySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallWorldSystems();
        engine::Input::Install();
        engine::Random::Seed(11);
        GlobalCtrl::m_isInUI = GlobalCtrl::m_isOutOfUI = false;
        GameEvent::m_isExecuting = false;
        Player::m_isDying = false;
        // The follow test counts on this start value: it expects a distance of 15, then 15 - 7 = 8
        // after zooming in.
        CameraCtrl::m_cameraDis = 15;
        CameraCtrl::m_cameraShakeTime = 0;
        CameraCtrl::m_resetCamera = false;

        engine::SceneManager::LoadScene("GP1001");
        Frames(1);
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "GP1001");
        ASSERT_TRUE(engine::NavMesh::IsReady());
        focus = engine::Templates::Instantiate("CameraFocus");
        // A fatal failure in SetUp skips the test body, so the tests can use focus and, after the
        // check below, m_camera without testing for null.
        ASSERT_NE(focus, nullptr);
        Frames(1);
        ASSERT_NE(CameraCtrl::m_camera, nullptr);
    }
    void TearDown() override {
        PosCtrl::ClearAll();
        engine::World::Clear();
        engine::NavMesh::Clear();
        engine::App::ClearHooks();
        engine::SceneManager::ClearHooks();
    }
    // Steps the whole loop by a fixed 1/60 s, so results don't depend on real time; 30 frames are
    // half a second.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::App::Frame(1.0 / 60);
    }
    // Where the camera must be for the focus as it is now.
    Vector3 Expected() const {
        // The angle is measured from the vertical: cos gives the height and sin the distance
        // behind. At d = 8 and t = 0.92 the offset is about 4.85 up and 6.36 back, and its length
        // stays d. TransformPoint turns it with the focus.
        float d = CameraCtrl::m_cameraDis, t = CameraCtrl::GetVerticalAngle(d);
        return focus->transform().TransformPoint({0, d * std::cos(t), -d * std::sin(t)});
    }

    Object* focus = nullptr;
};

TEST_F(CitySceneTest, FollowsTheMovingFocusAndShakes) {
    focus->transform().SetPosition(GlobalCtrl::GetNavMeshPoint({0, 0, 0}, 50));
    // A yaw other than 0 makes the check fail if the camera ignores the rotation of the focus.
    focus->transform().SetEulerAngles({0, 30, 0});
    focus->AddComponent<FocusMover>();
    Frames(30);
    engine::Transform* cam = CameraCtrl::m_transform;
    // The focus moves about 0.037 per frame, so a camera lagging one frame behind would miss this
    // tolerance.
    EXPECT_LT(Vector3::Distance(cam->position(), Expected()), 1e-3f);
    EXPECT_NEAR(Vector3::Distance(cam->position(), focus->transform().position()), 15, 1e-3f);

    // Zoom in: lower and closer.
    CameraCtrl::AddCameraDis(-7);
    Frames(1);
    EXPECT_LT(Vector3::Distance(cam->position(), Expected()), 1e-3f);
    // The angle is a literal here, about 4.85 in height, because Expected() takes it from
    // GetVerticalAngle and would follow any change made there.
    EXPECT_NEAR(cam->localPosition().y, 8 * std::cos(0.92f), 1e-3f);

    // A strong shake: the picture jitters, then the viewport comes back.
    const engine::Rect before = CameraCtrl::m_camera->rect;
    CameraCtrl::Shake(0.5f, 2);
    bool moved = false;
    // These 30 frames span 0.5 s. One differing frame is enough, so a frame whose jitter happens
    // to be zero does no harm.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        moved = moved || !(CameraCtrl::m_camera->rect == before);
    }
    EXPECT_TRUE(moved);
    Frames(3);
    // Compared exactly: the saved viewport has to be restored, not merely approached.
    EXPECT_EQ(CameraCtrl::m_camera->rect, before);
    EXPECT_LT(Vector3::Distance(cam->position(), Expected()), 1e-3f);
}

TEST_F(CitySceneTest, TapOpensTheCardOfAnNPCAtTodaysPoint) {
    ModManager::m_state = 0;
    // Cleared first so that the assertion after loading reports only an error from these tables.
    GlobalCtrl::m_contentError.reset();
    GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    GlobalCtrl::InitAllDictionaryThread();
    ASSERT_FALSE(GlobalCtrl::m_contentError);
    Player::Clear();
    Player::ClearRuntimeData();
    // Chooses today's m_isShow and m_posID for the loop below, so it has to follow the loading of
    // the tables.
    GlobalCtrl::RefreshOneDay();
    PosCtrl::GetScenePos("GP1001");

    // Place loading puts a body on the point of each NPC shown today.
    auto city = GlobalCtrl::m_dicPlace.at("GP1001");
    std::shared_ptr<NPC> target;
    Vector3 targetPos;
    for (const auto& npc : city->m_listNPC) {
        // A hidden NPC can still carry the m_posID of an earlier day, so it gets no body.
        if (!npc->m_isShow) continue;
        auto it = PosCtrl::m_dicNPCPos.find(npc->m_posID);
        ASSERT_NE(it, PosCtrl::m_dicNPCPos.end()) << npc->m_posID;
        Object* body = Object::Create("NPC" + npc->m_id);
        body->SetTag("NPC");
        Vector3 p = GlobalCtrl::GetNavMeshPoint(it->second->m_pos, 2);
        body->transform().SetPosition(p);
        auto* col = body->AddComponent<engine::CapsuleCollider>();
        // The capsule is centred 1 above the ground point, the same height the tap aims at below.
        col->SetCenter({0, 1, 0});
        col->SetRadius(0.4f);
        body->AddComponent<NPCCtrl>()->m_npc = npc;
        // Takes the first shown NPC with several possible points, so its place depends on today's
        // draw and not on a fixed position.
        if (!target && npc->m_listPosID.size() > 1) {
            target = npc;
            targetPos = p;
        }
    }
    ASSERT_NE(target, nullptr);

    // Focus on the NPC, then tap where its body shows on screen.
    focus->transform().SetPosition(targetPos);
    // Lets the camera catch up with the focus before the point is projected; a screen position
    // taken earlier would belong to the old view.
    Frames(2);
    Vector3 screen = CameraCtrl::m_camera->WorldToScreenPoint(targetPos + Vector3{0, 1, 0});
    // A point behind the camera has no usable screen position to tap.
    ASSERT_GT(screen.z, 0);
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::MouseDown;
    e.position = {screen.x, screen.y};
    // Press and release are both queued before the single frame below, which has to handle them as
    // one tap.
    engine::Input::Push(e);
    e.kind = engine::InputEvent::Kind::MouseUp;
    engine::Input::Push(e);
    // Emptied so that an NPC left from earlier can't pass the check.
    UI_AttributeUI::m_npc.reset();
    Frames(1);
    EXPECT_EQ(UI_AttributeUI::m_npc, target) << (UI_AttributeUI::m_npc ? UI_AttributeUI::m_npc->m_id : "nothing");
}

}  // namespace
