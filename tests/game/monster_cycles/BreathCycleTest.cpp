// The breath cycle: the held spray and its handle, the breath line, and the breathers that
// spray, reach or rain differently.
#include "CyclesFixture.h"

namespace monsters {
namespace {

TEST_F(CyclesTest, AVerticalHeadToJawBreathHitsEveryUnitInReach) {
    auto* m = Kind<BreathCycleCtrl>("BlackNightmare");  // breath Line(2.8, 1) x1.5
    ASSERT_NE(m->m_transformJaw, nullptr);
    // The jaw straight below the head: the breath has no direction on the ground.
    m->m_transformJaw->SetLocalPosition(m->m_transformHead->localPosition() - Vector3{0, 0.5f, 0});
    RecordingUnit* behind = UnitAt(m, 3, 180);
    RecordingUnit* beside = UnitAt(m, 3, 90);
    RecordingUnit* out = UnitAt(m, 3.5f, 0);  // past length + radius
    A::AttackIndex(m) = 1;
    m->ExecuteAttack();
    EXPECT_EQ(behind->hits, 1);
    EXPECT_EQ(beside->hits, 1);
    EXPECT_EQ(out->hits, 0);
    EXPECT_FLOAT_EQ(behind->lastAttack, m->m_attackVal * 1.5f);
}

TEST_F(CyclesTest, TheBreathRunsFromTheBodyAlongTheFlatLineAndTheBiteAlongTheFacing) {
    auto* m = Kind<BreathCycleCtrl>("BlackNightmare");
    RecordingUnit* ahead = UnitAt(m, 2.5f, 0);
    RecordingUnit* wide = UnitAt(m, 2.5f, 30);  // outside the bite's 0.5, inside the breath's 1
    A::AttackIndex(m) = 0;
    m->ExecuteAttack();
    EXPECT_EQ(ahead->hits, 1);
    EXPECT_EQ(wide->hits, 0);
    EXPECT_FLOAT_EQ(ahead->lastAttack, m->m_attackVal);
    A::AttackIndex(m) = 1;
    m->ExecuteAttack();
    EXPECT_EQ(ahead->hits, 2);
    EXPECT_EQ(wide->hits, 1);
}

TEST_F(CyclesTest, ASecondSprayOnlyMovesTheHoldAndTheEndReleasesTheHeldOne) {
    auto* m = Kind<BreathCycleCtrl>("BlackNightmare");
    A::AttackIndex(m) = 1;
    m->GenEffect(0);
    InstantEffectCtrl* first = m->durativeEffect();
    ASSERT_NE(first, nullptr);
    m->GenEffect(0);
    InstantEffectCtrl* second = m->durativeEffect();
    ASSERT_NE(second, first);
    m->EndAttack();
    EXPECT_EQ(m->durativeEffect(), nullptr);
    EXPECT_FALSE(second->object()->activeSelf());
    EXPECT_TRUE(first->object()->activeSelf());  // not cut short: it ends after its own life
    Frames(125);                                 // 1 s of spray and 1 s of fading
    EXPECT_FALSE(first->object()->activeSelf());
}

TEST_F(CyclesTest, ReleasingASprayThatEndedLeavesItsNextUserAlone) {
    auto* m = Kind<BreathCycleCtrl>("BlackNightmare");
    A::AttackIndex(m) = 1;
    m->GenEffect(0);
    InstantEffectCtrl* spray = m->durativeEffect();
    ASSERT_NE(spray, nullptr);
    Frames(125);  // the spray's life runs out: it is back in its pool
    ASSERT_FALSE(spray->object()->activeSelf());
    InstantEffectCtrl* other = InstantEffectCtrl::GenBreath("SprayDarkSmall", {0, 0, 0}, {0, 0, 1}, 3);
    ASSERT_EQ(other, spray);  // the pool handed the same object to someone else
    EXPECT_EQ(m->durativeEffect(), nullptr);
    m->SufferDizzy(1);  // releases the monster's stale hold
    m->EndAttack();
    EXPECT_TRUE(other->object()->activeSelf());
}

TEST_F(CyclesTest, TheHeldSprayFollowsTheJawUntilDeath) {
    auto* m = Kind<BreathCycleCtrl>("BlackNightmare");
    A::AttackIndex(m) = 1;
    m->GenEffect(0);
    InstantEffectCtrl* spray = m->durativeEffect();
    m->SetPosition(m->transform().position() + Vector3{1, 0, 0});
    Think(m);
    EXPECT_LT(Vector3::Distance(spray->transform().position(), m->m_transformJaw->position()), 1e-4f);
    m->ReduceHP(m->m_hp + 1, false, true, false);  // death releases it
    EXPECT_EQ(m->durativeEffect(), nullptr);
    EXPECT_FALSE(spray->object()->activeSelf());
}

TEST_F(CyclesTest, TheJadeDragonRainsFireAfterEveryBreathAndKeepsItsSprayToTheEnd) {
    auto* m = Kind<BreathCycleCtrl>("JadeDragon");
    A::AttackIndex(m) = 1;
    m->GenEffect(0);
    InstantEffectCtrl* spray = m->durativeEffect();
    ASSERT_NE(spray, nullptr);
    m->ExecuteAttack();  // nothing in reach: a miss
    m->EndAttack();
    EXPECT_TRUE(Shown("RainFire"));
    EXPECT_TRUE(spray->object()->activeSelf());  // lives its 1.9 s
    Frames(118);
    EXPECT_FALSE(spray->object()->activeSelf());
}

TEST_F(CyclesTest, ThunderAndDarkDragonsBreatheUnseenButStillHit) {
    for (const char* element : {"3", "4"}) {
        auto* m = Kind<BreathCycleCtrl>("RGBDragon", {{"battleAttribute", element}});
        RecordingUnit* u = UnitAt(m, 4, 0);
        A::AttackIndex(m) = 2;
        m->GenEffect(1);
        EXPECT_EQ(m->durativeEffect(), nullptr) << element;
        m->ExecuteAttack();
        EXPECT_EQ(u->hits, 1) << element;
        Reset(m);
    }
    auto* fire = Kind<BreathCycleCtrl>("RGBDragon", {{"battleAttribute", "2"}});
    fire->GenEffect(1);
    ASSERT_NE(fire->durativeEffect(), nullptr);
    EXPECT_EQ(fire->durativeEffect()->m_prefabName, "SprayFire");
}

TEST_F(CyclesTest, TheOrcDragonMeasuresReachBetweenCentres) {
    auto* m = Kind<BreathCycleCtrl>("OrcDragon");  // reach 5 between centres
    RecordingUnit* big = UnitAt(m, 5.2f, 0, 2);   // a radius would bring it well inside
    Think(m);
    EXPECT_EQ(m->m_attackTime, 0);
    Reset(m);
    m = Kind<BreathCycleCtrl>("OrcDragon");
    big = UnitAt(m, 4.9f, 0, 2);
    Think(m);
    EXPECT_EQ(m->m_attackTime, 6);
    (void)big;
}

}  // namespace
}  // namespace monsters
