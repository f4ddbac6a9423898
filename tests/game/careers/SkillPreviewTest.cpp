// The skill preview: the shape table (with the skills' own values), where each decal follows
// the hero, the cover that keeps an earlier preview, pointer exit, the pad's buttons, and a
// preview that never turns towards a zero aim.
#include "CareerFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/hero/SkillPreview.h"
#include "game/hero/SkillRangeCtrl.h"

using engine::Vector3;

namespace {
class SkillPreviewTest : public CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure()) return;
        StartCareer(PlayerCareer::Warrior);
        SkillPreview::Up();
        SkillRangeCtrl::m_listSkillRangeCtrl.clear();
        for (int i = 0; i < 6; ++i) {
            engine::Object* b = engine::Object::Create("SkillButton" + std::to_string(i));
            buttons[i] = SkillPreview::Attach(b, i);
        }
    }
    void TearDown() override {
        SkillPreview::Up();
        GameSetting::m_xboxController = false;
        CareerFixture::TearDown();
    }
    static float A(const std::string& id) {
        float a, b, c;
        SkillOf(id)->GetValue(Player::GetSkillLevel(id) - 1, a, b, c);
        return a;
    }
    static float B(const std::string& id) {
        float a, b, c;
        SkillOf(id)->GetValue(Player::GetSkillLevel(id) - 1, a, b, c);
        return b;
    }
    static void Pad(int button, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::PadButtonDown : engine::InputEvent::Kind::PadButtonUp;
        e.code = button;
        engine::Input::Push(e);
    }
    SkillPreview* buttons[6] = {};
};
}  // namespace

TEST_F(SkillPreviewTest, EachSkillShowsItsShapeWhereTheTableSays) {
    enum Pat { Circle, Line, Fan };
    struct Case {
        const char* id;
        Pat pat;
        float size, aspect;
        float ahead;  // the decal's distance in front of the hero
        bool facesHero;
    } cases[] = {
        {"SK1005", Line, 15, 1.0f / 30, 0, true},
        {"SK1016", Circle, 5, 1, 0, false},
        {"SK1027", Circle, B("SK1027"), 1, 4, false},
        {"SK1037", Circle, A("SK1037"), 1, 0, false},
        {"SK1041", Fan, 5, 1, 0, true},
        {"SK1047", Line, A("SK1047"), 1.5f / A("SK1047") * 0.5f, 0, true},
        {"SK1040", Circle, 8, 1, 6, false},
        // A wall 0.5 deep: its aspect is A itself, 1.2 units before the hero.
        {"SK1028", Line, 0.5f, A("SK1028"), 1.2f, true},
    };
    for (const Case& c : cases) {
        Wear(2, c.id);
        // The hero turned away from where the last decal faced.
        hero->SetForward({1, 0, 0});
        buttons[2]->Down();
        SkillRangeCtrl* d = SkillPreview::m_skillRangeCtrl;
        ASSERT_NE(d, nullptr) << c.id;
        const DecalMaterial& mat = c.pat == Circle ? d->m_matCircle : c.pat == Line ? d->m_matLine : d->m_matFan;
        EXPECT_EQ(d->m_projector->texture, mat.texture) << c.id;
        EXPECT_FLOAT_EQ(d->m_projector->size, c.size) << c.id;
        EXPECT_NEAR(d->m_projector->aspect, c.aspect, 1e-5f) << c.id;
        d->transform().SetRotation(engine::Quaternion::LookRotation({-1, 0, 0}));
        // It follows the hero as he walks and turns.
        hero->SetPosition(HeroPos() + Vector3{0.5f, 0, 0.5f}, false);
        hero->SetForward({0, 0, 1});
        Frames(1);
        Vector3 want = HeroPos() + Vector3{0, 0, c.ahead};
        EXPECT_LT(Vector3::Distance(d->transform().position(), want), 0.05f) << c.id;
        if (c.facesHero) EXPECT_GT(d->transform().forward().z, 0.99f) << c.id;
        else EXPECT_LT(d->transform().forward().x, -0.99f) << c.id << " keeps its facing";
    }
    // Skills with no entry, an unknown id and an empty slot show nothing, and end the held one.
    for (const char* id : {"SK1001", "SK9999", ""}) {
        Wear(2, "SK1005");
        buttons[2]->Down();
        ASSERT_NE(SkillPreview::m_skillRangeCtrl, nullptr);
        Wear(2, id);
        buttons[2]->Down();
        EXPECT_EQ(SkillPreview::m_skillRangeCtrl, nullptr) << "\"" << id << "\"";
    }
    EXPECT_EQ(SkillRangeCtrl::m_listSkillRangeCtrl.size(), 1u) << "one decal, reused each time";
}

TEST_F(SkillPreviewTest, ACoveredSlotKeepsThePreviewAndPointerExitEndsIt) {
    engine::Object* hudObj = engine::Templates::Instantiate("UIPrefab/GameUI");
    ASSERT_NE(UI_GameUI::m_UI, nullptr);
    // Every skill button of the HUD carries the preview of its own slot.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(UI_GameUI::m_UI->m_buttonSkill[i], nullptr);
        SkillPreview* p = UI_GameUI::m_UI->m_buttonSkill[i]->object()->GetComponent<SkillPreview>();
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->m_index, i);
    }
    // Every slot ready but slot 4, whose cover is the test's.
    for (engine::Image* c : UI_GameUI::m_UI->m_imageSkillCover)
        if (c) c->object()->SetActive(false);
    auto* cover = engine::Object::Create("Cover")->AddComponent<engine::Image>();
    UI_GameUI::m_UI->m_imageSkillCover[4] = cover;
    Wear(1, "SK1016");
    Wear(4, "SK1005");
    buttons[1]->Down();
    SkillRangeCtrl* held = SkillPreview::m_skillRangeCtrl;
    ASSERT_NE(held, nullptr);
    buttons[4]->Down();  // cooling down: nothing changes
    EXPECT_EQ(SkillPreview::m_skillRangeCtrl, held);
    EXPECT_FLOAT_EQ(held->m_projector->size, 5);
    cover->SetEnabled(false);  // a disabled cover hides it too
    buttons[4]->Down();
    ASSERT_NE(SkillPreview::m_skillRangeCtrl, nullptr);
    EXPECT_FLOAT_EQ(SkillPreview::m_skillRangeCtrl->m_projector->size, 15);
    cover->SetEnabled(true);
    buttons[1]->Down();
    cover->object()->SetActive(false);  // the HUD hides a cover by its object
    buttons[4]->Down();  // ready again: a new preview replaces the old
    ASSERT_NE(SkillPreview::m_skillRangeCtrl, nullptr);
    EXPECT_FLOAT_EQ(SkillPreview::m_skillRangeCtrl->m_projector->size, 15);
    engine::PointerEventData e;
    buttons[4]->OnPointerExit(e);
    EXPECT_EQ(SkillPreview::m_skillRangeCtrl, nullptr);
    EXPECT_FALSE(held->object()->activeSelf());
    UI_GameUI::m_UI->m_imageSkillCover[4] = nullptr;
    engine::Object::Destroy(hudObj);
}

TEST_F(SkillPreviewTest, PadButtonsPreviewTheirSlotOnlyWhileThePadIsOnAndTheButtonShows) {
    Wear(0, "SK1016");
    Wear(3, "SK1005");
    const int slotOf[6] = {3, 0, 2, 1, 4, 5};  // joystick button -> slot, from the pad layout
    for (int button = 0; button < 6; ++button) EXPECT_EQ(SkillPreview::kPadKey[slotOf[button]], 330 + button);
    Pad(1, true);  // B: slot 0, pad off
    Frames(1);
    EXPECT_EQ(SkillPreview::m_skillRangeCtrl, nullptr);
    Pad(1, false);
    Frames(1);
    GameSetting::m_xboxController = true;
    Pad(1, true);
    Frames(1);
    ASSERT_NE(SkillPreview::m_skillRangeCtrl, nullptr);
    EXPECT_FLOAT_EQ(SkillPreview::m_skillRangeCtrl->m_projector->size, 5);
    Pad(1, false);
    Frames(1);
    EXPECT_EQ(SkillPreview::m_skillRangeCtrl, nullptr);
    // A, where the HUD hides the skill buttons (a city), is the interact button's alone.
    buttons[3]->object()->SetActive(false);
    Pad(0, true);
    Frames(1);
    EXPECT_EQ(SkillPreview::m_skillRangeCtrl, nullptr);
    Pad(0, false);
    Frames(1);
    buttons[3]->object()->SetActive(true);
    Pad(0, true);
    Frames(1);
    EXPECT_NE(SkillPreview::m_skillRangeCtrl, nullptr);
}

TEST_F(SkillPreviewTest, AKnifeLineFollowsTheAutoAimAndKeepsItsFacingWhenTheAimHasNoLength) {
    PlayerCtrl::m_isAutoAim = true;
    Wear(5, "SK1044");
    CommonMonsterCtrl* m = Spawn("MON1002", {6, 0, 0});
    ASSERT_NE(m, nullptr);
    buttons[5]->Down();
    SkillRangeCtrl* d = SkillPreview::m_skillRangeCtrl;
    ASSERT_NE(d, nullptr);
    EXPECT_GT(d->transform().forward().x, 0.99f) << "towards the monster, not the hero's facing";
    m->transform().SetPosition(HeroPos());  // standing on the hero: the aim has no direction
    SkillPreview::UpdateSkillPreview();
    EXPECT_GT(d->transform().forward().x, 0.99f);
    EXPECT_TRUE(std::isfinite(d->transform().rotation().w));
}
