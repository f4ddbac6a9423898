// Targeting, turning, timers, walking speed and the HP bar's colours.
#include "MonsterFixture.h"

#include "engine/net/NetObject.h"
#include "game/monsters/GameCanyonTargetCtrl.h"

namespace monsters {
namespace {

// Targets are placed as offsets from this point, so their distance can be read straight from the
// offset.
const engine::Vector3 kField{-12, 0, -60};

// Distance is measured with the height difference multiplied by four, and a summon must be
// strictly nearer than the hero to be chosen over him.
TEST_F(MonsterTest, TargetingCountsHeightFourTimesAndKeepsTiesForTheHero) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->SetEnabled(false);  // driven by hand
    PlayerCtrl* hero = Hero(kField + engine::Vector3{0, 3, 0});  // 3 up counts as 12
    // 12.1 and 11.9 enclose the weighted distance of 12, so a factor other than four, or plain
    // distance 3, would fail one of the two checks.
    m->m_battleJugeDis = 12.1f;
    EXPECT_EQ(A::Target(m), hero);
    m->m_battleJugeDis = 11.9f;
    EXPECT_EQ(A::Target(m), nullptr);

    m->m_battleJugeDis = 20;
    RecordingUnit* tie = Unit(kField + engine::Vector3{12, 0, 0});
    EXPECT_EQ(A::Target(m), hero);  // same distance: the hero stays
    // At 11 against the hero's 12 this unit wins. Once its HP is below 0 it drops out and the
    // choice goes back to the hero, although the unit is still in the scene.
    RecordingUnit* nearer = Unit(kField + engine::Vector3{11, 0, 0});
    EXPECT_EQ(A::Target(m), nearer);
    nearer->m_hp = -1;  // a fallen summon is no target
    EXPECT_EQ(A::Target(m), hero);
    (void)tie;
}

TEST_F(MonsterTest, InvisibleOrDyingHeroIgnoredAloneAndTheCanyonFallback) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->SetEnabled(false);  // driven by hand
    // Two away on level ground is well within reach, so a null target can only come from the
    // hero's state.
    Hero(kField + engine::Vector3{2, 0, 0});
    Player::m_skillState.m_invisibleTime = 1;
    EXPECT_EQ(A::Target(m), nullptr);
    // Invisibility is cleared before dying is set, so that each state is tested by itself.
    Player::m_skillState.m_invisibleTime = 0;
    Player::m_isDying = true;
    EXPECT_EQ(A::Target(m), nullptr);

    engine::Object* o = engine::Object::Create("Target");
    auto* canyon = o->AddComponent<GameCanyonTargetCtrl>();
    // A wave monster is given the canyon target when it is made. The hero is still dying at this
    // point, so the target falls back to the canyon's where the plain monster above had none.
    CommonMonsterCtrl* wave = CommonMonsterCtrl::GetOne("MON1", true, canyon);
    wave->SetPosition(kField);
    EXPECT_EQ(A::Target(wave), canyon);
    Player::m_isDying = false;
}

// For a turn to the exact opposite both ways are equally long, so the side has to be fixed by
// rule; otherwise rounding could decide it.
TEST_F(MonsterTest, ATurnBehindGoesByTheRightWithinOneSecond) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->SetEnabled(false);
    m->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    m->StartRotate({0, 0, -1});
    EXPECT_FALSE(m->CommonUpdate());  // turning keeps the kind busy
    EXPECT_GT(m->transform().forward().x, 0.05f);  // the first step went to the right (+x)
    int frames = 1;
    // The limit of 120 frames makes a turn that never ends fail the test instead of hanging it.
    while (m->m_isRotating && frames < 120) {
        Frames(1);
        m->CommonUpdate();
        ++frames;
    }
    EXPECT_FALSE(m->m_isRotating);
    // One second is 60 frames, and the step taken before the loop adds one more.
    EXPECT_LE(frames, 61);
    // A half turn in 60 frames is 3 degrees a frame, so 3.5 leaves room for about one step.
    EXPECT_LT(engine::Vector3::Angle(m->transform().forward(), {0, 0, -1}), 3.5f);
}

// CommonUpdate returns true when the kind may act. An attack, dizziness and a stagger each hold it
// back, but they differ in whether the skill cool-down goes on.
TEST_F(MonsterTest, BusyDizzyAndStaggerHoldTheKindButTimersRun) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->SetEnabled(false);  // driven by hand
    Frames(1);
    EXPECT_TRUE(m->CommonUpdate());
    float cd = A::SkillCD(m);
    m->m_attackTime = 0.5f;
    EXPECT_FALSE(m->CommonUpdate());
    EXPECT_LT(A::SkillCD(m), cd);  // the skill cool-down runs while busy
    m->m_attackTime = 0;
    m->SufferDizzy(0.2f);
    EXPECT_FALSE(m->CommonUpdate());
    // Each call counts down by the frame time, even without a new frame in between. 0.2 s is 12
    // frames at 60 a second, so these calls outlast the dizziness.
    for (int i = 0; i < 15; ++i) m->CommonUpdate();
    EXPECT_TRUE(m->CommonUpdate());
    m->SufferBackStab();
    // Read again because the calls above have moved the cool-down on.
    cd = A::SkillCD(m);
    EXPECT_FALSE(m->CommonUpdate());
    EXPECT_FLOAT_EQ(A::SkillCD(m), cd);  // a stagger is not busy: the cool-down waits
}

// The walking animation's speed is the current speed as a share of the normal one, so a row speed
// of 0 would mean 0 / 0. The result is held at 0.05 or more.
TEST_F(MonsterTest, MoveSpeedZeroOrStoppedNeverDividesByZero) {
    Define({MonsterRow("MON1", {{"moveSpeed", "0"}}), MonsterRow("MON2")});
    CommonMonsterCtrl* still = Spawn("MON1", kField);
    still->PlayMoveAnimation();
    EXPECT_FLOAT_EQ(still->m_animator->speed, 0.05f);
    CommonMonsterCtrl* m = Spawn("MON2", kField);
    // The swamp halves the speed from 3 to 1.5, and the animation follows at 1.5 / 3 = 0.5.
    m->SufferPoisonSwamp(5, 0, 0.5f);
    EXPECT_FLOAT_EQ(m->GetMoveSpeed(), 1.5f);
    m->PlayMoveAnimation();
    EXPECT_FLOAT_EQ(m->m_animator->speed, 0.5f);
    // The trap comes on top of the swamp and brings the speed to 0, which reaches the animation's
    // lower limit by the other road: a normal row, but a stopped monster.
    m->SufferTrap(1, 0.5f);
    EXPECT_FLOAT_EQ(m->GetMoveSpeed(), 0);
    m->PlayMoveAnimation();
    EXPECT_FLOAT_EQ(m->m_animator->speed, 0.05f);
}

TEST_F(MonsterTest, UnreachableDestinationIdles) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    // Walking is set up first, so the idle state checked below is a real change and not merely the
    // starting value.
    m->SetDestination(kField + engine::Vector3{3, 0, 3});
    EXPECT_EQ(m->m_curAnimIndex, 1);
    EXPECT_EQ(m->m_animator->GetInteger("AnimState"), 1);
    m->SetDestination({500, 0, 500});  // off the mesh
    EXPECT_EQ(m->m_curAnimIndex, 0);
    EXPECT_EQ(m->m_animator->GetInteger("AnimState"), 0);
}

// An evasion ends on arrival or when its time is up, whichever comes first, so a blocked monster
// cannot stay in it.
TEST_F(MonsterTest, ArrowEvasionEndsNearItsDestinationOrAfterTwoSeconds) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->SetEnabled(false);  // driven by hand
    // Any value other than 0 will do; it shows that starting an evasion clears the counter.
    A::ArrowEvade(m) = 7;
    A::Evade(m, kField + engine::Vector3{0, 0, 3}, 3, 5);
    EXPECT_TRUE(m->isEvading());
    EXPECT_FLOAT_EQ(A::ArrowEvade(m), 0);
    EXPECT_FLOAT_EQ(A::EvadeCD(m), 3);
    int frames = 0;
    // Evading does the checking for the end and has to be called every frame. The loop's limit
    // lies above the 121 allowed below (two seconds of 60 frames, plus one), so an overrun is
    // reported as a failure.
    while (m->isEvading() && frames < 200) {
        Frames(1);
        A::Evading(m);
        ++frames;
    }
    EXPECT_FALSE(m->isEvading());
    EXPECT_LE(frames, 121);
}

TEST_F(MonsterTest, DepartedHeroesNeverReachTheUnitList) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->SetEnabled(false);
    m->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    // Placed by the attack circle, in front of the monster, so that the swing below has a hero to
    // deal with.
    PlayerCtrl* hero = Hero(m->m_transformCircle->position() + engine::Vector3{0, -1, 0.5f});
    NetworkPlayer::m_isMultiPlayer = true;
    // Empty entries stand before and after the living hero, so skipping is tested at both ends of
    // the list.
    NetworkPlayer::m_listPlayerCtrl = {engine::Weak<PlayerCtrl>(), hero, engine::Weak<PlayerCtrl>()};
    const auto& units = GlobalCtrl::GetListPlayerUnit();
    EXPECT_EQ(units, std::vector<PlayerUnit*>({hero}));
    static_cast<M_BanditCtrl*>(m)->ExecuteAttack();  // swings over the list without a missing hero
    NetworkPlayer::m_isMultiPlayer = false;
}

TEST_F(MonsterTest, AShortOrMistypedStateChangesNothing) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    // The HP before the bad state arrives. The reader must take a state whole or not at all.
    double hp = m->m_hp;
    engine::net::StateWriter w;
    // These first two fields have the right types. A reader that stored fields as it went would
    // already have changed the monster before meeting the wrong third one.
    w.Write(1.0f);
    w.Write(true);
    w.Write(5.0f);  // a float where the HP (a double) belongs
    engine::net::StateReader r(w.Bytes(), 1);
    m->ReadState(r);
    EXPECT_DOUBLE_EQ(m->m_hp, hp);
    EXPECT_FALSE(m->m_isDying);

    engine::net::StateWriter full;
    m->WriteState(full);
    // Fixes the number of fields written. WriteState and ReadState have to agree on it, so a field
    // added to one must be added to the other, and here.
    EXPECT_EQ(full.FieldCount(), 12u);
}

TEST(MonsterHPBar, ColourByShareAndPoison) {
    struct Case {
        float share;
        bool poisoned;
        engine::Color color;
    };
    // The edges belong to the lower band: 0.71 is green and 0.7 is not, 0.31 is in the middle band
    // and 0.3 is not. Poison overrides the share, so 0.9 does not show green.
    for (const Case& k : std::vector<Case>{{1, false, {0, 0.6f, 0, 1}},
                                           {0.71f, false, {0, 0.6f, 0, 1}},
                                           {0.7f, false, {0.5f, 0.5f, 0, 1}},
                                           {0.31f, false, {0.5f, 0.5f, 0, 1}},
                                           {0.3f, false, {0.5f, 0.15f, 0, 1}},
                                           {0.9f, true, {0.4f, 0.4f, 0.8f, 1}}})
        EXPECT_EQ(CommonMonsterCtrl::GetHPBarColor(k.share, k.poisoned), k.color) << k.share;
}

}  // namespace
}  // namespace monsters
