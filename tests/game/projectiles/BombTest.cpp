// Monsters' moving bombs and bomb rings: when they burst, whom they hurt, and that each
// bomb bursts once.
#include "ProjectileFixture.h"

using engine::Vector3;
using projectiles::ProjectileTest;

namespace {
Vector3 HeroAt(projectiles::RecordingHero* h) { return h->transform().position(); }
}  // namespace

TEST_F(ProjectileTest, AMovingBombBurstsWhenItsTimeEndsHurtingWhoIsStrictlyInReach) {
    // Out of the hero's way, so only the time ends it.
    MoveBombCtrl* bomb = MoveBombCtrl::GetOne("MoveBombEarth");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(GlobalCtrl::m_listCommonEffect.size(), 1u);
    const Vector3 burst = HeroAt(hero) + Vector3{0, 2.5f, 0};  // above the hero's head, touching nobody
    auto* inside = Thing("Summon", burst + Vector3{2.99f, 0, 0})->object()->AddComponent<monsters::RecordingUnit>();
    auto* edge = Thing("Summon", burst + Vector3{0, 0, 3})->object()->AddComponent<monsters::RecordingUnit>();
    GlobalCtrl::m_listSummonCtrl = {inside, edge};
    CommonMonsterCtrl* monster = Still(burst + Vector3{-1.5f, -1, 0});
    const double hp = monster->m_hp;
    bomb->StartMove(HeroAt(hero) + Vector3{0, 0, -10}, {0, 0, 5}, 0.5f, BattleAttribute::Physic, 40, 3);
    Frames(10);
    EXPECT_FALSE(bomb->hasBurst());
    bomb->transform().SetPosition(burst);
    bomb->m_vec = {};
    Frames(30);
    EXPECT_TRUE(bomb->hasBurst());
    EXPECT_FALSE(bomb->object()->activeSelf());
    EXPECT_EQ(hero->hits, 1);
    EXPECT_EQ(hero->lastAttack, 40);
    EXPECT_EQ(inside->hits, 1);
    EXPECT_EQ(edge->hits, 0);  // exactly at the radius: spared
    EXPECT_EQ(monster->m_hp, hp);  // monsters are never hurt
    EXPECT_TRUE(GlobalCtrl::m_listCommonEffect.empty());
    EXPECT_EQ(MoveBombCtrl::m_dicListBomb["MoveBombEarth"].size(), 1u);
}

TEST_F(ProjectileTest, AMovingBombBurstsOnceOnTouchingAHeroOrSummonNeverAMonster) {
    MoveBombCtrl* bomb = MoveBombCtrl::GetOne("MoveBombFire");
    bomb->StartMove(HeroAt(hero) + Vector3{0, 1, 1}, {}, 5, BattleAttribute::Fire, 40, 3);
    CommonMonsterCtrl* monster = Still(HeroAt(hero) + Vector3{0, 0, 1});
    bomb->OnTriggerEnter(ColliderOf(monster));
    EXPECT_FALSE(bomb->hasBurst());
    engine::Collider* body = hero->object()->GetComponent<engine::Collider>();
    bomb->OnTriggerEnter(body);
    bomb->OnTriggerEnter(body);  // a second contact in the same step
    bomb->ExecuteBomb();         // and a late call
    EXPECT_EQ(hero->hits, 1);
    EXPECT_EQ(MoveBombCtrl::m_dicListBomb["MoveBombFire"].size(), 1u);
    // The next throw takes the parked bomb and arms it again.
    MoveBombCtrl* again = MoveBombCtrl::GetOne("MoveBombFire");
    EXPECT_EQ(again, bomb);
    again->StartMove(HeroAt(hero) + Vector3{0, 1, 1}, {}, 5, BattleAttribute::Fire, 40, 3);
    again->OnTriggerEnter(body);
    EXPECT_EQ(hero->hits, 2);
}

TEST_F(ProjectileTest, AMissingBombModelGivesTheTipAndNothing) {
    EXPECT_EQ(MoveBombCtrl::GetOne("MoveBombNone"), nullptr);
    EXPECT_EQ(RotateBombCtrl::GetOne("RotateBombNone"), nullptr);
    EXPECT_EQ(MoveBombCtrl::GetOne("../MoveBombEarth"), nullptr);
    EXPECT_TRUE(GlobalCtrl::m_listCommonEffect.empty());
}

TEST_F(ProjectileTest, TouchingOneRingBombBurstsOnlyItAndTheRestGoWhenTheTimeEnds) {
    RotateBombCtrl* ring = RotateBombCtrl::GetOne("RotateBombDark");
    ASSERT_NE(ring, nullptr);
    ASSERT_GE(ring->m_bombSonCtrl.size(), 3u);
    EXPECT_TRUE(GlobalCtrl::m_listCommonEffect.empty());  // a ring is its monster's to end
    ring->StartRotate(BattleAttribute::Dark, 30, 3, 10);
    ring->transform().SetPosition(HeroAt(hero) + Vector3{0, 1.5f, 0});
    RotateBombSonCtrl* touched = ring->m_bombSonCtrl[1];
    engine::Collider* body = hero->object()->GetComponent<engine::Collider>();
    touched->OnTriggerEnter(body);
    touched->OnTriggerEnter(body);
    ring->BombOne(1);  // a call racing the contact
    EXPECT_EQ(hero->hits, 1);
    int armed = 0;
    for (RotateBombSonCtrl* s : ring->m_bombSonCtrl) armed += s->object()->activeSelf() ? 1 : 0;
    EXPECT_EQ(armed, (int)ring->m_bombSonCtrl.size() - 1);
    // The ring keeps turning; its monster runs its time down and bursts the rest.
    const engine::Quaternion before = ring->transform().rotation();
    Frames(6);
    EXPECT_NE(ring->transform().rotation().y, before.y);
    EXPECT_TRUE(ring->FollowOwner(HeroAt(hero) + Vector3{20, 0, 0}, 9));
    EXPECT_FALSE(ring->FollowOwner(HeroAt(hero) + Vector3{20, 0, 0}, 1.5f));
    for (RotateBombSonCtrl* s : ring->m_bombSonCtrl) EXPECT_FALSE(s->object()->activeSelf());
    EXPECT_EQ(hero->hits, 1);  // the others burst 20 units away
    EXPECT_FALSE(ring->object()->activeSelf());
    // Armed again, every bomb is back.
    RotateBombCtrl* again = RotateBombCtrl::GetOne("RotateBombDark");
    EXPECT_EQ(again, ring);
    again->StartRotate(BattleAttribute::Dark, 30, 3, 10);
    for (RotateBombSonCtrl* s : again->m_bombSonCtrl) EXPECT_TRUE(s->object()->activeSelf());
}

TEST_F(ProjectileTest, BurstLooksByElement) {
    EXPECT_STREQ(MoveBombEffectName(BattleAttribute::Thunder), "NovaLightning");
    EXPECT_STREQ(MoveBombEffectName(BattleAttribute::Water), "");
    EXPECT_STREQ(MoveBombEffectName(BattleAttribute::Dark), "");
    EXPECT_STREQ(RingBombEffectName(BattleAttribute::Dark), "NovaShadow");
    EXPECT_STREQ(RingBombEffectName(BattleAttribute::Water), "");
    EXPECT_STREQ(RingBombEffectName(BattleAttribute::Fire), "");
    for (const char* name : {"NovaLightning", "NovaFire", "NovaEarth", "NovaShadow", "SoulExplosion"})
        EXPECT_TRUE(InstantEffectCtrl::IsKnownEffect(name)) << name;
}
