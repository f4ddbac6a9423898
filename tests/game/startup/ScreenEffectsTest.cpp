// The fade screen with its typing, the UI effects and the frame counter.
#include "GameFixture.h"
#include "game/core/FPSCtrl.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/screens/start/UI_ScreenBlackUI.h"
#include "game/story/GameEvent.h"

namespace {
// Steps the game frame by frame and compares the fade screen, the UI effects and the frame counter
// with counts worked out at 60 frames per second. The tests act through static calls, then read
// the objects that the game keeps in static pointers. Alpha, Text and Active follow such a pointer
// without a check, so a test must call UI_ScreenBlackUI::OpenUI before using them.
// GameEvent::m_isExecuting is set by hand to stand for a running story event, and the tests watch
// when the screen clears it.
class ScreenEffectsTest : public GameTest {
protected:
    static float Alpha() { return UI_ScreenBlackUI::m_screenBlackUI->m_imageBlack->color.a; }
    static std::string Text() { return UI_ScreenBlackUI::m_screenBlackUI->m_text->text(); }
    static bool Active() { return UI_ScreenBlackUI::m_screenBlackUI->object()->activeSelf(); }
};

// Pieces the typing step shows, frame by frame.
std::vector<std::string> Typed(const std::string& text) {
    std::vector<std::string> out;
    // NextTypingPiece returns a length in bytes, and the loop moves on by it, so a returned zero
    // would never end the loop.
    for (size_t at = 0; at < text.size();) {
        size_t n = UI_ScreenBlackUI::NextTypingPiece(text, at);
        out.push_back(text.substr(at, n));
        at += n;
    }
    return out;
}
}  // namespace

TEST(Typing, StepsByCodePointAndShowsAColourSpanWhole) {
    EXPECT_EQ(Typed("a<color=#ff0000>bc</color>d"),
              (std::vector<std::string>{"a", "<color=#ff0000>bc</color>", "d"}));
    // Each of the two Chinese characters takes three bytes in UTF-8, so the pieces start at bytes
    // 0, 3 and 6.
    EXPECT_EQ(Typed("勇者x"), (std::vector<std::string>{"勇", "者", "x"}));
    // Never closed: the rest of the text in one step.
    EXPECT_EQ(Typed("a<color=#ff0000>bcd"), (std::vector<std::string>{"a", "<color=#ff0000>bcd"}));
    // A '<' that starts no colour tag is an ordinary character.
    EXPECT_EQ(Typed("1<2"), (std::vector<std::string>{"1", "<", "2"}));
    // A cut code point at the end stays within the text.
    EXPECT_EQ(Typed(std::string("a\xE5\x8B")), (std::vector<std::string>{"a", "\xE5\x8B"}));
}

TEST_F(ScreenEffectsTest, TheBlackScreenEventFadesInTypesHoldsAndFadesOut) {
    Frames();
    GameEvent::m_isExecuting = true;
    engine::Time::timeScale = 0;  // real time drives it
    UI_ScreenBlackUI::OpenUI(2, 0.5f, 1, true, 1, "a<color=#ffcc00ff>bc</color>d", false);
    ASSERT_NE(UI_ScreenBlackUI::m_screenBlackUI, nullptr);
    EXPECT_GT(Alpha(), 0) << "the first step shows in the frame that starts it";
    // Half a second at 60 frames per second is 30 frames; the limit of 100 ends the loop if the
    // fade stalls.
    int frames = 0;
    while (Alpha() < 1 && frames < 100) {
        Frames();
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 2) << "0.5 s of real time";
    // Text is stored only when it differs from the last one, so five frames give three entries,
    // each longer by one typing piece.
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        Frames();
        if (shown.empty() || shown.back() != Text()) shown.push_back(Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "a<color=#ffcc00ff>bc</color>", "a<color=#ffcc00ff>bc</color>d"}));
    EXPECT_TRUE(GameEvent::m_isExecuting) << "the event waits for the fade-out";
    Frames(60);  // the hold
    ASSERT_TRUE(RunUntil([] { return !Active(); }, 100));
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(GameEvent::m_isExecuting) << "the fade-out ended the event";
}

TEST_F(ScreenEffectsTest, AShortChangeTimeFadesInOneFrameAndUnstopLetsTheStoryGoOn) {
    GameEvent::m_isExecuting = true;
    // The change time of 0.01 s is shorter than a frame of about 0.017 s, so the screen is fully
    // black before a frame has run.
    UI_ScreenBlackUI::OpenUI(0, 0.01f, 0, false, 0, "", true);
    EXPECT_FALSE(GameEvent::m_isExecuting) << "at once";
    EXPECT_EQ(Alpha(), 1);
    Frames(3);
    EXPECT_TRUE(Active()) << "a fade-in stays black";
    UI_ScreenBlackUI::OpenUI(1, 0, 0, false, 0, "", false);
    // Raised after OpenUI, so finding it cleared below shows that the end of the fade-out did it,
    // not the call.
    GameEvent::m_isExecuting = true;
    Frames(1);  // the fade-out waits one frame first
    EXPECT_EQ(Alpha(), 0);
    Frames(2);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(GameEvent::m_isExecuting);
}

TEST_F(ScreenEffectsTest, TwoEffectsInARowKeepTheImageForOnePointTwoSecondsAfterTheSecond) {
    GlobalCtrl::InitCenterTips();
    engine::RawImage* image = UIFXDisplayCtrl::m_imageUIFX.Get();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->enabled());
    UIFXDisplayCtrl::Show(UIFXType::Cook, {300, 400});
    ASSERT_NE(UIFXDisplayCtrl::m_instance, nullptr);
    EXPECT_EQ(UIFXDisplayCtrl::m_instance->transform().position(), (engine::Vector3{0, -200, 0}));
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->transform().position(), (engine::Vector3{300, 400, 0}));
    Frames(30);
    UIFXDisplayCtrl::Show(UIFXType::Forge, {500, 400});
    UIFXCtrl* cook = UIFXCtrl::m_UIFXCtrl[(int)UIFXType::Cook];
    UIFXCtrl* forge = UIFXCtrl::m_UIFXCtrl[(int)UIFXType::Forge];
    ASSERT_NE(cook, nullptr);
    ASSERT_NE(forge, nullptr);
    EXPECT_TRUE(cook->object()->activeSelf()) << "both play";
    EXPECT_TRUE(forge->object()->activeSelf());
    // Cook has now run 70 frames, about 1.17 s, and Forge 40.
    Frames(40);
    EXPECT_FALSE(cook->object()->activeSelf()) << "each effect stops itself after a second";
    EXPECT_TRUE(image->enabled());
    // Frame 100 is past the 1.2 s counted from Cook, which ends at frame 72, so the second Show
    // must have restarted the image's time. Forge is at 70 frames here, and the five below take it
    // to 75, or 1.25 s.
    Frames(30);
    EXPECT_TRUE(image->enabled()) << "1.2 s after the second effect it is still shown";
    Frames(5);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(UIFXDisplayCtrl::m_instance->object()->activeSelf());
    // The same type again reuses its effect.
    UIFXDisplayCtrl::Show(UIFXType::Cook, {0, 0});
    EXPECT_EQ(UIFXCtrl::m_UIFXCtrl[(int)UIFXType::Cook], cook);
    EXPECT_TRUE(cook->object()->activeSelf());
}

TEST_F(ScreenEffectsTest, TheFrameCounterReadsSixtyAtSixtyFramesPerSecond) {
    FPSCtrl::SetShow(true);  // nothing before it exists
    GlobalCtrl::InitCenterTips();
    ASSERT_NE(FPSCtrl::m_instance, nullptr);
    EXPECT_FALSE(FPSCtrl::m_instance->object()->activeSelf()) << "made hidden";
    FPSCtrl::SetShow(true);
    Frames(13);
    EXPECT_EQ(FPSCtrl::m_instance->m_textFPS->text(), "60.0");
    // The faster frames must have left the measurement by now, since a mix of both rates would
    // read above 30.0.
    Frames(26, 1.0 / 30);
    EXPECT_EQ(FPSCtrl::m_instance->m_textFPS->text(), "30.0");
}
