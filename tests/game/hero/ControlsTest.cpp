// The HUD's controls as a player uses them: fingers (or the left mouse button) on the
// stick, the attack button and the camera area, the game pad's axes, and the keyboard
// and mouse bindings that drive the same controls.
#include <cmath>

#include "HeroFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/UI_GameUI.h"
#include "game/hero/UI_XBoxUI.h"
#include "game/hero/XBox.h"

using engine::InputEvent;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// Puts the HUD over a hero from HeroFixture and plays it through the input layer: the helpers push
// events, Frames lets the game act on them, and the checks read the state of the controls, the
// hero and the camera. A check made before the next Frames call would still see the state from
// before the event.
class ControlsTest : public HeroFixture {
protected:
    void SetUp() override {
        withMedia = true;
        HeroFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this stops before
        // hero is used.
        if (HasFatalFailure()) return;
        hud = engine::Templates::Instantiate("UIPrefab/GameUI");
        ASSERT_NE(hud, nullptr);
        UI_GameUI::ShowUI();
        // Hero and camera both start out facing +z, so the tests can read "forward" as world +z
        // and "right" as +x.
        hero->SetForward({0, 0, 1});
        CameraCtrl::m_focus->SetRotation(engine::Quaternion::Identity());
        Frames(2);
        move = MoveControl::m_instance;
        ASSERT_NE(move, nullptr);
    }
    void TearDown() override {
        // m_UI is null when SetUp stopped before the HUD existed. The HUD is destroyed while the
        // world of the base fixture still stands.
        if (UI_GameUI::m_UI) engine::Object::Destroy(UI_GameUI::m_UI->object());
        HeroFixture::TearDown();
        engine::App::Shutdown();
    }
    // Finger numbers tell touches apart: a move or lift must carry the number of its press, and a
    // second touch needs another one.
    static void Push(InputEvent::Kind kind, Vector2 pos, int64_t finger = 1) {
        InputEvent e;
        e.kind = kind;
        e.position = pos;
        e.finger = finger;
        engine::Input::Push(e);
    }
    static void Axis(const char* name, float v) {
        InputEvent e;
        e.kind = InputEvent::Kind::PadAxis;
        e.text = name;
        e.value = v;
        engine::Input::Push(e);
    }
    // One down event holds the key over all following frames until its up event, so each press
    // needs a matching release.
    static void Key(int code, bool down) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.code = code;
        engine::Input::Push(e);
    }
    // The path starts at the HUD's root and must name an existing object with a RectTransform, as
    // neither lookup is checked.
    Vector2 Center(const char* path) const {
        engine::Transform* t = hud->transform().Find(path);
        return RectTransform::Of(*t)->ScreenCenter();
    }
    engine::Object* hud = nullptr;
    MoveControl* move = nullptr;
};
}  // namespace

TEST_F(ControlsTest, StickDeadZoneWalksThenRunsWithTheKnobClamped) {
    // The ring centres itself where the finger lands, so every distance below is measured from
    // this point.
    const Vector2 press{300, 300};
    Push(InputEvent::Kind::FingerDown, press);
    Frames(1);
    ASSERT_TRUE(MoveControl::m_isDown);
    // The radii are read from the live control, so the rows hold for whatever size the ring has on
    // the screen. The checks after it rule out a radius near 0, where all rows would fall on one
    // point.
    const float walkR = move->m_disMove, maxR = move->m_disMax;
    ASSERT_GT(walkR, 10);
    ASSERT_GT(maxR, walkR);
    struct Row {
        float reach;  // distance from the ring centre, over the walking radius
        bool moves, walks;
    } rows[] = {{0.29f, false, false}, {0.31f, true, true}, {1.0f, true, true}, {1.05f, true, false}, {3, true, false}};
    // With a walking radius of 100 pixels, a reach of 29 rests, 31 and exactly 100 walk, and 105
    // and 300 run. The dead zone thus ends at about 0.3 of the radius, and the radius itself still
    // counts as walking.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reach);
        Push(InputEvent::Kind::FingerMove, press + Vector2{0, row.reach * walkR});
        Frames(1);
        EXPECT_EQ(MoveControl::m_isMoving, row.moves);
        // The walk flag is compared only while the stick moves the hero; at rest the test asks
        // nothing of it.
        if (row.moves) { EXPECT_EQ(move->m_isWalk, row.walks); }
        Vector2 knob = move->m_transformMoveCenter->ScreenCenter();
        float off = Vector2::Distance(knob, press);
        if (!row.moves) {
            EXPECT_LT(off, 1) << "the knob rests on the centre";
            EXPECT_FLOAT_EQ(move->m_imageMoveCenter->color.a, 0.5f);
        } else {
            // The knob follows the finger up to m_disMax and stays there however far the finger
            // goes on; one pixel is left for rounding.
            EXPECT_NEAR(off, std::min(row.reach * walkR, maxR), 1);
            EXPECT_FLOAT_EQ(move->m_imageMoveCenter->color.a, 1);
        }
    }
    // Up on the screen is the camera's forward.
    Vector3 before = HeroPos();
    // The finger still rests at the last row's place, three walking radii straight up, so the hero
    // runs on without new events.
    Frames(20);
    EXPECT_GT(HeroPos().z - before.z, 1);
    EXPECT_EQ(hero->m_curAnimIndex, 2) << "running";
    Push(InputEvent::Kind::FingerUp, press);
    Frames(2);
    EXPECT_FALSE(MoveControl::m_isMoving);
    EXPECT_EQ(hero->m_curAnimIndex, 3) << "outside a city it stops in battle idle";
}

TEST_F(ControlsTest, PadStickThresholds) {
    GameSetting::m_xboxController = true;
    struct Row {
        float v;
        bool moves, walks;
    } rows[] = {{0.1f, false, false}, {0.4f, true, true}, {0.41f, true, false}};
    // The walking band includes its upper end: 0.4 still walks and 0.41 runs, while 0.1 lies
    // inside the dead zone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.v);
        Axis(XBox::LeftStickVertical, row.v);
        Frames(1);
        EXPECT_EQ(MoveControl::m_isMoving, row.moves);
        if (row.moves) { EXPECT_EQ(move->m_isWalk, row.walks); }
    }
    Axis(XBox::LeftStickVertical, 0);
    Frames(1);
}

TEST_F(ControlsTest, WithThePadOnlyTheTriggersAttack) {
    GameSetting::m_xboxController = true;
    Vector2 button = Center("Controls/AttackFirst/AttackCtrl");
    Push(InputEvent::Kind::FingerDown, button);
    Frames(2);
    EXPECT_FALSE(PlayerCtrl::m_isAttackPressing) << "a touch alone does not attack with the pad on";
    // The finger stays on the button during both trigger steps, so the release at 0.2 also shows
    // that a held touch does not keep the attack going.
    Axis(XBox::RT, 0.5f);
    Frames(1);
    EXPECT_TRUE(PlayerCtrl::m_isAttackPressing);
    Axis(XBox::RT, 0.2f);
    Frames(1);
    EXPECT_FALSE(PlayerCtrl::m_isAttackPressing) << "0.2 is not above the threshold";
    // No frame runs between the lift, the switch and the new press. The press comes from finger 2,
    // so it counts as a new touch and not as the old one carried over.
    Push(InputEvent::Kind::FingerUp, button);
    GameSetting::m_xboxController = false;
    Push(InputEvent::Kind::FingerDown, button, 2);
    Frames(1);
    EXPECT_TRUE(PlayerCtrl::m_isAttackPressing) << "without the pad a touch attacks";
    Push(InputEvent::Kind::FingerUp, button, 2);
    Frames(1);
    EXPECT_FALSE(PlayerCtrl::m_isAttackPressing);
}

TEST_F(ControlsTest, RightStickAimsTheWayItIsPushed) {
    GameSetting::m_xboxController = true;
    PlayerCtrl::m_isAutoAim = false;
    // Turned by 90 degrees, the camera's right is -z. A stick read in world axes would aim along
    // +x and give a dot product near 0, so the check tells the two apart.
    CameraCtrl::m_focus->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // the camera looks along +x
    Axis(XBox::RightStickHorizontal, 1);
    Frames(1);
    Vector3 aim = hero->m_transformArrowBase->forward();
    Vector3 cameraRight = CameraCtrl::m_focus->right();
    EXPECT_GT(Vector3::Dot(aim, cameraRight), 0.99f) << "a push to the right aims to the camera's right";
    Axis(XBox::RightStickHorizontal, 0);
    Frames(1);
}

TEST_F(ControlsTest, ASecondFingerOnTheAttackAreaDoesNotTurnTheCamera) {
    PlayerCtrl::m_isAutoAim = false;
    Vector2 button = Center("Controls/AttackFirst/AttackCtrl");
    // The first finger keeps attack held for the whole test; the second one must then be taken by
    // the camera control.
    Push(InputEvent::Kind::FingerDown, button, 1);
    Frames(1);
    ASSERT_TRUE(AttackControl::m_isDown);
    // A second finger inside the attack area (right of and below its corner), off the button.
    Vector2 corner = Center("Controls/AttackLeftUp");
    // Screen y grows upward, so -60 is below the corner. The move that follows ends at (100, -90)
    // from the corner, still inside the area.
    Vector2 inside = corner + Vector2{40, -60};
    Push(InputEvent::Kind::FingerDown, inside, 2);
    Frames(1);
    ASSERT_TRUE(RotateControl::m_isDown);
    engine::Quaternion before = CameraCtrl::m_focus->rotation();
    Push(InputEvent::Kind::FingerMove, inside + Vector2{60, -30}, 2);
    Frames(1);
    EXPECT_LT(engine::Quaternion::Angle(before, CameraCtrl::m_focus->rotation()), 0.01f);
    // Above the corner the same finger turns it.
    Push(InputEvent::Kind::FingerMove, corner + Vector2{160, 150}, 2);
    Frames(1);
    // The angle is taken against the rotation from before both moves, in degrees.
    EXPECT_GT(engine::Quaternion::Angle(before, CameraCtrl::m_focus->rotation()), 1);
}

TEST_F(ControlsTest, SteeringCancelsAnAutoWalkAndArrivalStopsItInIdle) {
    engine::NavMeshAgent* agent = hero->m_navAgent;
    // An auto walk needs both the flag and a path on the agent, and steering must clear both. The
    // goal is 20 units off, so one frame cannot end the walk by arrival.
    Player::m_isAutoGoing = true;
    ASSERT_TRUE(agent->SetDestination(HeroPos() + Vector3{0, 0, 20}));
    Key(engine::Key::W, true);
    Frames(1);
    EXPECT_FALSE(Player::m_isAutoGoing) << "the keys steer: the walk ends";
    EXPECT_FALSE(agent->hasPath());
    // W is up before the second walk begins; still held, it would cancel that one as well.
    Key(engine::Key::W, false);
    Frames(20);

    // The walk faces the hero along his way (here +x, while he faced +z).
    hero->SetForward({0, 0, 1});
    Player::m_isAutoGoing = true;
    ASSERT_TRUE(agent->SetDestination(HeroPos() + Vector3{6, 0, 0}));
    bool arrived = false;
    // The limit of 240 frames, 4 seconds at 60 a second, makes a walk that never ends fail at the
    // ASSERT instead of hanging the test.
    for (int i = 0; i < 240 && !arrived; ++i) {
        Frames(1);
        arrived = !Player::m_isAutoGoing;
        // Eleven frames have run by now, enough for the turn from +z to +x to be nearly done.
        if (i == 10) {
            EXPECT_GT(Vector3::Dot(hero->transform().forward(), {1, 0, 0}), 0.9f);
        }
    }
    ASSERT_TRUE(arrived);
    // The distance is squared: 6.5 lets him stop up to about 2.55 units from the goal, out of the
    // 6 he set out to walk.
    EXPECT_LT((HeroPos() - agent->destination()).SqrMagnitude(), 6.5f);
    EXPECT_EQ(hero->m_curAnimIndex, 0) << "arrival plays idle";
}

TEST_F(ControlsTest, KeyboardAndMouseDriveTheSameControls) {
    // W runs along the camera's forward; Shift walks.
    Vector3 start = HeroPos();
    Key(engine::Key::W, true);
    Frames(30);
    EXPECT_TRUE(MoveControl::m_isMoving);
    EXPECT_FALSE(move->m_isWalk);
    EXPECT_GT(HeroPos().z - start.z, 1.5f);
    EXPECT_GT(Vector3::Dot(hero->transform().forward(), {0, 0, 1}), 0.99f);
    // W is still held here, so Shift changes a run in progress into a walk.
    Key(engine::Key::LeftShift, true);
    Frames(1);
    EXPECT_TRUE(move->m_isWalk);
    Key(engine::Key::LeftShift, false);
    Key(engine::Key::W, false);
    // W is released before D goes down; both together would steer diagonally and miss the 0.99,
    // which allows only about 8 degrees.
    Key(engine::Key::D, true);
    Frames(2);
    EXPECT_GT(Vector3::Dot(hero->transform().forward(), {1, 0, 0}), 0.99f) << "D steers to the camera's right";
    Key(engine::Key::D, false);
    Frames(2);
    EXPECT_FALSE(MoveControl::m_isMoving);

    // Space and J hold attack while down.
    for (int key : {engine::Key::Space, engine::Key::J}) {
        Key(key, true);
        Frames(1);
        EXPECT_TRUE(PlayerCtrl::m_isAttackPressing);
        Key(key, false);
        Frames(1);
        EXPECT_FALSE(PlayerCtrl::m_isAttackPressing);
    }

    // The wheel zooms in; a right-button drag turns the camera.
    float dis = CameraCtrl::m_cameraDis;
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    // The wheel's turn travels in the y of position, not as a place on the screen.
    wheel.position = {0, 2};
    engine::Input::Push(wheel);
    Frames(1);
    EXPECT_LT(CameraCtrl::m_cameraDis, dis);
    engine::Quaternion before = CameraCtrl::m_focus->rotation();
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    // The pointer is brought here before the button goes down, so the drag is exactly the 100
    // pixels to x = 1600 and not a jump from wherever the pointer was.
    e.position = {1500, 500};
    engine::Input::Push(e);
    Frames(1);
    e.kind = InputEvent::Kind::MouseDown;
    e.code = (int)engine::MouseButton::Right;
    engine::Input::Push(e);
    Frames(1);
    e.kind = InputEvent::Kind::MouseMove;
    e.position = {1600, 500};
    engine::Input::Push(e);
    Frames(1);
    EXPECT_GT(engine::Quaternion::Angle(before, CameraCtrl::m_focus->rotation()), 5);

    // With a screen open over the HUD the keys leave the hero alone.
    GlobalCtrl::m_curUI.Reset(nullptr);
    start = HeroPos();
    Key(engine::Key::W, true);
    Frames(10);
    EXPECT_FALSE(MoveControl::m_isMoving);
    Key(engine::Key::W, false);
}

// The number keys show on the skill buttons once the keyboard plays, until a finger
// touches the screen; with the pad on, its own hints show instead.
TEST_F(ControlsTest, TheSkillButtonsShowTheirKeysWhileTheKeyboardPlays) {
    // Counts the key hints now visible; an empty slot in m_partKey counts as hidden.
    auto caps = [] {
        int shown = 0;
        for (engine::Object* cap : UI_GameUI::m_UI->m_partKey) shown += cap && cap->activeSelf();
        return shown;
    };
    EXPECT_EQ(caps(), 0);
    // W belongs to no skill, so it is the use of the keyboard that brings up all six hints, not
    // the press of a skill's own key.
    Key(engine::Key::W, true);
    Frames(1);
    Key(engine::Key::W, false);
    Frames(1);
    EXPECT_EQ(caps(), 6);
    // Hints are numbered from 1 and slots from 0, so slot 2 reads "3".
    engine::Transform* cap = UI_GameUI::m_UI->m_partKey[2]->transform().Find("Text");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->object()->GetComponent<engine::Text>()->text(), "3");
    Push(InputEvent::Kind::FingerDown, {1500, 500});
    Frames(1);
    EXPECT_EQ(caps(), 0) << "a finger on the screen";
    Push(InputEvent::Kind::FingerUp, {1500, 500});
    Key(engine::Key::Alpha1, true);
    Frames(1);
    Key(engine::Key::Alpha1, false);
    Frames(1);
    EXPECT_EQ(caps(), 6);
    // The keyboard was the last device used, yet the setting alone hides the hints on the next
    // frame, without any pad event.
    GameSetting::m_xboxController = true;
    Frames(1);
    EXPECT_EQ(caps(), 0) << "the pad's hints instead";
    GameSetting::m_xboxController = false;
}

TEST_F(ControlsTest, PadNoticeOpensOverTheHudInTheLanguageAndClosesOnEscape) {
    // The language is set before OpenUI because the texts are filled in at opening.
    GlobalCtrl::m_language = Language::English;
    UI_XBoxUI* notice = UI_XBoxUI::OpenUI();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(GlobalCtrl::m_curUI.Get(), notice->object());
    EXPECT_TRUE(UI_GameUI::m_UI->object()->activeSelf()) << "the screen below stays visible";
    EXPECT_EQ(notice->m_textOK->text(), "OK");
    EXPECT_NE(notice->m_textTips->text().find("XBox controller"), std::string::npos);
    Frames(1);
    Key(engine::Key::W, true);
    Frames(5);
    EXPECT_FALSE(MoveControl::m_isMoving) << "the keys wait while the notice is open";
    Key(engine::Key::W, false);
    Key(engine::Key::Escape, true);
    Frames(1);
    Key(engine::Key::Escape, false);
    Frames(2);
    // Closing hands m_curUI back to the HUD, which is what lets the keys steer again.
    EXPECT_EQ(GlobalCtrl::m_curUI.Get(), UI_GameUI::m_UI->object());
    GlobalCtrl::m_language = Language::Chinese;
    // The second opening shows the same notice object again, so the pointer from the first one is
    // still good to read.
    UI_XBoxUI::OpenUI();
    EXPECT_EQ(notice->m_textOK->text(), "确定") << "texts follow the language on each opening";
}
