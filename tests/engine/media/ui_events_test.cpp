// Pointer hits and events: order by canvas and sibling, blocking, buttons, toggles,
// sliders and touches.
#include <memory>

#include "ui_fixture.h"

using namespace engine;

namespace {

// Lists what lies under a point, front first, so one comparison checks the order, what is hit and
// what is left out.
std::vector<std::string> Names(Vector2 p) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(p, hits);
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.object->name());
    return out;
}
using Names_ = std::vector<std::string>;

// The middle of the fixture's 1920x1080 window, where a rectangle created at offset {0, 0} is
// centred.
const Vector2 kCentre{960, 540};

TEST_F(UiTest, HitsComeTopmostFirstBySortOrderThenSiblingOrder) {
    Object* low = MakeCanvas("Low", 5);
    Object* high = MakeCanvas("High", 10);
    ui::CreateImage("LowBack", &low->transform(), {}, {400, 400});
    ui::CreateImage("LowFront", &low->transform(), {}, {200, 200});
    Image* a = ui::CreateImage("HighA", &high->transform(), {}, {100, 100});
    ui::CreateImage("HighB", &high->transform(), {}, {100, 100});
    a->object()->SetTag("UI_Box");

    // Sort order decides first, so both High images come before any Low one. Within a canvas the
    // later sibling wins.
    EXPECT_EQ(Names(kCentre), (Names_{"HighB", "HighA", "LowFront", "LowBack"}));
    // From the centre the images reach 200, 100 and 50 pixels sideways, so at 150 only LowBack is
    // left.
    EXPECT_EQ(Names({960 + 150, 540}), (Names_{"LowBack"}));  // only the big one reaches there
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(kCentre, hits);
    EXPECT_EQ(hits[1].object->tag(), "UI_Box");
    EXPECT_EQ(hits[0].sortOrder, 10);

    // Sibling order is drawing order.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(Names(kCentre)[0], "HighA");
    // Raising the low canvas above the high one.
    low->GetComponent<Canvas>()->SetSortOrder(11);
    // HighA still leads HighB because its move to last sibling stays in force.
    EXPECT_EQ(Names(kCentre), (Names_{"LowFront", "LowBack", "HighA", "HighB"}));
    EXPECT_EQ(EventSystem::Pick(kCentre)->name(), "LowFront");
    // One raycaster's canvases only.
    EventSystem::Raycast(high, kCentre, hits);
    // The vector still held the four hits of the earlier cast, so a size of two also shows that
    // Raycast replaces its contents. The assert guards the index below.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->name(), "HighA");
}

TEST_F(UiTest, RaycastersGroupsTargetsAndMasksDecideWhatIsHit) {
    Object* c = MakeCanvas("C", 0);
    RectTransform* panel = ui::CreateRect("Panel", &c->transform(), {}, {400, 400});
    // Created after Panel but moved ahead of it in sibling order, so it lies beneath everything in
    // the panel.
    ui::CreateImage("Under", &c->transform(), {}, {50, 50})->transform().SetAsFirstSibling();
    ui::CreateImage("Item", &panel->transform(), {}, {100, 100});
    Image* label = ui::CreateImage("Label", &panel->transform(), {}, {100, 100});
    // As the last sibling Label would be the top hit. With the flag off it drops out and the
    // pointer reaches Item behind it.
    label->raycastTarget = false;
    EXPECT_EQ(Names(kCentre), (Names_{"Item", "Under"}));

    auto* group = panel->object()->AddComponent<CanvasGroup>();
    // The group covers the panel's descendants. Under is the panel's sibling, so it keeps taking
    // pointers.
    group->blocksRaycasts = false;
    EXPECT_EQ(Names(kCentre), (Names_{"Under"}));

    // A nested group that ignores its parents takes pointers again.
    Image* inner = ui::CreateImage("Inner", &panel->transform(), {}, {20, 20});
    auto* ig = inner->object()->AddComponent<CanvasGroup>();
    ig->ignoreParentGroups = true;
    EXPECT_EQ(Names(kCentre), (Names_{"Inner", "Under"}));
    group->blocksRaycasts = true;
    group->alpha = 0;  // invisible still takes pointers
    // Item is back because its group blocks again, and Inner precedes it as the later sibling.
    // Label stays out through its own flag.
    EXPECT_EQ(Names(kCentre), (Names_{"Inner", "Item", "Under"}));

    // A mask clips what lies outside it.
    RectTransform* view = ui::CreateRect("View", &c->transform(), {0, 300}, {100, 100});
    view->object()->AddComponent<RectMask>();
    ui::CreateImage("Row", &view->transform(), {0, 0}, {100, 400});
    EXPECT_EQ(Names({960, 840}), (Names_{"Row"}));
    // View spans y 790 to 890 and Row spans 640 to 1040. The point at 900 is inside Row but
    // outside the mask, so nothing is hit.
    EXPECT_EQ(Names({960, 900}), (Names_{}));

    // The raycaster off: the canvas takes no pointers at all.
    c->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Names(kCentre), (Names_{}));
    EXPECT_EQ(EventSystem::Pick(kCentre), nullptr);
}

TEST_F(UiTest, AlphaHitThresholdLetsPointersThroughTransparentPixels) {
    Object* c = MakeCanvas("C", 0);
    ui::CreateImage("Back", &c->transform(), {}, {200, 100});
    Image* img = ui::CreateImage("Half", &c->transform(), {}, {200, 100});
    // Left half transparent, right half opaque.
    std::vector<uint8_t> px(2 * 1 * 4, 0);
    // Each pixel takes four bytes, so index 7 is the alpha of the right pixel. Every other byte
    // stays 0.
    px[4 + 3] = 255;
    img->sprite = Sprite::Create(Texture::Create(2, 1, TextureFormat::RGBA8, px.data()));
    img->alphaHitTestMinimumThreshold = 0.5f;
    // The two pixels stretch over 200 units, 100 each. To the left of the centre alpha 0 is under
    // the 0.5 threshold and the hit falls to Back; to the right alpha 1 passes.
    EXPECT_EQ(Names({960 - 50, 540})[0], "Back");
    EXPECT_EQ(Names({960 + 50, 540})[0], "Half");
}

// Records the pointer events it gets.
class Probe : public Behaviour,
              public PointerDownHandler,
              public PointerUpHandler,
              public PointerClickHandler,
              public PointerEnterHandler,
              public PointerExitHandler {
public:
    // The journal is borrowed, not owned. Probes may share one, which also records the order of
    // events between objects.
    explicit Probe(std::vector<std::string>* j) : journal(j) {}
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void Note(const char* what, PointerEventData& e) {
        static const char* b[] = {"L", "R", "M"};
        // An entry reads object:event:button, as in "Ok:down:R". The button's enum value indexes
        // the table, so the letters must keep the enum's order.
        journal->push_back(object()->name() + ":" + what + ":" + b[(int)e.button]);
    }
    std::vector<std::string>* journal;
};

TEST_F(UiTest, ButtonsClickWithTheLeftButtonOnlyAndEventsCarryTheButton) {
    Object* c = MakeCanvas("C", 0);
    Button* b = ui::CreateButton("Ok", &c->transform(), "OK", {}, {200, 80});
    std::vector<std::string> j;
    b->object()->AddComponent<Probe>(&j);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The exception must not escape the frame, or it would end the test at the Click below.
    b->onClick.AddListener([] { throw std::runtime_error("listener fault"); });

    Click(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(errors.size(), 1u);  // the throwing listener is logged, the other ran
    Click(kCentre, MouseButton::Right);
    EXPECT_EQ(clicks, 1);
    // The right button still sends down, up and click to the handlers; it is the Button that
    // ignores them. There is a single enter because the pointer never left between the clicks.
    EXPECT_EQ(j, (Names_{"Ok:enter:L", "Ok:down:L", "Ok:up:L", "Ok:click:L", "Ok:down:R", "Ok:up:R", "Ok:click:R"}));

    // Released elsewhere: no click; leaving sends exit.
    j.clear();
    Mouse(true, kCentre);
    Frames();
    Mouse(false, {10, 10});
    Frames();
    EXPECT_EQ(clicks, 1);
    // No enter, since the pointer was already over the button. The up goes to the object that was
    // pressed, not to what is under the pointer, and comes after the exit.
    EXPECT_EQ(j, (Names_{"Ok:down:L", "Ok:exit:L", "Ok:up:L"}));

    // Not interactable, directly or through a group: no click.
    b->SetInteractable(false);
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(true);
    // The button itself is interactable again, so only the group on the canvas, an ancestor, can
    // hold back the next click.
    c->AddComponent<CanvasGroup>()->interactable = false;
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
    c->GetComponent<CanvasGroup>()->interactable = true;
    Click(kCentre);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(EventSystem::selected(), b->object());
    Click({10, 10});  // pressing nothing clears the selection
    EXPECT_EQ(EventSystem::selected(), nullptr);
}

TEST_F(UiTest, TogglesInGroupsAndSilentSetters) {
    Object* c = MakeCanvas("C", 0);
    auto* group = c->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    std::vector<Toggle*> t;
    std::vector<std::string> j;
    for (int i = 0; i < 3; ++i) {
        // Offsets of -300, 0 and 300 put the toggles at screen x 660, 960 and 1260, where the
        // clicks below land.
        Image* img = ui::CreateImage("T" + std::to_string(i), &c->transform(), {-300.0f + 300 * i, 0}, {100, 100});
        Toggle* tg = img->object()->AddComponent<Toggle>();
        tg->SetGroup(group);
        // The index is captured by value because the loop changes it; the journal is shared by
        // reference.
        tg->onValueChanged.AddListener([&j, i](bool on) { j.push_back(std::to_string(i) + (on ? "+" : "-")); });
        t.push_back(tg);
    }
    Click({660, 540});
    Click({960, 540});
    // Turning on toggle 1 switches toggle 0 off first, so "0-" comes before "1+".
    EXPECT_EQ(j, (Names_{"0+", "0-", "1+"}));
    Click({960, 540});  // a group that allows none on lets the last one go
    EXPECT_FALSE(group->AnyTogglesOn());

    j.clear();
    t[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(j.empty());
    group->allowSwitchOff = false;
    // With allowSwitchOff now false the group refuses to turn toggle 2 off, and as nothing changes
    // no listener is called.
    Click({1260, 540});  // the only one on stays on
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(j.empty());
}

TEST_F(UiTest, SlidersClampRoundAndFollowThePointer) {
    Object* c = MakeCanvas("C", 0);
    Image* back = ui::CreateImage("Slider", &c->transform(), {}, {400, 40});
    Slider* s = back->object()->AddComponent<Slider>();
    RectTransform* fill = ui::CreateRect("Fill", &back->transform(), {}, {0, 0});
    // Pinned to the left edge at full height with no width of its own, so any width seen later
    // comes from the slider's value.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetPivot({0, 0.5f});
    s->fillRect = fill;
    s->SetRange(0, 10);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s->SetValueWithoutNotify(4);
    EXPECT_EQ(s->value(), 4);
    // 4 in a range of 0 to 10 is 0.4 of the 400 unit track, which gives 160.
    EXPECT_NEAR(fill->CanvasRect().width, 160, 1e-3);
    EXPECT_TRUE(seen.empty());
    s->SetValue(25);  // clamped
    EXPECT_EQ(s->value(), 10);
    s->SetWholeNumbers(true);
    // The press lands 104 pixels from the left edge, 0.26 of the track. That is 2.6 in the range
    // and rounds to 3.
    Click({960 - 200 + 0.26f * 400, 540});  // a press sets the value where it lands
    EXPECT_EQ(s->value(), 3);
    // The silent 4 is missing, and 25 is reported as the clamped 10.
    EXPECT_EQ(seen, (std::vector<float>{10, 3}));

    // 760 and 1160 are the two ends of the track, so the drag runs from the lowest value to the
    // highest.
    Mouse(true, {760, 540});
    Frames();
    MouseTo({1160, 540});
    Frames();  // dragging past the end
    Mouse(false, {1160, 540});
    Frames();
    EXPECT_EQ(s->value(), 10);
}

TEST_F(UiTest, FingersPressSeparateAreasAtOnce) {
    Object* c = MakeCanvas("C", 0);
    std::vector<std::string> j;
    ui::CreateImage("Move", &c->transform(), {-600, 0}, {300, 300})->object()->AddComponent<Probe>(&j);
    ui::CreateImage("Attack", &c->transform(), {600, 0}, {300, 300})->object()->AddComponent<Probe>(&j);
    auto finger = [](InputEvent::Kind k, int64_t id, Vector2 p) {
        InputEvent e;
        e.kind = k;
        e.finger = id;
        e.position = p;
        Input::Push(e);
    };
    // The ids are not touch indices: finger 7 is read as touch 0 and finger 9 as touch 1. Each
    // starts at the centre of its own area.
    finger(InputEvent::Kind::FingerDown, 7, {360, 540});
    finger(InputEvent::Kind::FingerDown, 9, {1560, 540});
    Frames();
    EXPECT_EQ(Input::touchCount(), 2);
    finger(InputEvent::Kind::FingerMove, 7, {380, 530});
    Frames();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, -10}));
    // Finger 9 sent no event in this frame, so it is held but not moving.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    finger(InputEvent::Kind::FingerUp, 9, {1560, 540});
    Frames();
    // Finger 7 is still down, so Move has no up or click. A lifted finger leaves no pointer
    // hovering, so Attack gets an exit after its click.
    EXPECT_EQ(j, (Names_{"Move:enter:L", "Move:down:L", "Attack:enter:L", "Attack:down:L", "Attack:up:L",
                         "Attack:click:L", "Attack:exit:L"}));
    Frames();
    EXPECT_EQ(Input::touchCount(), 1);
}

// A parent that takes drags (a scroll list) cancels the press of the row under it.
class DragSink : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    // Sums the deltas so the test can compare the whole distance with the pointer's path.
    void OnDrag(PointerEventData& e) override { moved += e.delta; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    int begins = 0, ends = 0;
    Vector2 moved;
};

TEST_F(UiTest, ADragTakenByAParentCancelsTheChildsClick) {
    Object* c = MakeCanvas("C", 0);
    Image* list = ui::CreateImage("List", &c->transform(), {}, {400, 600});
    auto* sink = list->object()->AddComponent<DragSink>();
    Button* row = ui::CreateButton("Row", &list->transform(), "", {}, {400, 100});
    int clicks = 0;
    row->onClick.AddListener([&] { ++clicks; });

    Mouse(true, kCentre);
    Frames();
    MouseTo({960, 545});  // under the threshold
    Frames();
    EXPECT_EQ(sink->begins, 0);
    MouseTo({960, 600});
    Frames();
    EXPECT_EQ(sink->begins, 1);
    // The press is dropped as soon as the drag begins, before the button is released.
    EXPECT_FALSE(row->isPointerDown());
    Mouse(false, {960, 600});
    Frames();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(sink->ends, 1);
    // The pointer went from 540 to 600. The total of 60 includes the 5 pixels moved before the
    // drag began.
    EXPECT_EQ(sink->moved, (Vector2{0, 60}));
}

}  // namespace
