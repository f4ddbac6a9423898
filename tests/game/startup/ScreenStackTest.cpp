// The screen stack, its fades and guards, and the sounding and sliding widgets.
#include "GameFixture.h"
#include "game/content/GamePlace.h"
#include "game/core/CameraCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UI_Widgets.h"
#include "game/hero/AttackControl.h"
#include "game/hero/MoveControl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/RotateControl.h"
#include "game/player/Player.h"

using engine::CanvasGroup;
using engine::Object;

namespace {
// Checks how screens pile up over a root, and how buttons, toggles and sliding panels respond to
// input and time. Opening a screen makes it GlobalCtrl::m_curUI with the one below as its parent;
// closing walks back along those parents until the root is current and m_isInUI is false. The
// stack changes at once, while fades need frames to run, so the tests check the stack right after
// a call and the deactivation after stepping. ScreenStackTest supplies the root, WidgetTest a bare
// canvas and the sound player.
class ScreenStackTest : public GameTest {
protected:
    // GoogleTest calls just this override, so the base setup has to be called by hand, and first.
    // The closing frame lets the new objects start before a test opens a screen.
    void SetUp() override {
        GameTest::SetUp();
        RegisterTestScreens();
        Object::DontDestroyOnLoad(engine::Templates::Instantiate("GlobalUpdate"));
        root = MakeTestRoot();
        Frames();
    }
    static Object* Open(const char* name, bool hideParent) {
        return GlobalCtrl::InstantiateUI(std::string("UIPrefab/") + name, hideParent);
    }
    static int Sort(Object* o) { return UI_Base::Of(o)->GetSortOrder(); }
    // Works for screens that have a CanvasGroup; TestNoGroup is the one opened here without it.
    static float Alpha(Object* o) { return o->GetComponent<CanvasGroup>()->alpha; }
    Object* root = nullptr;
};
}  // namespace

TEST_F(ScreenStackTest, SortOrdersParentsAndReactivation) {
    Object* a = Open("TestA", false);
    EXPECT_EQ(Sort(a), 11);
    EXPECT_EQ(UI_Base::Of(a)->GetParent(), root);
    EXPECT_TRUE(GlobalCtrl::m_isInUI);
    Object* b = Open("TestB", true);
    // A screen sorts one above the screen it opens over: A has 11, so B gets 12, and its canvas
    // must carry the same number to be drawn on top.
    EXPECT_EQ(Sort(b), 12);
    EXPECT_EQ(b->GetComponent<engine::Canvas>()->sortOrder(), 12);
    EXPECT_FALSE(a->activeSelf()) << "the opener asked to hide the screen below";
    EXPECT_TRUE(GlobalCtrl::m_curUI == b);

    GlobalCtrl::HideUI(b);
    EXPECT_TRUE(GlobalCtrl::m_curUI == a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(GlobalCtrl::m_isInUI) << "A is still open over the root";
    // Switched off at once, so the closing screen takes no more clicks during its fade.
    EXPECT_FALSE(b->GetComponent<engine::GraphicRaycaster>()->enabled());
    // 15 frames are 0.25 s, longer than the fade of 0.2 s.
    Frames(15);
    EXPECT_FALSE(b->activeSelf()) << "faded out, then deactivated";

    GlobalCtrl::HideUI(a);
    EXPECT_TRUE(GlobalCtrl::m_curUI == root);
    EXPECT_FALSE(GlobalCtrl::m_isInUI);
    // Asking uses up the report: the first call after the last close gives true, the later ones
    // false.
    EXPECT_TRUE(GlobalCtrl::CheckOutOfUI()) << "once right after the last close";
    EXPECT_FALSE(GlobalCtrl::CheckOutOfUI());
    EXPECT_FALSE(GlobalCtrl::CheckOutOfUI());
}

TEST_F(ScreenStackTest, FadesTakeAFifthOfASecondOfRealTimeWhileTheWorldIsPaused) {
    auto field = std::make_shared<GamePlace>();
    // The place type matters, as an open screen stops the world here because the player is in a
    // field.
    field->m_type = PlaceType::Field;
    Player::m_curPlace = field;
    Object* a = Open("TestA", false);
    EXPECT_FLOAT_EQ(Alpha(a), 0);
    int frames = 0;
    while (Alpha(a) < 1 && frames < 100) {
        Frames();
        ++frames;
        EXPECT_EQ(engine::Time::timeScale, 0) << "a screen open in a field stops the world";
    }
    // Alpha rises by 5/60 a frame, so 12 frames reach 1; one more is allowed for rounding.
    EXPECT_GE(frames, 12) << "5 alpha per real second at 60 frames per second";
    EXPECT_LE(frames, 13);

    // Closed while fading in, a screen fades out from where it got to.
    Object* b = Open("TestB", false);
    // Three frames give 3 * 5/60 = 0.25, so the way back to zero also takes about three, and the
    // four frames run below are enough.
    Frames(3);
    float reached = Alpha(b);
    EXPECT_NEAR(reached, 0.25f, 0.01f);
    GlobalCtrl::HideUI(b);
    Frames();
    EXPECT_LT(Alpha(b), reached);
    Frames(3);
    EXPECT_FALSE(b->activeSelf());

    GlobalCtrl::HideUI(a);
    // One frame is far less than A's fade-out, so time runs again while A is still fading.
    Frames();
    EXPECT_EQ(engine::Time::timeScale, 1) << "the next frame after the last close";
}

TEST_F(ScreenStackTest, ShowingTheCurrentScreenOnlyRestartsItsFadeIn) {
    Object* a = Open("TestA", false);
    // Long enough to finish the fade-in, so an alpha of 0 below can only come from a restart.
    Frames(20);
    GlobalCtrl::ShowUI(a, true);
    EXPECT_TRUE(GlobalCtrl::m_curUI == a);
    EXPECT_EQ(UI_Base::Of(a)->GetParent(), root);
    EXPECT_EQ(Sort(a), 11);
    EXPECT_TRUE(root->activeSelf()) << "not pushed again, so the root is not hidden";
    EXPECT_FLOAT_EQ(Alpha(a), 0);
}

TEST_F(ScreenStackTest, EveryCloseClearsForcedTimeAndReleasesHeldControls) {
    Object* a = Open("TestA", false);
    Object* b = Open("TestB", false);
    // Set after both screens are open, so it must be the close that clears these flags.
    GlobalCtrl::m_forceTimeGoing = true;
    PlayerCtrl::m_isAttackPressing = MoveControl::m_isDown = RotateControl::m_isDown = AttackControl::m_isDown = true;
    CameraCtrl::m_moving = CameraCtrl::m_rotating = true;
    GlobalCtrl::HideUI(b);
    EXPECT_FALSE(GlobalCtrl::m_forceTimeGoing);
    for (bool held : {PlayerCtrl::m_isAttackPressing, MoveControl::m_isDown, RotateControl::m_isDown,
                      AttackControl::m_isDown, CameraCtrl::m_moving, CameraCtrl::m_rotating})
        EXPECT_FALSE(held);
    // Also a close of a screen no story event opened, and of one already closed.
    GlobalCtrl::m_forceTimeGoing = true;
    // B is already closed: the flag is still cleared, but A stays current.
    GlobalCtrl::HideUI(b);
    EXPECT_FALSE(GlobalCtrl::m_forceTimeGoing);
    EXPECT_TRUE(GlobalCtrl::m_curUI == a) << "closing a closed screen leaves the stack alone";
}

TEST_F(ScreenStackTest, ClosingALowerScreenClosesEveryScreenAboveIt) {
    Object* a = Open("TestA", true);
    Object* b = Open("TestB", true);
    Object* c = Open("TestC", false);
    // A is the lowest of three, so B and C go with it, and the root that A had hidden comes back.
    GlobalCtrl::HideUI(a);
    EXPECT_TRUE(GlobalCtrl::m_curUI == root);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(GlobalCtrl::m_isInUI);
    Frames(15);
    for (Object* o : {a, b, c}) EXPECT_FALSE(o->activeSelf()) << o->name();
    // Three screens closed by one call still give a single report.
    EXPECT_TRUE(GlobalCtrl::CheckOutOfUI());
    EXPECT_FALSE(GlobalCtrl::CheckOutOfUI());
}

TEST_F(ScreenStackTest, ShowingALowerScreenClosesTheScreensAboveInsteadOfReparentingIt) {
    Object* a = Open("TestA", false);
    Object* b = Open("TestB", true);
    Object* c = Open("TestC", false);
    // Pushing A again would make C its parent, and the chain would then run from A through C and B
    // back to A. The request to hide the parent has no effect either, as the root stays active.
    GlobalCtrl::ShowUI(a, true);
    EXPECT_TRUE(GlobalCtrl::m_curUI == a);
    EXPECT_EQ(UI_Base::Of(a)->GetParent(), root) << "no loop through B or C";
    EXPECT_EQ(Sort(a), 11);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(root->activeSelf());
    Frames(15);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    GlobalCtrl::HideAllUI();
    EXPECT_TRUE(GlobalCtrl::m_curUI == root);
    EXPECT_FALSE(GlobalCtrl::m_isInUI);
}

TEST_F(ScreenStackTest, HideAllUIEndsEvenOnALoopedChain) {
    Object* a = Open("TestA", false);
    Object* b = Open("TestB", false);
    UI_Base::Of(a)->SetParent(b);  // damaged by hand: A and B name each other
    GlobalCtrl::HideAllUI();        // must return, with both screens closing
    // The parents still form a ring that does not lead to the root, so this close has to return as
    // well.
    GlobalCtrl::HideUI(a);
    Frames(15);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(ScreenStackTest, AScreenWithoutACanvasGroupClosesAtOnce) {
    Object* s = Open("TestNoGroup", false);
    // With no alpha to fade, the screen is inactive without a frame being stepped.
    GlobalCtrl::HideUI(s);
    EXPECT_FALSE(s->activeSelf());
}

// The switch lies at a ratio of 1.7, which itself counts as wide: 1700x1000 gives 1 and matches
// the height, while 1699x1000 gives 0 and matches the width.
TEST_F(ScreenStackTest, TheCanvasMatchesWidthOrHeightByAspect) {
    struct {
        int w, h;
        float match;
    } cases[] = {{2400, 1080, 1}, {1600, 1200, 0}, {1920, 1080, 1}, {1700, 1000, 1}, {1699, 1000, 0}};
    for (auto& c : cases) {
        // The size is set before the screen opens, and the screen is closed again at the end of
        // each round, so each size is judged on a fresh opening.
        engine::Window::SetSize(c.w, c.h);
        Object* a = Open("TestA", false);
        EXPECT_EQ(a->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        GlobalCtrl::HideUI(a);
    }
}

TEST_F(ScreenStackTest, TheOpenerMakesAScreenOnceAndKeepsIt) {
    TestScreen* instance = nullptr;
    TestScreen* first = UI_Base::Open(instance, "TestA", true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->object()->keepAcrossLoads());
    EXPECT_FALSE(root->activeSelf());
    GlobalCtrl::HideUI(first->object());
    Frames(15);
    // The same pointer variable is passed again, and the screen made by the first call comes back,
    // although it was closed and deactivated in between.
    EXPECT_EQ(UI_Base::Open(instance, "TestA", false), first);
    EXPECT_TRUE(first->object()->activeSelf());
    EXPECT_TRUE(GlobalCtrl::m_curUI == first->object());
    TestScreen* missing = nullptr;
    // The call asks to hide the screen below, yet with no template it returns null and leaves the
    // current screen in place.
    EXPECT_EQ(UI_Base::Open(missing, "NoSuchScreen", true), nullptr);
    EXPECT_TRUE(GlobalCtrl::m_curUI == first->object()) << "a missing template changes nothing";
}

// ---- widgets ----

namespace {
class WidgetTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Object::DontDestroyOnLoad(engine::Templates::Instantiate("SoundManager"));
        canvas = engine::ui::CreateCanvas("Canvas", 20);
        Frames();  // the sound player loads its clips when it starts
    }
    Object* canvas = nullptr;
};
}  // namespace

TEST_F(WidgetTest, ASoundingButtonPlaysOnLeftPressesOnly) {
    engine::Image* img = engine::ui::CreateImage("Button", &canvas->transform(), {0, 0}, {200, 80});
    auto* button = img->object()->AddComponent<UI_MyButton>();
    button->targetGraphic = img;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The middle of a 1920x1080 window, where a widget at offset {0, 0} lies.
    const engine::Vector2 centre{960, 540};

    // The count keeps running, so the checks compare with this starting value.
    long before = engine::Audio::oneShotCount();
    Click(centre, engine::MouseButton::Right);
    EXPECT_EQ(engine::Audio::oneShotCount(), before) << "a right-click is silent";
    EXPECT_EQ(clicks, 0) << "and presses nothing";

    Click(centre);
    EXPECT_EQ(engine::Audio::oneShotCount(), before + 1);
    EXPECT_EQ(engine::Audio::lastOneShot().clip, "Sound/Button");
    EXPECT_EQ(clicks, 1);

    // A button that is not interactable must stay silent too, so the count does not move.
    button->SetInteractable(false);
    Click(centre);
    EXPECT_EQ(engine::Audio::oneShotCount(), before + 1);
}

TEST_F(WidgetTest, ASoundingToggleStillSwitchesOnClick) {
    engine::Image* img = engine::ui::CreateImage("Toggle", &canvas->transform(), {0, 0}, {200, 80});
    auto* toggle = img->object()->AddComponent<UI_MyToggle>();
    toggle->targetGraphic = img;
    long before = engine::Audio::oneShotCount();
    Click({960, 540});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(engine::Audio::lastOneShot().clip, "Sound/Toggle");
    EXPECT_EQ(engine::Audio::oneShotCount(), before + 1);
    // A right-click neither switches the toggle back nor makes a sound.
    Click({960, 540}, engine::MouseButton::Right);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(engine::Audio::oneShotCount(), before + 1);
}

TEST_F(WidgetTest, ASlidingPanelComesHomeInAboutAFifthOfASecond) {
    GlobalCtrl::m_screenScale = 1;
    engine::Time::timeScale = 0;  // real time drives it
    engine::RectTransform* panel = engine::ui::CreateRect("Panel", &canvas->transform(), {100, 50}, {400, 300});
    // Kept inactive until m_pos is set, because the slide starts when the panel is enabled and
    // needs its direction by then.
    panel->object()->SetActive(false);
    auto* move = panel->object()->AddComponent<UI_MoveCtrl>();
    move->m_pos = GameDirection::Left;
    panel->object()->SetActive(true);
    // The panel is 400 wide, so it starts at 100 - 400 / 2 = -100, with its height on screen
    // unchanged.
    EXPECT_EQ(panel->anchoredPosition(), (engine::Vector2{-100, 50})) << "half its width to the left";
    EXPECT_TRUE(move->m_isMoving);
    int frames = 0;
    while (move->m_isMoving && frames < 100) {
        Frames();
        ++frames;
    }
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(panel->anchoredPosition(), (engine::Vector2{100, 50})) << "snapped home";

    // Every enabling slides again from the same home.
    panel->object()->SetActive(false);
    move->m_pos = GameDirection::Up;
    panel->object()->SetActive(true);
    // Up shifts by half the height: 50 + 300 / 2 = 200. The x of 100 shows that nothing is left of
    // the first slide.
    EXPECT_EQ(panel->anchoredPosition(), (engine::Vector2{100, 200}));
}
