// The Archer, Mage and Summoner on the monster field with the demo content: their attacks'
// shots and the skills whose edges matter (volley counts, cool-down winding, the all-MP
// burst at 0, sacrifice reach, re-summoning, the explicit kill of consumed summons).
#include <set>

#include "game/allies/SummonKinds.h"
#include "game/content/Skill.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/UI_GameUI.h"
#include "game/hero/careers/PlayerArcherCtrl.h"
#include "game/hero/careers/PlayerMageCtrl.h"
#include "game/hero/careers/PlayerSummonerCtrl.h"
#include "game/hero/careers/RangedCareer.h"
#include "game/projectiles/ProjectileFixture.h"
#include "game/skills/PoisonSwampCtrl.h"

using engine::Vector3;

namespace {

// Fires attacks and skills from a hero at a fixed spot and checks the shots, HP, cool-downs and
// summons they leave behind. Career makes the hero and must come before the monsters' reactions
// are tested; positions of both go through At, so offsets read as seen from him. Many tests fill
// m_executeSkill and call the event directly, which leaves out the press and its checks. SkillOf
// fixes a skill's values so that the expected numbers can be worked out by hand.
class RangedCareerTest : public projectiles::ProjectileTest {
protected:
    // An open stretch of the field; every position of these tests is taken from it.
    static Vector3 At(Vector3 offset) { return Vector3{-12, 0, -60} + offset; }
    void SetUp() override {
        ProjectileTest::SetUp();
        GlobalCtrl::InitAllDictionary(true);
        ASSERT_FALSE(GlobalCtrl::m_contentError);
        // Defined after the dictionaries are filled, so this row is the one in force. With no
        // defence and 100000 HP a monster survives the blows, and its loss can be compared with
        // the skill's own numbers.
        Define({monsters::MonsterRow("MON1001", {{"hpLimit", "100000"}, {"defenceVal", "0"}})});
        for (float& cd : UI_GameUI::m_skillCD) cd = 0;
        // Statics outlive a test, so the summons' shared state is cleared here like the cool-downs
        // above.
        SummonCtrl::ResetStatics();
    }
    // A hero of the career at the origin facing +z, full MP, as the local hero.
    template <class T>
    T* Career(PlayerCareer career) {
        Player::Init(career);
        Player::m_info.m_level = 1;
        PlayerCtrl* body = PlayerCtrl::GetOne(career);
        EXPECT_NE(body, nullptr);
        T* ctrl = dynamic_cast<T*>(body);
        EXPECT_NE(ctrl, nullptr);
        body->transform().SetPosition(At({0, 0, 0}));
        body->transform().SetRotation(engine::Quaternion::Identity());
        Player::m_playerCtrl.Reset(body);
        // Done last because the limit is worked out from the career and level set above.
        Player::SetMP(Player::GetMPLimit(true));
        return ctrl;
    }
    // A negative argument keeps the table's value, so 0 can be set but a negative value cannot.
    // The values go into every level, which makes the result independent of the level learned, and
    // they change the shared dictionary entry. The id must exist, since operator[] would add an
    // empty entry for an unknown one.
    static std::shared_ptr<Skill> SkillOf(const std::string& id, float a = -1, float b = -1, float c = -1) {
        auto s = GlobalCtrl::m_dicSkill[id];
        for (int i = 0; i < Skill::kLevelNum; ++i) {
            if (a >= 0) s->m_valueA[i] = a;
            if (b >= 0) s->m_valueB[i] = b;
            if (c >= 0) s->m_valueC[i] = c;
        }
        return s;
    }
    // Counts the monsters below their HP limit, not the size of the damage, so a monster hit twice
    // counts once.
    static int Hurt(const std::vector<CommonMonsterCtrl*>& ms) {
        int n = 0;
        for (auto* m : ms) n += m->m_hp < m->m_hpLimit ? 1 : 0;
        return n;
    }
    // Counts the damage numbers visible at the moment. Compare it with a count taken earlier, as
    // other numbers may already be on show.
    static size_t ShownNumbers() {
        size_t n = 0;
        for (auto& o : engine::World::Objects())
            if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->GetComponent<HUD_Damage>()) ++n;
        return n;
    }
};

TEST_F(RangedCareerTest, VolleyShootsTheIntegerPartOfAPlusATenthAtDistinctMonsters) {
    auto* archer = Career<PlayerArcherCtrl>(PlayerCareer::Archer);
    std::vector<CommonMonsterCtrl*> ms;
    for (int i = 0; i < 5; ++i) {
        // The angles run from -1 to 1 radian in steps of 0.5, which puts neighbours about 3 units
        // apart at this distance.
        float angle = -1.0f + 0.5f * i;  // a fan ahead, 6 units out
        ms.push_back(Still(At({6 * std::sin(angle), 0, 6 * std::cos(angle)})));
    }
    // Worn in slot 2 so that its cool-down can be read from m_skillCD[2] further down.
    Player::m_wearingSkill[2] = "SK1007";
    // 2.95 plus a tenth is 3.05, whose integer part is 3; without the tenth it would be 2 arrows.
    auto skill = SkillOf("SK1007", 2.95f, 10, 1);
    const float mp = Player::GetMP();
    archer->ExecuteSkill(skill);
    EXPECT_EQ(ProjectileList::Count(), 3u);
    // Each arrow flies along the line from the hero to its own monster's hit circle.
    std::set<CommonMonsterCtrl*> targets;
    for (engine::Object* o : ProjectileList::Flying()) {
        auto* arrow = o->GetComponent<BulletCtrl>();
        EXPECT_EQ(arrow->m_type, 1);
        EXPECT_EQ(arrow->m_valueC, 1);
        for (auto* m : ms) {
            Vector3 to = (ranged::CirclePos(*m) - archer->transform().position()).Normalized();
            // A dot product over 0.999 means within about 2.6 degrees, while neighbours stand
            // nearly 29 degrees apart, so an arrow cannot match two of them. The set counts a
            // monster once, so three entries prove three distinct targets.
            if (Vector3::Dot(to, arrow->m_vec) > 0.999f) targets.insert(m);
        }
    }
    EXPECT_EQ(targets.size(), 3u);
    ProjectileList::RecycleAll();
    EXPECT_LT(Player::GetMP(), mp);
    // Nobody in reach: no arrow, and the skill is spent all the same.
    for (auto* m : ms) m->transform().SetPosition(At((m->transform().position() - At({})) * 5));
    // Cleared so the second cast is not held up, and so the check for a value above 0 can only be
    // met by that cast.
    UI_GameUI::m_skillCD[2] = 0;
    const float mp2 = Player::GetMP();
    archer->ExecuteSkill(skill);
    EXPECT_EQ(ProjectileList::Count(), 0u);
    EXPECT_GT(UI_GameUI::m_skillCD[2], 0);
    EXPECT_LT(Player::GetMP(), mp2);
}

TEST_F(RangedCareerTest, TimeWarpLowersEveryOtherSlotWithoutAFloor) {
    auto* mage = Career<PlayerMageCtrl>(PlayerCareer::Mage);
    // Slots 1, 4 and 5 are empty on purpose: their cool-downs must be wound back just like those
    // of worn skills.
    Player::m_wearingSkill = {"SK1001", "", "SK1026", "SK1011", "", ""};
    float before[6] = {5, 0, 0, 2, 0, 10};
    for (int i = 0; i < 6; ++i) UI_GameUI::m_skillCD[i] = before[i];
    mage->ExecuteSkill(SkillOf("SK1026", 3));
    // Each value is the old one less A, here 3: 5 becomes 2, 0 becomes -3, 2 becomes -1 and 10
    // becomes 7. The entry for slot 2 is a filler that the loop skips.
    const float expected[6] = {2, -3, -1, -1, -3, 7};  // its own slot gets its cool-down
    for (int i = 0; i < 6; ++i)
        if (i != 2) { EXPECT_FLOAT_EQ(UI_GameUI::m_skillCD[i], expected[i]) << i; }
    EXPECT_GT(UI_GameUI::m_skillCD[2], 0);
}

TEST_F(RangedCareerTest, ManaNovaAtZeroMPDealsNothingAndShowsNoNumbers) {
    auto* mage = Career<PlayerMageCtrl>(PlayerCareer::Mage);
    std::vector<CommonMonsterCtrl*> ms = {Still(At({2, 0, 0})), Still(At({0, 0, 3}))};
    auto skill = SkillOf("SK1019", 6, 2);
    Player::SetMP(0);
    const size_t shown = ShownNumbers();
    // Put in place by hand, without a press, so the event itself has to cope with having no MP.
    mage->m_executeSkill = skill;
    mage->ExecuteSkill();
    EXPECT_EQ(Hurt(ms), 0);
    EXPECT_EQ(ShownNumbers(), shown);
    // With MP it burns all of it into the blast.
    Player::SetMP(100);
    mage->ExecuteSkill();
    EXPECT_EQ(Player::GetMP(), 0);
    EXPECT_EQ(Hurt(ms), 2);
    // The skill's own cost comes off first and only the rest is turned into damage, times the B of
    // 2: a cost of 20 would leave 80 MP and deal 160. The monster's defence of 0 takes nothing
    // away.
    EXPECT_NEAR(ms[0]->m_hpLimit - ms[0]->m_hp, (100 - skill->GetMP()) * 2, 0.5);
}

TEST_F(RangedCareerTest, MageShotsFlyOneUnitShortOfTheAttackDistance) {
    auto* mage = Career<PlayerMageCtrl>(PlayerCareer::Mage);
    mage->ExecuteAttack();
    auto flying = ProjectileList::Flying();
    ASSERT_EQ(flying.size(), 1u);
    auto* b = flying[0]->GetComponent<MageBulletCtrl>();
    ASSERT_NE(b, nullptr);
    const float range = Player::GetAttackDis() - 1;
    // m_sqrtDis holds the square of the range, not its root: a range of 7 would be stored as 49.
    EXPECT_NEAR(b->m_sqrtDis, range * range, 0.01);
    EXPECT_EQ(b->m_side, 0);
    EXPECT_EQ(b->m_battleAttribute, Player::GetBattleAttribute());
}

TEST_F(RangedCareerTest, SummonerAimedByHandHitsForOneAndAFifthOfTheRoll) {
    auto* summoner = Career<PlayerSummonerCtrl>(PlayerCareer::Summoner);
    bool crit = false;
    const float shown = Player::GetAttackVal(true, crit, true, false, true);  // the roll without its critical
    for (bool autoAim : {true, false}) {
        PlayerCtrl::m_isAutoAim = autoAim;
        // A critical roll would change the attack value, so shots are repeated until one is not
        // critical, and that one is compared.
        for (int tries = 0; tries < 20; ++tries) {
            summoner->ExecuteAttack();
            auto flying = ProjectileList::Flying();
            ASSERT_FALSE(flying.empty());
            auto* b = flying.back()->GetComponent<MageBulletCtrl>();
            // Both values are copied before the shots are recycled, as the bullet must not be read
            // after that.
            bool wasCritical = b->m_isCritical;
            float attack = b->m_attackVal;
            ProjectileList::RecycleAll();
            if (wasCritical) continue;
            // The roll is used as it is under auto-aim and times 1.2 when aimed by hand.
            EXPECT_NEAR(attack, shown * (autoAim ? 1.0f : 1.2f), 0.01f) << autoAim;
            break;
        }
    }
}

TEST_F(RangedCareerTest, OfferingReachesOnlySummonsWithinFiveAndKillsThemWhateverTheFactor) {
    auto* summoner = Career<PlayerSummonerCtrl>(PlayerCareer::Summoner);
    auto summon = [](const char* name, const char* id, Vector3 pos) {
        // The HP and attack are overwritten with round numbers, so the shares taken from them
        // below do not depend on the summon tables.
        SummonCtrl* s = SummonCtrl::GetOne(name, 2, id, -1, 1);
        s->m_info.m_hpLimit = s->m_hp = 500;
        s->m_info.m_attackVal = 100;
        s->SetPosition(pos);
        GlobalCtrl::m_listSummonCtrl.push_back(s);
        return s;
    };
    // Just beyond the reach of 5, to pin down the edge; the other summon is well outside at 8.
    SummonCtrl* far1 = summon("IceSpirit", "SUM1005", At({5.01f, 0, 0}));
    SummonCtrl* far2 = summon("FireSpirit", "SUM1004", At({0, 0, -8}));
    // A of 50 is the percentage of the summon's attack handed over, and B of 10 is how long the
    // gain lasts.
    summoner->m_executeSkill = SkillOf("SK1036", 50, 10);
    summoner->ExecuteSkill();
    EXPECT_EQ(GlobalCtrl::m_listSummonCtrl.size(), 2u);
    EXPECT_EQ(Player::m_skillState.m_sacrificeTime, 0);
    EXPECT_EQ(Player::m_skillState.m_sacrificeAttackVal, 0);
    EXPECT_TRUE(far1->object()->activeSelf() && far2->object()->activeSelf());
    // Within reach they die outright, even when a hit on them would be scaled far down.
    far1->SetPosition(At({4.9f, 0, 0}));
    Player::m_info.m_level = 1;
    summoner->ExecuteSkill();
    EXPECT_FALSE(far1->object()->activeSelf());
    // Only the summon brought within reach is gone; the one at 8 units stays for the devouring
    // below.
    EXPECT_EQ(GlobalCtrl::m_listSummonCtrl.size(), 1u);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_sacrificeTime, 10);
    // The summon's attack of 100 is scaled by the summoner's factor before the 50 % is taken.
    EXPECT_NEAR(Player::m_skillState.m_sacrificeAttackVal, 100 * Player::GetSummonerFactor() * 0.5f, 0.01f);
    // Devouring takes the nearest and kills it the same way.
    Player::SetHP(1);
    summoner->m_executeSkill = SkillOf("SK1039", 20);
    summoner->ExecuteSkill();
    // Devoured from 8 units away, so the offering's reach of 5 does not bind this skill.
    EXPECT_FALSE(far2->object()->activeSelf());
    EXPECT_TRUE(GlobalCtrl::m_listSummonCtrl.empty());
    EXPECT_NEAR(Player::GetHP(), 1 + 500 * 0.2f, 0.01f);
}

TEST_F(RangedCareerTest, ResummoningTheIceSpiritReusesItRefilledBesideTheHero) {
    auto* summoner = Career<PlayerSummonerCtrl>(PlayerCareer::Summoner);
    summoner->m_executeSkill = SkillOf("SK1042");
    // The level is an index from 0, so this is the first level. It is set by hand because no press
    // does it here.
    summoner->m_executeSkillLevel = 0;
    summoner->ExecuteSkill();
    ASSERT_EQ(GlobalCtrl::m_listSummonCtrl.size(), 1u);
    SummonCtrl* ice = GlobalCtrl::m_listSummonCtrl[0];
    EXPECT_EQ(ice->m_summonID, "SUM1005");
    EXPECT_EQ(ice->m_type, 2);
    EXPECT_EQ(ice->m_battleAttribute, BattleAttribute::Water);
    EXPECT_GT(dynamic_cast<SM_IceSpiritCtrl*>(ice)->m_speedReduceTime, 0);
    const double full = ice->m_info.m_hpLimit;
    // The spirit's stored attack counts double before the summoner's factor is applied.
    EXPECT_FLOAT_EQ(ice->GetAttackVal(true), (ice->m_info.m_attackVal * 2) * Player::GetSummonerFactor());
    // Damaged and moved far off, so that a refill and a return to the hero both show after the
    // second cast.
    ice->m_hp = 3;
    ice->SetPosition(At({30, 0, 30}));
    summoner->ExecuteSkill();
    ASSERT_EQ(GlobalCtrl::m_listSummonCtrl.size(), 1u);
    // The same object must come back; a new spirit with full HP would pass the checks on HP and
    // place alone.
    EXPECT_EQ(GlobalCtrl::m_listSummonCtrl[0], ice);
    EXPECT_EQ(ice->m_hp, full);
    // The hero faces +z and his right is +x, so -1.5 on x is a place at his left side.
    EXPECT_LT(Vector3::Distance(ice->transform().position(), At({-1.5f, 0, 0})), 0.5f);
}

TEST_F(RangedCareerTest, MeteorAndGaleHurtWhatTheyReach) {
    auto* summoner = Career<PlayerSummonerCtrl>(PlayerCareer::Summoner);
    std::vector<CommonMonsterCtrl*> in = {Still(At({0, 0, 6})), Still(At({5, 0, 8}))};
    // Straight ahead like the first target but 16 units out, so only its distance can spare it.
    CommonMonsterCtrl* out = Still(At({0, 0, 16}));
    summoner->m_executeSkill = SkillOf("SK1040");
    summoner->ExecuteSkill();
    EXPECT_EQ(Hurt(in), 2);
    EXPECT_EQ(out->m_hp, out->m_hpLimit);
    EXPECT_GT(in[0]->skillState().m_dizzyTime, 0);
    // The meteor's monsters are dropped from the list so that the gale meets only those placed for
    // it.
    GlobalCtrl::m_listMonsterCtrl.clear();
    auto* archer = Career<PlayerArcherCtrl>(PlayerCareer::Archer);
    std::vector<CommonMonsterCtrl*> line = {Still(At({0.5f, 0, 4})), Still(At({-0.5f, 0, 12}))};
    // As far ahead as the first target of the line but 4 units to the side, so it is spared by the
    // gale's width and not its length.
    CommonMonsterCtrl* side = Still(At({4, 0, 4}));
    archer->m_executeSkill = SkillOf("SK1030", -1, -1, 2);
    archer->ExecuteSkill();
    EXPECT_EQ(Hurt(line), 2);
    EXPECT_EQ(side->m_hp, side->m_hpLimit);
}

TEST_F(RangedCareerTest, PoisonMireSpreadsFourUnitsAheadOfTheMage) {
    auto* mage = Career<PlayerMageCtrl>(PlayerCareer::Mage);
    // Emptied so that the swamp found below can only come from this cast.
    GlobalCtrl::m_listCommonEffect.clear();
    mage->m_executeSkill = SkillOf("SK1011", 40, 25);
    mage->ExecuteSkill();
    PoisonSwampCtrl* swamp = nullptr;
    for (CommonEffect* e : GlobalCtrl::m_listCommonEffect)
        if (auto* s = dynamic_cast<PoisonSwampCtrl*>(e)) swamp = s;
    ASSERT_NE(swamp, nullptr);
    EXPECT_FLOAT_EQ(swamp->m_poisonDamage, 40);
    // B of 25 is the percentage of speed taken away, so the factor left is 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(swamp->m_moveFactor, 0.75f);
    Vector3 at = swamp->transform().position();
    // Adds the errors along x and z and leaves the height out, so the ground's level at that spot
    // does not matter.
    EXPECT_LT(std::abs(at.x - At({0, 0, 4}).x) + std::abs(at.z - At({0, 0, 4}).z), 0.5f);
}

}  // namespace
