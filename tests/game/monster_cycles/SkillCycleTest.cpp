// The skill cycle's decision, cool-down draws and stuns, and what sets each casting kind
// apart.
#include <set>

#include "CyclesFixture.h"
#include "game/hero/SkillRangeCtrl.h"
#include "game/monsters/kinds/M_OceanKingCtrl.h"

namespace monsters {
namespace {

// Each think takes this much off a caster's cool-down, so the tests allow for it when they set or
// check an exact value.
constexpr float kFrame = (float)(1.0 / 60);

TEST_F(CyclesTest, OffAngleTheCasterOnlyTurns) {
    auto* m = Kind<SkillCycleCtrl>("FireDragon");  // skill within 12, turns past 15 degrees
    UnitAt(m, 8, 40);
    // The cool-down is ready and the unit is 7.5 away by its edge, well within 12, so only the 40
    // degree angle can hold back the cast.
    A::SkillCD(m) = -1;
    Think(m);
    EXPECT_TRUE(m->m_isRotating);
    // A ready cool-down goes on ticking below zero while the caster turns: -1 becomes about
    // -1.0167. A draw would have made it 10 or more.
    EXPECT_FLOAT_EQ(m->skillCD(), -1 - kFrame);  // no draw
    EXPECT_EQ(m->m_attackTime, 0);               // no attack started
    EXPECT_FALSE(Shown("FirePrepare"));          // no telegraph
}

TEST_F(CyclesTest, SkillOnlyWithTheCoolDownBelowZeroAndTheTargetStrictlyInside) {
    struct Case {
        const char* what;
        float cdAfterTick;  // the cool-down the test sees after this think's tick
        float d;            // distance less the target's radius (skill reach 12)
        bool casts;
    } cases[] = {
        {"cooling down", 1, 8, false},
        {"cool-down exactly 0", 0, 8, false},
        {"ready, at exactly the reach", -0.5f, 12, false},
        {"ready, inside", -0.5f, 11.5f, true},
    };
    for (const Case& c : cases) {
        auto* m = Kind<SkillCycleCtrl>("FireDragon");
        // Reach is measured to the unit's edge, so its radius of 0.5 is added back: a case of 12
        // puts its centre at 12.5.
        RecordingUnit* u = UnitAt(m, c.d + 0.5f, 0);
        // Wide enough to notice every unit here, so a skill that isn't cast comes from the
        // cool-down or the reach and not from a target ignored.
        m->m_battleJugeDis = 30;
        A::SkillCD(m) = c.cdAfterTick + kFrame;  // the think takes one frame off first
        Think(m);
        EXPECT_EQ(m->attackIndex() == 1 && m->m_attackTime == 6, c.casts) << c.what;
        EXPECT_EQ(Shown("FirePrepare"), c.casts) << c.what;
        // The cases start at little more than 1, so a value of 10 or more can only come from a new
        // draw.
        EXPECT_EQ(m->skillCD() >= 10, c.casts) << c.what;  // a draw from 10..14 on Normal
        (void)u;
        Reset(m);
        // Shown looks effects up by name, so a telegraph still playing would count for the next
        // case too.
        Frames(100);  // the telegraph ends before the next case
    }
}

TEST_F(CyclesTest, AtExactlyItsTurnToleranceTheCasterCastsAndJustPastItTurns) {
    auto* m = Kind<SkillCycleCtrl>("FireDragon");  // turns past 15 degrees
    // The unit's place nudged until the angle the monster measures is 15 exactly, then the
    // next float past it.
    RecordingUnit* u = UnitAt(m, 6, 15);
    Vector3 p = u->transform().position();
    float x = p.x;
    bool found = false;
    // Rounding rarely gives 15 exactly, so nearby floats are searched: z moves up to 60 floats
    // either way, and for each z, x tries 60 floats upward from its first value. With i at -3, z
    // lies three floats below its start.
    for (int i = -60; i <= 60 && !found; ++i) {
        float z = p.z;
        for (int k = 0; k < std::abs(i); ++k) z = std::nextafter(z, i < 0 ? -1e9f : 1e9f);
        float xi = p.x;
        for (int j = 0; j < 60 && !found; ++j, xi = std::nextafter(xi, 1e9f))
            if (A::Angle(m, {xi, p.y, z}) == 15.0f) found = true, x = xi, p.z = z;
    }
    ASSERT_TRUE(found);
    // The unit stands to the right of a monster facing +z, so a larger x widens the angle.
    // Neighbouring floats can measure the same 15, hence a loop and not a single step.
    float past = x;
    while (A::Angle(m, {past, p.y, p.z}) <= 15.0f) past = std::nextafter(past, 1e9f);
    for (auto [at, casts] : {std::pair{x, true}, std::pair{past, false}}) {
        u->transform().SetPosition({at, p.y, p.z});
        // One monster serves both passes, so whatever the first think changed is put back: the
        // facing, the turn, the running attack and the drawn cool-down.
        m->transform().SetRotation(engine::Quaternion::Identity());
        m->m_isRotating = false;
        m->m_attackTime = 0;
        A::SkillCD(m) = -1;
        Think(m);
        EXPECT_EQ(m->attackIndex() == 1, casts) << A::Angle(m, {at, p.y, p.z});
        EXPECT_EQ(m->m_isRotating, !casts);
        // Without this the 1 left by the first cast would pass for a cast in the second pass.
        A::AttackIndex(m) = 0;
    }
}

TEST_F(CyclesTest, CoolDownDrawsByDifficultyAndPlus) {
    struct Case {
        const char* icon;
        GameDifficulty difficulty;
        bool plus;
        // Every value the kind may draw, and no other. Plus scales the draw by 0.6: 10 gives 6, 11
        // gives 6.6 and 14 gives 8.4.
        std::set<float> draws;
    } cases[] = {
        {"FireDragon", GameDifficulty::Normal, false, {10, 11, 12, 13, 14}},
        {"FireDragon", GameDifficulty::Normal, true, {6, 6.6f, 7.2f, 7.8f, 8.4f}},
        {"FireDragon", GameDifficulty::Easy, false, {15, 16, 17, 18, 19}},
        {"FireDragon", GameDifficulty::VeryHard, false, {7, 8, 9, 10, 11}},
        {"PigKnight", GameDifficulty::Normal, false, {14, 15, 16, 17}},  // never 18
        {"PigKnight", GameDifficulty::VeryEasy, false, {18, 19, 20, 21, 22, 23, 24}},
        {"PigKnight", GameDifficulty::Hard, false, {8, 9, 10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        Player::m_difficulty = c.difficulty;
        Player::m_isPlus = c.plus;
        auto* m = Kind<SkillCycleCtrl>(c.icon);
        UnitAt(m, 5, 0);
        m->m_battleJugeDis = 20;  // the pig knight minds only 7 until hit
        std::set<float> seen;
        // If the values are equally likely, 300 draws miss one of even seven with a chance far
        // below one in a billion.
        for (int i = 0; i < 300; ++i) {
            // Each round needs a ready cool-down and no attack under way, or the think would not
            // cast and draw again.
            A::SkillCD(m) = -1;
            m->m_attackTime = 0;
            Think(m);
            ASSERT_EQ(m->attackIndex(), 1) << c.icon;
            seen.insert(m->skillCD());
        }
        // The count catches a value outside the list, such as an 18 from the pig knight on Normal;
        // the loop below catches one that never came. That loop compares with a tolerance because
        // scaled draws such as 6.6 are not exact floats.
        EXPECT_EQ(seen.size(), c.draws.size()) << c.icon << " difficulty " << (int)c.difficulty;
        for (float v : c.draws) {
            bool found = false;
            for (float s : seen) found |= std::fabs(s - v) < 1e-4f;
            EXPECT_TRUE(found) << c.icon << " never drew " << v;
        }
        Reset(m);
    }
}

TEST_F(CyclesTest, AStunEndsTheDarkStormButKeepsTheCoolDown) {
    auto* m = Kind<SkillCycleCtrl>("DarkBat");  // skill within 5
    UnitAt(m, 3, 0);
    A::SkillCD(m) = -1;
    Think(m);
    ASSERT_EQ(m->attackIndex(), 1);
    ASSERT_TRUE(Shown("DarkStorm"));
    // Kept from before the stun, since the monster drops its own pointer and the decal's object
    // must still be checked afterwards.
    SkillRangeCtrl* decal = m->skillRange();
    ASSERT_NE(decal, nullptr);
    float cd = m->skillCD();
    m->SufferDizzy(2);
    EXPECT_FALSE(Shown("DarkStorm"));  // the storm and the decal go together
    EXPECT_EQ(m->skillRange(), nullptr);
    EXPECT_FALSE(decal->object()->activeSelf());
    EXPECT_EQ(m->skillCD(), cd);
    EXPECT_EQ(m->m_attackTime, 0);  // the wind-up is lost
    // Past the stun, the next skill still waits for the drawn cool-down.
    for (int i = 0; i < 180; ++i) {
        // 180 rounds of one frame make 3 s, a second more than the stun lasts.
        Frames(1);
        Think(m);
    }
    EXPECT_GT(m->skillCD(), 0);
    EXPECT_FALSE(Shown("DarkStorm"));
}

TEST_F(CyclesTest, WarningDecalsSitWhereEachKindSaysAndGoAtTheHitMomentEvenWhenDying) {
    // HitCircle is the place of m_transformCircle, Ahead is 5 units along the facing, and Body is
    // the monster's own position.
    enum Place { HitCircle, Ahead, Body };
    struct Case {
        const char* icon;
        bool fan;
        float radius;
        Place place;
    } cases[] = {{"Balrog", false, 10, HitCircle}, {"BanditKing", true, 7, HitCircle}, {"Naga", true, 7, HitCircle},
                 {"BlackDragon", false, 10, Ahead}, {"OceanKing", false, 10, Ahead}, {"DarkBat", false, 6, Body},
                 {"Gidora", false, 5, HitCircle}, {"PitLord", false, 10, HitCircle}};
    for (const Case& c : cases) {
        auto* m = Kind<SkillCycleCtrl>(c.icon);
        // A diagonal facing tells an offset along the facing from one along a world axis: 5 ahead
        // is about (3.54, 0, 3.54), not (0, 0, 5).
        m->transform().SetRotation(engine::Quaternion::LookRotation({1, 0, 1}));
        m->PrepareSkill();
        SkillRangeCtrl* decal = m->skillRange();
        ASSERT_NE(decal, nullptr) << c.icon;
        EXPECT_EQ(decal->m_networkType, c.fan ? 1 : 0) << c.icon;
        EXPECT_EQ(decal->m_networkRadius, c.radius) << c.icon;
        Vector3 at = c.place == HitCircle ? m->m_transformCircle->position()
                     : c.place == Ahead   ? m->transform().position() + m->transform().forward() * 5
                                          : m->transform().position();
        EXPECT_LT(Vector3::Distance(decal->transform().position(), at), 1e-4f) << c.icon;
        // Only a fan has a direction to check; a dot product of 0.999 allows about 2.6 degrees.
        if (c.fan) { EXPECT_GT(Vector3::Dot(decal->transform().forward(), m->transform().forward()), 0.999f) << c.icon; }
        // Setting the flag alone, without a death through ReduceHP, leaves ExecuteAttack as the
        // only call that can take the decal away.
        m->m_isDying = true;
        m->ExecuteAttack();
        EXPECT_EQ(m->skillRange(), nullptr) << c.icon;
        EXPECT_FALSE(decal->object()->activeSelf()) << c.icon;
        m->m_isDying = false;
        Reset(m);
    }
    auto* dragon = Kind<SkillCycleCtrl>("FireDragon");  // telegraphs without a decal
    dragon->PrepareSkill();
    EXPECT_EQ(dragon->skillRange(), nullptr);
    EXPECT_TRUE(Shown("FirePrepare"));
}

TEST_F(CyclesTest, OneCastStrikesAUnitJustInFrontWithEachOfItsThreeCleaves) {
    for (const char* icon : {"FireDragon", "IceDemon"}) {
        auto* m = Kind<SkillCycleCtrl>(icon);
        RecordingUnit* u = UnitAt(m, 1.5f, 0);
        // About 4.5 to the right and 8.9 ahead, where the cleaves have spread apart; the unit at
        // 1.5 stands where all three overlap.
        RecordingUnit* side = UnitAt(m, 10, 26.57f);  // on one side cleave only
        A::AttackIndex(m) = 1;
        m->ExecuteAttack();
        EXPECT_EQ(u->hits, 3) << icon;
        EXPECT_EQ(side->hits, 1) << icon;
        EXPECT_FLOAT_EQ(u->lastAttack, m->m_attackVal * 2) << icon;
        EXPECT_GT(CameraCtrl::m_cameraShakeTime, 0) << icon;
        Reset(m);
    }
}

TEST_F(CyclesTest, RaisedAggroStaysForLifeWithTheBanditKingAndThePigKnight) {
    auto* king = Kind<SkillCycleCtrl>("BanditKing", {{"isBoss", "1"}});
    EXPECT_EQ(king->m_battleJugeDis, 20);
    king->ReduceHP(1, false, true, false);
    float raised = king->m_battleJugeDis;
    EXPECT_GE(raised, 100);
    // Beyond the first 20 but within the raised 100, so the king keeps this target only as long as
    // the raise lasts.
    RecordingUnit* far = UnitAt(king, 60, 0);
    // The 600 frames below take only 10 s off this, so no skill comes ready meanwhile.
    A::SkillCD(king) = 100;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        Think(king);
    }
    EXPECT_EQ(king->m_battleJugeDis, raised);  // no relax, ever
    EXPECT_EQ(A::Target(king), far);
    // The king's unit must be gone before the pig knight looks for targets of its own.
    GlobalCtrl::m_listSummonCtrl.clear();

    auto* pig = Kind<SkillCycleCtrl>("PigKnight");
    RecordingUnit* near = UnitAt(pig, 8, 0);
    EXPECT_EQ(pig->m_battleJugeDis, 7);
    EXPECT_EQ(A::Target(pig), nullptr);  // 8 away is ignored
    Think(pig);
    EXPECT_EQ(pig->m_battleJugeDis, 7);
    // No think runs between the hit and the check.
    pig->ReduceHP(1, false, true, false);
    EXPECT_EQ(A::Target(pig), near);
}

TEST_F(CyclesTest, TheStoneGiantsStompHitsTwiceAsHardAsItsPunch) {
    auto* m = Kind<SkillCycleCtrl>("StoneGiant");
    RecordingUnit* u = UnitAt(m, 1.5f, 0);
    A::AttackIndex(m) = 0;
    m->ExecuteAttack();
    // Saved now because the stomp overwrites lastAttack.
    float punch = u->lastAttack;
    A::AttackIndex(m) = 2;
    m->ExecuteAttack();
    EXPECT_EQ(u->hits, 2);
    EXPECT_FLOAT_EQ(u->lastAttack, punch * 2);
}

TEST_F(CyclesTest, TheGhostMagesCleaveFollowsItsElement) {
    // Thunder goes first: a FireCleave left showing by the dark mage would fail the check that
    // thunder has none.
    auto* thunder = Kind<SkillCycleCtrl>("GhostMage", {{"battleAttribute", "3"}});
    A::AttackIndex(thunder) = 1;
    thunder->ExecuteAttack();
    EXPECT_TRUE(Shown("LightningCleave"));
    EXPECT_FALSE(Shown("FireCleave"));
    Reset(thunder);
    auto* dark = Kind<SkillCycleCtrl>("GhostMage", {{"battleAttribute", "4"}});
    A::AttackIndex(dark) = 1;
    dark->ExecuteAttack();
    EXPECT_TRUE(Shown("FireCleave"));
}

TEST_F(CyclesTest, TheGidorasBlazeShakesNothingAndStrikesAtOnePointTwo) {
    auto* m = Kind<SkillCycleCtrl>("Gidora");
    // Straight to the side, so the hit shows that the blaze does not depend on the facing.
    RecordingUnit* u = UnitAt(m, 2, 90);
    A::AttackIndex(m) = 1;
    m->ExecuteAttack();
    EXPECT_EQ(u->hits, 1);
    EXPECT_FLOAT_EQ(u->lastAttack, m->m_attackVal * 1.2f);
    EXPECT_EQ(CameraCtrl::m_cameraShakeTime, 0);
}

TEST_F(CyclesTest, TheOceanKingChoosesBeamBoltOrTurnByDistanceAndAngle) {
    // The distance is to the unit's edge. At 3.9 an angle of 15 degrees is still accepted, at 4.5
    // it makes the king turn, and at 4.5 with 5 degrees only the beam is left.
    struct Case {
        float d, deg;
        bool turns;
        bool alwaysBeam;
    } cases[] = {{3.9f, 15, false, false}, {4.5f, 15, true, false}, {4.5f, 5, false, true}};
    for (const Case& c : cases) {
        std::set<int> indexes;
        // The near choice is random, so a fresh king tries 40 times to show both the bolt and the
        // beam.
        for (int i = 0; i < 40; ++i) {
            auto* m = Kind<M_OceanKingCtrl>("OceanKing");
            UnitAt(m, c.d + 0.5f, c.deg);
            A::SkillCD(m) = 100;  // cooling: the ordinary attack
            Think(m);
            EXPECT_EQ(m->m_isRotating, c.turns) << c.d << " at " << c.deg;
            if (!c.turns) {
                EXPECT_EQ(m->m_attackTime, 6);
                indexes.insert(m->attackIndex());
            }
            Reset(m);
        }
        if (c.turns) continue;
        if (c.alwaysBeam) EXPECT_EQ(indexes, std::set<int>{2});
        else EXPECT_EQ(indexes, (std::set<int>{0, 2}));  // bolt or beam
    }
}

TEST_F(CyclesTest, TheHitMomentAfterDeathStrikesNothingAndTheEndChangesNothing) {
    auto* m = Kind<SkillCycleCtrl>("Naga");
    RecordingUnit* u = UnitAt(m, 2, 0);
    A::AttackIndex(m) = 1;
    // Set by hand as if an attack were under way, so that a change made by EndAttack after death
    // would show.
    m->m_attackTime = 6;
    m->ReduceHP(m->m_hp + 1, false, true, false);
    ASSERT_TRUE(m->m_isDying);
    m->ExecuteAttack();
    m->EndAttack();
    EXPECT_EQ(u->hits, 0);
    EXPECT_EQ(m->m_attackTime, 6);
}

}  // namespace
}  // namespace monsters
