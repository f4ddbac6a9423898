// The ranged cycle: range between centres, the line of fire, the aim and the shots.
#include <set>

#include "CyclesFixture.h"
#include "engine/physics/Collider.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"

namespace monsters {
namespace {

template <class T>
std::vector<T*> Live() {
    std::vector<T*> out;
    for (engine::Object* o : engine::Object::Roots())
        if (T* t = o->GetComponent<T>(); t && o->activeSelf()) out.push_back(t);
    return out;
}

// Scenery between the monster and its target, tall enough for the line-of-fire ray.
void Wall(Vector3 at) {
    engine::Object* o = engine::Object::Create("Wall");
    o->transform().SetPosition(at + Vector3{0, 2, 0});
    o->AddComponent<engine::BoxCollider>()->SetSize({6, 4, 0.5f});
}

TEST_F(CyclesTest, AtExactlyItsRangeTheArcherWalksOnHoweverLargeTheTarget) {
    auto* m = Kind<RangedCycleCtrl>("BanditArcher");  // range 18 between centres
    UnitAt(m, 18, 0, 3);
    Think(m);
    EXPECT_EQ(m->m_attackTime, 0);
    EXPECT_EQ(m->m_curAnimIndex, 1);  // walking
    Reset(m);
    m = Kind<RangedCycleCtrl>("BanditArcher");
    RecordingUnit* u = UnitAt(m, 17.9f, 0, 3);
    Think(m);
    EXPECT_EQ(m->m_attackTime, 6);
    // The aim runs from the front edge of its body to the target, height kept.
    Vector3 from = m->transform().position() + m->transform().forward() * m->m_radius;
    EXPECT_LT(Vector3::Distance(m->aim(), (u->transform().position() - from).Normalized()), 1e-4f);
}

TEST_F(CyclesTest, ABlockedLineMakesTheArcherSidestepButWithinThreeItShootsThrough) {
    auto* m = Kind<RangedCycleCtrl>("SkeletonArcher");
    UnitAt(m, 10, 0);
    Wall(m->transform().position() + Vector3{0, 0, 5});
    A::ArrowEvade(m) = 5;  // below its threshold of 8
    Think(m);
    EXPECT_TRUE(m->isEvading());
    EXPECT_EQ(m->arrowEvade(), 0);  // cleared like every evasion
    EXPECT_EQ(m->evadeCD(), 2);
    EXPECT_EQ(m->m_attackTime, 0);
    Reset(m);

    m = Kind<RangedCycleCtrl>("SkeletonArcher");
    UnitAt(m, 3, 0);
    Wall(m->transform().position() + Vector3{0, 0, 2.2f});
    Think(m);
    EXPECT_FALSE(m->isEvading());
    EXPECT_EQ(m->m_attackTime, 6);
}

TEST_F(CyclesTest, AnArrowFliesFromTheMuzzleAlongTheAimAndCarriesItsShooter) {
    auto* m = Kind<RangedCycleCtrl>("BanditArcher");
    m->SetAttackVec({0, 0, 1});
    m->ExecuteAttack(0);
    std::vector<BulletCtrl*> arrows = Live<BulletCtrl>();
    ASSERT_EQ(arrows.size(), 1u);
    BulletCtrl* a = arrows[0];
    EXPECT_EQ(a->m_monsterShooter.Get(), m);  // a hero's thorns come back to it
    EXPECT_EQ(a->m_side, 2);
    EXPECT_FLOAT_EQ(a->m_attackVal, m->m_attackVal);
    Vector3 start = m->transform().position() + Vector3{0, 1, 0.6f};
    EXPECT_LT(Vector3::Distance(a->transform().position(), start), 1e-3f);
    // Up to half a unit to the side at 20.
    EXPECT_LE(std::fabs(m->aim().x), 0.5f);
    EXPECT_NEAR(m->aim().z, 20, 1e-4f);
    m->m_isDying = true;  // a dying archer looses nothing
    m->ExecuteAttack(0);
    EXPECT_EQ(Live<BulletCtrl>().size(), 1u);
}

TEST_F(CyclesTest, TheOneEyedMagesFanRollsACriticalForEachBall) {
    auto* m = Kind<RangedCycleCtrl>("OneEyeMage", {{"criticalRate", "50"}, {"criticalVal", "2"}});
    m->SetAttackVec({0, 0, 1});
    A::AttackIndex(m) = 2;
    bool mixed = false;
    for (int volley = 0; volley < 12 && !mixed; ++volley) {
        m->ExecuteAttack(0);
        std::vector<MageBulletCtrl*> balls = Live<MageBulletCtrl>();
        ASSERT_EQ(balls.size(), 3u);
        std::set<float> values;
        for (MageBulletCtrl* b : balls) values.insert(b->m_attackVal);
        mixed = values.size() > 1;
        if (volley == 0) {
            // Along the aim and 45 degrees to either side of a level aim.
            std::set<int> angles;
            for (MageBulletCtrl* b : balls) {
                Vector3 f = b->transform().forward();
                angles.insert((int)std::lround(std::atan2(f.x, f.z) * 57.29578));
            }
            EXPECT_EQ(angles, (std::set<int>{-45, 0, 45}));
        }
        for (MageBulletCtrl* b : balls) b->RecycleWithoutSplash();
    }
    EXPECT_TRUE(mixed);
}

TEST_F(CyclesTest, TheOrcMagesLongShotHitsHarderAndTheSkeletonMageChoosesByDistance) {
    auto* orc = Kind<RangedCycleCtrl>("OrcMage");
    orc->SetAttackVec({0, 0, 1});
    orc->ExecuteAttack(1);
    orc->ExecuteAttack(0);
    std::set<float> values;
    for (MageBulletCtrl* b : Live<MageBulletCtrl>()) values.insert(b->m_attackVal);
    EXPECT_EQ(values, (std::set<float>{orc->m_attackVal, orc->m_attackVal * 1.2f}));
    Reset(orc);

    for (float d : {4.0f, 4.1f}) {
        std::set<int> indexes;
        for (int i = 0; i < 30; ++i) {
            auto* m = Kind<RangedCycleCtrl>("SkeletonMage");
            UnitAt(m, d, 0);
            Think(m);
            ASSERT_EQ(m->m_attackTime, 6);
            indexes.insert(m->attackIndex());
            Reset(m);
        }
        if (d == 4.0f) EXPECT_EQ(indexes, (std::set<int>{0, 1}));  // exactly 4 counts as near
        else EXPECT_EQ(indexes, std::set<int>{0});                  // beyond, always the long shot
    }
}

}  // namespace
}  // namespace monsters
