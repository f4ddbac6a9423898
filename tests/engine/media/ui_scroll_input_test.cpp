// Scroll lists (clamping, wheel, reset to the top) and text fields (UTF-8 editing).
#include "ui_fixture.h"

using namespace engine;

namespace {

// Feeds scroll lists and text fields with pointer, wheel, text and key events and checks the
// positions and text that come out. The list tests share MakeList, which builds a viewport with an
// empty content rect; a test sets the content height before it uses the list. Events go in first
// and Frames runs before the result is read. The editing test skips events and calls the field's
// own methods, while the last test goes through clicks and typed events to cover focus.
struct List {
    ScrollRect* scroll;
    RectTransform* content;
};

// A 400x600 viewport at the screen centre with content anchored to its top.
List MakeList(Object* canvas) {
    Image* view = ui::CreateImage("View", &canvas->transform(), {}, {400, 600});
    view->object()->AddComponent<RectMask>();
    auto* s = view->object()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", &view->transform(), {}, {0, 0});
    // The anchors span the viewport's top edge and the pivot is the content's top centre, so an
    // anchored y of 0 puts the two tops together and a positive y moves the content up, towards
    // its end.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    s->content = content;
    // Without inertia the content stops with the pointer, so the position read after the release
    // is exactly the dragged distance.
    s->inertia = false;
    return {s, content};
}

TEST_F(UiTest, ScrollListsClampAtBothEndsAndReturnToTheTop) {
    Object* c = MakeCanvas("C", 0);
    List l = MakeList(c);
    // 2000 of content in a 600 viewport leaves 1400 to scroll, the largest y the cases below may
    // reach.
    l.scroll->SetContentHeight(2000);
    EXPECT_EQ(l.content->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1);

    struct Case {
        const char* what;
        float dragY;  // screen pixels, up is positive
        float wantY;  // anchored y of the content afterwards
    };
    // The cases run in order on one list, each from where the last one ended: 0, then 300, then
    // 300 + 5000 held at 1400, then 1400 - 100 = 1300.
    const Case cases[] = {
        {"pulled down at the top: stays", -200, 0},
        {"pushed up: scrolls", 300, 300},
        {"far past the bottom: stops at the end", 5000, 1400},
        {"back a little", -100, 1300},
    };
    for (const auto& k : cases) {
        Mouse(true, {960, 540});
        Frames();
        for (int i = 1; i <= 4; ++i) {
            MouseTo({960, 540 + k.dragY * i / 4});
            Frames();
        }
        Mouse(false, {960, 540 + k.dragY});
        Frames();
        EXPECT_NEAR(l.content->anchoredPosition().y, k.wantY, 1e-2) << k.what;
    }
    // The normalized position is 1 at the top and 0 at the end, so 1300 of 1400 gives about 0.071.
    EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1 - 1300.0f / 1400, 1e-4);

    // The wheel turned towards the user scrolls down, away scrolls up.
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    // A wheel event carries its turn here, not a place on the screen, so the pointer is put over
    // the list separately. A positive y scrolls up and lowers the content's y.
    wheel.position = {0, 2};
    MouseTo({960, 540});
    Input::Push(wheel);
    Frames();
    EXPECT_NEAR(l.content->anchoredPosition().y, 1300 - 2 * l.scroll->scrollSensitivity, 1e-2);

    // A new height (fewer rows) scrolls back to the top; short content stays at the top.
    l.scroll->SetContentHeight(300);
    // 300 of content in a 600 viewport has no range at all, so 0 is the only position left.
    EXPECT_EQ(l.content->anchoredPosition().y, 0);
    l.content->SetAnchoredPosition({0, 120});  // code moving it
    Frames();
    EXPECT_EQ(l.content->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1);
}

TEST_F(UiTest, ScrollRowsOutsideTheViewportTakeNoPointers) {
    Object* c = MakeCanvas("C", 0);
    List l = MakeList(c);
    l.scroll->SetContentHeight(1000);
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button* row = ui::CreateButton("Row" + std::to_string(i), &l.content->transform(), "", {}, {400, 100});
        RectTransform* r = RectTransform::Of(row->object());
        r->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Row i has its centre 50 + 100 * i below the content's top. Row 6 is 650 down, at screen
        // y 190, while the viewport ends at 240.
        r->SetAnchoredPosition({0, -50.0f - 100 * i});
        // Each row adds its own bit, so the sum tells which rows were hit: row 0 adds 1, row 6
        // would add 64.
        row->onClick.AddListener([&clicks, i] { clicks += 1 << i; });
    }
    Click({960, 540 + 300 - 50});  // the first row
    EXPECT_EQ(clicks, 1);
    Click({960, 540 - 300 - 50});  // row 6 would be here, below the viewport
    EXPECT_EQ(clicks, 1);
}

// Text field edits: text, caret (code points), limit, edits applied in order.
struct EditCase {
    const char* what;
    std::string start;
    // 0 means no limit.
    int limit;
    int caret;
    std::vector<TextEdit> edits;
    std::string want;
    int wantCaret;
};

TextEdit Ins(std::string t) { return {TextEdit::Kind::Insert, std::move(t)}; }
const TextEdit kBack{TextEdit::Kind::Backspace, ""};
const TextEdit kDel{TextEdit::Kind::Delete, ""};
const TextEdit kLeft{TextEdit::Kind::Left, ""};
const TextEdit kHome{TextEdit::Kind::Home, ""};

TEST_F(UiTest, InputFieldsEditUtf8ByCodePoint) {
    const EditCase cases[] = {
        {"typing Chinese", "", 0, 0, {Ins("勇者"), Ins("a")}, "勇者a", 3},
        {"backspace removes one code point", "勇者", 0, 2, {kBack}, "勇", 1},
        {"backspace at the start does nothing", "名", 0, 0, {kBack}, "名", 0},
        {"insert in the middle", "ab", 0, 1, {Ins("中")}, "a中b", 2},
        {"delete after the caret", "a中b", 0, 1, {kDel}, "ab", 1},
        {"the limit counts code points", "勇者", 4, 2, {Ins("斗士之王")}, "勇者斗士", 4},
        {"a full field takes nothing", "abcd", 4, 4, {Ins("e")}, "abcd", 4},
        {"controls and broken bytes are dropped", "", 0, 0, {Ins("a\nb\x01\xff" "c")}, "abc", 3},
        {"emoji outside the basic plane", "", 3, 0, {Ins("😀x😀y")}, "😀x😀", 3},
        {"caret moves", "中文字", 0, 3, {kLeft, kLeft, kBack, kHome, Ins("[")}, "[文字", 1},
    };
    Object* c = MakeCanvas("C", 0);
    Image* box = ui::CreateImage("Field", &c->transform(), {}, {400, 60});
    auto* f = box->object()->AddComponent<InputField>();
    f->textComponent = ui::CreateText("Text", &box->transform(), "", 24, {}, {380, 50});
    f->placeholder = ui::CreateText("Placeholder", &box->transform(), "玩家", 24, {}, {380, 50});
    for (const auto& k : cases) {
        // The cases share one field, so the last limit is lifted before the start text goes in;
        // otherwise it could cut that text.
        f->SetCharacterLimit(0);
        f->SetTextWithoutNotify(k.start);
        f->SetCharacterLimit(k.limit);
        f->SetCaretPosition(k.caret);
        for (const auto& e : k.edits) f->ApplyEdit(e);
        EXPECT_EQ(f->text(), k.want) << k.what;
        EXPECT_EQ(f->caretPosition(), k.wantCaret) << k.what;
        EXPECT_EQ(f->textComponent->text(), k.want) << k.what;
        EXPECT_EQ(f->placeholder->enabled(), k.want.empty()) << k.what;
    }
    // A limit set later cuts the text.
    f->SetTextWithoutNotify("一二三四五");
    f->SetCharacterLimit(2);
    EXPECT_EQ(f->text(), "一二");
}

TEST_F(UiTest, InputFieldsTakeTypedTextOnlyWhileSelected) {
    Object* c = MakeCanvas("C", 0);
    Image* box = ui::CreateImage("Field", &c->transform(), {}, {400, 60});
    auto* f = box->object()->AddComponent<InputField>();
    f->textComponent = ui::CreateText("Text", &box->transform(), "", 24, {}, {380, 50});
    // The text lies over the box, so it must let the click through to the field.
    f->textComponent->raycastTarget = false;
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    auto type = [](std::string t) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = std::move(t);
        Input::Push(e);
    };
    auto key = [](int code) {
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.code = code;
        Input::Push(e);
        e.kind = InputEvent::Kind::KeyUp;
        Input::Push(e);
    };
    type("lost");
    Frames();
    EXPECT_EQ(f->text(), "");

    Click({960, 540});
    EXPECT_TRUE(f->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    type("勇者");
    Frames();
    // Backspace and the next character go in within one frame: the field has to apply them in the
    // order pushed to get from 勇者 to 勇士.
    key(Key::Backspace);
    type("士");
    Frames();
    EXPECT_EQ(f->text(), "勇士");
    key(Key::Return);
    Frames();
    EXPECT_FALSE(f->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    // Return ends the edit exactly once, with the finished text; the early "lost" was dropped, not
    // kept for later.
    EXPECT_EQ(ended, (std::vector<std::string>{"勇士"}));
}

}  // namespace
