// Effects, HP bars, damage texts and markers: pools per name and kind, play times, texts
// that follow their unit, peer texts made safe, and the minimap markers (sizes, bodies).
#include <array>
#include <limits>
#include <algorithm>

#include "HeroFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Figure.h"
#include "engine/ui/Widgets.h"
#include "game/content/Monster.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/HUD_Widgets.h"
#include "game/world/MiniMapTagCtrl.h"

using engine::Object;
using engine::Vector3;

namespace {
class EffectsTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        HUD_Damage::m_listHUDDamage.clear();
        HUD_Blood::m_listHUDBlood = {};
    }
};
}  // namespace

TEST_F(EffectsTest, SameNameTwiceInAFrameIsTwoEffectsThatBothReturnToThePool) {
    InstantEffectCtrl* a = InstantEffectCtrl::GenOne("HitFire", nullptr, {1, 0, 0}, -1);
    InstantEffectCtrl* b = InstantEffectCtrl::GenOne("HitFire", nullptr, {2, 0, 0}, -1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(a->m_leftTime, a->m_duration) << "not above 0 means the effect's own time";
    EXPECT_EQ(a->transform().position(), (Vector3{1, 0, 0}));
    GlobalCtrl::m_listCommonEffect.push_back(a);
    Frames((int)(a->m_duration * 60) + 3);
    EXPECT_FALSE(a->object()->activeSelf());
    EXPECT_EQ(InstantEffectCtrl::PooledCount("HitFire"), 2u);
    EXPECT_TRUE(GlobalCtrl::m_listCommonEffect.empty()) << "an effect that ends leaves the live list";
    a->Recycle();
    EXPECT_EQ(InstantEffectCtrl::PooledCount("HitFire"), 2u) << "recycling a parked effect does nothing";
    EXPECT_EQ(InstantEffectCtrl::GenOne("HitFire", nullptr, {}, 5), a) << "the first parked one comes back";
    EXPECT_FLOAT_EQ(a->m_leftTime, 5);
}

TEST_F(EffectsTest, AttachedEffectFollowsItsParentAndComesBackDetached) {
    InstantEffectCtrl* e = InstantEffectCtrl::GenOne("EnhanceAttack", &hero->transform(), {0, 1, 0}, 0.5f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform().parent(), &hero->transform());
    Frames(40);
    EXPECT_FALSE(e->object()->activeSelf());
    EXPECT_EQ(e->transform().parent(), nullptr);
    InstantEffectCtrl* breath = InstantEffectCtrl::GenBreath("FireSlash", {0, 1, 0}, {1, 0, 0}, 2);
    ASSERT_NE(breath, nullptr);
    EXPECT_FLOAT_EQ(breath->m_leftTime, 3);
    EXPECT_FLOAT_EQ(breath->m_particle->duration, 2);
}

TEST_F(EffectsTest, UnknownOrUnsafeNamesPlayNothing) {
    EXPECT_EQ(InstantEffectCtrl::GenOne("NoSuchEffect", nullptr, {}, -1), nullptr);
    ASSERT_FALSE(GlobalCtrl::m_listCenterTipsWaiting.empty());
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.back(), "错误：特效<NoSuchEffect>不存在");
    for (const char* bad : {"../Templates/GodessDisplay", "/etc/passwd", "Hit/../HitFire", ""})
        EXPECT_FALSE(InstantEffectCtrl::IsKnownEffect(bad)) << bad;
    EXPECT_TRUE(InstantEffectCtrl::IsKnownEffect("Transfer"));
}

TEST_F(EffectsTest, DamageTextReusedOnlyWhenTwoWaitAndEndsWithItsUnit) {
    HUD_Damage* first = HUD_Damage::GetOne(&hero->transform(), "120", 30, 0, 0, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_text[0].text, "120");
    EXPECT_EQ(first->m_text[1].text, "");
    first->Recycle();
    first->Recycle();
    ASSERT_EQ(HUD_Damage::m_listHUDDamage.size(), 1u) << "a double recycle pools it once";
    HUD_Damage* second = HUD_Damage::GetOne(&hero->transform(), "Level Up", 30, 1, 1, 1);
    EXPECT_NE(second, first) << "one waiting: a new text";
    EXPECT_EQ(second->m_text[1].text, "Level Up");
    second->Recycle();
    EXPECT_EQ(HUD_Damage::GetOne(&hero->transform(), "7", 30, 0, 0, 2), first) << "two waiting: the first is reused";

    // A unit that is only deactivated keeps its text until the time is up; a destroyed one
    // ends it at once.
    Object* parked = Object::Create("Parked");
    Object* gone = Object::Create("Gone");
    HUD_Damage* onParked = HUD_Damage::GetOne(&parked->transform(), "5", 30, 0, 0, 1);
    HUD_Damage* onGone = HUD_Damage::GetOne(&gone->transform(), "6", 30, 0, 0, 1);
    parked->SetActive(false);
    Object::Destroy(gone);
    Frames(2);
    EXPECT_FALSE(onGone->object()->activeSelf());
    EXPECT_TRUE(onParked->object()->activeSelf());
    Frames(60);
    EXPECT_FALSE(onParked->object()->activeSelf()) << "its time is up";
}

// The hits of one moment over one unit each get their own place (not one pile reading
// "543458"), a text over another unit starts where the first did, and each fades out.
TEST_F(EffectsTest, DamageTextsOfOneMomentOverOneUnitStandApartAndFadeOut) {
    const int size = 32;
    std::vector<std::pair<HUD_Damage*, std::string>> texts;
    for (const char* n : {"543", "458", "1288", "77"}) texts.push_back({HUD_Damage::GetOne(&hero->transform(), n, size, 1.8f, 0, 2), n});
    Object* other = Object::Create("Other");
    HUD_Damage* elsewhere = HUD_Damage::GetOne(&other->transform(), "9", size, 1.8f, 0, 2);
    ASSERT_NE(elsewhere, nullptr);
    for (auto& [t, n] : texts) ASSERT_NE(t, nullptr);
    Frames(30);
    // A generous box for each number: font-size wide per digit and high.
    auto box = [&](HUD_Damage* t, const std::string& n) {
        Vector3 p = t->rise();
        float w = (float)(size * n.size()) * 0.6f;
        return std::array<float, 4>{p.x - w / 2, p.x + w / 2, p.y - size / 2.0f, p.y + size / 2.0f};
    };
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t k = i + 1; k < texts.size(); ++k) {
            auto a = box(texts[i].first, texts[i].second), b = box(texts[k].first, texts[k].second);
            bool overlap = a[0] < b[1] && b[0] < a[1] && a[2] < b[3] && b[2] < a[3];
            EXPECT_FALSE(overlap) << texts[i].second << " and " << texts[k].second << " pile up";
        }
    EXPECT_EQ(elsewhere->rise(), texts[0].first->rise());
    Frames(80);  // 1.8 s of its 2
    EXPECT_LT(texts[0].first->alpha(), 0.15f) << "an old number fades out";
}

// One layer on the HUD canvas draws every text shown, each once, and none that ended, however
// texts come and go (the layer's list closes up its holes as it grows).
TEST_F(EffectsTest, TheDamageLayerDrawsEachShownTextOnceAndNoEndedOne) {
    GlobalCtrl::InitCenterTips();
    ASSERT_NE(CameraCtrl::m_camera, nullptr);
    auto quads = [] {
        engine::DrawList list;
        engine::EventSystem::Draw(list, (float)engine::Window::height());
        return (int)list.quadCount();
    };
    const int base = quads();
    // A unit in the middle of the camera's view.
    engine::Transform& cam = CameraCtrl::m_camera->transform();
    Object* unit = Object::Create("Unit");
    unit->transform().SetPosition(cam.position() + cam.forward() * 12);
    std::vector<HUD_Damage*> texts;
    for (int i = 0; i < 300; ++i) texts.push_back(HUD_Damage::GetOne(&unit->transform(), "12", 30, 1, 0, 60));
    Frames(20);  // grown in
    ASSERT_EQ(quads(), base + 2 * 300) << "two glyphs a text";
    for (int i = 0; i < 250; ++i) texts[(size_t)i]->Recycle();
    HUD_Damage* late = HUD_Damage::GetOne(&unit->transform(), "7", 30, 1, 0, 60);
    for (int i = 250; i < 290; ++i) texts[(size_t)i]->Recycle();
    Frames(20);
    EXPECT_EQ(quads(), base + 2 * 10 + 1);
    late->Recycle();
    for (int i = 290; i < 300; ++i) texts[(size_t)i]->Recycle();
    EXPECT_EQ(quads(), base);
}

// When the list of texts shown closes up its holes, every text left keeps its own glyphs and
// its place in the drawing order: the frame drawn just before and just after is the same.
TEST_F(EffectsTest, ClosingUpTheShownTextsDrawsTheSameFrame) {
    GlobalCtrl::InitCenterTips();
    ASSERT_NE(CameraCtrl::m_camera, nullptr);
    engine::Transform& cam = CameraCtrl::m_camera->transform();
    auto draw = [] {
        engine::DrawList list;
        engine::EventSystem::Draw(list, (float)engine::Window::height());
        return list.vertices();
    };
    auto same = [](const std::vector<engine::Vertex2D>& a, const std::vector<engine::Vertex2D>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].u != b[i].u || a[i].v != b[i].v ||
                a[i].color != b[i].color || a[i].slot != b[i].slot)
                return false;
        return true;
    };
    std::vector<Object*> units;
    for (int i = 0; i < 5; ++i) {
        units.push_back(Object::Create("Unit"));
        units.back()->transform().SetPosition(cam.position() + cam.forward() * 12 + cam.right() * (float)(i - 2) * 2);
    }
    const char* words[] = {"1", "22", "333", "4444", "miss"};
    std::vector<HUD_Damage*> texts;
    for (int i = 0; i < 200; ++i)
        texts.push_back(HUD_Damage::GetOne(&units[(size_t)i % 5]->transform(), words[(size_t)i * 3 % 5], 30 + i % 3 * 10,
                                           1, i % 7 == 0 ? 1 : 0, 60, i % 4 == 0));
    Frames(20);
    ASSERT_FALSE(draw().empty());  // all laid out
    // Every other text ends, the oldest most: holes all through the list.
    for (int i = 0; i < 200; ++i)
        if (i % 2 == 0 || i < 60) texts[(size_t)i]->Recycle();
    const auto before = draw();
    ASSERT_FALSE(before.empty());
    // A new text closes the list up; on its first frame it is not drawn yet.
    ASSERT_NE(HUD_Damage::GetOne(&units[0]->transform(), "5", 30, 1, 0, 60), nullptr);
    EXPECT_TRUE(same(before, draw()));
}

// A member's damage text arrives as a call: shown as rich text, it may not open a colour span;
// it is cut short on a character boundary; sizes and times are kept within bounds; a value no
// text has shows nothing.
TEST_F(EffectsTest, APeersDamageTextIsMadeSafe) {
    HUD_Damage* t = HUD_Damage::ShowFromPeer(&hero->transform(), "<color=#00ff00>999999</color>", 30, 1, 2, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_text[0].text, GlobalCtrl::EscapeRichText("<color=#00ff00>999999</color>"));
    EXPECT_EQ(t->m_text[0].text.find("<color"), std::string::npos);
    EXPECT_EQ(t->m_text[0].color, (engine::Color{1, 0.3f, 0, 1})) << "the critical style";
    EXPECT_EQ(t->m_text[1].text, "");

    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "名";  // 3 bytes each
    HUD_Damage* cut = HUD_Damage::ShowFromPeer(&hero->transform(), longText, 100000, 1e9f, 1, 1e9f);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->m_text[1].text, longText.substr(0, 63)) << "64 bytes at most, whole characters";
    EXPECT_EQ(cut->m_text[1].fontSize, 120);
    EXPECT_LE(cut->m_followHeight, 50);
    EXPECT_LE(cut->m_fadeTime, 5);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Bad {
        const char* what;
        int32_t style;
        float height, duration;
    };
    for (const Bad& b : {Bad{"style 3", 3, 1, 2}, Bad{"style -1", -1, 1, 2}, Bad{"NaN height", 0, nan, 2},
                         Bad{"endless time", 0, 1, inf}}) {
        SCOPED_TRACE(b.what);
        const int live = HUD_Damage::LiveCount();
        EXPECT_EQ(HUD_Damage::ShowFromPeer(&hero->transform(), "5", 30, b.height, b.style, b.duration), nullptr);
        EXPECT_EQ(HUD_Damage::LiveCount(), live);
    }
    EXPECT_EQ(HUD_Damage::ShowFromPeer(nullptr, "5", 30, 1, 0, 2), nullptr);

    // A flood shows a few hundred at once, the newest.
    HUD_Damage* last = nullptr;
    for (int i = 0; i < 700; ++i) last = HUD_Damage::ShowFromPeer(&hero->transform(), std::to_string(i), 30, 1, 0, 2);
    EXPECT_EQ(HUD_Damage::LiveCount(), 600);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_text[0].text, "699");
}

TEST_F(EffectsTest, BarsComeFromThePoolOfTheirKind) {
    HUD_Blood* small = HUD_Blood::GetOne(true, "");
    HUD_Blood* big = HUD_Blood::GetOne(false, "12");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(small->m_index, 1);
    EXPECT_FALSE(small->m_partLevel->activeSelf());
    EXPECT_TRUE(big->m_partLevel->activeSelf());
    EXPECT_EQ(big->m_textLevel->text(), "12");
    small->Recycle();
    EXPECT_NE(HUD_Blood::GetOne(false, "M"), small) << "a normal bar is never a parked small one";
    EXPECT_EQ(HUD_Blood::GetOne(true, ""), small) << "a small bar comes back only as a small bar";
    HUD_Summon* s = HUD_Summon::GetOne(false);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->m_sliderTime->object()->activeSelf());
}

TEST_F(EffectsTest, MarkersByKindAndTheBossAtFifteenTimes) {
    Monster normal, boss;
    boss.m_isBoss = true;
    boss.m_isDemon = true;
    Object* a = Object::Create("A");
    Object* b = Object::Create("B");
    MiniMapTagCtrl* ta = MiniMapTagCtrl::GenOne(normal, &a->transform());
    MiniMapTagCtrl* tb = MiniMapTagCtrl::GenOne(boss, &b->transform());
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tb, nullptr);
    EXPECT_FLOAT_EQ(tb->transform().lossyScale().x / ta->transform().lossyScale().x, 15);
    EXPECT_EQ(tb->transform().parent(), &b->transform());
    EXPECT_EQ(tb->object()->GetComponent<engine::Decal>()->color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(ta->object()->GetComponent<engine::Decal>()->color, (engine::Color{1, 0.5f, 1, 0.5f}));

    MissionTagCtrl* tag = MissionTagCtrl::GetOne();
    ASSERT_NE(tag, nullptr);
    engine::Quaternion q = tag->transform().rotation();
    Frames(10);
    EXPECT_NEAR(engine::Quaternion::Angle(q, tag->transform().rotation()), 5, 0.01f);
    tag->Recycle();
    tag->Recycle();
    EXPECT_EQ(MissionTagCtrl::m_listMissionTag.size(), 1u);
}

// The minimap shows a unit with a marker by the marker alone; a body without one (a hero,
// a pet) is drawn as the main view draws it.
TEST_F(EffectsTest, TheMinimapShowsMarkedUnitsByTheirMarkersAlone) {
    Object* map = engine::Templates::Instantiate("CameraMiniMapTotal");
    ASSERT_NE(map, nullptr);
    auto* mapCamera = map->GetComponent<engine::Camera>();
    ASSERT_NE(mapCamera, nullptr);
    map->transform().SetPosition({0, 30, 0});
    map->transform().SetEulerAngles({90, 0, 0});
    Object* view = Object::Create("View");
    view->transform().SetPosition({0, 2, -8});
    auto* viewCamera = view->AddComponent<engine::Camera>();

    Object* monster = Object::Create("Monster");
    monster->transform().SetPosition({2, 0, 0});
    auto* monsterBody = monster->AddComponent<engine::Figure>();
    Object* hero = Object::Create("Hero");
    hero->transform().SetPosition({-2, 0, 0});
    auto* heroBody = hero->AddComponent<engine::Figure>();
    Monster kind;
    ASSERT_NE(MiniMapTagCtrl::GenOne(kind, &monster->transform()), nullptr);
    EXPECT_TRUE(monsterBody->markedOnMaps);
    EXPECT_FALSE(heroBody->markedOnMaps);

    auto collect = [](engine::Camera& c, engine::RenderQueue& q) {
        engine::Render3DStats st;
        engine::Renderer3D::Collect(c, q, st);
        return q.instanceCount();
    };
    engine::RenderQueue q;
    const size_t parts = heroBody->partCount();
    ASSERT_GT(parts, 0u);
    EXPECT_EQ(collect(*viewCamera, q), parts + monsterBody->partCount()) << "the main view draws both bodies";
    EXPECT_EQ(collect(*mapCamera, q), parts) << "the map draws the hero's body alone";
    bool dot = false;
    for (const auto& b : q.effectBatches()) dot = dot || (b.flags & engine::kDrawDecal);
    EXPECT_TRUE(dot) << "the monster's marker is on the map";
}
