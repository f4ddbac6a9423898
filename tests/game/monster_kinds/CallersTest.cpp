// Monsters that call sons, and the demon king's jump behind the hero.
#include "KindsFixture.h"
#include "game/monsters/kinds/M_DeathPredictorCtrl.h"
#include "game/monsters/kinds/M_LuciferCtrl.h"
#include "game/monsters/kinds/M_MillenniumTurtleCtrl.h"

namespace monsters {
namespace {

std::vector<std::string> PredictorRows() { return {MonsterRow("MON1160", {{"icon", "SkeletonCaptain"}})}; }
std::vector<std::string> TurtleRows() {
    return {MonsterRow("MON1120", {{"icon", "FishWarrior"}}), MonsterRow("MON1121", {{"icon", "FishMage"}}),
            MonsterRow("MON1122", {{"icon", "Octopus"}})};
}

TEST_F(KindsTest, ThePredictorCallsItsFirstSonAtItsFirstThinkWithATarget) {
    auto* m = Kind<M_DeathPredictorCtrl>("DeathPredictor", PredictorRows());
    Think(m);
    EXPECT_EQ(m->m_attackTime, 0);  // no target yet: nothing
    UnitAt(m, 40, 0);              // far, but within its aggro distance of 50
    Think(m);
    ASSERT_EQ(State(m), 4);
    ASSERT_EQ(m->attackIndex(), 1);
    m->ExecuteAttack();  // the cast's moment
    CommonMonsterCtrl* son = m->sons()[0].Living();
    ASSERT_NE(son, nullptr);
    EXPECT_EQ(son->m_monster->m_id, "MON1160");
    EXPECT_EQ(son->m_specialType, 1);
    EXPECT_FLOAT_EQ(son->m_battleJugeDis, 100);
    EXPECT_LT(Vector3::Distance(son->transform().position(), kAt + Vector3{1, 0, 2.2f}), 0.3f);  // ahead, to its right
    EXPECT_NE(std::find(GlobalCtrl::m_listMonsterCtrl.begin(), GlobalCtrl::m_listMonsterCtrl.end(), son),
              GlobalCtrl::m_listMonsterCtrl.end());
    EXPECT_FLOAT_EQ(m->skillCD(), 20);
    EXPECT_EQ(m->genIndex(), 1);
    EXPECT_TRUE(Shown("Transfer"));
}

TEST_F(KindsTest, TheTurtleCallsOutOfReachWithoutPauseAndProvokesALivingSon) {
    auto* m = Kind<M_MillenniumTurtleCtrl>("MillenniumTurtle", TurtleRows());
    UnitAt(m, 10, 0);  // within its aggro distance, far out of its bite's reach
    const char* ids[] = {"MON1120", "MON1121", "MON1122"};
    for (int i = 0; i < 3; ++i) {
        A::SkillCD(m) = -1;
        Think(m);
        EXPECT_EQ(m->m_attackTime, 0) << "a call is no animation";
        CommonMonsterCtrl* son = m->sons()[i].Living();
        ASSERT_NE(son, nullptr) << i;
        EXPECT_EQ(son->m_monster->m_id, ids[i]);
        EXPECT_FLOAT_EQ(m->skillCD(), 20);
    }
    EXPECT_EQ(m->genIndex(), 0);
    CommonMonsterCtrl* first = m->sons()[0].Living();
    first->m_battleJugeDis = 12;
    size_t live = GlobalCtrl::m_listMonsterCtrl.size();
    A::SkillCD(m) = -1;
    Think(m);
    EXPECT_FLOAT_EQ(first->m_battleJugeDis, 100);
    EXPECT_FLOAT_EQ(m->skillCD(), 5);
    EXPECT_EQ(GlobalCtrl::m_listMonsterCtrl.size(), live);  // nobody new
}

TEST_F(KindsTest, KillingASonPaysNothing) {
    auto* m = Kind<M_MillenniumTurtleCtrl>("MillenniumTurtle", TurtleRows());
    UnitAt(m, 10, 0);
    A::SkillCD(m) = -1;
    Think(m);
    CommonMonsterCtrl* son = m->sons()[0].Living();
    ASSERT_NE(son, nullptr);
    int money = Player::GetMoney();
    son->SetEnabled(false);
    son->ReduceHP(1e9, false, true, false);
    for (int i = 0; i < 200; ++i) {
        son->Update();
        Frames(1);
    }
    EXPECT_FALSE(son->object()->activeSelf());
    EXPECT_EQ(Player::GetMoney(), money);
    EXPECT_EQ(Player::m_dicKillNum.count("MON1120"), 0u);
}

TEST_F(KindsTest, ASonTheTablesLackGivesTheTipAndNoSon) {
    auto* m = Kind<M_DeathPredictorCtrl>("DeathPredictor");  // no MON1160 row
    UnitAt(m, 3, 0);
    Think(m);
    size_t live = GlobalCtrl::m_listMonsterCtrl.size();
    m->ExecuteAttack();
    EXPECT_EQ(m->sons()[0].Living(), nullptr);
    EXPECT_EQ(GlobalCtrl::m_listMonsterCtrl.size(), live);
    EXPECT_TRUE(Logged("MON1160"));
    EXPECT_EQ(m->genIndex(), 1);  // the next call tries the other slot
}

// A dead son's body goes back to its pool; when another spawn takes it out again, that
// monster is not the caller's son: the slot is free, not "occupied by a living son".
TEST_F(KindsTest, ASonsBodyTakenAgainFromThePoolIsNotTheOldSon) {
    auto* m = Kind<M_DeathPredictorCtrl>("DeathPredictor", PredictorRows());
    UnitAt(m, 3, 0);
    Think(m);
    m->ExecuteAttack();
    m->ExecuteAttack();  // both slots filled
    CommonMonsterCtrl* son = m->sons()[0].Living();
    ASSERT_NE(son, nullptr);
    ASSERT_NE(m->sons()[1].Living(), nullptr);
    son->Recycle();  // its death ended
    CommonMonsterCtrl* stranger = Place<CommonMonsterCtrl>("MON1160", kAt + Vector3{20, 0, 0});
    ASSERT_EQ(stranger, son);  // the same body, another monster
    stranger->m_battleJugeDis = 12;
    EXPECT_EQ(m->sons()[0].Living(), nullptr);
    m->m_attackTime = 0;
    A::SkillCD(m) = -1;
    Think(m);
    EXPECT_EQ(m->attackIndex(), 1);  // a slot is free: it casts again
    EXPECT_FLOAT_EQ(stranger->m_battleJugeDis, 12);
}

TEST_F(KindsTest, LuciferNeverHitNeverJumps) {
    auto* m = Kind<M_LuciferCtrl>("Lucifer");
    PlayerCtrl* hero = Hero(kAt + Vector3{0, 0, 8});
    (void)hero;
    float cd = m->specialAttackCD();
    EXPECT_GE(cd, 6);
    EXPECT_LE(cd, 12);
    for (int i = 0; i < 900; ++i) {
        Think(m);
        m->m_attackTime = 0;
        Frames(1);
    }
    EXPECT_FLOAT_EQ(m->specialAttackCD(), cd);
}

TEST_F(KindsTest, LuciferJumpsBehindTheHeroFacingItsWayAndStrikesAtOnce) {
    auto* m = Kind<M_LuciferCtrl>("Lucifer");
    Vector3 heroAt = kAt + Vector3{6, 0, 10};
    PlayerCtrl* hero = Hero(heroAt);
    Vector3 heroForward = Vector3{1, 0, 1}.Normalized();
    hero->transform().SetRotation(engine::Quaternion::LookRotation(heroForward));
    m->ReduceHP(1, false, true, false);  // provoked
    float first = m->specialAttackCD();
    Frames(1);
    for (int i = 0; i < 60; ++i) {
        m->m_attackTime = 1;  // busy: the timer still runs
        Think(m);
        Frames(1);
    }
    EXPECT_NEAR(m->specialAttackCD(), first - 1, 0.05f);
    while (m->specialAttackCD() >= 0) {
        m->m_attackTime = 1;
        m->Update();
        Frames(1);
    }
    m->m_attackTime = 0;
    A::ArrowEvade(m) = 50;  // a high threat does not stop the jump
    Think(m);
    Vector3 behind = heroAt - heroForward * 1.5f;
    EXPECT_LT(Vector3::Distance(m->transform().position(), behind), 0.2f);
    EXPECT_GT(Vector3::Dot(m->transform().forward(), heroForward), 0.999f);
    EXPECT_EQ(State(m), 4);
    EXPECT_EQ(m->attackIndex(), 1);
    EXPECT_GE(m->specialAttackCD(), 7);
    EXPECT_LE(m->specialAttackCD(), 15);
}

TEST_F(KindsTest, WithNoMeshNearTheSpotBehindTheHeroLuciferDoesNotJump) {
    Vector3 p;
    EXPECT_TRUE(M_LuciferCtrl::JumpPoint(kAt, {0, 0, 1}, p));
    EXPECT_FALSE(M_LuciferCtrl::JumpPoint(kAt + Vector3{0, 40, 0}, {0, 0, 1}, p));  // up in the air
    auto* m = Kind<M_LuciferCtrl>("Lucifer");
    Hero(kAt + Vector3{0, 40, 0});
    UnitAt(m, 30, 0);
    m->ReduceHP(1, false, true, false);
    while (m->specialAttackCD() >= 0) {
        m->m_attackTime = 1;
        m->Update();
        Frames(1);
    }
    m->m_attackTime = 0;
    Vector3 before = m->transform().position();
    Think(m);
    EXPECT_LT(Vector3::Distance(m->transform().position(), before), 0.5f);
    EXPECT_LT(m->specialAttackCD(), 0);  // it tries again at a later think
}

}  // namespace
}  // namespace monsters
