// Figures without GL: looks from data, the procedural clips, cross-fades, the state names
// they read, and the look library against the content tables.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Figure.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Window.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

using namespace engine;

namespace {

class FigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Clear();
        Time::Reset();
        SetLogSink(
            [](LogLevel l, std::string_view m, void* self) {
                if (l != LogLevel::Info) static_cast<FigureTest*>(self)->problems.emplace_back(m);
            },
            this);
    }
    void TearDown() override {
        SetLogSink(nullptr, nullptr);
        World::Clear();
        Time::Reset();
    }
    std::vector<std::string> problems;
};

TEST_F(FigureTest, StateNamesChooseClips) {
    struct Case {
        const char* state;
        FigureClip clip;
    } cases[] = {
        {"Idle", FigureClip::Idle},     {"IdleRandom", FigureClip::Idle}, {"Walk", FigureClip::Walk},
        {"Run", FigureClip::Run},       {"Move", FigureClip::Run},        {"Attack2", FigureClip::Attack},
        {"Skill", FigureClip::Cast},    {"CastFire", FigureClip::Cast},   {"Die", FigureClip::Death},
        {"Dead", FigureClip::Death},    {"Hit", FigureClip::Hurt},        {"Sit", FigureClip::Sit},
        {"Whatever", FigureClip::Idle}, {"", FigureClip::Idle},
    };
    for (const Case& c : cases) EXPECT_EQ(Figure::ClipByName(c.state), c.clip) << c.state;
    // The look's table wins over the name.
    FigureLook look;
    look.clips = {{"Skill3", FigureClip::Attack}};
    Figure f(look);
    EXPECT_EQ(f.ClipFor("Skill3"), FigureClip::Attack);
    EXPECT_EQ(f.ClipFor("Skill2"), FigureClip::Cast);
}

TEST_F(FigureTest, ClipsReadAtAGlance) {
    for (FigureBody body : {FigureBody::Humanoid, FigureBody::Quadruped, FigureBody::Blob}) {
        SCOPED_TRACE((int)body);
        FigureLook look;
        look.body = body;
        auto at = [&](FigureClip c, float t, float len = -1, bool loop = true) {
            return Figure::Evaluate(c, look, t, len, loop);
        };
        // Walking and running move the legs (or hop): the pose changes through the cycle,
        // and running moves more than walking.
        auto swing = [&](FigureClip c) {
            float most = 0;
            for (float t = 0; t < 1.2f; t += 0.05f) {
                FigurePose p = at(c, t);
                most = std::max({most, std::fabs(p.legPitch[0]), std::fabs(p.bob) * 300});
            }
            return most;
        };
        EXPECT_GT(swing(FigureClip::Walk), 10);
        EXPECT_GT(swing(FigureClip::Run), swing(FigureClip::Walk));
        // Death ends lying down (or flat) and stays there.
        FigurePose end = at(FigureClip::Death, 1.4f, 1.4f, false), later = at(FigureClip::Death, 9, 1.4f, false);
        if (body == FigureBody::Blob) EXPECT_LT(end.squash, -0.5f);
        else EXPECT_NEAR(end.fall, 90, 0.5f);
        EXPECT_FLOAT_EQ(later.fall, end.fall);
        EXPECT_FLOAT_EQ(at(FigureClip::Death, 0, 1.4f, false).fall, 0);
        // An attack leaves its rest pose and comes back to it.
        FigurePose start = at(FigureClip::Attack, 0, 0.9f, false), mid = at(FigureClip::Attack, 0.45f, 0.9f, false),
                   done = at(FigureClip::Attack, 0.9f, 0.9f, false);
        auto diff = [](const FigurePose& a, const FigurePose& b) {
            return std::fabs(a.armPitch[1] - b.armPitch[1]) + std::fabs(a.lunge - b.lunge) * 100 +
                   std::fabs(a.lean - b.lean) + std::fabs(a.squash - b.squash) * 100;
        };
        EXPECT_GT(diff(start, mid), 10);
        EXPECT_LT(diff(start, done), 1);
    }
    // A cast raises both arms and lights the hand.
    FigurePose cast = Figure::Evaluate(FigureClip::Cast, FigureLook{}, 0.6f, 1.2f, false);
    EXPECT_GT(cast.armPitch[0], 90);
    EXPECT_GT(cast.armPitch[1], 90);
    EXPECT_GT(cast.glow, 0.5f);
}

TEST_F(FigureTest, OwnStateCrossFadesAndDrawsItsParts) {
    Object* o = Object::Create("Hero");
    auto* f = o->AddComponent<Figure>();
    EXPECT_GT(f->partCount(), 15u);
    f->Play("Run", 0);
    Time::time = 0.16;
    FigurePose run = f->CurrentPose();
    EXPECT_EQ(f->CurrentSample().state, "Run");
    f->Play("Attack", 0.2f);  // non-looping by its clip
    FigureAnimSample s = f->CurrentSample();
    EXPECT_FALSE(s.loop);
    EXPECT_EQ(s.previous, "Run");
    EXPECT_FLOAT_EQ(s.weight, 0);
    // At the start of the fade the pose is the old one; after it, the new clip alone.
    EXPECT_FLOAT_EQ(f->CurrentPose().legPitch[0], run.legPitch[0]);
    Time::time += 0.1;
    EXPECT_NEAR(f->CurrentSample().weight, 0.5f, 1e-3f);
    Time::time += 0.2;
    EXPECT_TRUE(f->CurrentSample().previous.empty());

    // Submitting draws every part into few buckets, with a shadow on the ground.
    engine::Window::SetSize(800, 400);
    Object* c = Object::Create("Camera");
    c->transform().SetPosition({0, 1, -5});
    auto* cam = c->AddComponent<Camera>();
    RenderQueue q;
    Render3DStats st;
    Renderer3D::Collect(*cam, q, st);
    EXPECT_EQ(st.instances, (int)f->partCount());
    EXPECT_LE(q.bucketCount(), 6u);
    EXPECT_EQ(q.effectBatches().size(), 1u);
    // Hand and head are where a standing figure has them.
    f->Play("Idle", 0);
    EXPECT_NEAR(f->HeadTop().y, f->look().height, 0.1f);
    EXPECT_GT(f->HandPosition().y, 0.5f);
    EXPECT_LT(f->HandPosition().y, 1.2f);
    EXPECT_GT(f->HandPosition().x, 0.2f);  // the right hand
    // Turned to face +x, the right hand is on the -z side.
    o->transform().SetEulerAngles({0, 90, 0});
    EXPECT_LT(f->HandPosition().z, -0.2f);
}

TEST_F(FigureTest, TemplateDataWithALookAndOverrides) {
    Object* o = Templates::Build(JsonDocument::Parse(R"({"name": "Boss", "components": {"figure":
        {"look": "Warrior", "height": 3, "colors": {"top": "#ff0000"}, "weapon": "axe",
         "clips": {"Skill1": "attack"}}}})").Root(),
                                 nullptr, "test");
    ASSERT_NE(o, nullptr);
    auto* f = o->GetComponent<Figure>();
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->look().height, 3);
    EXPECT_EQ(f->look().colors.top, (Color{1, 0, 0, 1}));
    EXPECT_EQ(f->look().weapon, FigureWeapon::Axe);
    EXPECT_EQ(f->look().offhand, FigureOffhand::Shield);  // from the look
    EXPECT_EQ(f->ClipFor("Skill1"), FigureClip::Attack);
    EXPECT_TRUE(problems.empty()) << problems[0];

    // Bad values are log lines; the figure is made with what was good.
    Object* bad = Templates::Build(JsonDocument::Parse(R"({"name": "Odd", "components": {"figure":
        {"look": "../Secret", "body": "snake", "height": -2, "colors": {"top": [2, 0, 0], "nose": [1, 1, 1]},
         "tentacles": 99, "clips": {"Idle": "dance"}}}})").Root(),
                                   nullptr, "test");
    ASSERT_NE(bad, nullptr);
    auto* g = bad->GetComponent<Figure>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->look().body, FigureBody::Humanoid);
    EXPECT_FLOAT_EQ(g->look().height, 1.8f);
    EXPECT_EQ(g->look().tentacles, 0);
    EXPECT_EQ(problems.size(), 7u);
}

// Every look in the library reads cleanly, and every career, NPC, monster and summon of the
// demo content has one.
TEST_F(FigureTest, TheLookLibraryCoversTheContent) {
    auto text = Resources::LoadText("Looks/Figures");
    ASSERT_TRUE(text);
    JsonDocument doc = JsonDocument::Parse(*text);
    ASSERT_TRUE(doc.IsValid());
    std::set<std::string> names;
    for (auto& [name, value] : doc.Root().Members()) {
        FigureLook look;
        std::vector<std::string> bad;
        look.Read(value, bad);
        EXPECT_TRUE(bad.empty()) << name << ": " << bad[0];
        names.insert(std::string(name));
        if (value.Has("base")) {
            EXPECT_TRUE(doc.Root().Has(value.Get("base").Text())) << name;
        }
    }
    std::vector<std::string> wanted = {"Warrior", "Archer", "Mage", "Summoner", "Assassin", "Poisoner"};
    for (const char* table : {"Json/Monster", "Json/NPC", "Json/Summon"}) {
        auto t = Resources::LoadText(table);
        if (!t) continue;
        JsonDocument rows = JsonDocument::Parse(*t);
        for (size_t i = 0; i < rows.Root().Size(); ++i) wanted.push_back(rows.Root()[i].Get("icon").Str());
    }
    for (const std::string& w : wanted) EXPECT_TRUE(names.count(w)) << "no look for " << w;
    FigureLook warrior;
    ASSERT_TRUE(FigureLook::Named("Warrior", warrior));
    EXPECT_EQ(warrior.weapon, FigureWeapon::Sword);
    FigureLook none;
    EXPECT_FALSE(FigureLook::Named("NoSuchLook", none));
}

TEST_F(FigureTest, AnAnimationSourceOverridesTheOwnState) {
    Object* o = Object::Create("Monster");
    auto* f = o->AddComponent<Figure>();
    f->Play("Idle", 0);
    static bool drives = true;
    Figure::SetAnimationSource([](const Object&, FigureAnimSample& s) {
        if (!drives) return false;
        s.state = "Die";
        s.time = 5;
        s.length = 1;
        s.loop = false;
        return true;
    });
    EXPECT_NEAR(f->CurrentPose().fall, 90, 0.5f);
    drives = false;  // no animator on the object: the own state again
    EXPECT_FLOAT_EQ(f->CurrentPose().fall, 0);
    Figure::SetAnimationSource(nullptr);
}

// The cameras of one frame share a figure's pose; the next frame, or a camera drawn by
// hand after the frame, must see where the figure is now.
TEST_F(FigureTest, APoseIsNeverKeptPastTheFrameItWasDrawnIn) {
    App::ClearHooks();
    ASSERT_TRUE(engine::Window::Init({"test", 800, 400}, true));
    Time::timeScale = 0;  // the clip stands still, so only the move shows
    Object* o = Object::Create("Hero");
    o->AddComponent<Figure>();
    Camera* cams[2] = {};
    for (int i = 0; i < 2; ++i) {
        Object* c = Object::Create("Camera");
        c->transform().SetPosition({0, 1, -6.0f - i});
        cams[i] = c->AddComponent<Camera>();
        cams[i]->depth = (float)i;
    }
    auto partX = [] {
        const RenderQueue& q = Renderer3D::lastQueue();
        for (size_t i = 0; i < q.bucketCount(); ++i)
            if (!q.buckets()[i].instances.empty()) return q.buckets()[i].instances[0].model[12];
        return -1000.0f;
    };
    App::Frame(1.0 / 60);
    EXPECT_EQ(Renderer3D::lastFrame().cameras, 2);
    const float x0 = partX();
    o->transform().SetPosition({2, 0, 0});
    App::Frame(1.0 / 60);
    EXPECT_NEAR(partX(), x0 + 2, 1e-4f);
    o->transform().SetPosition({3, 0, 0});
    Renderer3D::RenderCamera(*cams[1]);
    EXPECT_NEAR(partX(), x0 + 3, 1e-4f);
    engine::Window::Shutdown();
    App::ClearHooks();
}

}  // namespace
