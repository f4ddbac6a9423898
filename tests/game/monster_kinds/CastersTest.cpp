// The kinds that draw one of two skills.
#include <set>

#include "KindsFixture.h"
#include "game/monsters/kinds/M_DeathMageCtrl.h"
#include "game/monsters/kinds/M_OxDemonKingCtrl.h"

namespace monsters {
namespace {

TEST_F(KindsTest, TheDeathMageFacesFirstAndDrawsOnlyOnceFacing) {
    auto* m = Kind<M_DeathMageCtrl>("DeathMage");
    UnitAt(m, 5, 120);
    // A negative cool-down means the skill is due. It is still negative after the think below
    // because only a started cast sets a new one.
    A::SkillCD(m) = -1;
    Think(m);
    EXPECT_TRUE(m->m_isRotating);
    EXPECT_LT(m->skillCD(), 0);  // still due: nothing drawn
    EXPECT_FALSE(Shown("EarthPrepare"));
    std::set<int> types;
    for (int i = 0; i < 40; ++i) {
        // Units from earlier passes, the one at 120 degrees first of all, must go, or the mage
        // could pick one of them and turn instead of drawing.
        GlobalCtrl::m_listSummonCtrl.clear();
        m->m_isRotating = false;
        m->m_attackTime = 0;
        UnitAt(m, 5, 0);
        A::SkillCD(m) = -1;
        Think(m);
        ASSERT_EQ(m->attackIndex(), 1);
        EXPECT_EQ(State(m), 3);
        types.insert(m->skillType());
    }
    EXPECT_EQ(types, (std::set<int>{0, 1}));
}

TEST_F(KindsTest, TheDeathMagesAuraAndPillarLandWhereTheirTypesSay) {
    auto* m = Kind<M_DeathMageCtrl>("DeathMage");
    // It stands about 10.7 from the pillar's centre, so only the aura can reach it.
    RecordingUnit* near = UnitAt(m, 9.5f, 90, 2);     // inside the aura's 10, radius not counted
    RecordingUnit* ahead = UnitAt(m, 5, 0);           // the pillar's centre
    RecordingUnit* edge = UnitAt(m, 10.2f, 0, 3);     // beyond the aura however large
    A::AttackIndex(m) = 1;
    // Naming the type directly skips the random draw; attack index 1 stays the same for both
    // types.
    m->PrepareSkill(1);
    m->ExecuteAttack();
    EXPECT_EQ(near->hits, 1);
    EXPECT_EQ(ahead->hits, 1);
    EXPECT_EQ(edge->hits, 0);
    m->PrepareSkill(0);
    m->ExecuteAttack();
    EXPECT_EQ(near->hits, 1);  // the pillar is 6 across, 5 ahead
    EXPECT_EQ(ahead->hits, 2);
    EXPECT_FLOAT_EQ(ahead->lastAttack, 2 * m->m_attackVal);
}

TEST_F(KindsTest, TheOxDrawsItsSkillAndCoolDownWithinTheirRanges) {
    struct Case {
        GameDifficulty difficulty;
        float low, high;
    } cases[] = {{GameDifficulty::Easy, 12, 16}, {GameDifficulty::Normal, 10, 14}, {GameDifficulty::VeryHard, 7, 11}};
    for (const Case& c : cases) {
        // Set before the spawn and the thinks that draw from it; TearDown puts Normal back after
        // the last case.
        Player::m_difficulty = c.difficulty;
        auto* m = Kind<M_OxDemonKingCtrl>("OxDemonKing");
        UnitAt(m, 5, 0);  // within 6 of its skill, beyond its blow
        std::set<int> types;
        std::set<float> cds;
        // Were the five cool-downs equally likely, 120 draws would miss a given one with a chance
        // of 0.8^120, about 2e-12.
        for (int i = 0; i < 120; ++i) {
            m->m_attackTime = 0;
            A::SkillCD(m) = -1;
            Think(m);
            types.insert(m->attackIndex());
            cds.insert(m->skillCD());
        }
        EXPECT_EQ(types, (std::set<int>{1, 2}));
        // The set is sorted, so its ends are the lowest and highest draw. Five distinct values
        // from 12 to 16 on Easy fit whole-second steps.
        EXPECT_FLOAT_EQ(*cds.begin(), c.low);
        EXPECT_FLOAT_EQ(*cds.rbegin(), c.high);
        EXPECT_EQ(cds.size(), 5u);
        GlobalCtrl::m_listSummonCtrl.clear();
        m->Recycle();
    }
}

TEST_F(KindsTest, TheOxsSprayHasNoDecalAndStartsAtItsBody) {
    auto* m = Kind<M_OxDemonKingCtrl>("OxDemonKing");
    RecordingUnit* close = UnitAt(m, 0.9f, 0);  // behind the hit circle, in front of the body
    A::AttackIndex(m) = 2;
    m->GenEffect();
    EXPECT_TRUE(Shown("SprayPhysic"));
    EXPECT_EQ(m->skillRange(), nullptr);
    m->ExecuteAttack();
    EXPECT_EQ(close->hits, 1);
    EXPECT_FLOAT_EQ(close->lastAttack, m->m_attackVal);
    A::AttackIndex(m) = 1;
    m->PrepareSkill2();  // the fire slash's fan
    // Without a fan here, the null check after the strike would pass without proving any release.
    ASSERT_NE(m->skillRange(), nullptr);
    m->ExecuteAttack();  // its strike releases the fan
    EXPECT_EQ(m->skillRange(), nullptr);
}

}  // namespace
}  // namespace monsters
