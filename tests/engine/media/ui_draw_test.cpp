// Canvases pushing their quads into the frame's draw list.
#include "ui_fixture.h"

using namespace engine;

namespace {

class UiDraw : public UiTest {
protected:
    // What the canvas pass pushes into the frame's list.
    const DrawList& Draw() {
        list.Clear();
        EventSystem::Draw(list, 1080);
        return list;
    }
    DrawList list;
    static uint32_t ColorOf(const DrawList& l, size_t quad) { return l.vertices()[quad * 4].color; }
};

TEST_F(UiDraw, CanvasesDrawBySortOrderThenHierarchyInTargetPixels) {
    Object* top = MakeCanvas("Top", 20);
    Object* bottom = MakeCanvas("Bottom", 3);
    ui::CreateImage("Red", &top->transform(), {}, {10, 10}, Color::Red());
    Image* green = ui::CreateImage("Green", &bottom->transform(), {}, {10, 10}, Color::Green());
    Image* corner = ui::CreateImage("Corner", &bottom->transform(), {}, {100, 50}, Color::Black());
    corner->rectTransform()->SetAnchors({0, 0}, {0, 0});
    corner->rectTransform()->SetPivot({0, 0});

    const DrawList& l = Draw();
    ASSERT_EQ(l.quadCount(), 3u);
    EXPECT_EQ(ColorOf(l, 0), DrawList::PackColor(Color::Green()));
    EXPECT_EQ(ColorOf(l, 1), DrawList::PackColor(Color::Black()));
    EXPECT_EQ(ColorOf(l, 2), DrawList::PackColor(Color::Red()));
    // The lower left corner of the screen is the bottom of the target (y down).
    const Vertex2D& v = l.vertices()[4];
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.y, 1080 - 50);

    green->transform().SetAsLastSibling();
    EXPECT_EQ(ColorOf(Draw(), 1), DrawList::PackColor(Color::Green()));
}

TEST_F(UiDraw, GroupsFadeMasksClipAndHiddenThingsDrawNothing) {
    Object* c = MakeCanvas("C", 0);
    auto* group = c->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Image* img = ui::CreateImage("Half", &c->transform(), {}, {10, 10});
    Image* off = ui::CreateImage("Off", &c->transform(), {}, {10, 10});
    off->SetEnabled(false);
    ui::CreateImage("Inactive", &c->transform(), {}, {10, 10})->object()->SetActive(false);
    RectTransform* view = ui::CreateRect("View", &c->transform(), {0, 300}, {100, 100});
    view->object()->AddComponent<RectMask>();
    ui::CreateImage("Inside", &view->transform(), {}, {50, 50});
    ui::CreateImage("Outside", &view->transform(), {0, -400}, {50, 50});
    Text* t = ui::CreateText("Label", &c->transform(), "Hi 你好", 20, {0, -200}, {300, 40});

    const DrawList& l = Draw();
    // The image, the inside one, and one quad per visible glyph.
    EXPECT_EQ(l.quadCount(), 2u + t->Layout().quads.size());
    EXPECT_EQ(t->Layout().quads.size(), 4u);
    EXPECT_EQ(ColorOf(l, 0) >> 24, 128u);  // half alpha
    ASSERT_GE(l.batches().size(), 2u);
    EXPECT_TRUE(l.batches()[1].clip.enabled);  // the masked image

    group->alpha = 0;
    img->color = Color::White();
    EXPECT_EQ(Draw().quadCount(), 0u);

    // The walk passes over what is faded out wholly, but not a group under it that ignores
    // the groups above (it shows at its own alpha).
    RectTransform* own = ui::CreateRect("Own", &c->transform(), {0, 100}, {20, 20});
    own->object()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    ui::CreateImage("Shown", &own->transform(), {}, {10, 10});
    EXPECT_EQ(Draw().quadCount(), 1u);
    auto* ownGroup = own->object()->GetComponent<CanvasGroup>();
    ownGroup->ignoreParentGroups = false;  // a field alone
    EXPECT_EQ(Draw().quadCount(), 0u);
    ownGroup->ignoreParentGroups = true;
    EXPECT_EQ(Draw().quadCount(), 1u);
}

TEST_F(UiDraw, TextReachingIntoAMaskFromOutsideIsStillDrawn) {
    // The draw walk skips what lies outside its mask; a text's glyphs may reach past its
    // own rectangle, so they count, not the rectangle.
    Object* c = MakeCanvas("C", 0);
    RectTransform* view = ui::CreateRect("View", &c->transform(), {0, 0}, {200, 100});
    view->object()->AddComponent<RectMask>();
    Text* t = ui::CreateText("Spill", &view->transform(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20, {-150, 0}, {40, 30});
    t->horizontalOverflow = HorizontalOverflow::Overflow;
    ui::CreateImage("Below", &view->transform(), {0, -200}, {50, 50});
    const size_t glyphs = t->Layout().quads.size();
    ASSERT_GT(glyphs, 10u);
    const size_t drawn = Draw().quadCount();
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, glyphs);  // the mask cuts those left of it

    t->horizontalOverflow = HorizontalOverflow::Wrap;  // now it stays in its rectangle, left of the mask
    EXPECT_EQ(Draw().quadCount(), 0u);
}

TEST_F(UiDraw, WholeSubtreesOutOfViewAreSkippedButNotWhatReachesBackIn) {
    // The walk passes over a subtree by the bounds of everything under it: a child placed
    // far from its off-screen parent, or overflowing text, still draws.
    Object* c = MakeCanvas("C", 0);
    RectTransform* away = ui::CreateRect("Away", &c->transform(), {-3000, 0}, {10, 10});
    ui::CreateImage("Hidden", &away->transform(), {}, {10, 10});
    EXPECT_EQ(Draw().quadCount(), 0u);

    ui::CreateImage("Back", &away->transform(), {3000, 0}, {10, 10});
    EXPECT_EQ(Draw().quadCount(), 1u);

    Text* t = ui::CreateText("Long", &away->transform(), std::string(200, 'W'), 20, {-20, 300}, {40, 30});
    t->alignment = TextAnchor::MiddleLeft;
    EXPECT_EQ(Draw().quadCount(), 1u);  // wrapped and truncated: it stays off-screen
    t->horizontalOverflow = HorizontalOverflow::Overflow;  // a field change alone, no layout change
    EXPECT_GT(Draw().quadCount(), 1u);
}

TEST_F(UiDraw, RawImagesShowTheirTexture) {
    Object* c = MakeCanvas("C", 0);
    auto target = RenderTexture::Create(64, 32);
    Image* frame = ui::CreateImage("Frame", &c->transform(), {}, {128, 64});
    auto* raw = frame->object()->AddComponent<RawImage>();
    raw->texture = target;
    frame->SetEnabled(false);
    const DrawList& l = Draw();
    ASSERT_EQ(l.quadCount(), 1u);
    ASSERT_EQ(l.batches().size(), 1u);
    EXPECT_EQ(l.batches()[0].textures[0].get(), target.get());
}

TEST_F(UiDraw, FilledImagesDrawTheirShare) {
    Object* c = MakeCanvas("C", 0);
    Image* bar = ui::CreateImage("Bar", &c->transform(), {}, {200, 20});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f;
    const DrawList& l = Draw();
    ASSERT_EQ(l.quadCount(), 1u);
    EXPECT_FLOAT_EQ(l.vertices()[1].x - l.vertices()[0].x, 50);

    bar->fillMethod = Image::FillMethod::Radial360;
    bar->fillAmount = 0.3f;  // two whole eighths and part of a third
    EXPECT_EQ(Draw().quadCount(), 3u);
    bar->fillAmount = 0;
    EXPECT_EQ(Draw().quadCount(), 0u);
}

// A background covers its rectangle whatever the shape: the sprite keeps its aspect and
// the overflowing sides are cropped equally, so a circle in it stays round.
TEST_F(UiDraw, ACoverImageKeepsItsAspectAndCropsTheOverflow) {
    Object* c = MakeCanvas("C", 0);
    Image* img = ui::CreateImage("Back", &c->transform(), {}, {100, 100});
    img->sprite = Sprite::Create(Texture::Create(160, 90, TextureFormat::RGBA8));  // 16:9
    img->coverAspect = true;
    struct Case {
        float w, h;   // the rectangle
        float u0, u1, v0, v1;  // the part of the sprite drawn
    } cases[] = {
        {1600, 900, 0, 1, 0, 1},                          // the same shape: all of it
        {1280, 1024, 0.5f - 0.3515625f, 0.5f + 0.3515625f, 0, 1},  // 5:4: the sides cropped
        {2560, 1080, 0, 1, 0.5f - 0.375f, 0.5f + 0.375f},          // wider: top and bottom cropped
    };
    for (const Case& k : cases) {
        img->rectTransform()->SetSizeDelta({k.w, k.h});
        const DrawList& l = Draw();
        ASSERT_EQ(l.quadCount(), 1u) << k.w << "x" << k.h;
        const Vertex2D* v = &l.vertices()[0];  // top-left, top-right, bottom-right, bottom-left
        EXPECT_NEAR((v[2].x - v[0].x) / (v[2].y - v[0].y), k.w / k.h, 1e-3f) << "the rectangle is filled";
        EXPECT_NEAR(v[0].u, k.u0, 1e-4f) << k.w << "x" << k.h;
        EXPECT_NEAR(v[2].u, k.u1, 1e-4f) << k.w << "x" << k.h;
        EXPECT_NEAR(v[0].v, k.v0, 1e-4f) << k.w << "x" << k.h;
        EXPECT_NEAR(v[2].v, k.v1, 1e-4f) << k.w << "x" << k.h;
        // Pixels per sprite pixel are the same across and down: nothing is stretched.
        EXPECT_NEAR((v[2].x - v[0].x) / ((v[2].u - v[0].u) * 160), (v[2].y - v[0].y) / ((v[2].v - v[0].v) * 90), 1e-3f);
    }
}

}  // namespace
