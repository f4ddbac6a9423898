// The typed lines of the talking screens and the cleaning of hero names.
#include <gtest/gtest.h>

#include "game/core/TypedLine.h"
#include "game/player/HeroName.h"
#include "game/player/UnlockNames.h"

namespace {
// Frames until the whole line shows (the first frame included).
int FramesToType(const std::string& line, bool english) {
    TypedLine t;
    t.Start(line, english);
    int frames = 0;
    // The body runs before the test, so the frame that completes the line is counted and an empty
    // line still takes one. The limit of 1000 ends the loop for a line that would not finish.
    do {
        ++frames;
    } while (t.Frame() && frames < 1000);
    return frames;
}
}  // namespace

TEST(TypedLineTest, EnglishTypesTwoCodePointsAFrameChineseOne) {
    // Nine code points at two a frame take five frames, the last showing a single one. The nine
    // Chinese characters below take nine frames at one each, and five when typed as English.
    EXPECT_EQ(FramesToType("Hello you", true), 5);
    EXPECT_EQ(FramesToType("勇者你好感谢你回应", false), 9);
    EXPECT_EQ(FramesToType("勇者你好感谢你回应", true), 5) << "the language decides, not the script";
    EXPECT_EQ(FramesToType("", false), 1);
}

TEST(TypedLineTest, ACodePointIsNeverSplitAndAColourSpanShowsWhole) {
    TypedLine t;
    t.Start("a<color=#ff0000>红字</color>b", false);
    // Step returns false once there is nothing left to show, so shown holds the text after each
    // successful step. The span with its tags counts as one step between "a" and "b".
    std::vector<std::string> shown;
    while (t.Step()) shown.push_back(t.Shown());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "a");
    EXPECT_EQ(shown[1], "a<color=#ff0000>红字</color>");
    EXPECT_EQ(shown[2], "a<color=#ff0000>红字</color>b");

    t.Start("你好", false);
    t.Step();
    EXPECT_EQ(t.Shown(), "你") << "three bytes in one step";
    // A broken byte is a step of its own and never runs past the end.
    t.Start(std::string("x\xE4\xBD") + "y", false);
    t.Finish();
    EXPECT_EQ(t.Shown(), std::string("x\xE4\xBD") + "y");
}

TEST(TypedLineTest, AColourTagThatNeverClosesTypesToTheEndOnce) {
    TypedLine t;
    // The first two steps show "a" and "b". The third finds no closing tag and takes the whole
    // rest at once, which completes the line, so a fourth has nothing to do.
    t.Start("ab<c never closed", false);
    t.Step();
    t.Step();
    EXPECT_TRUE(t.Step());
    EXPECT_EQ(t.Shown(), "ab<c never closed");
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.Step());
    // "<" not followed by "c" is an ordinary character.
    t.Start("1<2", false);
    t.Step();
    t.Step();
    EXPECT_EQ(t.Shown(), "1<");
}

TEST(HeroNameTest, TypedNamesAreCleanedBeforeTheGameKeepsThem) {
    // The unlock names are shared by the whole process and can raise the length limit; the
    // defaults give the limit of 12 that the cases expect.
    UnlockNames::Set(UnlockNames{});
    // Twelve characters but 36 bytes in UTF-8, so a limit counted in bytes would cut it.
    const std::string limit12 = "一二三四五六七八九十一二";
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"阿箭", "阿箭"},
        {"  Ann  Lee ", "Ann Lee"},
        {"A\tB\x01" "C\x7F\u200E", "ABC"},
        {"<color=#ff0000>红</color>名", "红名"},
        {"<b>bold</b>", "＜b＞bold＜/b＞"},
        {"x</color>y", "xy"},
        {std::string("bad\xFF\xC0utf"), "badutf"},
        {limit12 + "多余", limit12},
        {"\u3000全角空格\u3000", "全角空格"},
        {"<color=#fff></color>", ""},
    };
    // In the table, the literal with control characters is split before "C" because C is a hex
    // digit and would otherwise be read as part of the \x01 escape.
    for (const Case& c : cases) EXPECT_EQ(HeroName::Clean(c.typed), c.kept) << "typed: " << c.typed;
}

TEST(HeroNameTest, EveryUnlockNameFitsAndIsComparedAsTyped) {
    UnlockNames n;
    n.testName = "一个非常非常非常长的开发者名字十五";  // 17 code points
    n.richName = "<rich>";
    UnlockNames::Set(n);
    // The limit grows from 12 to the longest unlock name, here 17. The six characters of "<rich>"
    // don't raise it.
    EXPECT_EQ(HeroName::GetLimit(), 17u);
    EXPECT_EQ(HeroName::Clean(n.testName + "再加"), n.testName) << "cut to the limit, the unlock survives";
    EXPECT_EQ(HeroName::Clean("<rich>"), "<rich>") << "the device's own setting is kept as typed";
    // The leading space makes it differ from the unlock name, so ordinary cleaning applies: the
    // space is trimmed and the brackets become full-width.
    EXPECT_EQ(HeroName::Clean(" <rich>"), "＜rich＞");
    // Puts the defaults back for the tests that follow, and the limit drops to 12 again.
    UnlockNames::Set(UnlockNames{});
    EXPECT_EQ(HeroName::GetLimit(), 12u);
}
