// Summons and fellows on real monsters of the demo tables in the GP1003 field: the unit
// pool, a fellow's retreat, the Warrior fellow's guard, following by order, turning, the
// room stream, and the kinds' hit shapes and factors.
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/net/NetObject.h"
#include "game/allies/SummonKinds.h"
#include "game/careers/CareerFixture.h"
#include "game/content/NPC.h"
#include "game/monsters/CMSkillState.h"

using engine::Vector3;

// Forwards to steps of the summon classes that the tests run singly, without the frame loop that
// would otherwise drive them.
struct SummonTestAccess {
    static void FollowNetwork(SummonCtrl& s, float dt) { s.FollowNetwork(dt); }
    static void SetChoice(SummonKindCtrl& k, int choice) { k.m_animChoice = choice; }
    static void ChooseSpecial(SummonKindCtrl& k) { k.ChooseSpecial(); }
    // Both parts are worked out for the current hit, so the choice, attack index or roll that
    // decides it has to be set before this call.
    static float Factor(SummonKindCtrl& k, const CommonMonsterCtrl& m) {
        return k.HitFactor(m, k.CurrentHit()) + k.ExtraFactor(m);
    }
    static SummonHit Hit(SummonKindCtrl& k) { return k.CurrentHit(); }
    static void BeginEvent(SummonKindCtrl& k) { k.BeginEvent(); }
};

namespace {
class SummonTest : public CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        StartCareer(PlayerCareer::Warrior);
        // The callback is static and captures this fixture, so TearDown must reset it before the
        // fixture goes away. It records the id of each NPC whose escape is announced.
        SummonCtrl::m_openEscapeUI = [this](const NPC& npc) { m_escaped.push_back(npc.m_id); };
    }
    void TearDown() override {
        SummonCtrl::m_openEscapeUI = nullptr;
        CareerFixture::TearDown();
    }
    // A unit as its maker places and lists it, at an offset from the hero, facing +z.
    template <class Kind = SummonCtrl>
    Kind* Unit(const std::string& name, int type, const std::string& id, Vector3 offset = {2, 0, 0},
               float duration = -1, float rate = 1) {
        SummonCtrl* s = SummonCtrl::GetOne(name, type, id, duration, rate);
        if (!s) return nullptr;
        s->SetPosition(HeroPos() + offset, {0, 0, 1});
        auto& list = GlobalCtrl::m_listSummonCtrl;
        // GetOne can return a pooled unit that is already listed. Adding it again would leave two
        // entries, and Listed accepts exactly one.
        if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
        // Gives null when the body carries another kind than the one asked for, although the unit
        // is already placed and listed by then.
        return dynamic_cast<Kind*>(s);
    }
    // A monster with no defence or resistance, so the HP it loses is linear in the factor.
    CommonMonsterCtrl* Soft(const std::string& id, Vector3 offset, Vector3 facing = {0, 0, -1}) {
        // With 1e9 HP no blow in these tests comes near killing the monster.
        CommonMonsterCtrl* m = Spawn(id, offset, 1e9, 1e9, facing);
        if (!m) return nullptr;
        m->m_monster->m_info.m_defenceVal = 0;
        for (float& r : m->m_monster->m_info.m_immune) r = 0;
        return m;
    }
    static double Loss(CommonMonsterCtrl* m, const std::function<void()>& blow) {
        double before = m->m_hp;
        blow();
        return before - m->m_hp;
    }
    static bool Listed(SummonCtrl* s) {
        auto& l = GlobalCtrl::m_listSummonCtrl;
        return std::count(l.begin(), l.end(), s) == 1;
    }
    std::vector<std::string> m_escaped;
};
}  // namespace

TEST_F(SummonTest, PoolIsKeyedByTemplateAndTypeAndRecastRefills) {
    SummonCtrl* avatar = Unit("MonkeyKing", SummonType::Avatar, "NPC1062", {2, 0, 0}, 20, 0.5f);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->m_type, SummonType::Avatar);
    // The rate of 0.5 scales the HP limit of the NPC row, while the defence is expected to be a
    // plain 1.
    EXPECT_NEAR(avatar->m_info.m_hpLimit, GlobalCtrl::m_dicNPC.at("NPC1062")->GetHPLimit() * 0.5, 0.01);
    EXPECT_EQ(avatar->m_info.m_defenceVal, 1);
    // Lowered to 5 so that the second call shows a refill: it must return the same pointer with HP
    // back at the limit.
    avatar->m_hp = 5;
    SummonCtrl* again = Unit("MonkeyKing", SummonType::Avatar, "NPC1062", {2, 0, 0}, 20, 0.5f);
    EXPECT_EQ(again, avatar) << "one pooled avatar, renewed";
    EXPECT_EQ(avatar->m_hp, avatar->m_info.m_hpLimit);
    EXPECT_TRUE(Listed(avatar));
    // A fellow that shares the template name gets its own unit and keeps its own type.
    SummonCtrl* fellow = Unit("MonkeyKing", SummonType::Fellow, "NPC1062");
    ASSERT_NE(fellow, nullptr);
    EXPECT_NE(fellow, avatar);
    EXPECT_EQ(fellow->m_type, SummonType::Fellow);
    EXPECT_EQ(avatar->m_type, SummonType::Avatar);
}

TEST_F(SummonTest, MissingBodiesAndRowsAreRefusedAndReported) {
    EXPECT_EQ(SummonCtrl::GetOne("NoSuchBody", SummonType::Fellow, "NPC1013", -1, 1), nullptr);
    // The body Death exists, but a name that contains a path is refused. The next two calls have a
    // valid body and lack the row.
    EXPECT_EQ(SummonCtrl::GetOne("../Death", SummonType::Summon, "SUM1001", -1, 1), nullptr);
    EXPECT_EQ(SummonCtrl::GetOne("Death", SummonType::Summon, "SUM9999", -1, 1), nullptr);
    EXPECT_EQ(SummonCtrl::GetOne("Cruse", SummonType::Fellow, "NPC9999", -1, 1), nullptr);
    EXPECT_EQ(SummonCtrl::CheckContent(), 0) << "the demo tables are complete";
    // Two separate faults are planted, an icon without a body and an erased summon row, and the
    // check has to count both instead of stopping at the first.
    GlobalCtrl::m_dicNPC.at("NPC1013")->m_iconID = "Nobody";
    GlobalCtrl::m_dicSummon.erase("SUM1004");
    EXPECT_EQ(SummonCtrl::CheckContent(), 2);
}

TEST_F(SummonTest, FellowsRetreatAtTheirThresholdAndNeverDie) {
    struct Case {
        int favor, disfavor;
        // Share of the HP limit at which the fellow leaves. Favor 100 gives 0.1, so it stays
        // almost to the end, while disfavor 40 already gives 0.8. The repeated first case calls
        // the fellow back after a retreat and expects the same behaviour again.
        float rate;
    } cases[] = {{100, 0, 0.1f}, {100, 0, 0.1f}, {0, 40, 0.8f}, {0, 100, 0.8f}, {20, 0, 0.5f}};
    for (const Case& c : cases) {
        auto npc = GlobalCtrl::m_dicNPC.at("NPC1013");
        npc->m_favor = c.favor;
        npc->m_disfavor = c.disfavor;
        SummonCtrl* f = Unit("Cruse", SummonType::Fellow, "NPC1013");
        ASSERT_NE(f, nullptr);
        EXPECT_FLOAT_EQ(f->m_escapeRate, c.rate) << c.favor << "/" << c.disfavor;
        const double limit = f->m_info.m_hpLimit;
        // For a rate of 0.1 and a limit L this removes 0.9 L - 1 and leaves 0.1 L + 1. The
        // following blow of 4 is halved to 2 there and ends at 0.1 L - 1, below the threshold. At
        // 0.8 it is not halved and ends at 0.8 L - 3.
        f->ReduceHP(limit * (1 - c.rate) - 1, false);  // just above the threshold: stays
        EXPECT_TRUE(Listed(f));
        f->ReduceHP(4, false);  // Cruse is a Warrior: halved below 30 %
        EXPECT_FALSE(Listed(f));
        EXPECT_FALSE(f->object()->activeSelf());
    }
    // One announcement for each case: a retreat must call the callback once, not again for later
    // damage or cleanup.
    EXPECT_EQ(m_escaped.size(), std::size(cases));
    // A lethal blow is a retreat too, with the line.
    SummonCtrl* f = Unit("Cruse", SummonType::Fellow, "NPC1013");
    m_escaped.clear();
    f->ReduceHP(f->m_info.m_hpLimit * 10, false);
    EXPECT_FALSE(Listed(f));
    EXPECT_EQ(m_escaped, std::vector<std::string>{"NPC1013"});
}

TEST_F(SummonTest, WarriorFellowTakesHalfBelowThirtyPercent) {
    auto npc = GlobalCtrl::m_dicNPC.at("NPC1007");  // Gimli, a Warrior
    npc->m_favor = 100;
    SummonCtrl* g = Unit("Gimli", SummonType::Fellow, "NPC1007");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->m_isWarrior);
    const double limit = g->m_info.m_hpLimit;
    // The share before the blow decides, and the bound is strict: at 0.29 a blow of 100 takes 50,
    // at exactly 0.30 it takes the full 100.
    for (auto [share, taken] : {std::pair{0.29, 50.0}, {0.30, 100.0}, {0.5, 100.0}}) {
        g->m_hp = limit * share;
        g->ReduceHP(100, false);
        EXPECT_NEAR(limit * share - g->m_hp, taken, 1e-6) << share;
    }
}

TEST_F(SummonTest, FollowTableByOrder) {
    SummonCtrl* s = Unit("Death", SummonType::Summon, "SUM1001");
    ASSERT_NE(s, nullptr);
    const Vector3 hero = HeroPos();
    // Places the unit and resets its animation index to -1, so that a later value of 1 must come
    // from the call under test and not from an earlier step.
    auto at = [&](Vector3 off) {
        s->SetPosition(hero + off);
        s->m_curAnimIndex = -1;
    };
    CommonMonsterCtrl* m = Spawn("MON1002", {11, 0, 1});
    ASSERT_NE(m, nullptr);
    // Order 0: eleven units out runs back even with a monster beside it.
    PlayerCtrl::m_fellowBehavior = 0;
    at({11, 0, 0});
    EXPECT_TRUE(s->UpdateFollowPlayer());
    EXPECT_EQ(s->m_curAnimIndex, 1) << "walking";
    at({9, 0, 0});
    EXPECT_FALSE(s->UpdateFollowPlayer());
    // Without a target: idle at 3 units, walks at 4.
    at({3, 0, 0});
    EXPECT_FALSE(s->FollowingPlayer());
    at({4, 0, 0});
    EXPECT_TRUE(s->FollowingPlayer());
    // Order 1 seeks monsters up to 200 units; order 0 and 2 only 10.
    m->transform().SetPosition(hero + Vector3{150, 0, 0});
    at({2, 0, 0});
    // Both calls pass a range of 10 while the monster is 148 units away. It is found under order
    // 1, so the order widens the range beyond the argument.
    EXPECT_EQ(s->GetAttackTarget(10), nullptr);
    PlayerCtrl::m_fellowBehavior = 1;
    EXPECT_EQ(s->GetAttackTarget(10), m);
    EXPECT_FALSE(s->FollowingPlayer());
    // Order 2 never walks back.
    PlayerCtrl::m_fellowBehavior = 2;
    // Even 40 units out, four times the distance that matters under order 0, neither of the two
    // follow functions may pull the unit back.
    at({40, 0, 0});
    EXPECT_FALSE(s->UpdateFollowPlayer());
    EXPECT_FALSE(s->FollowingPlayer());
}

TEST_F(SummonTest, AnExactHalfTurnGoesRightFirst) {
    SummonCtrl* s = Unit("Death", SummonType::Summon, "SUM1001");
    // Taken before the turn. For an exact half turn both directions are equally short, so the sign
    // of this dot product after one step shows which side was picked.
    const Vector3 right = s->transform().right();
    s->StartRotate(-s->transform().forward());
    s->Rotating();
    EXPECT_GT(Vector3::Dot(s->transform().forward(), right), 0.1f);
}

TEST_F(SummonTest, StreamSnapsFarAndClosesInNearAndWaitsBeyondTwenty) {
    SummonCtrl* s = Unit("Death", SummonType::Summon, "SUM1001", {0, 0, 0});
    const Vector3 start = s->transform().position();
    // Writes one state in the order and with the types that ReadState expects: type, attribute,
    // two doubles of which the first becomes the HP, position and rotation. A changed order or
    // width here would shift all fields after it.
    auto send = [&](Vector3 pos) {
        engine::net::StateWriter w;
        w.Write((int32_t)SummonType::Summon);
        w.Write(BattleAttribute::Fire);
        w.Write(50.0);
        w.Write(100.0);
        w.Write(pos);
        w.Write(engine::Quaternion::Identity());
        engine::net::StateReader r(w.Bytes(), 2);
        s->ReadState(r);
    };
    send(start + Vector3{11, 0, 0});
    EXPECT_LT(Vector3::Distance(s->transform().position(), start + Vector3{11, 0, 0}), 0.2f) << "snapped";
    EXPECT_EQ(s->m_battleAttribute, BattleAttribute::Fire);
    EXPECT_EQ(s->m_hp, 50);
    // Back to the start, so that the next state is 5 units away instead of 11. That is near enough
    // to be approached over several frames: one frame must cover more than 0.3 but not the whole
    // way.
    s->SetPosition(start);
    send(start + Vector3{5, 0, 0});
    EXPECT_LT(Vector3::Distance(s->transform().position(), start), 0.01f) << "near: no jump";
    SummonTestAccess::FollowNetwork(*s, 1.0f / 60);
    float d1 = Vector3::Distance(s->transform().position(), start);
    EXPECT_GT(d1, 0.3f);
    EXPECT_LT(d1, 4.9f);
    // A copy more than 20 units from the last state stands until the next one.
    send(start + Vector3{5, 0, 0});
    // The last state lies at +5 and the unit now stands at -16, which makes 21 units, just past
    // the limit of 20. FollowNetwork must not move it.
    s->SetPosition(start + Vector3{-16, 0, 0});
    Vector3 before = s->transform().position();
    SummonTestAccess::FollowNetwork(*s, 1.0f / 60);
    EXPECT_LT(Vector3::Distance(s->transform().position(), before), 0.01f);
    // A state with an impossible value changes nothing.
    engine::net::StateWriter bad;
    // No summon type has the value 9, and the state ends right after it. ReadState has to reject
    // it before it assigns the type.
    bad.Write((int32_t)9);
    engine::net::StateReader r(bad.Bytes(), 2);
    s->ReadState(r);
    EXPECT_EQ(s->m_type, SummonType::Summon);
}

TEST_F(SummonTest, CruseFanReachesSeventyDegreesNotEightyFive) {
    auto* c = Unit<SummonKindCtrl>("Cruse", SummonType::Fellow, "NPC1013", {0, 0, 0});
    ASSERT_NE(c, nullptr);
    SummonTestAccess::SetChoice(*c, 1);
    const Vector3 me = c->transform().position();
    // Offset at an angle from +z, the direction the fellow faces, positive towards +x: 70 degrees
    // at radius 1 is about (0.94, 0, 0.34).
    auto off = [&](float degrees, float radius) {
        float a = degrees * 3.14159265f / 180;
        return Vector3{std::sin(a), 0, std::cos(a)} * radius;
    };
    CommonMonsterCtrl* in = Soft("MON1002", off(70, 1));
    CommonMonsterCtrl* out = Soft("MON1002", off(-85, 1));
    // The monsters are moved once their radius is known. With the centre at 2.4 plus the radius,
    // the near edge is 2.4 units away for both, so the angle alone separates the hit from the
    // miss.
    in->transform().SetPosition(me + off(70, 2.4f + in->m_radius));
    out->transform().SetPosition(me + off(-85, 2.4f + out->m_radius));
    // No frame runs between the move and the attack, so the circle is placed by hand along with
    // the body.
    if (in->m_transformCircle) in->m_transformCircle->SetPosition(in->transform().position());
    if (out->m_transformCircle) out->m_transformCircle->SetPosition(out->transform().position());
    const double inBefore = in->m_hp, outBefore = out->m_hp;
    c->ExecuteAttack();
    EXPECT_LT(in->m_hp, inBefore);
    EXPECT_EQ(out->m_hp, outBefore);
}

TEST_F(SummonTest, DeathStunsAllOfASwingOrNoneAndCutsDownTheWeak) {
    auto* d = Unit<SM_DeathCtrl>("Death", SummonType::Summon, "SUM1001", {0, 0, 0});
    ASSERT_NE(d, nullptr);
    d->m_dizzyRate = 30;
    d->m_dizzyTime = 2;
    d->m_deathRedFactor = 3;
    d->m_info.m_criticalRate = 0;
    std::vector<CommonMonsterCtrl*> ms = {Soft("MON1002", {0, 0, 1.5f}), Soft("MON1002", {0.6f, 0, 1.2f}),
                                          Soft("MON1002", {-0.6f, 0, 1.2f})};
    int all = 0, none = 0;
    // One roll must count for the whole swing. If each monster rolled for itself at 30 %, counts
    // of 1 or 2 would soon appear. With independent swings, the chance that none of the 40 stuns
    // is 0.7^40, below one in a million.
    for (int swing = 0; swing < 40; ++swing) {
        // A stun left over from the previous swing would be counted again, so it is reset each
        // time.
        for (auto* m : ms) m->m_skillState->m_dizzyTime = 0;
        d->ExecuteAttack();
        int stunned = 0;
        for (auto* m : ms) stunned += m->skillState().m_dizzyTime > 0;
        EXPECT_TRUE(stunned == 0 || stunned == 3) << stunned;
        (stunned ? all : none)++;
    }
    EXPECT_GT(all, 0);
    EXPECT_GT(none, 0);
    // The factor: red below 30 % of the limit, one more with the stun.
    CommonMonsterCtrl* m = ms[0];
    // The low HP factor is 3 and a stun adds 1: a share of 0.29 with a roll of 10 gives 3 + 1 = 4,
    // and 0.31 with the same roll gives 1 + 1 = 2.
    struct Case {
        double share;
        int roll;
        float factor;
    } cases[] = {{0.29, 50, 3}, {0.31, 50, 1}, {0.29, 10, 4}, {0.31, 10, 2}};
    for (const Case& c : cases) {
        m->m_hp = m->m_hpLimit * c.share;
        for (int seed = 0;; ++seed) {  // a seed whose first draw is on the wanted side
            // The wanted roll names just a side of 30, not the exact draw. Looking at the draw
            // consumes it, so the seed is set again and BeginEvent then gets the same number as
            // its first draw.
            engine::Random::Seed(seed);
            int r = engine::Random::Range(0, 100);
            if ((r < 30) == (c.roll < 30)) {
                engine::Random::Seed(seed);
                break;
            }
        }
        // Makes the roll that the factor depends on, so it has to run after the seeding and before
        // Factor.
        SummonTestAccess::BeginEvent(*d);
        EXPECT_FLOAT_EQ(SummonTestAccess::Factor(*d, *m), c.factor) << c.share << " " << c.roll;
    }
}

TEST_F(SummonTest, KabutoBackAttackFactors) {
    auto* k = Unit<SummonKindCtrl>("Kabuto", SummonType::Fellow, "NPC1012", {0, 0, 0});
    ASSERT_NE(k, nullptr);
    CommonMonsterCtrl* m = Soft("MON1002", {0, 0, 1});
    struct Case {
        Vector3 monsterFacing;
        int choice;
        float factor;
    } cases[] = {{{0, 0, -1}, 1, 2}, {{0, 0, -1}, 0, 1}, {{0, 0, 1}, 1, 3}, {{0, 0, 1}, 0, 3}, {{1, 0, 0}, 0, 2}};
    // Kabuto looks along +z at a monster in front of him, so a monster facing -z looks at him and
    // one facing +z shows its back. From behind the factor is 3 with either choice. From the front
    // it is 2 with choice 1 and 1 with choice 0, and from the side choice 0 already gives 2.
    for (const Case& c : cases) {
        m->transform().SetRotation(engine::Quaternion::LookRotation(c.monsterFacing));
        SummonTestAccess::SetChoice(*k, c.choice);
        EXPECT_FLOAT_EQ(SummonTestAccess::Factor(*k, *m), c.factor) << c.choice << " " << c.monsterFacing.z;
    }
}

TEST_F(SummonTest, CloneComboThrustsOnTheThirdEventAndSwingsOnTheFourth) {
    // A clone has no content row, hence the empty id. Its HP limit comes from the player's, scaled
    // by the rate of 0.5.
    auto* c = Unit<SummonKindCtrl>("PlayerWarrior1", SummonType::Clone, "", {0, 0, 0}, 30, 0.5f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_type, SummonType::Clone);
    EXPECT_NEAR(c->m_info.m_hpLimit, Player::GetHPLimit(true) * 0.5f, 0.5);
    c->StartAttack();
    EXPECT_EQ(c->m_attackIndex, 1);
    // Off to the side: inside the swing's fan, outside the thrust's narrow line.
    CommonMonsterCtrl* side = Soft("MON1002", {0.9f, 0, 0.5f});
    std::vector<bool> hit;
    std::vector<SummonHit::Shape> shapes;
    for (int event = 0; event < 4; ++event) {
        // The hit is read before the attack, because ExecuteAttack moves the combo on to its next
        // event.
        shapes.push_back(SummonTestAccess::Hit(*c).shape);
        hit.push_back(Loss(side, [&] { c->ExecuteAttack(); }) > 0);
    }
    using S = SummonHit::Shape;
    EXPECT_EQ(shapes, (std::vector<S>{S::Fan, S::Fan, S::Line, S::Fan}));
    EXPECT_EQ(hit, (std::vector<bool>{true, true, false, true}));
    EXPECT_FLOAT_EQ(SummonTestAccess::Hit(*c).factor, 1);
    // The attack index sets the factor independently of the event count: index 1 gave a factor of
    // 1 above, index 3 gives 2.
    c->m_attackIndex = 3;
    EXPECT_FLOAT_EQ(SummonTestAccess::Hit(*c).factor, 2);
    EXPECT_FLOAT_EQ(SummonTestAccess::Hit(*c).a, Player::GetAttackDis());
}

TEST_F(SummonTest, ClonesVanishAfterTheirDuration) {
    auto* c = Unit<SummonKindCtrl>("PlayerWarrior2", SummonType::Clone, "", {3, 0, 0}, 0.5f, 0.5f);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->hud() != nullptr);
    // The duration is 0.5 seconds. At 1/60 second a frame, 20 frames make 0.33 seconds and 40 make
    // 0.67, so the two checks lie on either side of it.
    Frames(20);
    EXPECT_TRUE(Listed(c));
    Frames(20);
    EXPECT_FALSE(Listed(c));
    EXPECT_FALSE(c->object()->activeSelf());
}

TEST_F(SummonTest, OrlaWaitsThirtySecondsForHerBurst) {
    auto* o = Unit<SM_OrlaCtrl>("Orla", SummonType::Fellow, "NPC1022", {0, 0, 0});
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->m_skillCD, 30);
    // The wait counts down. A rest of 0.01 still blocks the burst, while 0 lets it start and sets
    // the wait back to 30.
    o->m_skillCD = 0.01f;
    SummonTestAccess::ChooseSpecial(*o);
    EXPECT_FALSE(o->m_isSkill);
    o->m_skillCD = 0;
    SummonTestAccess::ChooseSpecial(*o);
    EXPECT_TRUE(o->m_isSkill);
    EXPECT_FLOAT_EQ(o->m_skillCD, 30);
    CommonMonsterCtrl* m = Soft("MON1002", {0, 0, 4});
    const double before = m->m_hp;
    o->ExecuteAttack();
    EXPECT_LT(m->m_hp, before) << "the burst lands four units ahead";
}

TEST_F(SummonTest, SaxonAuraReachesNineNotElevenAndNeverOverheals) {
    auto* sx = Unit<SM_SaxonCtrl>("Saxon", SummonType::Fellow, "NPC1010", {0, 0, 0});
    ASSERT_NE(sx, nullptr);
    sx->m_skillCD = 0;
    // The wait is already over, so the missing HP alone decides: 900 is too little to start the
    // aura, 1500 is enough.
    sx->m_hp = sx->m_info.m_hpLimit - 900;
    SummonTestAccess::ChooseSpecial(*sx);
    EXPECT_FALSE(sx->m_isSkill) << "within 1000 of its limit";
    sx->m_hp = sx->m_info.m_hpLimit - 1500;
    SummonTestAccess::ChooseSpecial(*sx);
    ASSERT_TRUE(sx->m_isSkill);
    EXPECT_FLOAT_EQ(sx->m_skillCD, 40);
    SummonCtrl* near = Unit("Death", SummonType::Summon, "SUM1001", {9, 0, 0});
    SummonCtrl* far = Unit("FireSpirit", SummonType::Summon, "SUM1004", {11, 0, 0});
    // With equal limits and HP the distance is the one difference that matters. A heal of 1000
    // would bring the near unit to 5500, so ending at 5000 shows the cap, and the far one has to
    // stay at 4500.
    near->m_info.m_hpLimit = far->m_info.m_hpLimit = 5000;
    near->m_hp = far->m_hp = 4500;
    sx->SetPosition(HeroPos());
    near->SetPosition(HeroPos() + Vector3{9, 0, 0});
    far->SetPosition(HeroPos() + Vector3{11, 0, 0});
    Player::SetHP(Player::GetHPLimit(true) - 10);
    // Both monsters stand on the same spot with 8000 HP, so distance cannot explain the result:
    // MON1024 loses 5000 and MON1002 nothing.
    CommonMonsterCtrl* undead = Spawn("MON1024", {0, 0, 5}, 8000, 8000);
    CommonMonsterCtrl* living = Spawn("MON1002", {0, 0, 5}, 8000, 8000);
    const double saxonBefore = sx->m_hp;
    sx->ExecuteAttack();
    EXPECT_EQ(near->m_hp, 5000) << "healed up to its limit, not past it";
    EXPECT_EQ(far->m_hp, 4500);
    // Saxon lacks 1500 HP, so the heal of 1000 fits below his limit and shows its full amount. The
    // hero lacked 10 and is capped.
    EXPECT_NEAR(sx->m_hp, saxonBefore + 1000, 1e-6);
    EXPECT_FLOAT_EQ(Player::GetHP(), Player::GetHPLimit(true));
    EXPECT_EQ(undead->m_hp, 3000);
    EXPECT_EQ(living->m_hp, 8000);
}

TEST_F(SummonTest, DamageIntakeDodgesOrTakesTheCalculatedHit) {
    SummonCtrl* s = Unit("Death", SummonType::Summon, "SUM1001");
    s->m_info.m_hpLimit = s->m_hp = 1000;
    s->m_info.m_defenceVal = 0;
    s->m_info.m_dodge = 0;
    const double before = s->m_hp;
    // The return value is 0 for a hit as well as for the dodge further down, so the HP has to tell
    // them apart.
    EXPECT_EQ(s->BeAttack(BattleAttribute::Physic, 100, 0), 0);
    const float expected = GlobalCtrl::CalculateDamage(100, 0, s->GetDefenceVal(), s->m_info.m_immune[0],
                                                       s->m_info.m_poisonResist) *
                           Player::GetSummonerFactor();
    EXPECT_NEAR(before - s->m_hp, expected, 1e-3);
    s->m_info.m_dodge = 100;
    EXPECT_EQ(s->BeAttack(BattleAttribute::Physic, 100, 0), 0);
    // The starting HP is from before the first blow, so the total loss must still equal that
    // single hit.
    EXPECT_NEAR(before - s->m_hp, expected, 1e-3) << "a dodge takes nothing";
    // Poison swamps slow and poison; full resistance ignores the poison.
    s->SufferPoisonSwamp(0.2f, 50, 0.5f);
    // The last argument of the swamp is the speed factor: 0.5 halves the movement speed.
    EXPECT_FLOAT_EQ(s->GetMoveSpeed(), s->m_info.m_moveSpeed * 0.5f);
    s->m_info.m_poisonResist = 100;
    // Read after the swamp, so that its effect on the HP does not enter the comparison.
    const double hp = s->m_hp;
    s->SufferPoisonDamage(50);
    EXPECT_EQ(s->m_hp, hp);
}
