// The common skills and the skill objects in the field: the money blast and the sacrifice at
// their events, the black hole's hold and pull, the swamp off the mesh and on its caster, the
// bomb's edge for heroes and monsters and its one blast, the time marker re-cast and its HP,
// and one trap for one monster.
#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/content/Monster.h"
#include "game/content/Skill.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/UI_GameUI.h"
#include "game/skills/BlackHoleCtrl.h"
#include "game/skills/BombCtrl.h"
#include "game/skills/ClockCtrl.h"
#include "game/skills/PoisonSwampCtrl.h"
#include "game/skills/TrapCtrl.h"

namespace {

using engine::Vector3;

// Hero fixture with demo monsters at hand. SetUp picks two different monster ids, Spawn puts a
// monster beside the hero, SkillWith gives a skill known values, and Cast plays the press and the
// animation event in that order.
class SkillsTest : public HeroFixture {
protected:
    void SetUp() override {
        // Raised before the base SetUp runs, so it is already in place while the base builds the
        // scene.
        withMedia = true;
        HeroFixture::SetUp();
        // A failed ASSERT leaves only the function it stands in, so each step that can fail is
        // followed by this check before the next one uses its result.
        if (HasFatalFailure()) return;
        LoadDemoHero(PlayerCareer::Warrior);
        if (HasFatalFailure()) return;
        Player::m_curPlace = GlobalCtrl::m_dicPlace["GP1003"];
        // Two entries are needed: with fewer, the ++it below would reach the end and be
        // dereferenced.
        ASSERT_GE(GlobalCtrl::m_dicMonster.size(), 2u);
        auto it = GlobalCtrl::m_dicMonster.begin();
        idA = it->first;
        idB = (++it)->first;
    }
    // A demo monster at an offset from the hero, in the live list.
    CommonMonsterCtrl* Spawn(const std::string& id, Vector3 offset) {
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded here
        // and the caller asserts on the null it gets back.
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, false, nullptr);
        EXPECT_NE(m, nullptr);
        if (!m) return nullptr;
        m->SetPosition(HeroPos() + offset);
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
        return m;
    }
    // Writes the same values to every level, so the outcome does not depend on the skill's level,
    // and sets the cost to 0 so mana cannot stop the cast. It changes the shared table entry
    // itself, which must already exist.
    static std::shared_ptr<Skill> SkillWith(const char* id, float a, float b, float c) {
        auto skill = GlobalCtrl::m_dicSkill[id];
        for (int i = 0; i < Skill::kLevelNum; ++i) {
            skill->m_valueA[i] = a;
            skill->m_valueB[i] = b;
            skill->m_valueC[i] = c;
            skill->m_mp[i] = 0;
        }
        return skill;
    }
    // The press, then the skill animation's event.
    void Cast(const std::shared_ptr<Skill>& skill) {
        // The overload with a skill begins the animation, state 6; the one without arguments is
        // the event that carries out the effect.
        hero->ExecuteSkill(skill);
        EXPECT_EQ(hero->m_animator->GetInteger("AnimState"), 6);
        hero->ExecuteSkill();
    }

    std::string idA, idB;
};

TEST_F(SkillsTest, TheMoneyBlastSpendsAllUnderAMillionAndAMillionAbove) {
    auto blast = SkillWith("SK1052", 0.5f, 500, 0);
    // The blast takes the smaller of the purse and 1,000,000: 4000 leaves 0, and 2,000,000 leaves
    // 1,000,000.
    for (auto [money, left] : {std::pair{4000, 0}, {2000000, 1000000}}) {
        Player::SetMoney(money);
        Cast(blast);
        EXPECT_EQ(Player::GetMoney(), left) << money;
        // Leaves state 6, so the next Cast's state check cannot pass on the previous animation.
        hero->PlayIdleAnimation();
    }
}

TEST_F(SkillsTest, TheSacrificeKillsUpToItsLevelAndStartsTheCountdown) {
    // Levels 10 and 11 stand on either side of the skill's first value, 10, which shows that the
    // limit itself is included.
    GlobalCtrl::m_dicMonster[idA]->m_info.m_level = 10;
    GlobalCtrl::m_dicMonster[idB]->m_info.m_level = 11;
    CommonMonsterCtrl* ten = Spawn(idA, {3, 0, 0});
    CommonMonsterCtrl* eleven = Spawn(idB, {-3, 0, 0});
    ASSERT_TRUE(ten && eleven);
    Player::SetLife(5);
    // The second value, 5, is the countdown expected in m_dyingCount below.
    Cast(SkillWith("SK1025", 10, 5, 0));
    EXPECT_TRUE(ten->m_isDying);
    EXPECT_FALSE(eleven->m_isDying);
    EXPECT_EQ(Player::GetLife(), 4);  // no revive stone: a life
    EXPECT_EQ(Player::m_dyingCount, 5);
}

TEST_F(SkillsTest, TheBlackHoleHoldsAtItsEdgeAndPullsOnlyFromOutsideAMonstersOwnRadius) {
    const Vector3 centre = HeroPos() + Vector3{0, 0, 6};
    CommonMonsterCtrl* edge = Spawn(idA, {4, 0, 6});  // exactly at the radius
    // Only 0.2 from the centre, which the assertion below confirms is inside this monster's own
    // radius.
    CommonMonsterCtrl* core = Spawn(idB, {0.2f, 0, 6});
    ASSERT_TRUE(edge && core);
    ASSERT_GT(core->m_radius, 0.2f);
    // Were height counted, the edge monster would be 5 away, from 4 across and 3 down, and outside
    // the radius of 4.
    BlackHoleCtrl* hole = BlackHoleCtrl::GenOne(2, 4, centre + Vector3{0, 3, 0});  // height does not count
    ASSERT_NE(hole, nullptr);
    // Read before the first frame, so any movement measured below is the hole's pull.
    Vector3 edgeStart = edge->transform().position(), coreStart = core->transform().position();
    Frames(1);
    EXPECT_GT(edge->skillState().m_blackHoleTime, 0);
    EXPECT_GT(core->skillState().m_blackHoleTime, 0);
    // Both monsters are marked, but only the edge one is drawn in; the core one must stay where it
    // is.
    EXPECT_LT(Vector3::Distance(edge->transform().position(), centre), Vector3::Distance(edgeStart, centre));
    EXPECT_LT(Vector3::Distance(core->transform().position(), coreStart), 0.01f);

    // Carried out of reach: the mark fades 0.2 s later.
    edge->SetPosition(centre + Vector3{10, 0, 0});
    // At 60 frames a second this is 0.1 s, inside the 0.2 s of grace; the ten frames after it
    // bring the total to about 0.27 s.
    Frames(6);
    EXPECT_GT(edge->skillState().m_blackHoleTime, 0);
    Frames(10);
    EXPECT_LE(edge->skillState().m_blackHoleTime, 0);
}

TEST_F(SkillsTest, ASwampOffTheMeshStaysAndPoisonsItsCaster) {
    const Vector3 far{500, 0, 500};
    PoisonSwampCtrl* lost = PoisonSwampCtrl::GenOne(10, 0.5f, far);
    ASSERT_NE(lost, nullptr);
    EXPECT_LT(Vector3::Distance(lost->transform().position(), far), 0.01f);
    // Ended before the next swamp is laid, so the poison read below comes from the one under the
    // hero.
    lost->EndLife();

    // The 10 and 0.5 given here must arrive unchanged as the caster's poison damage and move
    // factor.
    PoisonSwampCtrl* swamp = PoisonSwampCtrl::GenOne(10, 0.5f, HeroPos());
    ASSERT_NE(swamp, nullptr);
    Frames(5);
    EXPECT_GT(Player::m_skillState.m_swampLeftTime, 0);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_swampPoisonDamage, 10);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_swampMoveFactor, 0.5f);
}

TEST_F(SkillsTest, TheBombSparesAHeroAtItsRadiusHitsAMonsterThereAndExplodesOnce) {
    Player::SetHP(Player::GetHPLimit(true));
    const float hp = Player::GetHP();
    BombCtrl* bomb = BombCtrl::GenOne(30, 3, HeroPos());
    ASSERT_NE(bomb, nullptr);
    EXPECT_LT(Vector3::Distance(bomb->transform().position(), HeroPos()), 0.5f) << "laid at the hero's feet";
    // Distances are taken from the bomb's ground circle, so hero and monster are both placed
    // relative to it, each exactly 3 away.
    const Vector3 at = bomb->m_transformCircle->position();
    hero->SetPosition(at + Vector3{3, 0, 0}, false);
    CommonMonsterCtrl* m = Spawn(idA, {0, 0, 0});
    ASSERT_NE(m, nullptr);
    m->SufferDizzy(100);  // it must not strike the hero meanwhile
    // Its ground circle, where the bomb measures, on the ground exactly at the radius.
    ASSERT_NE(m->m_transformCircle, nullptr);
    // The body moves first and the circle second, so that moving the body cannot shift the circle
    // off the exact distance.
    m->SetPosition(at + Vector3{0, 0, -3});
    m->m_transformCircle->SetPosition(at + Vector3{0, 0, -3});
    // Far above the bomb's 30, so the monster outlives the blast and a second hit would show as a
    // further drop.
    m->m_hp = m->m_hpLimit = 1000;
    ASSERT_NE(bomb->hud(), nullptr);
    // 290 frames are about 4.83 s and the 20 below bring it to about 5.17 s, so the blast at 5 s
    // falls between the two readings.
    Frames(290);  // just under 5 s
    EXPECT_DOUBLE_EQ(m->m_hp, 1000);
    Frames(20);
    const double hit = m->m_hp;
    EXPECT_LT(hit, 1000);
    EXPECT_FLOAT_EQ(Player::GetHP(), hp);
    EXPECT_FALSE(bomb->object()->activeSelf());
    EXPECT_EQ(bomb->hud(), nullptr);
    // A direct call on the spent bomb must leave the monster's HP at the value already read.
    bomb->ExecuteExplosion();
    EXPECT_DOUBLE_EQ(m->m_hp, hit);

    // Beside its caster it hurts him too.
    BombCtrl* near = BombCtrl::GenOne(30, 3, HeroPos());
    EXPECT_EQ(near, bomb) << "the pool gives the bomb back";
    // The reused bomb has to go off again, so its exploded state must not survive the pool.
    Frames(310);
    EXPECT_LT(Player::GetHP(), hp);
}

TEST_F(SkillsTest, ARecastTimeMarkerIsOneMarkerWithOneBarAndItsHPClampsToTheLimit) {
    const Vector3 first = HeroPos(), second = HeroPos() + Vector3{2, 0, 0};
    ClockCtrl* a = ClockCtrl::GenOne(2, 150, first);
    // Counted after the first cast, so an equal count later means the re-cast added no bar.
    size_t bars = HUD_Blood::m_listHUDBlood[1].size();
    ClockCtrl* b = ClockCtrl::GenOne(1, 99999, second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(HUD_Blood::m_listHUDBlood[1].size(), bars);
    EXPECT_EQ(std::count(GlobalCtrl::m_listCommonEffect.begin(), GlobalCtrl::m_listCommonEffect.end(),
                         static_cast<CommonEffect*>(b)),
              1);
    // The hero is moved away from both places. Seventy frames are about 1.17 s: past the re-cast's
    // 1 s but short of the first cast's 2 s, so the return to the second place shows that the new
    // values replaced the old.
    hero->SetPosition(first + Vector3{0, 0, 4}, false);
    Frames(70);
    EXPECT_LT(Vector3::Distance(HeroPos(), second), 0.3f);
    EXPECT_FLOAT_EQ(Player::GetHP(), Player::GetHPLimit(true));
    EXPECT_FALSE(b->object()->activeSelf());
}

TEST_F(SkillsTest, OneTrapCatchesOneMonsterEvenWhenTwoStepOnItTogether) {
    TrapCtrl* trap = TrapCtrl::GenOne(10, 3, 0.5f, HeroPos() + Vector3{0, 0, 5});
    ASSERT_NE(trap, nullptr);
    const Vector3 at = trap->transform().position();
    // Both start 20 to the side, clear of the trap, while it runs its first frames.
    CommonMonsterCtrl* a = Spawn(idA, {20, 0, 0});
    CommonMonsterCtrl* b = Spawn(idB, {-20, 0, 0});
    ASSERT_TRUE(a && b);
    Frames(2);
    // Both are moved with no frame between, so the trap's next step finds the two together.
    a->SetPosition(at + Vector3{0.1f, 0, 0});
    b->SetPosition(at + Vector3{-0.1f, 0, 0});
    Frames(3);
    // Adds two truth values, so the test accepts either monster as the one caught, but not both or
    // neither.
    int caught = (a->skillState().m_trapLeftTime > 0) + (b->skillState().m_trapLeftTime > 0);
    EXPECT_EQ(caught, 1);
    EXPECT_FALSE(trap->object()->activeSelf());
}

}  // namespace
