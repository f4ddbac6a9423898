// The yes/no dialog: its three answers, cancelling, and a second opening taking over.
#include "game/menus/MenusFixture.h"
#include "game/screens/menus/UI_ConfirmUI.h"

namespace {
// Presses the dialog's real buttons, found by their path under ConfirmUI/Panel, and reads the
// answer from the static flags of UI_ConfirmUI. The object passed to OpenUI owns the answer: once
// the dialog has closed, TakeFinish hands it to that object a single time. There is one shared
// answer, so a new opening clears it and changes its owner. The lookup gives null when the object
// or its button component is absent.
engine::Button* ButtonOf(const char* name) {
    engine::Object* o = engine::Object::Find(std::string("ConfirmUI/Panel/") + name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

TEST_F(MenusTest, ConfirmAnswersSetTheFlagsTheirButtonPromises) {
    engine::Object* asker = engine::Object::Create("Asker");
    struct Case {
        const char* button;
        bool showToggle, finish, noMoreTips;
    } cases[] = {
        {"ButtonOK", false, true, false},
        {"ButtonNoMoreTips", true, true, true},
        {"ButtonCancel", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        UI_ConfirmUI::OpenUI(asker, "问题", c.showToggle);
        Frames(2);
        ASSERT_EQ(CurrentScreen(), "UI_ConfirmUI");
        // The button is hidden by deactivating its object, so the lookup has to reach inactive
        // objects too.
        EXPECT_EQ(ButtonOf("ButtonNoMoreTips")->object()->activeSelf(), c.showToggle);
        EXPECT_EQ(UI_ConfirmUI::m_UI->m_textTips->text(), "问题");
        ButtonOf(c.button)->Press();
        Frames(2);
        EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI") << "the opener is current again";
        EXPECT_EQ(UI_ConfirmUI::m_isFinish, c.finish);
        EXPECT_EQ(UI_ConfirmUI::m_noMoreTips, c.noMoreTips);
        // Only the asker may take the answer, and only once.
        engine::Object* other = engine::Object::Create("Other");
        EXPECT_FALSE(UI_ConfirmUI::TakeFinish(other));
        // After Cancel both takes give false; the rows that finish are the ones that show the
        // answer being used up.
        EXPECT_EQ(UI_ConfirmUI::TakeFinish(asker), c.finish);
        EXPECT_FALSE(UI_ConfirmUI::TakeFinish(asker));
    }
}

TEST_F(MenusTest, ConfirmEscapeCancelsAndTheCaptionsFollowTheLanguage) {
    engine::Object* asker = engine::Object::Create("Asker");
    GlobalCtrl::m_language = Language::English;
    UI_ConfirmUI::OpenUI(asker, "Sure?", true);
    Frames(2);
    EXPECT_EQ(UI_ConfirmUI::m_UI->m_textOK->text(), "OK");
    EXPECT_EQ(UI_ConfirmUI::m_UI->m_textCancel->text(), "Cancel");
    EXPECT_EQ(UI_ConfirmUI::m_UI->m_textNoMoreTips->text(), " OK and don't ask again");
    // Escape has to end like Cancel: the dialog closes and the finish flag stays false.
    PressEscape();
    Frames(2);
    EXPECT_EQ(CurrentScreen(), "UI_StartMenuUI");
    EXPECT_FALSE(UI_ConfirmUI::m_isFinish);
    EXPECT_TRUE(UI_StartMenuUI::m_UI->object()->activeSelf()) << "Escape closed the dialog, not the game";
}

TEST_F(MenusTest, ASecondOpeningResetsTheAnswerAndTakesItOver) {
    engine::Object* first = engine::Object::Create("First");
    engine::Object* second = engine::Object::Create("Second");
    UI_ConfirmUI::OpenUI(first, "一", true);
    Frames(2);
    // This button sets both flags, so the second opening has both of them to clear.
    ButtonOf("ButtonNoMoreTips")->Press();
    Frames(2);
    ASSERT_TRUE(UI_ConfirmUI::m_isFinish);
    // The first asker has not taken its answer when someone else asks.
    UI_ConfirmUI::OpenUI(second, "二", false);
    Frames(1);
    EXPECT_FALSE(UI_ConfirmUI::m_isFinish);
    EXPECT_FALSE(UI_ConfirmUI::m_noMoreTips);
    EXPECT_FALSE(ButtonOf("ButtonNoMoreTips")->object()->activeSelf());
    EXPECT_EQ(UI_ConfirmUI::m_UI->m_textTips->text(), "二");
    ButtonOf("ButtonOK")->Press();
    Frames(2);
    // The first asker's yes is lost for good; the flag now set belongs to the second opening.
    EXPECT_FALSE(UI_ConfirmUI::TakeFinish(first));
    EXPECT_TRUE(UI_ConfirmUI::TakeFinish(second));
}
