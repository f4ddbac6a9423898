// Arrows, knives and magic bullets: pools, what each contact does by tag and side, the arrow
// types' extras, duels and walls, and shots whose shooter or target is gone.
#include "ProjectileFixture.h"

#include <algorithm>

#include "game/TestTables.h"

using engine::Vector3;
using projectiles::ProjectileTest;

namespace {

struct ArrowCase {
    const char* tag;
    int side;
    int type;
    bool recycled;
    bool monsterHurt;
    int heroHits;
    int summonHits;
};

// Sides: 0 the hero, 1 a summon, 2 a monster. Type 4 pierces everything but monsters.
const ArrowCase kArrowMatrix[] = {
    {"Monster", 0, 0, true, true, 0, 0},    {"Monster", 1, 0, true, true, 0, 0},
    {"Monster", 0, 4, true, true, 0, 0},    {"Monster", 2, 0, true, false, 0, 0},
    {"Monster", 2, 4, false, false, 0, 0},  {"Player", 0, 0, true, false, 0, 0},
    {"Player", 0, 4, false, false, 0, 0},   {"Player", 2, 0, true, false, 1, 0},
    {"Summon", 1, 0, true, false, 0, 0},    {"Summon", 0, 4, false, false, 0, 0},
    {"Summon", 2, 0, true, false, 0, 1},    {"Building", 0, 0, true, false, 0, 0},
    {"Building", 0, 4, false, false, 0, 0}, {"Building", 2, 0, true, false, 0, 0},
    {"Arrow", 0, 0, false, false, 0, 0},    {"Effects", 2, 0, false, false, 0, 0},
    {"Trigger", 0, 0, false, false, 0, 0},  {"Chest", 0, 0, false, false, 0, 0},
    {"MagicBall", 0, 0, false, false, 0, 0}, {"Untagged", 0, 0, true, false, 0, 0},
    {"Untagged", 2, 4, false, false, 0, 0}, {"NPC", 0, 0, true, false, 0, 0},
};

struct BulletCase {
    const char* tag;
    int side;
    bool monsterHurt;
    int heroHits;
    int summonHits;
};

// A magic bullet flies on through everything listed here.
const BulletCase kBulletMatrix[] = {
    {"Monster", 0, true, 0, 0},  {"Monster", 1, true, 0, 0},  {"Monster", 2, false, 0, 0},
    {"Player", 0, false, 0, 0},  {"Player", 2, false, 1, 0},  {"Summon", 1, false, 0, 0},
    {"Summon", 2, false, 0, 1},  {"Building", 2, false, 0, 0}, {"Arrow", 0, false, 0, 0},
    {"Effects", 2, false, 0, 0}, {"Trigger", 0, false, 0, 0}, {"Chest", 2, false, 0, 0},
};

}  // namespace

TEST_F(ProjectileTest, ArrowContactMatrix) {
    for (const ArrowCase& c : kArrowMatrix) {
        SCOPED_TRACE(std::string(c.tag) + " side " + std::to_string(c.side) + " type " + std::to_string(c.type));
        hero->hits = 0;
        CommonMonsterCtrl* monster = Still({0, 0, 5});
        ASSERT_NE(monster, nullptr);
        engine::Collider* other = nullptr;
        monsters::RecordingUnit* summon = nullptr;
        if (std::string(c.tag) == "Monster") {
            other = ColliderOf(monster);
        } else if (std::string(c.tag) == "Player") {
            other = hero->object()->GetComponent<engine::Collider>();
        } else {
            other = Thing(c.tag);
            if (std::string(c.tag) == "Summon") summon = other->object()->AddComponent<monsters::RecordingUnit>();
        }
        BulletCtrl* arrow = Arrow(c.side, c.type);
        arrow->m_valueA = arrow->m_valueB = 1;  // a piercing arrow's damage per unit and per agility
        const double hp = monster->m_hp;
        arrow->OnTriggerEnter(other);
        EXPECT_EQ(!Flying(arrow), c.recycled);
        EXPECT_EQ(monster->m_hp < hp, c.monsterHurt);
        EXPECT_EQ(hero->hits, c.heroHits);
        if (summon) {
            EXPECT_EQ(summon->hits, c.summonHits);
        }
        arrow->Recycle();
        monster->Recycle();
        GlobalCtrl::m_listMonsterCtrl.clear();
        if (std::string(c.tag) != "Monster" && std::string(c.tag) != "Player") engine::Object::Destroy(other->object());
    }
}

TEST_F(ProjectileTest, MagicBulletContactMatrix) {
    for (const BulletCase& c : kBulletMatrix) {
        SCOPED_TRACE(std::string(c.tag) + " side " + std::to_string(c.side));
        hero->hits = 0;
        CommonMonsterCtrl* monster = Still({0, 0, 5});
        engine::Collider* other = nullptr;
        monsters::RecordingUnit* summon = nullptr;
        if (std::string(c.tag) == "Monster") {
            other = ColliderOf(monster);
        } else if (std::string(c.tag) == "Player") {
            other = hero->object()->GetComponent<engine::Collider>();
        } else {
            other = Thing(c.tag);
            if (std::string(c.tag) == "Summon") summon = other->object()->AddComponent<monsters::RecordingUnit>();
        }
        MageBulletCtrl* bullet = Bullet(c.side, 100);
        const double hp = monster->m_hp;
        bullet->OnTriggerEnter(other);
        EXPECT_TRUE(Flying(bullet));
        EXPECT_EQ(monster->m_hp < hp, c.monsterHurt);
        EXPECT_EQ(hero->hits, c.heroHits);
        if (summon) {
            EXPECT_EQ(summon->hits, c.summonHits);
        }
        bullet->Recycle();
        monster->Recycle();
        GlobalCtrl::m_listMonsterCtrl.clear();
        if (std::string(c.tag) != "Monster" && std::string(c.tag) != "Player") engine::Object::Destroy(other->object());
    }
}

TEST_F(ProjectileTest, DyingMonstersLetArrowsAndKnivesPassButStillGetBulletHits) {
    CommonMonsterCtrl* monster = Still({0, 0, 5});
    monster->m_isDying = true;
    BulletCtrl* arrow = Arrow(0, 0);
    arrow->OnTriggerEnter(ColliderOf(monster));
    EXPECT_TRUE(Flying(arrow));
    ThrowKnifeCtrl* knife = ThrowKnifeCtrl::GetOne(0, 50, 0, 0, false);
    knife->StartMove({0, 1, 0}, {0, 0, 1}, 10);
    knife->OnTriggerEnter(ColliderOf(monster));
    EXPECT_TRUE(Flying(knife));
    // The bullet hands its hit over; the dying monster's own rule refuses the damage.
    const double hp = monster->m_hp;
    MageBulletCtrl* bullet = Bullet(0, 100);
    bullet->OnTriggerEnter(ColliderOf(monster));
    EXPECT_TRUE(Flying(bullet));
    EXPECT_EQ(monster->m_hp, hp);
}

TEST_F(ProjectileTest, ArrowPoolReusesOnlyWithTwoParked) {
    BulletCtrl* a = Arrow(0, 0);
    a->Recycle();
    ASSERT_EQ(BulletCtrl::m_listBulletCtrl.size(), 1u);
    BulletCtrl* b = BulletCtrl::GetOne(nullptr, BattleAttribute::Fire, 1, 0, 0, 0);
    EXPECT_NE(b, a);  // one parked: a new arrow, the parked one stays
    EXPECT_EQ(BulletCtrl::m_listBulletCtrl.size(), 1u);
    b->StartMove({}, {0, 0, 1}, 5);
    b->Recycle();
    ASSERT_EQ(BulletCtrl::m_listBulletCtrl.size(), 2u);
    BulletCtrl* c = BulletCtrl::GetOne(nullptr, BattleAttribute::Fire, 1, 0, 0, 0);
    EXPECT_EQ(c, a);  // two parked: the first is reused
    EXPECT_EQ(BulletCtrl::m_listBulletCtrl.size(), 1u);
}

// A room out of ids makes no shots; the log says so, but not once for every shot.
TEST_F(ProjectileTest, ARoomThatCannotMakeShotsSaysSoNowAndThen) {
    NetworkPlayer::m_isMultiPlayer = true;  // in no room: the room client makes nothing
    testutil::LogCapture log;
    int made = 0;
    for (int i = 0; i < 2500; ++i) made += BulletCtrl::GetOne(nullptr, BattleAttribute::Fire, 1, 0, 0, 0) != nullptr;
    EXPECT_EQ(made, 0);
    const auto lines = std::count_if(log.m_lines.begin(), log.m_lines.end(), [](const std::string& l) {
        return l.find("the room could not make Arrow") != std::string::npos;
    });
    EXPECT_EQ(lines, 22) << "the first twenty, then the thousandth and the two-thousandth";
    EXPECT_TRUE(log.Contains("the room could not make Arrow (2000 so far)"));
}

TEST_F(ProjectileTest, AReusedArrowForgetsItsMonsterShooterAndValues) {
    CommonMonsterCtrl* archer = Still({0, 0, 30});
    for (int i = 0; i < 2; ++i) {
        BulletCtrl* old = Arrow(2, 0);
        old->m_monsterShooter.Reset(archer);
        old->m_valueA = old->m_valueB = old->m_valueC = 7;
        old->Recycle();
    }
    BulletCtrl* reused = BulletCtrl::GetOne(nullptr, BattleAttribute::Physic, 10, 0, 0, 0);
    EXPECT_EQ(reused->m_monsterShooter.Get(), nullptr);
    EXPECT_EQ(reused->m_valueA + reused->m_valueB + reused->m_valueC, 0);
    // A hero's arrow hitting a thorned hero would have rebounded to the old shooter.
    hero->rebound = 50;
    reused->m_side = 2;
    reused->StartMove({0, 1, -3}, {0, 0, 1}, 30);
    const double hp = archer->m_hp;
    reused->OnTriggerEnter(hero->object()->GetComponent<engine::Collider>());
    EXPECT_EQ(hero->hits, 1);
    EXPECT_EQ(archer->m_hp, hp);
}

TEST_F(ProjectileTest, ThornsReboundReachesALiveMonsterShooterOnly) {
    hero->rebound = 50;
    CommonMonsterCtrl* archer = Still({0, 0, 30});
    const double hp = archer->m_hp;
    BulletCtrl* arrow = Arrow(2, 0);
    arrow->m_monsterShooter.Reset(archer);
    arrow->OnTriggerEnter(hero->object()->GetComponent<engine::Collider>());
    EXPECT_LT(archer->m_hp, hp);
    // The shooter is gone (back in its pool) before the next arrow lands.
    BulletCtrl* late = Arrow(2, 0);
    late->m_monsterShooter.Reset(archer);
    archer->Recycle();
    const double hp2 = archer->m_hp;
    late->OnTriggerEnter(hero->object()->GetComponent<engine::Collider>());
    EXPECT_EQ(hero->hits, 2);
    EXPECT_EQ(archer->m_hp, hp2);
}

TEST_F(ProjectileTest, ShotsWithoutTargetsOrShootersNeitherSplashNorCrash) {
    // No local hero, no canyon target, a destroyed shooter: the hits find nothing to hurt.
    engine::Object* shooter = engine::Object::Create("Shooter");
    BulletCtrl* arrow = BulletCtrl::GetOne(shooter, BattleAttribute::Physic, 10, 0, 2, 0);
    arrow->StartMove({0, 1, -3}, {0, 0, 1}, 30);
    engine::Object::Destroy(shooter);
    Frames(1);
    Player::m_playerCtrl.Reset(nullptr);
    arrow->OnTriggerEnter(Thing("Player"));
    EXPECT_FALSE(Flying(arrow));
    BulletCtrl* canyon = Arrow(2, 0);
    canyon->OnTriggerEnter(Thing("Building"));
    EXPECT_FALSE(Flying(canyon));
    MageBulletCtrl* bullet = Bullet(2, 10);
    bullet->OnTriggerEnter(Thing("Player"));
    bullet->OnTriggerEnter(Thing("Building"));
    EXPECT_TRUE(Flying(bullet));
    // The end of a place: everything still in flight goes back to its pool, no splash.
    ThrowKnifeCtrl* knife = ThrowKnifeCtrl::GetOne(1, 5, 1, 1, false);
    knife->StartMove({}, {1, 0, 0}, 10);
    Arrow(0, 0);
    EXPECT_EQ(ProjectileList::Count(), 3u);
    ProjectileList::RecycleAll();
    EXPECT_EQ(ProjectileList::Count(), 0u);
    EXPECT_FALSE(Flying(knife));
    EXPECT_FALSE(Flying(bullet));
    // A bullet destroyed with the world plays no splash either.
    MageBulletCtrl* doomed = Bullet(0, 10);
    engine::Object::Destroy(doomed->object());
    Frames(150);
    EXPECT_EQ(InstantEffectCtrl::PooledCount("RainFire"), 0u);
}

TEST_F(ProjectileTest, PiercingArrowHitsHarderTheFartherItFlew) {
    Player::m_agility = 10;
    PlayerCtrl::m_isAutoAim = true;
    CommonMonsterCtrl* monster = Still({0, 0, 5});
    BulletCtrl* arrow = Arrow(0, 4, 100, {0, 1, -3});
    arrow->m_valueC = 2;
    arrow->transform().SetPosition({0, 1, 2});  // 5 units flown
    const double hp = monster->m_hp;
    arrow->OnTriggerEnter(ColliderOf(monster));
    EXPECT_NEAR(hp - monster->m_hp, 5 * 20 + Player::GetAgility(true) * 2, 0.01);
    EXPECT_FALSE(Flying(arrow));
}

TEST_F(ProjectileTest, FireArrowBurstsOnEveryMonsterInReachWithOneRoll) {
    PlayerCtrl::m_isAutoAim = true;
    CommonMonsterCtrl* struck = Still({0, 0, 5});
    CommonMonsterCtrl* near = Still({1.5f, 0, 5});
    CommonMonsterCtrl* far = Still({6, 0, 5});
    BulletCtrl* arrow = Arrow(0, 5, 0, {0, 1, 4});
    arrow->m_valueA = 3;
    arrow->m_valueB = 40;
    arrow->m_valueC = 0;  // the burst is B + roll × C: exactly 40 before immunity
    const double h1 = struck->m_hp, h2 = near->m_hp, h3 = far->m_hp;
    arrow->OnTriggerEnter(ColliderOf(struck));
    // The struck one takes the arrow (at least 1) and the burst; the near one the burst alone.
    EXPECT_NEAR(h2 - near->m_hp, 40 * 1.1, 0.01);
    EXPECT_GT(h1 - struck->m_hp, 40 * 1.1);
    EXPECT_EQ(far->m_hp, h3);
}

TEST_F(ProjectileTest, SoulArrowKillsOnlyBelowItsThreshold) {
    PlayerCtrl::m_isAutoAim = true;
    struct Case {
        double hpAfterHit;  // the monster's HP once the arrow's own hit is taken
        bool dies;
    } cases[] = {{300, false}, {299, true}};
    for (const Case& c : cases) {
        CommonMonsterCtrl* m = Still({0, 0, 5});
        // Attack 0 deals the formula's floor of 1.
        m->m_hpLimit = 1000;
        m->m_hp = c.hpAfterHit + 1;
        BulletCtrl* arrow = Arrow(0, 6, 0, {0, 1, 4});
        arrow->m_valueB = 30;  // auto-aim threshold, per cent of 1000
        arrow->OnTriggerEnter(ColliderOf(m));
        EXPECT_EQ(m->m_isDying, c.dies) << c.hpAfterHit << " hp " << m->m_hp << " limit " << m->m_hpLimit;
        GlobalCtrl::m_listMonsterCtrl.clear();
    }
}

TEST_F(ProjectileTest, AKnifeRelaunchesTheSameObjectAndADartPoisons) {
    ThrowKnifeCtrl* a = ThrowKnifeCtrl::GetOne(0, 30, 0, 0, true);
    a->StartMove({0, 1, 0}, {0, 0, 1}, 10);
    ThrowKnifeCtrl* b = ThrowKnifeCtrl::GetOne(0, 30, 0, 0, true);
    b->StartMove({5, 1, 0}, {1, 0, 0}, 10);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->transform().position().x, 5);
    CommonMonsterCtrl* m = Still({0, 0, 5});
    const double hp = m->m_hp;
    ThrowKnifeCtrl* dart = ThrowKnifeCtrl::GetOne(1, 30, 4, 3, false);
    EXPECT_NE(dart, a);
    dart->StartMove({0, 1, 3}, {0, 0, 1}, 10);
    dart->OnTriggerEnter(ColliderOf(m));
    EXPECT_NEAR(hp - m->m_hp, 30, 0.01);  // direct: no defence, no dodge
    EXPECT_GT(m->skillState().m_poisonLeftTime, 0);
    EXPECT_FALSE(Flying(dart));
}

TEST_F(ProjectileTest, MagicBulletPoolPerElement) {
    MageBulletCtrl* fire = Bullet(0, 1);
    fire->Recycle();
    EXPECT_EQ(MageBulletCtrl::m_listMageBulletCtrl[(int)BattleAttribute::Fire].size(), 1u);
    MageBulletCtrl* water = Bullet(0, 1, {}, BattleAttribute::Water);
    EXPECT_NE(water, fire);
    MageBulletCtrl* again = Bullet(0, 1);
    EXPECT_EQ(again, fire);
    EXPECT_TRUE(Flying(again));
    EXPECT_EQ(again->m_wallNum, 0);
}

TEST_F(ProjectileTest, OpposingBulletsWearEachOtherDown) {
    struct Case {
        int sideA, sideB;
        float attackA, attackB;
        bool aEnds;
        float attackBAfter;
    } cases[] = {
        {0, 2, 30, 30, false, 30},   // equal bullets pass each other unchanged
        {0, 1, 10, 50, false, 50},   // a hero's and a summon's never meet
        {2, 2, 10, 50, false, 50},   // the same side never meets
        {0, 2, 20, 50, true, 30},    // the weaker ends, the stronger loses its attack
        {2, 1, 20, 50, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sideA) + " vs " + std::to_string(c.sideB));
        MageBulletCtrl* a = Bullet(c.sideA, c.attackA, {0, 1, 0});
        MageBulletCtrl* b = Bullet(c.sideB, c.attackB, {0, 1, 0.5f}, BattleAttribute::Water);
        engine::Collider* ca = a->object()->GetComponent<engine::Collider>();
        engine::Collider* cb = b->object()->GetComponent<engine::Collider>();
        b->OnTriggerEnter(ca);
        a->OnTriggerEnter(cb);
        EXPECT_EQ(!Flying(a), c.aEnds);
        if (c.aEnds) { EXPECT_EQ(a->m_attackVal, -9999); }
        EXPECT_FLOAT_EQ(b->m_attackVal, c.attackBAfter);
        EXPECT_TRUE(Flying(b));
        a->Recycle();
        b->Recycle();
    }
}

TEST_F(ProjectileTest, OnlyTheFirstThreeMagicWallsCount) {
    NetworkPlayer::m_wallFactor = 1.5f;
    MageBulletCtrl* b = Bullet(0, 10);
    engine::Collider* wall = Thing("MagicWall");
    float expected[] = {15, 22.5f, 33.75f, 33.75f};
    for (float e : expected) {
        b->OnTriggerEnter(wall);
        EXPECT_FLOAT_EQ(b->m_attackVal, e);
    }
}

TEST_F(ProjectileTest, ScenerySopsABulletOnlyAlmostStraightAhead) {
    struct Case {
        float side;  // how far the obstacle's nearest point lies from the flight line
        bool stops;
    } cases[] = {{0.39f, true}, {0.41f, false}, {0, true}};
    for (const Case& c : cases) {
        MageBulletCtrl* b = Bullet(0, 10, {0, 1, 0});
        // A wall whose near face is `side` to the right of the line, 1 unit ahead.
        engine::Collider* wall = Thing("Untagged", {c.side + 0.25f, 1, 1});
        b->OnTriggerEnter(wall);
        EXPECT_EQ(!Flying(b), c.stops) << c.side;
        b->Recycle();
        engine::Object::Destroy(wall->object());
    }
}

TEST_F(ProjectileTest, ArrowsFlyInThePhysicsStepsAndHitWhatTheyMeet) {
    CommonMonsterCtrl* m = Still({0, 0, 8});
    const double hp = m->m_hp;
    BulletCtrl* arrow = BulletCtrl::GetOne(hero->object(), BattleAttribute::Fire, 60, 0, 0, 0);
    arrow->StartMove({0, 1, 0}, {0, 0, 1}, 20);
    Frames(30);  // half a second: 12.5 units at 25 a second
    EXPECT_FALSE(Flying(arrow));
    EXPECT_LT(m->m_hp, hp);
    // One that meets nothing ends at its range.
    BulletCtrl* miss = BulletCtrl::GetOne(hero->object(), BattleAttribute::Fire, 60, 0, 0, 0);
    miss->StartMove({0, 1, 0}, {-1, 0, 0}, 5);
    Frames(6);
    EXPECT_TRUE(Flying(miss));
    Frames(20);
    EXPECT_FALSE(Flying(miss));
    EXPECT_LE(std::abs(miss->transform().position().x), 5.6f);
}

TEST_F(ProjectileTest, AMagicWallRaisedByTheMageStrengthensBulletsThatCrossItAndStopsArrows) {
    // A wall across the +z flight line, 4 units ahead of the launch point.
    hero->GenMagicWall(1.5f, 1, 10, {0, 0, 4}, {0, 0, 1});
    MageBulletCtrl* b = Bullet(0, 10, {0, 1, 0});
    BulletCtrl* arrow = Arrow(2, 0, 10, {2, 1, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(b->m_attackVal, 15);
    EXPECT_EQ(b->m_wallNum, 1);
    EXPECT_TRUE(Flying(b));
    EXPECT_FALSE(Flying(arrow));
    EXPECT_LT(arrow->transform().position().z, 4.5f);
}
