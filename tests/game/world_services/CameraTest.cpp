// The orbit camera: distance and angle, stop rules, shake and viewport, the world tap.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/screens/items/UI_ConfirmChestUI.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/story/GameEvent.h"
#include "game/world/BoxCtrl.h"
#include "game/world/NPCCtrl.h"

using engine::Object;
using engine::Vector3;

namespace {

// CameraCtrl, the screens and the global flags keep their state in statics. Reset gives them known
// values before and after each test, or a leftover such as m_isDying would silently block the taps
// of the next one.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        focus = engine::Templates::Instantiate("CameraFocus");
        ASSERT_NE(focus, nullptr);
        Frame();  // starts the camera
        ASSERT_NE(CameraCtrl::m_camera, nullptr);
        camera = CameraCtrl::m_camera;
        ASSERT_EQ(CameraCtrl::m_focus, &focus->transform());
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        engine::World::Clear();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        // A fixed seed makes the shake draw the same offsets on every run. The lower limit on the
        // jitter in the shake test relies on that.
        engine::Random::Seed(3);
        // Game time is set by hand: a frame counts as 1/60 s however long it really takes, so 30
        // frames are half a second of shake.
        engine::Time::deltaTime = 1.0f / 60;
        CameraCtrl::m_cameraDis = 15;
        CameraCtrl::m_cameraShakeTime = 0;
        CameraCtrl::m_cameraShakeType = 0;
        CameraCtrl::m_resetCamera = false;
        CameraCtrl::m_frameTime = 0;
        CameraCtrl::m_moving = CameraCtrl::m_rotating = false;
        GlobalCtrl::m_isInUI = GlobalCtrl::m_isOutOfUI = false;
        GlobalCtrl::m_dicNPC.clear();
        GameEvent::m_isExecuting = false;
        Player::m_isDying = false;
        NetworkPlayer::m_isMultiPlayer = false;
        UI_AttributeUI::m_openType = -1;
        UI_AttributeUI::m_npc.reset();
        UI_AttributeUI::m_monster.reset();
        UI_AttributeUI::m_monsterCtrl.Reset(nullptr);
        UI_AttributeUI::m_summonCtrl.Reset(nullptr);
        UI_ConfirmChestUI::m_boxCtrl.Reset(nullptr);
    }

    // One frame by hand, and the order matters. Events pushed before the call are picked up first,
    // new components are started before their first update, the late update sees what the update
    // moved, and destroyed objects go last.
    static void Frame() {
        engine::Input::BeginFrame();
        engine::World::RunStarts();
        engine::World::RunUpdate();
        engine::World::RunLateUpdate();
        engine::World::ProcessDestroys();
    }

    // Relative to the parent, so moving or turning the focus leaves it unchanged and only a new
    // placement shows.
    Vector3 LocalPos() const { return CameraCtrl::m_transform->localPosition(); }

    // Neither pointer is owned here. Both objects belong to engine::World and are gone once Reset
    // clears it.
    Object* focus = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, DistanceClampedAngleUnclamped) {
    // The cases lie on a straight line that starts at 0.92 radians for distance 8 and falls by
    // 0.035 per unit: 0.92 - 7 x 0.035 = 0.675 at 15, and 0.92 - 10 x 0.035 = 0.57 at 18.
    struct Case {
        float dis, angle;
    } cases[] = {{8, 0.92f}, {15, 0.675f}, {18, 0.57f}};
    for (const auto& c : cases) EXPECT_NEAR(CameraCtrl::GetVerticalAngle(c.dis), c.angle, 1e-5f) << c.dis;

    // The sum is clamped to 8..18 on each call: 15 - 20 = -5 becomes 8, 8 + 2.5 = 10.5 is kept,
    // and 10.5 + 30 = 40.5 becomes 18.
    CameraCtrl::AddCameraDis(-20);
    EXPECT_EQ(CameraCtrl::m_cameraDis, 8);
    CameraCtrl::AddCameraDis(2.5f);
    EXPECT_EQ(CameraCtrl::m_cameraDis, 10.5f);
    CameraCtrl::AddCameraDis(30);
    EXPECT_EQ(CameraCtrl::m_cameraDis, 18);
    CameraCtrl::InitCameraDis();
    EXPECT_EQ(CameraCtrl::m_cameraDis, 15);
}

TEST_F(CameraTest, FollowsTheFocusAtItsDistanceAndAngle) {
    focus->transform().SetPosition({10, 2, -4});
    focus->transform().SetEulerAngles({0, 90, 0});
    for (float dis : {8.0f, 15.0f, 18.0f}) {
        CameraCtrl::m_cameraDis = dis;
        Frame();
        // The angle is measured from the vertical, so the cosine gives the height and the sine the
        // way back. At distance 8 that is about 4.85 up and 6.36 behind. A larger distance has a
        // smaller angle, so the view gets steeper as it moves away.
        float theta = CameraCtrl::GetVerticalAngle(dis);
        Vector3 local = LocalPos();
        EXPECT_NEAR(local.x, 0, 1e-4f);
        EXPECT_NEAR(local.y, dis * std::cos(theta), 1e-4f);
        EXPECT_NEAR(local.z, -dis * std::sin(theta), 1e-4f);
        // Looks at the focus, one unit up.
        Vector3 toTarget = (Vector3{10, 3, -4} - CameraCtrl::m_transform->position()).Normalized();
        Vector3 fwd = CameraCtrl::m_transform->forward();
        // Both vectors have unit length, so a dot product of 1 means the same direction.
        EXPECT_NEAR(Vector3::Dot(fwd, toTarget), 1, 1e-4f) << dis;
    }
    // Behind the focus: turned 90 degrees, "behind" is -x.
    EXPECT_LT(CameraCtrl::m_transform->position().x, 10 - 1);

    // A damaged distance (from a save) is kept in range when placing.
    CameraCtrl::m_cameraDis = std::nanf("");
    Frame();
    // NaN fails every ordered comparison and so has no nearest limit. It falls back to the default
    // 15, while a plain number out of range goes to the limit it passed.
    EXPECT_EQ(CameraCtrl::m_cameraDis, 15);
    CameraCtrl::m_cameraDis = 1000;
    Frame();
    EXPECT_EQ(CameraCtrl::m_cameraDis, 18);
}

TEST_F(CameraTest, StopRules) {
    const Vector3 placed = LocalPos();
    // With the distance changed from 15 to 8, a placement would move the camera. Unchanged
    // coordinates therefore prove that the frame skipped it, and the last check shows that the new
    // distance was only waiting.
    CameraCtrl::m_cameraDis = 8;
    GlobalCtrl::m_isInUI = true;
    Frame();
    EXPECT_EQ(LocalPos(), placed);  // a screen is open

    GlobalCtrl::m_isInUI = false;
    // The test sets this flag but never clears it; the frames do. Otherwise the last check would
    // find the camera still held.
    GlobalCtrl::m_isOutOfUI = true;  // the frame after the screen closed
    Frame();
    EXPECT_EQ(LocalPos(), placed);

    GameEvent::m_isExecuting = true;
    Frame();
    EXPECT_EQ(LocalPos(), placed);

    GameEvent::m_isExecuting = false;
    Frame();
    EXPECT_NE(LocalPos(), placed);
}

TEST_F(CameraTest, ShakeAmplitudeByTypeAndDistance) {
    // The amplitude is a strength divided by the distance, then clamped to 0.01..0.1. The strength
    // is 0.1 for type 0 and for unknown types, 0.3 for type 1 and 0.6 for type 2, so type 2 at 8
    // gives 0.075. Distance 5 lies below the normal range and is set directly, because within the
    // range even the strongest shake stays under the maximum.
    struct Case {
        int type;
        float dis, amplitude;
    } cases[] = {
        {0, 15, 0.01f},    // 0.0067 raised to the minimum
        {1, 15, 0.02f},    {2, 15, 0.04f},  {2, 8, 0.075f}, {1, 8, 0.0375f},
        {7, 8, 0.0125f},   // an unknown type is weak
        {2, 5, 0.1f},      // the maximum
    };
    for (const auto& c : cases) {
        CameraCtrl::m_cameraDis = c.dis;
        EXPECT_NEAR(CameraCtrl::GetShakeAmplitude(c.type), c.amplitude, 1e-6f) << c.type << " at " << c.dis;
    }
}

TEST_F(CameraTest, ShakeJittersWithinAmplitudeThenRestoresTheViewport) {
    // Differs from the full screen in all four values, so the restored viewport cannot be mistaken
    // for a default or for the full-size one used while shaking.
    const engine::Rect original{0.1f, 0.05f, 0.8f, 0.9f};
    camera->rect = original;
    CameraCtrl::m_cameraDis = 8;
    Frame();
    const Vector3 placed = LocalPos();

    CameraCtrl::Shake(0.5f, 2);
    // The strength of type 2 over the distance at which the shake starts: 0.075.
    const float a = 0.6f / 8;
    float maxX = 0, maxY = 0;
    int jitters = 0;
    engine::Rect last = camera->rect;
    CameraCtrl::m_cameraDis = 12;  // not applied while shaking
    // 29 frames are 0.483 s, just short of the 0.5 s asked for, so the shake is still running at
    // every check in the loop.
    for (int i = 0; i < 29; ++i) {
        Frame();
        EXPECT_TRUE(CameraCtrl::m_resetCamera);
        const engine::Rect r = camera->rect;
        // The viewport keeps its offset between two jitters, so only frames that change it are
        // counted.
        if (!(r == last)) {
            ++jitters;
            EXPECT_EQ(r.width, 1);
            EXPECT_EQ(r.height, 1);
            EXPECT_LE(std::fabs(r.x), a + 1e-6f);
            EXPECT_LE(std::fabs(r.y), a + 1e-6f);
            maxX = std::max(maxX, std::fabs(r.x));
            maxY = std::max(maxY, std::fabs(r.y));
            last = r;
        }
        EXPECT_EQ(LocalPos(), placed);
    }
    // 20 changes a second: every fourth frame at 60 fps, about 7 in 0.5 s.
    EXPECT_GE(jitters, 5);
    EXPECT_LE(jitters, 9);
    // Guards against a shake too small to notice: at least one offset must exceed 0.4 x 0.075 =
    // 0.03.
    EXPECT_GT(std::max(maxX, maxY), a * 0.4f);

    // A few frames more than the one that is due, so that rounding in the summed frame times does
    // not matter. The camera is then placed at distance 12, which is why its position differs from
    // the one taken at 8.
    for (int i = 0; i < 3; ++i) Frame();  // shake over: restored, then placed again
    EXPECT_EQ(camera->rect, original);
    EXPECT_FALSE(CameraCtrl::m_resetCamera);
    EXPECT_NE(LocalPos(), placed);
}

TEST_F(CameraTest, SecondShakeKeepsTheFirstSavedViewport) {
    const engine::Rect original{0, 0, 1, 1};
    camera->rect = original;
    CameraCtrl::Shake(0.2f, 0);
    // Six frames are 0.1 s, half of the first shake, so the second call arrives while the viewport
    // is shifted. Saving it at that moment would make the shift permanent.
    for (int i = 0; i < 6; ++i) Frame();
    CameraCtrl::Shake(0.2f, 1);  // the viewport is shifted now: not saved
    EXPECT_EQ(CameraCtrl::m_cameraShakeType, 1);
    EXPECT_EQ(CameraCtrl::m_cameraRect, original);
    // 20 frames are 0.33 s, enough for the second shake of 0.2 s to run out.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(camera->rect, original);
}

TEST_F(CameraTest, ScreensSeeTheSavedViewportAndPauseTheShake) {
    const engine::Rect original{0, 0, 1, 1};
    CameraCtrl::Shake(1, 2);
    // Long enough for at least one jitter, which comes about every fourth frame. The ASSERT makes
    // sure there is a shifted viewport to put back.
    for (int i = 0; i < 6; ++i) Frame();
    ASSERT_FALSE(camera->rect == original);
    CameraCtrl::CheckScreenRect();
    EXPECT_EQ(camera->rect, original);

    GlobalCtrl::m_isInUI = true;
    // The remaining time must stand still while a screen is open, so the shake goes on after it
    // and does not run out unseen.
    float left = CameraCtrl::m_cameraShakeTime;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(CameraCtrl::m_cameraShakeTime, left);
}

// The world tap: one body in front of the camera, where it looks.
class CameraTapTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the
        // setup would go on with a camera that may be null.
        if (HasFatalFailure()) return;
        Frame();  // placed
    }

    // The bodies stand on the same spot in the middle of the picture, so a test has to deactivate
    // one before it taps the next. The tag and the component are chosen separately, which lets a
    // test pair them wrongly on purpose.
    template <typename T>
    T* Body(const char* tag) {
        Object* obj = Object::Create(std::string("Body") + tag);
        obj->SetTag(tag);
        obj->transform().SetPosition({0, 1, 0});  // the camera looks here
        obj->AddComponent<engine::SphereCollider>()->SetRadius(0.8f);
        return obj->AddComponent<T>();
    }

    void Tap() {
        // The camera itself is asked where the body appears, so the tap does not depend on the
        // screen size.
        Vector3 screen = camera->WorldToScreenPoint({0, 1, 0});
        engine::InputEvent down;
        down.kind = engine::InputEvent::Kind::MouseDown;
        down.code = 0;
        down.position = {screen.x, screen.y};
        engine::InputEvent up = down;
        up.kind = engine::InputEvent::Kind::MouseUp;
        // Press and release are queued together, so the single frame that follows sees a complete
        // tap with no movement in between.
        engine::Input::Push(down);
        engine::Input::Push(up);
        Frame();
        // The card that opened covers the world: close it, so the next tap reaches the world.
        if (UI_AttributeUI::m_UI && UI_AttributeUI::m_UI->IsCurrentUI()) {
            // Closing takes some frames, and the tap after a closed screen is ignored, so half a
            // second is run before returning. The static fields of the card, such as m_openType
            // and m_npc, keep their values, and the tests read them after Tap.
            UI_AttributeUI::m_UI->ButtonClosePress();
            for (int i = 0; i < 30; ++i) Frame();
        }
        if (UI_ConfirmChestUI::m_UI && UI_ConfirmChestUI::m_UI->IsCurrentUI()) {
            UI_ConfirmChestUI::m_UI->ButtonClosePress();
            for (int i = 0; i < 30; ++i) Frame();
        }
    }
};

TEST_F(CameraTapTest, EachTagReachesItsCard) {
    auto npc = std::make_shared<NPC>();
    npc->m_id = "N1";
    auto monster = std::make_shared<Monster>();
    monster->m_id = "M1";
    auto fellowNPC = std::make_shared<NPC>();
    fellowNPC->m_id = "N2";
    // Only N2 is in the table. A fellow is found there by its id, while the NPC and the monster
    // come straight from their controllers.
    GlobalCtrl::m_dicNPC["N2"] = fellowNPC;

    {
        auto* ctrl = Body<NPCCtrl>("NPC");
        ctrl->m_npc = npc;
        Tap();
        EXPECT_EQ(UI_AttributeUI::m_openType, 1);
        EXPECT_EQ(UI_AttributeUI::m_npc, npc);
        // Makes room for the next body, which stands on the same spot.
        ctrl->object()->SetActive(false);
    }
    {
        auto* ctrl = Body<CommonMonsterCtrl>("Monster");
        ctrl->m_monster = monster;
        Tap();
        EXPECT_EQ(UI_AttributeUI::m_openType, 2);
        EXPECT_EQ(UI_AttributeUI::m_monster, monster);
        EXPECT_EQ(UI_AttributeUI::m_monsterCtrl.Get(), ctrl);
        ctrl->object()->SetActive(false);
    }
    {
        auto* box = Body<BoxCtrl>("Chest");
        Tap();
        EXPECT_EQ(UI_ConfirmChestUI::m_boxCtrl.Get(), box);
        EXPECT_NE(UI_ConfirmChestUI::m_UI, nullptr);  // the question opened
        box->object()->SetActive(false);
    }
    {
        auto* summon = Body<SummonCtrl>("Summon");
        // Type 2 opens the card of the summon itself. Type 3 is a fellow and goes through
        // m_summonID and m_dicNPC instead, so it ends up with open type 1, the same as an NPC.
        summon->m_type = 2;
        Tap();
        EXPECT_EQ(UI_AttributeUI::m_openType, 3);
        EXPECT_EQ(UI_AttributeUI::m_summonCtrl.Get(), summon);

        // A fellow shows its NPC's card; one the tables lack shows nothing.
        summon->m_type = 3;
        summon->m_summonID = "N2";
        Tap();
        EXPECT_EQ(UI_AttributeUI::m_openType, 1);
        EXPECT_EQ(UI_AttributeUI::m_npc, fellowNPC);
        summon->m_summonID = "N404";
        // The tap before left 1 here. Only after this reset does an unchanged -1 prove that the
        // unknown id opened nothing.
        UI_AttributeUI::m_openType = -1;
        Tap();
        EXPECT_EQ(UI_AttributeUI::m_openType, -1);
        summon->object()->SetActive(false);
    }
    {
        auto* hero = Body<PlayerCtrl>("Player");
        NetworkPlayer::m_isMultiPlayer = true;  // in a room: nothing
        Tap();
        // Still the -1 from the summon step. A step added in between that opens a card would need
        // another reset.
        EXPECT_EQ(UI_AttributeUI::m_openType, -1);
        NetworkPlayer::m_isMultiPlayer = false;
        Tap();
        EXPECT_EQ(UI_AttributeUI::m_openType, 0);
        hero->object()->SetActive(false);
    }
    {
        // The component is a complete NPCCtrl with its NPC, so only the missing tag can stop the
        // card. The field is reset first because the fellow's card had filled it.
        Body<NPCCtrl>("Untagged")->m_npc = npc;
        UI_AttributeUI::m_npc.reset();
        Tap();
        EXPECT_EQ(UI_AttributeUI::m_npc, nullptr);
    }
}

// One NPC stays active throughout, and each step adds a single obstacle. The last tap does reach
// it, which proves that the earlier ones failed because of the obstacle and not for want of a hit.
TEST_F(CameraTapTest, ReleasesThatOpenNothing) {
    auto npc = std::make_shared<NPC>();
    Body<NPCCtrl>("NPC")->m_npc = npc;

    // The release that ends a drag of the stick or the camera.
    CameraCtrl::m_moving = true;
    Tap();
    EXPECT_EQ(UI_AttributeUI::m_npc, nullptr);
    // The release uses up the drag flag, so a drag costs one tap and not the ones after it. The
    // same holds for m_rotating.
    EXPECT_FALSE(CameraCtrl::m_moving);
    CameraCtrl::m_rotating = true;
    Tap();
    EXPECT_EQ(UI_AttributeUI::m_npc, nullptr);
    EXPECT_FALSE(CameraCtrl::m_rotating);

    // A selected widget other than the two controls.
    Object* button = Object::Create("SomeButton");
    engine::EventSystem::SetSelected(button);
    Tap();
    EXPECT_EQ(UI_AttributeUI::m_npc, nullptr);

    // The dying hero.
    engine::EventSystem::SetSelected(nullptr);
    // The selection has been cleared, so the dying hero is the only thing left that can block this
    // tap.
    Player::m_isDying = true;
    Tap();
    EXPECT_EQ(UI_AttributeUI::m_npc, nullptr);
    Player::m_isDying = false;

    // The tap that closed a screen selects nothing behind it.
    GlobalCtrl::m_isOutOfUI = true;
    // Not cleared by hand afterwards: the frame inside Tap uses the flag up, and the final tap
    // depends on that.
    Tap();
    EXPECT_EQ(UI_AttributeUI::m_npc, nullptr);

    // With the stick selected it goes through.
    Object* stick = Object::Create("MoveCtrl");
    // This is a bare object, so the stick can only be recognised by its name. The equally bare
    // SomeButton above blocks the tap.
    engine::EventSystem::SetSelected(stick);
    Tap();
    EXPECT_EQ(UI_AttributeUI::m_npc, npc);
}

TEST(CameraRigs, TemplatesBuildTheirRigs) {
    engine::World::Clear();
    Object* mini = engine::Templates::Instantiate("CameraMiniMap");
    ASSERT_NE(mini, nullptr);
    Object* preview = engine::Templates::Instantiate("PlayerModelDisplay");
    ASSERT_NE(preview, nullptr);
    // The static pointers are filled when the components start, so they can be checked after this
    // call without running a whole frame.
    engine::World::RunStarts();
    EXPECT_EQ(CameraMiniMapCtrl::m_transform, &mini->transform());
    ASSERT_NE(CameraMiniMapCtrl::m_transformCamera, nullptr);
    EXPECT_TRUE(CameraMiniMapCtrl::m_transformCamera->IsChildOf(&mini->transform()));
    EXPECT_TRUE(mini->keepAcrossLoads());
    // The minimaps show the markers under the bodies, and no particle specks.
    Object* whole = engine::Templates::Instantiate("CameraMiniMapTotal");
    ASSERT_NE(whole, nullptr);
    // The camera of the small map sits on a child of its rig, while the total map has it on the
    // root object. Both must show the same layers.
    for (Object* o : {CameraMiniMapCtrl::m_transformCamera->object(), whole}) {
        auto* cam = o->GetComponent<engine::Camera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(cam->Sees(engine::Layers::kMiniMap));
        EXPECT_TRUE(cam->Sees(engine::Layers::kDefault));
        EXPECT_FALSE(cam->effects);
    }
    auto* display = preview->GetComponent<PlayerDisplayCtrl>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->m_camera, nullptr);
    // The preview camera starts switched off and waits for ShowCamera.
    EXPECT_FALSE(display->m_camera->object()->activeSelf());
    engine::World::Clear();
    // The static pointer must be emptied along with the world, or it would point at a destroyed
    // transform.
    EXPECT_EQ(CameraMiniMapCtrl::m_transform, nullptr);
}

TEST(CameraRigs, PreviewShowsAndHides) {
    engine::World::Clear();
    // No rig exists yet and the test builds none: the call creates it and sets m_instance at once,
    // before any frame has run.
    PlayerDisplayCtrl::ShowCamera(PlayerCareer::Mage);
    ASSERT_NE(PlayerDisplayCtrl::m_instance, nullptr);
    Object* rig = PlayerDisplayCtrl::m_instance->object();
    EXPECT_EQ(rig->transform().position(), (Vector3{0, -600, 0}));
    EXPECT_TRUE(rig->keepAcrossLoads());
    EXPECT_TRUE(PlayerDisplayCtrl::m_instance->m_camera->object()->activeSelf());
    PlayerDisplayCtrl::ShowCamera(PlayerCareer::Warrior);  // the same rig again
    EXPECT_EQ(PlayerDisplayCtrl::m_instance->object(), rig);
    PlayerDisplayCtrl::HideCamera();
    // Hiding switches off only the object of the camera. The rig and m_instance stay, ready for
    // the next ShowCamera.
    EXPECT_FALSE(PlayerDisplayCtrl::m_instance->m_camera->object()->activeSelf());
    engine::World::Clear();
    EXPECT_EQ(PlayerDisplayCtrl::m_instance, nullptr);
}

}  // namespace
