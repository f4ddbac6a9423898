// The damage formula, the fan and line hit shapes and the units monsters may target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/monsters/GameCanyonTargetCtrl.h"

using engine::Vector3;

namespace {

struct DamageCase {
    float attack, poison, defence, resist, poisonResist, expected;
};

TEST(CalculateDamage, Table) {
    const float d20 = 20 * 0.06f;  // defence 20: the reduction factor is 1 - d / (d + 1)
    const float keep20 = 1 - d20 / (d20 + 1);
    const DamageCase cases[] = {
        {10, 0, 20, 10, 0, 1},             // attack below defence
        {10, 40, 20, 10, 50, 1 + 20},      // ... still takes the poison part
        {100, 0, 0, 10, 0, 100},           // resistance 10 is full strength
        {100, 0, 0, 0, 0, 110},            // below 10 raises it
        {100, 0, 0, -20, 0, 130},          // a negative resistance raises it further
        {100, 0, 0, 100, 0, 10},           // immune: a tenth
        {100, 0, 0, 110, 0, 10},           // beyond immune is still a tenth, never healing
        {50, 0, 50, 10, 0, 1},             // attack equal to defence: base 1
        {50, 30, 50, 10, 0, 1 + 30},       // ... plus the poison part
        {50, 30, 50, 10, 100, 1},          // poison immune: no poison part
        {50, 30, 50, 10, 150, 1},          // beyond immune: still none, never healing
        {50, 30, 50, 10, 50, 1 + 15},      // half the poison
        {50, 30, 50, 10, -100, 1 + 60},    // weak to poison: doubled
        {120, 0, 20, 10, 0, 100 * keep20}, // defence both subtracts and reduces
        {20.5f, 0, 20, 10, 0, 1},          // a tiny gap rounds up to 1
        {100, -50, 0, 10, 0, 100},         // a negative poison value never heals
        {10, -50, 20, 10, -100, 1},        // ... even on a weak target
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GlobalCtrl::CalculateDamage(c.attack, c.poison, c.defence, c.resist, c.poisonResist), c.expected,
                    1e-3f)
            << "attack " << c.attack << " poison " << c.poison << " defence " << c.defence << " resist " << c.resist
            << " poisonResist " << c.poisonResist;
}

TEST(CalculateDamage, NegativeDefenceStaysFinite) {
    // A defence debuffed below 0 once hit the pole of d / (d + 1) at -16.67.
    for (float defence : {-1.0f, -10.0f, -16.6666667f, -50.0f}) {
        float dmg = GlobalCtrl::CalculateDamage(100, 0, defence, 10, 0);
        EXPECT_TRUE(std::isfinite(dmg)) << defence;
        EXPECT_NEAR(dmg, 100 - defence, 1e-3f) << defence;
    }
}

struct ShapeCase {
    const char* what;
    Vector3 pos;
    float radius;
    bool expected;
};

TEST(JudgeInFanRange, EdgesBehindApex) {
    // A 45-degree half-angle fan of reach 5 at the origin facing +z.
    const Vector3 apex{0, 0, 0}, forward{0, 0, 1};
    const float halfAngle = 45;
    const ShapeCase cases[] = {
        {"ahead", {0, 0, 3}, 0, true},
        {"at the reach", {0, 0, 5}, 0, true},
        {"just beyond the reach", {0, 0, 5.01f}, 0, false},
        {"beyond, but its radius reaches", {0, 0, 5.5f}, 0.6f, true},
        {"just inside the angle", {2.95f, 0, 3}, 0, true},
        {"just outside the angle", {3.1f, 0, 3}, 0, false},
        {"outside the angle: the radius does not widen it", {3.1f, 0, 3}, 2, false},
        {"behind", {0, 0, -1}, 0, false},
        {"on the apex", {0, 0, 0}, 0, true},
        {"above, within reach in 3D", {0, 2.5f, 3}, 0, true},  // 3.9 away
        {"above, beyond reach in 3D", {0, 3, 4.5f}, 0, false},  // 5.4 away, inside the angle
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobalCtrl::JudgeInFanRange(c.pos, c.radius, apex, forward, halfAngle, 5), c.expected) << c.what;
}

TEST(JudgeInFanRange, DegenerateInputs) {
    // A zero forward counts as angle 0: anything within reach is hit.
    EXPECT_TRUE(GlobalCtrl::JudgeInFanRange({0, 0, -2}, 0, {0, 0, 0}, {0, 0, 0}, 0, 5));
    // The apex is inside a fan of angle 0; a point straight behind only in a full circle.
    EXPECT_TRUE(GlobalCtrl::JudgeInFanRange({1, 2, 3}, 0, {1, 2, 3}, {0, 0, 1}, 0, 5));
    EXPECT_FALSE(GlobalCtrl::JudgeInFanRange({0, 0, -2}, 0, {0, 0, 0}, {0, 0, 1}, 179, 5));
    EXPECT_TRUE(GlobalCtrl::JudgeInFanRange({0, 0, -2}, 0, {0, 0, 0}, {0, 0, 1}, 181, 5));
    // An unnormalised forward changes nothing.
    EXPECT_TRUE(GlobalCtrl::JudgeInFanRange({2, 0, 2.1f}, 0, {0, 0, 0}, {0, 0, 7}, 45, 5));
}

TEST(JudgeInLineRange, BandAndReach) {
    // A band of half-width 1 and length 10 from the origin along +x.
    const Vector3 start{0, 0, 0}, forward{1, 0, 0};
    const ShapeCase cases[] = {
        {"on the axis", {5, 0, 0}, 0, true},
        {"inside the side edge", {5, 0, 0.95f}, 0, true},
        {"just outside the side", {5, 0, 1.05f}, 0, false},
        {"outside the side, radius reaches", {5, 0, 1.5f}, 0.6f, true},
        {"beside the start", {0, 0, 0.8f}, 0, true},
        {"at the start", {0, 0, 0}, 0, true},
        {"behind the start, near", {-0.5f, 0, 0}, 0, true},  // within width of end1
        {"behind the start, far", {-1.5f, 0, 0}, 0, false},
        {"at the far end", {10, 0, 0}, 0, true},
        {"level but beyond length + radius", {10.6f, 0, 0.2f}, 0.5f, false},
        {"beyond the end, radius reaches", {10.4f, 0, 0}, 0.5f, true},
        // Height is ignored by the band but counts in the reach check.
        {"high above the band, within reach", {3, 6, 0}, 0, true},
        {"high above the band, beyond reach", {8, 7, 0}, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobalCtrl::JudgeInLineRange(c.pos, c.radius, start, forward, 10, 1), c.expected) << c.what;
}

TEST(JudgeInLineRange, CollinearBodiesAreHitNeverNaN) {
    // On a slanted line, rounding pushed the area product below zero for points on the
    // axis: the distance came out NaN and the body dead ahead was missed.
    const Vector3 start{1.3f, 0, -2.7f};
    for (Vector3 dir : {Vector3{0.6f, 0, 0.8f}, Vector3{0.8f, 0, 0.6f}}) {
        for (float t : {1.11f, 1.48f, 2.22f, 3.404f, 5.106f, 6.956f}) {
            Vector3 pos = start + dir * t;
            float dis = GlobalCtrl::PointDisToLine(start, start + dir * 7.5f, pos);
            EXPECT_FALSE(std::isnan(dis)) << t;
            EXPECT_LT(dis, 1e-3f) << t;
            EXPECT_TRUE(GlobalCtrl::JudgeInLineRange(pos, 0.01f, start, dir, 7.5f, 0)) << t;
        }
    }
}

TEST(PointDisToLine, Cases) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    struct Case {
        Vector3 p;
        float expected;
    } cases[] = {
        {{5, 0, 3}, 3},        // beside the middle
        {{5, 9, -3}, 3},       // height ignored
        {{-3, 0, 4}, 5},       // beyond end1: distance to end1
        {{13, 0, 4}, 5},       // beyond end2: distance to end2
        {{0, 0, 0.0005f}, 0},  // on an end
        {{10, 0, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(GlobalCtrl::PointDisToLine(a, b, c.p), c.expected, 1e-4f);
    // A segment shorter than 0.001 on the ground counts as touching.
    EXPECT_EQ(GlobalCtrl::PointDisToLine({1, 0, 1}, {1, 5, 1}, {9, 0, 9}), 0);
    EXPECT_NEAR(GlobalCtrl::PointLength(0, 0, 3, 4), 5, 1e-6f);
}

// Units monsters may target.
class PlayerUnitListTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        GlobalCtrl::m_listSummonCtrl.clear();
        NetworkPlayer::m_isMultiPlayer = false;
        NetworkPlayer::m_listPlayerCtrl.clear();
        Player::m_playerCtrl.Reset(nullptr);
        GameCanyonTargetCtrl::m_targetCtrl = nullptr;
        engine::World::Clear();
    }
    template <typename T>
    static T* Make(const char* name) {
        return engine::Object::Create(name)->AddComponent<T>();
    }
};

TEST_F(PlayerUnitListTest, SinglePlayerHeroAlone) {
    auto* hero = Make<PlayerCtrl>("Hero");
    Player::m_playerCtrl.Reset(hero);
    const auto& list = GlobalCtrl::GetListPlayerUnit();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], static_cast<PlayerUnit*>(hero));
    EXPECT_FLOAT_EQ(list[0]->GetRadius(), 0.38f);
    EXPECT_EQ(list[0]->GetTransform(), &hero->transform());
}

TEST_F(PlayerUnitListTest, OrderSummonsHeroesCanyonTarget) {
    auto* s1 = Make<SummonCtrl>("S1");
    auto* s2 = Make<SummonCtrl>("S2");
    GlobalCtrl::m_listSummonCtrl = {s1, nullptr, s2};
    auto* hero = Make<PlayerCtrl>("Hero");
    Player::m_playerCtrl.Reset(hero);
    auto* target = Make<GameCanyonTargetCtrl>("Target");
    GameCanyonTargetCtrl::m_targetCtrl = target;

    std::vector<PlayerUnit*> expected{s1, s2, hero, target};
    EXPECT_EQ(GlobalCtrl::GetListPlayerUnit(), expected);
    EXPECT_FLOAT_EQ(target->GetRadius(), 2);

    // In a room: every hero of the room in its order (a gone copy skipped), not the local
    // hero by itself.
    auto* remote = Make<PlayerCtrl>("Remote");
    auto* gone = Make<PlayerCtrl>("Gone");
    NetworkPlayer::m_isMultiPlayer = true;
    NetworkPlayer::m_listPlayerCtrl = {engine::Weak<PlayerCtrl>(remote), engine::Weak<PlayerCtrl>(gone),
                                       engine::Weak<PlayerCtrl>(hero)};
    engine::Object::Destroy(gone->object());
    engine::World::ProcessDestroys();
    expected = {s1, s2, remote, hero, target};
    EXPECT_EQ(GlobalCtrl::GetListPlayerUnit(), expected);

    // The list is refilled, not appended to.
    GlobalCtrl::m_listSummonCtrl.clear();
    GameCanyonTargetCtrl::m_targetCtrl = nullptr;
    expected = {remote, hero};
    EXPECT_EQ(GlobalCtrl::GetListPlayerUnit(), expected);
}

TEST_F(PlayerUnitListTest, NoHeroGivesEmptyList) {
    EXPECT_TRUE(GlobalCtrl::GetListPlayerUnit().empty());
}

TEST(ElementEffects, EachElementHasItsEffectAndOthersNone) {
    // The element can come from a peer: outside Physic..Dark nothing is made.
    const struct {
        int element;
        const char* hit;
        const char* rain;
    } cases[] = {{-1, "", ""},
                 {0, "HitPhysic", "RainPhysic"},
                 {1, "HitWater", "RainWater"},
                 {2, "HitFire", "RainFire"},
                 {3, "HitThunder", "RainThunder"},
                 {4, "HitDark", "RainDark"},
                 {5, "", ""},
                 {1000, "", ""}};
    for (const auto& c : cases) {
        const auto e = static_cast<BattleAttribute>(c.element);
        EXPECT_EQ(GlobalCtrl::GetElementEffectName(e, false), c.hit) << c.element;
        EXPECT_EQ(GlobalCtrl::GetElementEffectName(e, true), c.rain) << c.element;
        GlobalCtrl::GenHitEffect(e, {0, 0, 0});  // and making them never fails
        GlobalCtrl::GenRainEffect(e, {0, 0, 0});
    }
}

}  // namespace
