// The melee careers' blows and skills on real monsters of the demo tables. With the fixed
// attack of the quick-test flag the damage a monster takes is linear in the blow's factor,
// so the ratio of two blows' damage shows the factor without restating the formula.
#include "CareerFixture.h"
#include "game/allies/SummonCtrl.h"
#include "game/hero/careers/PlayerAssassinCtrl.h"
#include "game/hero/careers/PlayerPoisonerCtrl.h"
#include "game/hero/careers/PlayerWarriorCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/projectiles/ThrowKnifeCtrl.h"

using engine::Vector3;

namespace {
// Measures a blow by the HP a monster loses around the call, so damage must land inside the call
// to be counted. StartCareer comes first wherever a hero is needed: it replaces `hero`, so a
// controller pointer cast from it is good only until the next StartCareer. Monsters get 1e9 HP
// unless a test says otherwise, which lets one monster take many blows and keeps the losses
// comparable. Auto-aim, MP and the skill state are static and shared, so a test sets those it
// depends on before the blow.
class CareerTest : public CareerFixture {
protected:
    // HP a blow takes from m.
    template <class F>
    static double Loss(CommonMonsterCtrl* m, F&& blow) {
        double before = m->m_hp;
        blow();
        return before - m->m_hp;
    }
    // Writes into the dictionary's own Skill, not a copy, so later lookups of the id see the new
    // C. Only the hero's current level changes; levels count from 1 and the array from 0, so level
    // 1 writes m_valueC[0].
    static void SetC(const std::string& id, float c) {
        auto s = SkillOf(id);
        s->m_valueC[Player::GetSkillLevel(id) - 1] = c;
    }
    // The press, then the animation's event.
    void Cast(const std::string& id) {
        hero->ExecuteSkill(SkillOf(id));
        // The call without an argument works on the skill held in m_executeSkill. That is why
        // other tests can fill that field by hand and leave the press out.
        hero->ExecuteSkill();
    }
};
}  // namespace

TEST_F(CareerTest, WarriorThrustsAlongALineAndBerserkHitsTheWeakenedOnly) {
    StartCareer(PlayerCareer::Warrior);
    auto* w = dynamic_cast<PlayerWarriorCtrl*>(hero);
    ASSERT_NE(w, nullptr) << "the Warrior's body carries the Warrior's controller";
    CommonMonsterCtrl* m = Spawn("MON1002", {0, 0, 1});
    ASSERT_NE(m, nullptr);
    EquipmentObject* weapon = Player::m_wearingEquip[0];
    ASSERT_NE(weapon, nullptr);
    PlayerCtrl::m_isAutoAim = false;
    // The plain swing is the unit of every ratio below. The check that it exceeds 1000 keeps the
    // divisions from resting on a zero or tiny loss.
    const double swing = Loss(m, [&] { w->ExecuteAttack(1); });
    ASSERT_GT(swing, 1000);
    EXPECT_NEAR(Loss(m, [&] { w->ExecuteAttack(3); }) / swing, 3, 0.001) << "manual thrust";
    PlayerCtrl::m_isAutoAim = true;
    EXPECT_NEAR(Loss(m, [&] { w->ExecuteAttack(3); }) / swing, 2, 0.001) << "auto thrust";
    // Three blows have hit so far: the swing, the manual thrust and the auto thrust. The counter
    // goes up although no berserk time has been set yet.
    EXPECT_EQ(Player::m_skillState.m_berserkerAtkNum, 3);
    EXPECT_GT(weapon->m_useNum, 0) << "each blow that hits wears the weapon";

    SkillState& s = Player::m_skillState;
    // Sets the berserk state directly instead of casting, so the factor is known to be 1.5.
    // Auto-aim is still on from above, which makes 2 the thrust's plain factor in the cases.
    s.m_berserkerTime = 10;
    s.m_berserkerFactor = 1.5f;
    struct Case {
        double share;
        int index;
        double factor;
    } cases[] = {{0.30, 1, 1.5}, {0.31, 1, 1}, {0.30, 3, 2 * 1.5}, {0.31, 3, 2}};
    // The limit of 30 % is inclusive: at 0.30 a swing does 1.5 times its damage, at 0.31 just 1.
    // The thrust multiplies both factors, 2 * 1.5 = 3.
    for (const Case& c : cases) {
        // HP is set afresh for each case because the blow before has lowered it, and the share is
        // judged against the HP the monster has when struck.
        m->m_hp = m->m_hpLimit * c.share;
        EXPECT_NEAR(Loss(m, [&] { w->ExecuteAttack(c.index); }) / swing, c.factor, 0.001)
            << "blow " << c.index << " at " << c.share * 100 << " %";
    }

    // A blow with nobody in its shape neither wears the weapon nor counts.
    const int count = s.m_berserkerAtkNum;
    const float used = weapon->m_useNum;
    m->transform().SetPosition(HeroPos() + Vector3{0, 0, 8});
    // Compared with exactly 0, without a tolerance, since a blow that reaches nobody must leave
    // m_hp untouched.
    for (int index : {1, 3}) EXPECT_EQ(Loss(m, [&] { w->ExecuteAttack(index); }), 0);
    EXPECT_EQ(s.m_berserkerAtkNum, count);
    EXPECT_FLOAT_EQ(weapon->m_useNum, used);
}

TEST_F(CareerTest, AssassinStrikesHardestFromBehind) {
    // toMonster points from the hero to the monster. When it agrees with the monster's forward,
    // both look the same way and the hero is behind; when it is opposite, they are face to face.
    struct Row {
        Vector3 monsterForward, toMonster;
        float manual, automatic;
    } rows[] = {
        {{0, 0, 1}, {0, 0, 1}, 6, 4},                                      // behind
        {{0, 0, 1}, {std::sin(1.0472f), 0, std::cos(1.0472f)}, 3, 2},      // 60 degrees: the side
        {{0, 0, 1}, {1, 0, 0}, 3, 2},                                      // 90 degrees
        {{0, 0, 1}, {0, 0, -1}, 1, 1},                                     // face to face
        {{0, 0, 0}, {0, 0, -1}, 6, 4},                                     // no facing
        {{0, 0, 1}, {0, 0, 0}, 6, 4},                                      // standing on it
    };
    // The side row uses 1.0472 radians, a hair over 60 degrees, so its cosine falls just under 0.5
    // and the row sits right at the edge of the back. A zero vector has no angle, and both such
    // rows expect the factor for behind.
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAssassinCtrl::BackFactor(r.monsterForward, r.toMonster, false), r.manual);
        EXPECT_EQ(PlayerAssassinCtrl::BackFactor(r.monsterForward, r.toMonster, true), r.automatic);
    }
    // In play: the same monster struck from its back and from its front.
    StartCareer(PlayerCareer::Assassin);
    auto* a = dynamic_cast<PlayerAssassinCtrl*>(hero);
    ASSERT_NE(a, nullptr);
    PlayerCtrl::m_isAutoAim = false;
    CommonMonsterCtrl* m = Spawn("MON1002", {0, 0, 1}, 1e9, 1e9, {0, 0, -1});
    // The hero strikes along +z while the monster looks along -z, so the factor is 1 and this loss
    // is the unit. Turning the monster to +z changes nothing but the angle, so the ratio is the
    // manual factor for behind, 6.
    const double front = Loss(m, [&] { a->ExecuteAttack(); });
    ASSERT_GT(front, 1000);
    m->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    EXPECT_NEAR(Loss(m, [&] { a->ExecuteAttack(); }) / front, 6, 0.001);
}

TEST_F(CareerTest, FinishersTakeTwiceWhatIsLeftBelowTheirShareAndTheFormulaAtIt) {
    struct Case {
        PlayerCareer career;
        const char* skill;
    } cases[] = {{PlayerCareer::Poisoner, "SK1041"}, {PlayerCareer::Assassin, "SK1047"}};
    for (const Case& c : cases) {
        StartCareer(c.career);
        // With C at 10 the share is 10 %. The first monster has 90 of 1000, 9 %, and is below it;
        // the second has 100 of 1000, exactly 10 %, and must count as not below.
        SetC(c.skill, 10);
        CommonMonsterCtrl* low = Spawn("MON1002", {0, 0, 1.5f}, 90, 1000);
        CommonMonsterCtrl* at = Spawn("MON1002", {0.3f, 0, 2}, 100, 1000);
        ASSERT_TRUE(low && at);
        Player::SetMP(1000);
        Cast(c.skill);
        // Twice 90 is 180, which leaves -90: HP is not held at 0, and the exact value tells the
        // finisher's damage from the formula's.
        EXPECT_DOUBLE_EQ(low->m_hp, 90 - 180) << c.skill << ": twice its HP";
        EXPECT_TRUE(low->m_isDying) << c.skill;
        EXPECT_LT(at->m_hp, 100) << c.skill << ": the formula's damage";
        EXPECT_NE(at->m_hp, 100 - 200) << c.skill << ": not twice its HP";
        // Emptying the list lets the stray event run with no target, and also keeps these monsters
        // out of the next career's pass.
        GlobalCtrl::m_listMonsterCtrl.clear();
        hero->ExecuteSkill();  // a stray second event after the charge: the list is empty now
    }
}

TEST_F(CareerTest, DesperateVenomBurnsAtMostEightyPercentOfHP) {
    StartCareer(PlayerCareer::Poisoner);
    struct Case {
        float hp, c, cost;
    } cases[] = {{100, 100, 80}, {100, 80, 80}, {100, 30, 30}, {1000, 100, 100}};
    // The cost is C as plain HP, held to 80 % of the current HP. At 100 HP a C of 100 is cut to
    // 80; at 1000 HP the cap is 800, so the full 100 is paid. A C read as a percentage would fail
    // that last row.
    for (const Case& k : cases) {
        SetC("SK1051", k.c);
        Player::SetHP(k.hp);
        Player::SetMP(1000);
        // The same skill is pressed on each pass, so the cool-down of the pass before is cleared
        // first.
        UI_GameUI::m_skillCD.fill(0);
        // The press alone is enough here: HP is paid and the attack gained without the animation's
        // event.
        hero->ExecuteSkill(SkillOf("SK1051"));
        EXPECT_FLOAT_EQ(Player::GetHP(), k.hp - k.cost) << "C " << k.c << " at HP " << k.hp;
        float a, b, c;
        SkillOf("SK1051")->GetExecuteValue(Player::GetSkillLevel("SK1051") - 1, a, b, c);
        // The gain comes from the HP really paid, not from C: the first row gives 80 * a, not 100
        // * a.
        EXPECT_FLOAT_EQ(Player::m_skillState.m_desperateAttack, k.cost * a);
    }
}

TEST_F(CareerTest, AKnifeWithNoTargetFliesStraightAheadAndOneWithATargetClimbsToIt) {
    StartCareer(PlayerCareer::Assassin);
    auto* a = dynamic_cast<PlayerAssassinCtrl*>(hero);
    ASSERT_NE(a, nullptr);
    hero->SetForward({1, 0, 0});
    Spawn("MON1002", {11.5f, 0, 0});  // beyond 11
    Spawn("MON1002", {-3, 0, 0});     // behind
    Vector3 start, dir;
    // Neither monster qualifies, so the aim falls back to the facing. The start lies 0.55 ahead of
    // the hero and 1 up; as he faces +x, the 0.55 is on x.
    a->KnifeAim(start, dir);
    EXPECT_LT(Vector3::Distance(start, HeroPos() + Vector3{0.55f, 1, 0}), 1e-4f);
    EXPECT_LT(Vector3::Distance(dir.Normalized(), {1, 0, 0}), 1e-4f) << "straight along the facing";
    // Thrown for real (manual aim, so the hero keeps his facing): 10 units straight ahead.
    PlayerCtrl::m_isAutoAim = false;
    Player::SetMP(1000);
    a->ExecuteSkill(SkillOf("SK1044"));
    a->ExecuteSkill();
    ThrowKnifeCtrl* knife = ThrowKnifeCtrl::m_knifeCtrl[0].Get();
    ASSERT_NE(knife, nullptr);
    float farthest = 0;
    // Stops when the knife is put away at the end of its flight; the 120 frames only bound the
    // wait. The greatest distance is kept along the way, and the 0.5 allowed below leaves room for
    // the length of a frame's step.
    for (int i = 0; i < 120 && knife->object()->activeSelf(); ++i) {
        Frames(1);
        Vector3 p = knife->transform().position();
        EXPECT_NEAR(p.z, start.z, 1e-3f);
        EXPECT_NEAR(p.y, start.y, 1e-3f);
        farthest = std::max(farthest, p.x - start.x);
    }
    EXPECT_FALSE(knife->object()->activeSelf());
    EXPECT_NEAR(farthest, 10, 0.5f);
    // The monster 3 units behind is nearer than this one and must still be passed over.
    CommonMonsterCtrl* t = Spawn("MON1002", {8, 2, 0});
    t->m_height = 2;
    a->KnifeAim(start, dir);
    float r = Vector3::Distance(t->transform().position(), HeroPos());
    // The direction is not of unit length: its level part is the facing times the full distance to
    // the target. Here that is the root of 8 * 8 + 2 * 2, about 8.25, and not 8.
    EXPECT_NEAR(dir.x, r, 1e-3f);
    EXPECT_NEAR(dir.z, 0, 1e-4f) << "keeps the hero's level facing";
    // The target stands 2 up and half its height adds 1, while the start is already 1 up, so dir.y
    // comes to 2.
    EXPECT_NEAR(dir.y, HeroPos().y + 2 + 1 - start.y, 1e-3f) << "climbs to the target's middle";
}

// Right after the hero stops running the auto-aim turns him to the target, and he keeps
// that facing until the knife leaves his hand: the navigation agent's leftover velocity
// does not turn him back along his run.
TEST_F(CareerTest, AKnifeThrownJustAfterStoppingHitsTheTargetTheAutoAimChose) {
    StartCareer(PlayerCareer::Assassin);
    PlayerCtrl::m_isAutoAim = true;
    Player::SetMP(1000);
    engine::NavMeshAgent* agent = hero->m_navAgent;
    ASSERT_NE(agent, nullptr);
    // Run along +z as the move keys drive the hero, then release them.
    for (int i = 0; i < 30; ++i) {
        agent->SetVelocity(Vector3{0, 0, 1} * Player::GetMoveSpeed(true));
        hero->SetForward({0, 0, 1});
        Frames(1);
    }
    Frames(5);
    // Without leftover velocity nothing could turn the hero back, and the test would pass without
    // trying the case it is for.
    ASSERT_GT(agent->velocity().SqrMagnitude(), 0.01f) << "the agent still slides when the knife is thrown";
    // The target is at a right angle to the run, so a hero turned back along +z would throw well
    // past it.
    CommonMonsterCtrl* m = Spawn("MON1002", {10, 0, 0});
    ASSERT_NE(m, nullptr);
    const double hp = m->m_hp;
    // Only the press is made; the throw has to come out of the frames that follow, which is the
    // time in which the facing could be lost.
    hero->ExecuteSkill(SkillOf("SK1044"));
    for (int i = 0; i < 180 && m->m_hp == hp; ++i) Frames(1);
    EXPECT_LT(m->m_hp, hp) << "the knife missed; the hero faces " << hero->transform().forward().x << ", "
                           << hero->transform().forward().z;
}

TEST_F(CareerTest, ASkillOfAnotherCareerDoesNothingAtThePressOrTheEvent) {
    StartCareer(PlayerCareer::Warrior);
    Player::SetMP(500);
    for (const char* id : {"SK1047", "SK1043", "SK1028"}) {
        hero->ExecuteSkill(SkillOf(id));
        EXPECT_EQ(hero->m_attackState, 0) << id;
        // The press has refused the skill, so it is put in place by hand to make the event refuse
        // it on its own account.
        hero->m_executeSkill = SkillOf(id);
        hero->ExecuteSkill();
        EXPECT_FLOAT_EQ(Player::GetMP(), 500) << id << " spent nothing";
    }
    EXPECT_EQ(Player::m_skillState.m_poisonStormTime, 0);
    for (float cd : UI_GameUI::m_skillCD) EXPECT_EQ(cd, 0);
}

TEST_F(CareerTest, PoisonerPoisonsForHalfTheAttackAutoAndSixTenthsManual) {
    StartCareer(PlayerCareer::Poisoner);
    auto* p = dynamic_cast<PlayerPoisonerCtrl*>(hero);
    ASSERT_NE(p, nullptr);
    CommonMonsterCtrl* m = Spawn("MON1002", {0, 0, 1});
    // q is the part of the poison that the monster's resistance lets through: a resistance of 20
    // gives 0.8.
    const double q = (100 - m->GetPoisonResist()) * 0.01, attack = 800000;
    ASSERT_GT(q, 0);
    PlayerCtrl::m_isAutoAim = true;
    const double autoLoss = Loss(m, [&] { p->ExecuteAttack(); });
    PlayerCtrl::m_isAutoAim = false;
    const double manualLoss = Loss(m, [&] { p->ExecuteAttack(); });
    // The blow's own damage is the same in both losses and cancels out, leaving only the
    // difference in poison, (0.6 - 0.5) * attack * q.
    EXPECT_NEAR((manualLoss - autoLoss) / (attack * q), 0.1, 1e-4) << "0.6 against 0.5 of the attack";
    // The poison master adds its factor to both.
    Player::m_skillState.m_poisonMasterTime = 5;
    Player::m_skillState.m_poisonMasterFactor = 0.25f;
    // Auto-aim is still off, so this compares with the manual loss: 0.6 grows to 0.85, and the
    // difference is the master's 0.25.
    EXPECT_NEAR((Loss(m, [&] { p->ExecuteAttack(); }) - manualLoss) / (attack * q), 0.25, 1e-4);
}

TEST_F(CareerTest, WarriorClonesStandAtHisSidesAndAreReusedOutsideARoom) {
    StartCareer(PlayerCareer::Warrior);
    Player::SetMP(1000);
    GlobalCtrl::m_listSummonCtrl.clear();
    Cast("SK1006");
    auto& list = GlobalCtrl::m_listSummonCtrl;
    ASSERT_EQ(list.size(), 2u) << "both clone bodies exist";
    const Vector3 me = hero->transform().position(), right = hero->transform().right();
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(list[i], nullptr);
        EXPECT_EQ(list[i]->m_type, 0);
        // The places follow the hero's right vector, not the world's axes: the first clone is 1.2
        // to his right, the second as far to his left.
        const Vector3 want = me + right * (i == 0 ? 1.2f : -1.2f);
        EXPECT_NEAR(Vector3::Distance(list[i]->transform().position(), want), 0, 0.01f) << "clone " << i;
    }
    // Kept to compare after the second cast, which must leave two clones in the list, not four,
    // with the same body in front.
    SummonCtrl* first = list[0];
    Player::SetMP(1000);
    Cast("SK1006");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first) << "the kept body comes back";
}
