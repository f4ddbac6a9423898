// Effects without GL: particle bursts and emitters, trails, decals, billboards.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Json.h"
#include "engine/resources/Templates.h"

using namespace engine;

namespace {

class Effects3D : public ::testing::Test {
protected:
    void SetUp() override {
        World::Clear();
        engine::Window::SetSize(800, 400);
        Object* c = Object::Create("Camera");
        c->transform().SetPosition({0, 0, -10});
        cam = c->AddComponent<Camera>();
    }
    void TearDown() override {
        World::Clear();
        engine::Window::SetSize(1920, 1080);
    }
    size_t Triangles() {
        RenderQueue q;
        Render3DStats st;
        Renderer3D::Collect(*cam, q, st);
        return q.effectTriangleCount();
    }
    template <typename T>
    T* Make(const char* name, Vector3 at = {}) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(at);
        return o->AddComponent<T>();
    }
    Camera* cam = nullptr;
};

TEST_F(Effects3D, BurstsLiveTheirLifetimeAndEmittersKeepTheirRate) {
    auto* p = Make<ParticleEmitter>("Hit");
    p->settings = ParticleSettings::Burst();
    p->settings.lifetimeRandom = 0;
    p->settings.lifetime = 0.5f;
    p->burstCount = 30;
    p->Play();
    EXPECT_EQ(p->particleCount(), 0u);  // the burst leaves at the next step
    p->Step(0.1f);
    EXPECT_EQ(p->particleCount(), 30u);
    EXPECT_EQ(Triangles(), 60u);  // a camera-facing quad each
    for (int i = 0; i < 3; ++i) p->Step(0.1f);
    EXPECT_EQ(p->particleCount(), 30u);
    p->Step(0.25f);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(p->isEmitting());  // no duration: emitting until stopped (rate 0 adds none)

    // A rate over time, stopping after the duration; never more than the cap.
    auto* fire = Make<ParticleEmitter>("Fire");
    fire->settings = ParticleSettings::Fire();
    fire->rate = 40;
    fire->duration = 1;
    fire->Play();
    for (int i = 0; i < 66; ++i) fire->Step(1.0f / 60);
    EXPECT_FALSE(fire->isEmitting());
    EXPECT_TRUE(fire->isAlive());
    EXPECT_NEAR((double)fire->particleCount(), 40 * 0.7, 8);  // a lifetime's worth is alive
    fire->Emit(100000);
    EXPECT_EQ(fire->particleCount(), ParticleEmitter::kMaxParticles);
}

TEST_F(Effects3D, ParticlesMoveOnTheirOwnClockAndRandomSource) {
    Random::Seed(7);
    uint64_t before = Random::Next();
    Random::Seed(7);
    auto* a = Make<ParticleEmitter>("A", {1, 2, 3});
    auto* b = Make<ParticleEmitter>("B", {1, 2, 3});
    for (auto* p : {a, b}) {
        p->settings = ParticleSettings::Sparks();
        p->burstCount = 20;
        p->Seed(99);
        p->Play();
        p->Step(0.05f);
    }
    EXPECT_EQ(Random::Next(), before) << "effects drew from the game's random source";
    Bounds ba = a->worldBounds(), bb = b->worldBounds();
    EXPECT_EQ(ba.center, bb.center);
    EXPECT_EQ(ba.extents, bb.extents);
    // Paused game time (time scale 0) freezes them, unless they run on real time.
    a->Simulate(0, 0.1f);
    EXPECT_EQ(a->worldBounds().center, ba.center);
    a->useUnscaledTime = true;
    a->Simulate(0, 0.1f);
    EXPECT_NE(a->worldBounds().center, ba.center);
    // Gravity pulls them down.
    auto* drop = Make<ParticleEmitter>("Drop", {0, 2, 0});
    drop->settings.speed = 0;
    drop->settings.gravity = 10;
    drop->settings.lifetime = 5;
    drop->burstCount = 1;
    drop->Play();
    for (int i = 0; i < 11; ++i) drop->Step(0.05f);
    EXPECT_NEAR(drop->worldBounds().center.y, 2 - 0.5f * 10 * 0.25f, 0.15f);
}

// Culling uses a box kept as particles move, die and are born: every particle drawn lies
// in it, in world space and in the space of a moved, turned and scaled emitter.
TEST_F(Effects3D, EveryDrawnParticleLiesInTheEmittersBounds) {
    for (bool worldSpace : {true, false}) {
        World::Clear();
        Object* c = Object::Create("Camera");
        c->transform().SetPosition({0, 0, -30});
        cam = c->AddComponent<Camera>();
        auto* p = Make<ParticleEmitter>("Sparks", {2, 1, 4});
        p->transform().SetEulerAngles({0, 70, 30});
        p->transform().SetLocalScale({2, 2, 2});
        p->worldSpace = worldSpace;
        p->settings = ParticleSettings::Sparks();
        p->settings.gravity = 6;
        p->rate = 200;
        p->burstCount = 40;
        p->Seed(5);
        p->Play();
        for (int step = 0; step < 40; ++step) {
            p->Step(1.0f / 30);
            if (step == 20) p->Emit(30);  // born outside a step too
            if (step == 30) p->Stop();
            if (p->particleCount() == 0) continue;
            RenderQueue q;
            Render3DStats st;
            Renderer3D::Collect(*cam, q, st);
            const Bounds b = p->worldBounds();
            const auto& v = q.billboardRecords();
            ASSERT_EQ(v.size(), p->particleCount()) << "world space " << worldSpace << ", step " << step;
            for (size_t i = 0; i < v.size(); ++i) {
                const Vector3 d = v[i].center - b.center;
                EXPECT_TRUE(std::fabs(d.x) <= b.extents.x + 1e-3f && std::fabs(d.y) <= b.extents.y + 1e-3f &&
                            std::fabs(d.z) <= b.extents.z + 1e-3f)
                    << "world space " << worldSpace << ", step " << step << ", particle " << i;
            }
        }
        p->Clear();
        EXPECT_EQ(p->worldBounds().center, p->transform().position());
    }
}

// Particles die out of their birth order (lifetimes differ), yet the rest are drawn oldest
// first, so the newest stay on top; and they are drawn in the colours the settings hold when
// drawn, even when those changed after the particles last moved.
TEST_F(Effects3D, DrawnParticlesKeepTheirBirthOrderAndTodaysColours) {
    auto* p = Make<ParticleEmitter>("Stream");
    p->settings.direction = {1, 0, 0};
    p->settings.spread = 0;
    p->settings.speedRandom = 0;
    p->settings.gravity = 0;
    p->settings.drag = 0;
    p->settings.lifetime = 0.5f;
    p->settings.lifetimeRandom = 0.8f;
    p->rate = 60;
    p->Seed(3);
    p->Play();
    auto drawn = [&] {
        RenderQueue q;
        Render3DStats st;
        Renderer3D::Collect(*cam, q, st);
        auto v = q.billboardRecords();
        return std::vector<BillboardRecord>(v.begin(), v.end());
    };
    size_t mostDied = 0;
    for (int step = 0; step < 60; ++step) {
        const size_t before = p->particleCount();
        p->Step(1.0f / 30);
        mostDied = std::max(mostDied, before + 2 - p->particleCount());
        const auto v = drawn();
        ASSERT_EQ(v.size(), p->particleCount());
        // One speed and one way: how far a particle went is how old it is.
        for (size_t i = 1; i < v.size(); ++i)
            ASSERT_GE(v[i - 1].center.x, v[i].center.x) << "step " << step << ", particle " << i;
    }
    EXPECT_GE(mostDied, 2u) << "no step saw particles die, so none died out of order";

    // One colour from birth to death, so every particle shows it as packed, over and
    // outside the range included.
    const Color one{0.2f, 1.5f, -0.3f, 0.73f};
    p->settings.startColor = p->settings.endColor = one;
    for (const BillboardRecord& r : drawn()) EXPECT_EQ(r.color, PackColor32(one));
    p->Emit(3);
    for (const BillboardRecord& r : drawn()) EXPECT_EQ(r.color, PackColor32(one));
    p->Step(1.0f / 30);
    for (const BillboardRecord& r : drawn()) EXPECT_EQ(r.color, PackColor32(one));
}

TEST_F(Effects3D, TrailsFollowAndFade) {
    auto* t = Make<Trail>("Arrow");
    t->time = 0.5f;
    t->width = 0.2f;
    for (int i = 0; i <= 10; ++i) {
        t->transform().SetPosition({i * 0.5f, 0, 0});
        t->Step(0.05f);
    }
    EXPECT_EQ(t->pointCount(), 10u);  // one point has aged past the trail's time
    EXPECT_EQ(Triangles(), 18u);      // two a segment
    // Standing still: no new points, the old ones run out.
    for (int i = 0; i < 12; ++i) t->Step(0.05f);
    EXPECT_LE(t->pointCount(), 1u);
    EXPECT_EQ(Triangles(), 0u);
}

TEST_F(Effects3D, DecalsLieOnTheGroundWithSizeAndAspect) {
    auto* d = Make<Decal>("Warning", {2, 0, 5});
    d->size = 3;
    d->aspect = 2;
    d->transform().SetEulerAngles({0, 90, 0});  // heading +x
    RenderQueue q;
    Render3DStats st;
    Renderer3D::Collect(*cam, q, st);
    ASSERT_EQ(q.effectVertices().size(), 6u);
    ASSERT_EQ(q.effectBatches().size(), 1u);
    EXPECT_TRUE(q.effectBatches()[0].flags & kDrawDecal);
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const EffectVertex& v : q.effectVertices()) {
        EXPECT_NEAR(v.position.y, d->lift, 1e-5f);
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        z0 = std::min(z0, v.position.z), z1 = std::max(z1, v.position.z);
    }
    // 2 x size along the heading, 2 x size x aspect across it.
    EXPECT_NEAR(x1 - x0, 6, 1e-4f);
    EXPECT_NEAR(z1 - z0, 12, 1e-4f);
    EXPECT_NEAR((x0 + x1) / 2, 2, 1e-4f);
}

TEST_F(Effects3D, BillboardsFaceTheCamera) {
    auto* b = Make<Billboard>("Marker", {3, 1, 4});
    b->size = {2, 1};
    cam->transform().LookAt({3, 1, 4});
    for (bool upright : {false, true}) {
        b->upright = upright;
        RenderQueue q;
        Render3DStats st;
        Renderer3D::Collect(*cam, q, st);
        ASSERT_EQ(q.effectVertices().size(), 6u);
        const auto& v = q.effectVertices();
        Vector3 across = v[1].position - v[0].position, down = v[2].position - v[1].position;
        EXPECT_NEAR(across.Magnitude(), 2, 1e-4f);
        EXPECT_NEAR(down.Magnitude(), 1, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(across, q.cameraRight), 2, 1e-3f) << "upright " << upright;
        if (upright) EXPECT_NEAR(down.y, -1, 1e-4f);
        else EXPECT_NEAR(Vector3::Dot(down, q.cameraForward), 0, 1e-4f);
    }
}

// A map camera draws no particles or trails (nor a figure's glow) but keeps ground decals.
TEST_F(Effects3D, ACameraWithoutEffectsKeepsOnlyTheGroundDecals) {
    auto* p = Make<ParticleEmitter>("Sparks");
    p->burstCount = 10;
    p->Play();
    p->Step(0.05f);
    auto* t = Make<Trail>("Trail");
    t->Step(0.05f);
    t->transform().SetPosition({1, 0, 0});
    t->Step(0.05f);
    Make<Decal>("Marker");
    const size_t all = Triangles();
    EXPECT_EQ(all, 20u + 2u + 2u);
    cam->effects = false;
    EXPECT_EQ(Triangles(), 2u);
}

// Effects on the shared shapes are one draw however their shapes and blending alternate; a
// picture of its own starts another, and so does the ground decal phase.
TEST_F(Effects3D, EffectsOnSharedShapesAreOneDrawInTheirOrder) {
    const EffectShape shapes[] = {EffectShape::Soft, EffectShape::Spark, EffectShape::Ring, EffectShape::Square};
    for (int i = 0; i < 8; ++i) {
        auto* p = Make<ParticleEmitter>("Emitter", {0, 0, (float)i});
        p->settings.shape = shapes[i % 4];
        p->settings.additive = i % 2 == 0;
        p->burstCount = 3;
        p->Play();
        p->Step(0.05f);
    }
    EXPECT_EQ(Renderer3D::RenderCamera(*cam), 1);
    Make<Decal>("Marker");
    EXPECT_EQ(Renderer3D::RenderCamera(*cam), 2);
    auto* own = Make<Billboard>("Picture", {0, 0, 3.5f});
    own->texture = Texture::Create(4, 4, TextureFormat::RGBA8);
    // Farther emitters, the picture, the nearer ones.
    EXPECT_EQ(Renderer3D::RenderCamera(*cam), 4);
}

// Blended things are drawn farthest first, and those as far as each other in the order they
// were made: a crowd of them, with many at one distance.
TEST_F(Effects3D, BlendedThingsAreDrawnFarthestFirstAndTiesInTheirOrder) {
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i) {
        auto* b = Make<Billboard>("Picture", {(float)(i % 3) - 1, 0, (float)((i * 7) % 40)});
        b->color = {(i & 255) / 255.0f, (i >> 8) / 255.0f, 0, 1};  // says which one it is
    }
    RenderQueue q;
    Render3DStats st;
    Renderer3D::Collect(*cam, q, st);
    const auto v = q.effectVertices();
    ASSERT_EQ(v.size(), (size_t)kCount * 6);
    const Vector3 eye = cam->transform().position();
    int last = -1;
    float lastDistance = 0;
    for (size_t i = 0; i < v.size(); i += 6) {
        const int which = (int)(v[i].color & 255) | (int)((v[i].color >> 8) & 255) << 8;
        const Vector3 centre = (v[i].position + v[i + 2].position) * 0.5f;
        const float d = (centre - eye).SqrMagnitude();
        if (last >= 0) {
            ASSERT_LE(d, lastDistance + 1e-3f) << "picture " << which << " after " << last;
            if (std::fabs(d - lastDistance) < 1e-3f) {
                ASSERT_GT(which, last) << "equally far";
            }
        }
        last = which;
        lastDistance = d;
    }
}

TEST_F(Effects3D, TemplateData) {
    Object* o = Templates::Build(JsonDocument::Parse(R"({"name": "Blast", "components": {
        "particles": {"preset": "sparks", "color": [0, 1, 0], "burst": 12, "lifetime": 2},
        "trail": {"time": 1, "color": [1, 0, 0, 1]},
        "decal": {"size": 5, "aspect": 1, "color": [1, 0, 0, 0.6], "shape": "ring"},
        "outline": {"width": 0.1}}})").Root(),
                                 nullptr, "test");
    ASSERT_NE(o, nullptr);
    auto* p = o->GetComponent<ParticleEmitter>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isEmitting());
    p->Step(0.01f);
    EXPECT_EQ(p->particleCount(), 12u);
    EXPECT_FLOAT_EQ(p->settings.startColor.g, 1);
    EXPECT_FLOAT_EQ(o->GetComponent<Trail>()->endColor.a, 0);
    EXPECT_EQ(o->GetComponent<Decal>()->shape, EffectShape::Ring);
    EXPECT_FLOAT_EQ(o->GetComponent<Outline>()->width, 0.1f);

    // An effect is played and stopped as a whole, children included.
    Object* child = Object::Create("Smoke", &o->transform());
    child->AddComponent<ParticleEmitter>()->burstCount = 3;
    child->SetActive(false);
    EXPECT_EQ(ParticleEmitter::StopInChildren(*o, true), 2);
    EXPECT_FALSE(p->isAlive());
    EXPECT_EQ(ParticleEmitter::PlayInChildren(*o), 2);
    EXPECT_TRUE(child->GetComponent<ParticleEmitter>()->isEmitting());
}

}  // namespace
