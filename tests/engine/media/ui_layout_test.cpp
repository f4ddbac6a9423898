// Rectangles: anchors, pivots and offsets; the canvas scaler; screen placement.
#include <cmath>
#include <functional>

#include "engine/resources/Templates.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

void ExpectRect(Rect r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    Rect want;  // canvas units, origin lower left
};

TEST_F(UiTest, AnchorsPivotsAndOffsetsPlaceTheRectangle) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -40}, {200, 100}, {960, 450, 200, 100}},
        {"top left corner, pivot top left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {300, 50}, {10, 1010, 300, 50}},
        {"bottom right, pivot bottom right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 100}, {1815, 5, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 990, 1920, 80}},
        {"left half, shifted", {0, 0}, {0.5f, 1}, {0, 0}, {30, 0}, {0, 0}, {30, 0, 960, 1080}},
    };
    Object* canvas = MakeCanvas("C", 0);
    for (const auto& c : cases) {
        RectTransform* r = ui::CreateRect(c.name, &canvas->transform(), {}, {});
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.pos);
        ExpectRect(r->CanvasRect(), c.want, c.name);
        // The pivot's world position is its screen pixel (scale 1 here).
        Vector3 p = r->transform().position();
        EXPECT_NEAR(p.x, c.want.x + c.pivot.x * c.want.width, 1e-3) << c.name;
        EXPECT_NEAR(p.y, c.want.y + c.pivot.y * c.want.height, 1e-3) << c.name;
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentsSizeAndPivot) {
    Object* canvas = MakeCanvas("C", 0);
    RectTransform* panel = ui::CreateRect("Panel", &canvas->transform(), {0, 0}, {400, 300});
    RectTransform* child = ui::CreateRect("Child", &panel->transform(), {0, 0}, {50, 50}, {1, 1});
    child->SetPivot({1, 1});
    ExpectRect(child->CanvasRect(), {1110, 640, 50, 50}, "top right of the panel");

    panel->SetSizeDelta({600, 300});  // grows to both sides: the corner moves out by 100
    ExpectRect(child->CanvasRect(), {1210, 640, 50, 50}, "after the panel grew");
    EXPECT_EQ(child->anchoredPosition(), (Vector2{0, 0}));

    panel->SetPivot({0, 0});  // the panel now hangs from its lower left at the centre
    ExpectRect(panel->CanvasRect(), {960, 540, 600, 300}, "panel by its pivot");
    ExpectRect(child->CanvasRect(), {1510, 790, 50, 50}, "child of the moved panel");
}

TEST_F(UiTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    Object* canvas = MakeCanvas("C", 0);
    RectTransform* r = ui::CreateRect("R", &canvas->transform(), {0, 0}, {10, 10}, {0, 0});
    // A marker placed at a touch in screen pixels.
    r->transform().SetPosition({300, 200, 0});
    EXPECT_EQ(r->anchoredPosition(), (Vector2{300, 200}));
    ExpectRect(r->CanvasRect(), {295, 195, 10, 10}, "moved marker");
    // The per-frame layout keeps it there.
    Canvas::LayoutAll();
    EXPECT_NEAR(r->transform().position().x, 300, 1e-3);
}

struct ScalerCase {
    int w, h;
    float match;   // what the game's aspect rule picks
    float scale;   // pixels per canvas unit
    Vector2 size;  // canvas units
};

TEST_F(UiTest, ScalerMatchesWidthBelowTheAspectThresholdElseHeight) {
    const ScalerCase cases[] = {
        {2400, 1080, 1, 1, {2400, 1080}},            // wide: by height
        {1600, 1200, 0, 1600.0f / 1920, {1920, 1440}},  // 4:3: by width
        {1920, 1080, 1, 1, {1920, 1080}},            // 16:9 is above 1.7
        {1700, 1000, 1, 1000.0f / 1080, {1700.0f * 1080 / 1000, 1080}},  // exactly 1.7: by height
        {1280, 800, 0, 1280.0f / 1920, {1920, 1200}},   // 16:10
    };
    for (const auto& c : cases) {
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        float match = CanvasScaler::MatchForAspect(c.w, c.h);
        EXPECT_EQ(match, c.match) << what;
        EXPECT_NEAR(CanvasScaler::ScaleFactorFor(c.w, c.h, {1920, 1080}, match), c.scale, 1e-5) << what;

        World::Clear();
        Window::SetSize(c.w, c.h);
        Object* canvas = ui::CreateCanvas("C", 0);
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = match;
        canvas->GetComponent<Canvas>()->Layout();
        Vector2 size = canvas->GetComponent<Canvas>()->size();
        EXPECT_NEAR(size.x, c.size.x, 1e-2) << what;
        EXPECT_NEAR(size.y, c.size.y, 1e-2) << what;
        // A 200x100 box at the top right corner covers scale x that many pixels there.
        RectTransform* r = ui::CreateRect("Box", &canvas->transform(), {-100, -50}, {200, 100}, {1, 1});
        Rect s = r->ScreenRect();
        EXPECT_NEAR(s.x + s.width, c.w - 100 * c.scale + 100 * c.scale, 1e-2) << what;
        EXPECT_NEAR(s.width, 200 * c.scale, 1e-2) << what;
        EXPECT_NEAR(s.y + s.height * 0.5f, c.h - 50 * c.scale, 1e-2) << what;
    }
    // Between the two, the blend is geometric.
    EXPECT_NEAR(CanvasScaler::ScaleFactorFor(3840, 1080, {1920, 1080}, 0.5f), std::sqrt(2.0f), 1e-5);
    EXPECT_EQ(CanvasScaler::ScaleFactorFor(0, 1080, {1920, 1080}, 0), 1.0f);  // no screen yet
}

TEST_F(UiTest, ResizingTheScreenRelaysOutEveryCanvas) {
    Object* canvas = ui::CreateCanvas("C", 0);
    RectTransform* corner = ui::CreateRect("Corner", &canvas->transform(), {-10, -10}, {20, 20}, {1, 1});
    Window::SetSize(2400, 1080);
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    Canvas::LayoutAll();
    EXPECT_NEAR(corner->ScreenCenter().x, 2390, 1e-3);
    EXPECT_NEAR(corner->ScreenCenter().y, 1070, 1e-3);
}

TEST_F(UiTest, TemplatesDescribeUiComponents) {
    ui::RegisterComponentReaders();
    std::string err;
    JsonDocument doc = JsonDocument::Parse(R"({
        "name": "HUDBlood",
        "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                         "sizeDelta": [120, 16], "anchoredPosition": [10, -20]},
                       "CanvasGroup": {"alpha": 0.5, "blocksRaycasts": false}},
        "children": [{"name": "Fill", "components": {
            "Image": {"color": [0, 0.6, 0, 1], "type": "Filled", "fillAmount": 0.25, "raycastTarget": false}}},
          {"name": "Level", "components": {"Text": {"text": "Lv 3", "fontSize": 12, "alignment": "MiddleRight"}}}]
    })", &err);
    ASSERT_TRUE(doc.IsValid()) << err;
    Object* c = MakeCanvas("C", 0);
    Object* bar = Templates::Build(doc.Root(), &c->transform(), "test");
    ASSERT_TRUE(bar);
    ExpectRect(RectTransform::Of(bar)->CanvasRect(), {10, 1080 - 20 - 16, 120, 16}, "bar");
    EXPECT_FLOAT_EQ(bar->GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_FALSE(bar->GetComponent<CanvasGroup>()->blocksRaycasts);
    auto* fill = Object::Find("C/HUDBlood/Fill")->GetComponent<Image>();
    EXPECT_EQ(fill->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    EXPECT_FALSE(fill->raycastTarget);
    EXPECT_FLOAT_EQ(fill->color.g, 0.6f);
    auto* level = Object::Find("C/HUDBlood/Level")->GetComponent<Text>();
    EXPECT_EQ(level->text(), "Lv 3");
    EXPECT_EQ(level->alignment, TextAnchor::MiddleRight);
    EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {
// Every rectangle's screen rectangle as a pass answers it (laid out only where something
// changed) and as the transforms answer it outside a pass (computed from scratch).
void ExpectPassAgreesWithScratch(const std::vector<RectTransform*>& rects, const std::string& step) {
    std::vector<Rect> inPass;
    {
        UIPass pass;
        for (RectTransform* r : rects) inPass.push_back(r->ScreenRect());
    }
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i]->object()->activeInHierarchy()) ExpectRect(inPass[i], rects[i]->ScreenRect(), step + ": " + rects[i]->object()->Path());
}
}  // namespace

// Passes lay out only what changed since the last one; whatever changes between them (a
// setter deep in the tree, a parent's size or pivot, a direct transform write, a re-parent,
// a re-activation, the screen), every rectangle answers as a layout from scratch does, and
// a ray cast finds what is under the pointer (rows out of view are passed over).
TEST_F(UiTest, PassesLayOutOnlyWhatChangedAndAgreeWithAFullLayout) {
    Object* canvas = MakeCanvas("C", 0);
    canvas->AddComponent<GraphicRaycaster>();
    RectTransform* panel = ui::CreateRect("Panel", &canvas->transform(), {0, 0}, {400, 600});
    Object* plain = Object::Create("Plain", &panel->transform());
    std::vector<RectTransform*> rects = {panel};
    std::vector<Image*> rows;
    for (int i = 0; i < 8; ++i) {
        Image* row = ui::CreateImage("Row" + std::to_string(i), i < 4 ? &panel->transform() : &plain->transform(), {}, {380, 40});
        row->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        row->rectTransform()->SetPivot({0.5f, 1});
        row->rectTransform()->SetAnchoredPosition({0, -10.0f - 50 * i});
        Image* icon = ui::CreateImage("Icon", &row->transform(), {-170, 0}, {20, 20});
        icon->raycastTarget = false;
        rects.push_back(row->rectTransform());
        rects.push_back(icon->rectTransform());
        rows.push_back(row);
    }
    auto hitAt = [&](Vector2 p) -> std::string {
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(p, hits);
        return hits.empty() ? "" : hits.front().object->name();
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"a row moves", [&] { rows[2]->rectTransform()->SetAnchoredPosition({30, -120}); }},
        {"an icon resizes", [&] { RectTransform::Of(rows[5]->transform().GetChild(0)->object())->SetSizeDelta({40, 10}); }},
        {"the panel grows", [&] { panel->SetSizeDelta({500, 700}); }},
        {"the panel's pivot", [&] { panel->SetPivot({0, 0}); }},
        {"a transform written directly", [&] { rows[1]->transform().SetLocalPosition({5, -300, 0}); }},
        {"the plain object moves", [&] { plain->transform().SetLocalPosition({20, 15, 0}); }},
        {"a row turns", [&] { rows[3]->transform().SetLocalEulerAngles({0, 0, 30}); }},
        {"hidden, moved, shown", [&] {
             rows[6]->object()->SetActive(false);
             { UIPass pass; }
             rows[6]->rectTransform()->SetAnchoredPosition({0, -20});
             rows[6]->object()->SetActive(true);
         }},
        {"re-parented", [&] { rows[7]->transform().SetParent(&rows[0]->transform(), false); }},
        {"the screen", [&] { Window::SetSize(1280, 720); }},
    };
    for (const auto& s : steps) {
        s.change();
        ExpectPassAgreesWithScratch(rects, s.what);
        ExpectPassAgreesWithScratch(rects, std::string(s.what) + ", a second pass");
        // The pointer over each row's middle finds that row (or what lies above it).
        for (Image* row : rows) {
            Vector2 c = row->rectTransform()->ScreenCenter();
            std::string hit = hitAt(c);
            EXPECT_FALSE(hit.empty()) << s.what << ": nothing under " << row->object()->name();
        }
        EXPECT_EQ(hitAt({-50, -50}), "") << s.what;
    }
}

// A pass lays out only what changed: an unchanged canvas costs nothing, a change visits its
// own path down from the canvas and what hangs under it, not its siblings; a hidden subtree
// is not visited however much changes inside it, and is laid out again when shown.
TEST_F(UiTest, APassVisitsOnlyChangedRectanglesAndNeverHiddenOnes) {
    Object* canvas = MakeCanvas("C", 0);
    RectTransform* panel = ui::CreateRect("Panel", &canvas->transform(), {0, 0}, {400, 600});
    std::vector<RectTransform*> rows, all = {panel};
    for (int i = 0; i < 40; ++i) {
        RectTransform* row = ui::CreateRect("Row" + std::to_string(i), &panel->transform(), {0, -10.0f * i}, {380, 8});
        all.push_back(ui::CreateRect("Icon", &row->transform(), {-170, 0}, {6, 6}));
        all.push_back(row);
        rows.push_back(row);
    }
    RectTransform* screen = ui::CreateRect("Closed", &canvas->transform(), {}, {800, 600});
    std::vector<RectTransform*> inside;
    for (int i = 0; i < 40; ++i) inside.push_back(ui::CreateRect("Item", &screen->transform(), {}, {10, 10}));
    screen->object()->SetActive(false);

    auto visits = [] {
        UIPass pass;
        return RectTransform::layoutVisits();
    };
    visits();
    const struct {
        const char* what;
        std::function<void()> change;
        int most;  // canvas, panel, the row, its icon
    } steps[] = {
        {"nothing", [] {}, 0},
        {"a row moves", [&] { rows[10]->SetAnchoredPosition({5, -100}); }, 4},
        {"an icon's transform written directly", [&] { rows[20]->transform().GetChild(0)->SetLocalPosition({-150, 1, 0}); }, 4},
        {"a row re-parented", [&] { rows[30]->transform().SetParent(&rows[0]->transform(), false); }, 5},
        {"inside the hidden screen", [&] {
             for (RectTransform* r : inside) r->SetAnchoredPosition({3, 3});
             inside[0]->SetSizeDelta({50, 50});
         }, 0},
    };
    for (const auto& s : steps) {
        s.change();
        EXPECT_LE(visits(), s.most) << s.what;
        EXPECT_EQ(visits(), 0) << s.what << ", a second pass";
        ExpectPassAgreesWithScratch(all, s.what);
    }
    screen->object()->SetActive(true);
    EXPECT_GE(visits(), 41) << "shown again, it is laid out";
    all.insert(all.end(), inside.begin(), inside.end());
    ExpectPassAgreesWithScratch(all, "the screen shown");
}
