// Second phases and the phoenix's rebirth.
#include "KindsFixture.h"
#include "game/monsters/kinds/M_BluePhoenixCtrl.h"
#include "game/monsters/kinds/M_ChaosWarriorSpearCtrl.h"
#include "game/monsters/kinds/M_NightmareKingCtrl.h"
#include "game/monsters/kinds/M_SkeletonGeneralCtrl.h"

namespace monsters {
namespace {

TEST_F(KindsTest, ThePhaseStartsOnlyStrictlyBelowItsShare) {
    struct Case {
        const char* icon;
        double share;  // of the HP limit
        bool starts;
        int state, index;
    } cases[] = {
        {"ChaosWarriorSpear", 0.35, false, 7, 1},
        {"ChaosWarriorSpear", 0.3499999940395355, false, 7, 1},  // the single-precision share itself
        {"ChaosWarriorSpear", 0.349999993, true, 7, 1},
        {"ChaosMage", 0.3499, true, 7, 2},
        {"ChaosWarriorSword", 0.3499, true, 7, 3},
        {"NightmareKing", 0.3499, true, 6, 3},
        {"SkeletonGeneral", 0.5, false, 7, 2},
        {"SkeletonGeneral", 0.4999, true, 7, 2},
    };
    for (const Case& c : cases) {
        auto* m = Kind<EnragedKindCtrl>(c.icon);
        m->m_hp = m->m_hpLimit * c.share;
        Think(m);  // no target near: the test comes before the target is looked up
        EXPECT_EQ(m->m_attackTime == 6, c.starts) << c.icon << " at " << c.share;
        if (c.starts) {
            EXPECT_EQ(State(m), c.state) << c.icon;
            EXPECT_EQ(m->attackIndex(), c.index) << c.icon;
        }
        m->Recycle();
    }
}

TEST_F(KindsTest, PoisonBelowTheShareStartsThePhaseOfAnIdleMonster) {
    auto* m = Kind<M_ChaosWarriorSpearCtrl>("ChaosWarriorSpear");
    m->SufferPoisonSkill(5, (float)(m->m_hpLimit * 0.2));  // 20 % a second, no target anywhere
    int frames = 0;
    while (m->m_attackTime <= 0 && frames++ < 300) Run(m, 1);
    EXPECT_LT(m->m_hp, m->m_hpLimit * 0.35);
    EXPECT_EQ(State(m), 7);
    EXPECT_FALSE(m->isEnraged());  // until the animation's phase event
}

TEST_F(KindsTest, EnragedForLifeThroughRegenerationWithItsBonusesAndCalmAgainFromThePool) {
    auto* m = Kind<M_ChaosWarriorSpearCtrl>("ChaosWarriorSpear");
    float calmDefence = m->GetDefenceVal(false);
    m->m_hp = m->m_hpLimit * 0.2;
    Think(m);
    ASSERT_EQ(m->attackIndex(), 1);
    EXPECT_FALSE(m->aura()->activeSelf());
    m->ExecuteAttack();  // the phase event: no strike, the aura lights
    EXPECT_TRUE(m->isEnraged());
    EXPECT_TRUE(m->aura()->activeSelf());
    EXPECT_FLOAT_EQ(m->GetDefenceVal(false), calmDefence + 20);

    // Healed back above the share: still enraged, and no second phase.
    m->m_hp = m->m_hpLimit;
    m->m_attackTime = 0;
    RecordingUnit* u = UnitAt(m, 1.3f, 0);
    Think(m);
    EXPECT_EQ(State(m), 3);  // its thrust, not the phase again
    EXPECT_EQ(m->attackIndex(), 0);
    m->ExecuteAttack();
    EXPECT_EQ(u->hits, 1);
    EXPECT_FLOAT_EQ(u->lastAttack, m->m_attackVal * 1.5f);

    GlobalCtrl::m_listSummonCtrl.clear();
    m->Recycle();
    auto* again = Place<M_ChaosWarriorSpearCtrl>("MONChaosWarriorSpear");
    ASSERT_EQ(again, m);  // the same body from the pool
    EXPECT_FALSE(again->isEnraged());
    EXPECT_FALSE(again->aura()->activeSelf());
    EXPECT_FLOAT_EQ(again->GetDefenceVal(false), calmDefence);
}

TEST_F(KindsTest, EnragedFactorsByKind) {
    // The nightmare king doubles its bite and keeps its defence; the general adds 35.
    auto* king = Kind<M_NightmareKingCtrl>("NightmareKing");
    float kingDefence = king->GetDefenceVal(false);
    king->m_hp = king->m_hpLimit * 0.1;
    Think(king);
    king->ExecuteAttack();
    ASSERT_TRUE(king->isEnraged());
    EXPECT_FLOAT_EQ(king->GetDefenceVal(false), kingDefence);
    RecordingUnit* u = UnitAt(king, 1.5f, 0);
    A::AttackIndex(king) = 0;
    king->ExecuteAttack();
    EXPECT_FLOAT_EQ(u->lastAttack, king->m_attackVal * 2);
    GlobalCtrl::m_listSummonCtrl.clear();
    king->Recycle();

    auto* general = Kind<M_SkeletonGeneralCtrl>("SkeletonGeneral");
    float generalDefence = general->GetDefenceVal(false);
    general->m_hp = general->m_hpLimit * 0.4;
    Think(general);
    general->ExecuteAttack();
    EXPECT_FLOAT_EQ(general->GetDefenceVal(false), generalDefence + 35);
}

TEST_F(KindsTest, TheEightLinesCoverEverySideAndABorderUnitIsStruckTwice) {
    auto* king = Kind<M_NightmareKingCtrl>("NightmareKing");
    RecordingUnit* behind = UnitAt(king, 6, 180);
    A::SkillCD(king) = -1;
    Think(king);  // the skill starts without turning toward the unit behind
    ASSERT_EQ(king->attackIndex(), 2);
    EXPECT_FALSE(king->m_isRotating);
    RecordingUnit* between = UnitAt(king, 4, 22.5f, 1);  // on the border of two lines
    king->ExecuteAttack();
    EXPECT_EQ(behind->hits, 1);
    EXPECT_EQ(between->hits, 2);
}

// The bite starts at the hit circle, wherever the body puts it; the breath at the body.
TEST_F(KindsTest, TheKingsBiteReachesFromItsHitCircle) {
    auto* king = Kind<M_NightmareKingCtrl>("NightmareKing");
    king->m_transformCircle->SetLocalPosition({0, 0, 1.5f});
    RecordingUnit* far = UnitAt(king, 3.2f, 0);  // within 2.2 + 0.5 of the circle, not of the body
    A::AttackIndex(king) = 0;
    king->ExecuteAttack();
    EXPECT_EQ(far->hits, 1);
    A::AttackIndex(king) = 1;  // the breath: 2.8 + 0.5 from the body
    king->ExecuteAttack();
    EXPECT_EQ(far->hits, 2);
    GlobalCtrl::m_listSummonCtrl.clear();
    RecordingUnit* beyond = UnitAt(king, 3.5f, 0);
    king->ExecuteAttack();
    EXPECT_EQ(beyond->hits, 0);
}

TEST_F(KindsTest, ThePhoenixRisesOnceAtItsFullLimit) {
    auto* m = Kind<M_BluePhoenixCtrl>("BluePhoenix");
    m->SufferDizzy(4);
    m->ReduceHP(m->m_hpLimit * 5, false, true, false);  // overkill does not matter
    EXPECT_DOUBLE_EQ(m->m_hp, m->m_hpLimit);
    EXPECT_FALSE(m->m_isDying);
    EXPECT_TRUE(m->hasReborn());
    EXPECT_TRUE(Shown("EarthPrepare"));
    EXPECT_GT(m->skillState().m_dizzyTime, 0);  // its status effects carry on
    m->SufferPoisonSkill(5, (float)m->m_hpLimit);
    Run(m, 90);
    EXPECT_TRUE(m->m_isDying);  // lethal poison the second time kills it
}

}  // namespace
}  // namespace monsters
