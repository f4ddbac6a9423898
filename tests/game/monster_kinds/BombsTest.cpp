// Rings of orbiting bombs and volleys of moving bombs.
#include <functional>

#include "KindsFixture.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/monsters/kinds/M_AbaddonCtrl.h"
#include "game/monsters/kinds/M_DarkMageCtrl.h"
#include "game/monsters/kinds/M_DeathAngelCtrl.h"
#include "game/monsters/kinds/M_SamaelCtrl.h"
#include "game/monsters/kinds/M_ThunderSpiritCtrl.h"

namespace monsters {
namespace {

int Armed(RotateBombCtrl* ring) {
    int n = 0;
    for (RotateBombSonCtrl* b : ring->m_bombSonCtrl) n += b && b->object()->activeSelf();
    return n;
}

// Rings orbiting anywhere in the world.
int LiveRings() {
    int n = 0;
    std::function<void(engine::Transform&)> visit = [&](engine::Transform& t) {
        auto* r = t.object()->GetComponent<RotateBombCtrl>();
        n += r && t.object()->activeInHierarchy();
        for (engine::Transform* c : t.children()) visit(*c);
    };
    for (engine::Object* o : engine::Object::Roots()) visit(o->transform());
    return n;
}

TEST_F(KindsTest, TheThunderSpiritRingsAtAnyRangeWithoutTurning) {
    auto* m = Kind<M_ThunderSpiritCtrl>("ThunderSpirit");
    UnitAt(m, 14, 180);  // behind it, far beyond its cleave's reach
    A::SkillCD(m) = -1;
    Think(m);
    EXPECT_EQ(m->attackIndex(), 1);
    EXPECT_EQ(State(m), 4);
    EXPECT_FALSE(m->m_isRotating);
    EXPECT_TRUE(Shown("EarthPrepare"));
    EXPECT_GE(m->skillCD(), 20);  // its own bases: 20..24 on Normal
    EXPECT_LE(m->skillCD(), 24);
}

TEST_F(KindsTest, ARecastDropsTheOldRingWithoutBurstsAndTheLastBurstsWhatIsLeftOnce) {
    auto* m = Kind<M_ThunderSpiritCtrl>("ThunderSpirit");
    RecordingUnit* u = UnitAt(m, 0, 0);  // within every bomb's blast
    m->m_attackTime = 100;  // busy: it only carries its ring
    A::AttackIndex(m) = 1;
    m->ExecuteAttack();
    Run(m, 1);  // the ring takes its place around the monster
    RotateBombCtrl* first = m->ring();
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->m_leftTime, 8);
    EXPECT_LE(first->m_leftTime, 12);
    // Nearly spent, one bomb gone: the recast must not keep it, whether the pool hands back
    // this ring or another one.
    first->m_leftTime = 0.5f;
    first->m_bombSonCtrl[0]->object()->SetActive(false);
    ASSERT_EQ(LiveRings(), 1);
    m->ExecuteAttack();  // cast again while the first still orbits
    EXPECT_EQ(LiveRings(), 1) << "the old ring is dropped, not kept beside the new one";
    EXPECT_EQ(u->hits, 0) << "and drops without bursts";
    RotateBombCtrl* ring = m->ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_GE(ring->m_leftTime, 8) << "a ring of its own life";
    EXPECT_EQ(Armed(ring), (int)ring->m_bombSonCtrl.size()) << "with every bomb armed";
    Run(m, 1);
    int bombs = Armed(ring);
    ASSERT_GT(bombs, 1);
    ring->BombOne(0);  // one bomb met a hero on its way round
    EXPECT_EQ(u->hits, 1);
    ring->m_leftTime = 0.01f;
    Run(m, 3);
    EXPECT_EQ(u->hits, bombs);  // the rest, once each; the first not again
    EXPECT_EQ(m->ring(), nullptr);
    Run(m, 30);
    EXPECT_EQ(u->hits, bombs);
}

TEST_F(KindsTest, NoRingInTheDarkMagesFirst25SecondsAndAtMostOneIn25) {
    auto* m = Kind<M_DarkMageCtrl>("DarkMage");
    UnitAt(m, 4, 0);
    auto castSkill = [&] {
        m->m_attackTime = 0;
        A::SkillCD(m) = -1;
        Think(m);
        return m->attackIndex();
    };
    EXPECT_EQ(castSkill(), 3);  // the pillar
    for (int i = 0; i < 25 * 60; ++i) {
        m->m_attackTime = 1;  // busy: the ring's clock still runs
        Think(m);
        Frames(1);
    }
    EXPECT_EQ(castSkill(), 2);  // the ring
    EXPECT_FLOAT_EQ(m->skillCircleCD(), 25);
    EXPECT_EQ(castSkill(), 3);  // a skill due again at once is a pillar
}

TEST_F(KindsTest, ADyingMonstersRingFollowsItAndARecycledMonsterLeavesNoRing) {
    auto* m = Kind<M_DarkMageCtrl>("DarkMage");
    A::AttackIndex(m) = 2;
    m->ExecuteAttack();
    RotateBombCtrl* ring = m->ring();
    ASSERT_NE(ring, nullptr);
    float life = ring->m_leftTime;
    m->ReduceHP(1e9, false, true, false);
    ASSERT_TRUE(m->m_isDying);
    Run(m, 60);
    EXPECT_NEAR(ring->m_leftTime, life - 1, 0.05f);  // still counting
    EXPECT_LT(Vector3::Distance(ring->transform().position(), m->transform().position() + Vector3{0, 1.5f, 0}), 0.01f);
    Run(m, 150);  // the death ends: recycled
    EXPECT_FALSE(m->object()->activeSelf());
    EXPECT_EQ(m->ring(), nullptr);
    EXPECT_FALSE(ring->object()->activeSelf());
}

TEST_F(KindsTest, AbaddonsStarLeavesOnEverySideWithoutTurning) {
    auto* m = Kind<M_AbaddonCtrl>("Abaddon");
    UnitAt(m, 5, 180);
    A::SkillCD(m) = -1;
    Think(m);
    ASSERT_EQ(m->attackIndex(), 2);
    EXPECT_FALSE(m->m_isRotating);
    m->ExecuteAttack();
    std::vector<MoveBombCtrl*> bombs = Bombs();
    ASSERT_EQ(bombs.size(), 8u);
    for (size_t i = 0; i < bombs.size(); ++i) {
        float expected = 45.0f * (float)i;
        if (expected > 180) expected -= 360;
        EXPECT_NEAR(Heading(m->transform().forward(), bombs[i]->m_vec), expected, 0.5f) << i;
        EXPECT_NEAR(bombs[i]->m_vec.Magnitude(), 5, 1e-3f);
        EXPECT_FLOAT_EQ(bombs[i]->m_attackVal, 2 * m->m_attackVal);
        EXPECT_FLOAT_EQ(bombs[i]->m_radius, 3);
    }
}

TEST_F(KindsTest, TheDeathAngelMeasuresCentreToCentre) {
    struct Case {
        float centre, radius;
        int index;  // -1: walks on
    } cases[] = {{8.5f, 2, -1}, {7.9f, 0.5f, 1}, {4.9f, 0, 0}};
    for (const Case& c : cases) {
        auto* m = Kind<M_DeathAngelCtrl>("DeathAngel");
        UnitAt(m, c.centre, 0, c.radius);
        A::SkillCD(m) = c.index == 0 ? 5 : -1;
        Think(m);
        EXPECT_EQ(m->m_attackTime > 0 ? m->attackIndex() : -1, c.index) << c.centre;
        GlobalCtrl::m_listSummonCtrl.clear();
        m->Recycle();
    }
}

TEST_F(KindsTest, TheDeathAngelsSpiralTurnsThirtyDegreesABombEvenWhileDying) {
    auto* m = Kind<M_DeathAngelCtrl>("DeathAngel");
    UnitAt(m, 6, 180);
    A::SkillCD(m) = -1;
    Think(m);
    ASSERT_EQ(m->attackIndex(), 1);
    EXPECT_FALSE(m->m_isRotating);
    m->ExecuteSkill();
    m->ExecuteSkill();
    m->ReduceHP(1e9, false, true, false);
    m->ExecuteSkill();
    std::vector<MoveBombCtrl*> bombs = Bombs();
    ASSERT_EQ(bombs.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(Heading(m->transform().forward(), bombs[i]->m_vec), 30.0f * (float)(i + 1), 0.5f) << i;
}

TEST_F(KindsTest, BombsOutliveTheirMonsterWithTheDamageOfTheirLaunch) {
    auto* m = Kind<M_SamaelCtrl>("Samael");
    RecordingUnit* u = UnitAt(m, 11.5f, 0);  // where the middle bomb's life runs out
    A::AttackIndex(m) = 1;  // the spread
    float attack = m->m_attackVal;
    m->ExecuteAttack();
    ASSERT_EQ(Bombs().size(), 5u);
    m->Recycle();
    Frames(75);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_GE(u->hits, 1);
    EXPECT_FLOAT_EQ(u->lastAttack, 2 * attack);
}

// The flame Samael holds ends by itself and its pool hands it to another user; Samael's
// death then releases its hold, and the other user's flame plays on.
TEST_F(KindsTest, ALaterReleaseOfAnEndedEffectLeavesItsNextUseAlone) {
    auto* m = Kind<M_SamaelCtrl>("Samael");
    m->GenEffect();
    engine::Object* flame = engine::Object::Find("YellowFire");
    ASSERT_NE(flame, nullptr);
    for (int i = 0; i < 600 && flame->activeSelf(); ++i) Frames(1);
    ASSERT_FALSE(flame->activeSelf());
    InstantEffectCtrl* other = InstantEffectCtrl::GenOne("YellowFire", nullptr, kAt + Vector3{5, 0, 0}, 30);
    ASSERT_EQ(other->object(), flame);  // the same effect, another use
    m->ReduceHP(1e9, false, true, false);  // the death releases the monster's lasting effect
    EXPECT_TRUE(flame->activeSelf());
}

}  // namespace
}  // namespace monsters
