// Spawning, pools and set-up: missing content, pool reuse, room scaling, mutants, HP bars.
#include "MonsterFixture.h"

#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/ui/Graphic.h"
#include "game/content/BodyTable.h"
#include "game/hero/HUD_Blood.h"

namespace monsters {
namespace {

// Shared spawn point. Its height is 0, so the parked height of -600 checked after Recycle cannot
// be confused with a monster left standing here.
const engine::Vector3 kField{-12, 0, -60};

TEST_F(MonsterTest, MissingIdOrTemplateSpawnsNothing) {
    // Three rows, two of them broken in different ways: MON2 names a kind that has no template,
    // MON3 a name with a path in it. Both must end in a null result, not in a half-built monster.
    Define({MonsterRow("MON1"), MonsterRow("MON2", {{"icon", "NoSuchKind"}}), MonsterRow("MON3", {{"icon", "../x"}})});
    // An id with no row gives null, and the failure is reported twice: in the log for developers
    // and as a waiting tip for the player. Both must carry the id.
    EXPECT_EQ(CommonMonsterCtrl::GetOne("MON404", false, nullptr), nullptr);
    EXPECT_TRUE(Logged("MON404"));
    EXPECT_NE(std::find(GlobalCtrl::m_listCenterTipsWaiting.begin(), GlobalCtrl::m_listCenterTipsWaiting.end(),
                        "错误：怪物<MON404>不存在"),
              GlobalCtrl::m_listCenterTipsWaiting.end());
    EXPECT_EQ(CommonMonsterCtrl::GetOne("MON2", false, nullptr), nullptr);  // a removed template
    EXPECT_EQ(CommonMonsterCtrl::GetOne("MON3", false, nullptr), nullptr);  // a name leaving the folder
    EXPECT_TRUE(Logged("refused"));
    // The sound row is spawned last to show that the nulls above came from the rows themselves and
    // that a refusal does not stop later spawns.
    EXPECT_NE(CommonMonsterCtrl::GetOne("MON1", false, nullptr), nullptr);
}

// Soils a monster, parks it, lets the days pass and spawns the same id again. The pool hands back
// the same object, so a value that spawning forgets to set again would leak from the first life
// into the second.
TEST_F(MonsterTest, PoolReuseRedrawsEveryScaledValueAndKeepsTheTag) {
    Define({MonsterRow("MON1", {{"growthFactor", "1"}, {"growthLimit", "10"}})});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    ASSERT_NE(m, nullptr);
    // Held across the recycling: the tag must come back as the same object, still a child of the
    // monster, not be lost or made twice.
    engine::Object* tag = m->miniMapTag();
    ASSERT_NE(tag, nullptr);
    // Damage, frost and a special type are the leftovers that the checks after the second spawn
    // look for.
    m->ReduceHP(30, false, true, false);
    m->SufferFrozen(5);
    m->m_specialType = 2;
    // Read from the monster's data, not from m_hpLimit, because m_hpLimit may hold a mutant's
    // doubled value and would spoil the comparison with the grown figure.
    double firstLimit = m->m_monster->GetHPLimit();

    m->Recycle();
    m->Recycle();  // parked already: no second pool entry
    EXPECT_FALSE(m->object()->activeSelf());
    // One entry after two Recycle calls. A second entry would let two later spawns share one
    // object.
    EXPECT_EQ(CommonMonsterCtrl::PoolCount("Bandit"), 1u);
    EXPECT_FLOAT_EQ(m->transform().position().y, -600);

    Player::m_day = 60;  // two growth periods: HP and attack grow
    CommonMonsterCtrl* again = Spawn("MON1", kField);
    EXPECT_EQ(again, m);
    EXPECT_EQ(CommonMonsterCtrl::PoolCount("Bandit"), 0u);
    EXPECT_EQ(again->miniMapTag(), tag);
    EXPECT_EQ(tag->transform().parent(), &again->transform());
    double grown = again->m_monster->GetHPLimit();
    EXPECT_GT(grown, firstLimit * 1.5);
    // The mutant roll is made anew at each spawn, so the expected limit depends on how this one
    // fell: a grown limit of 300 must show as 300, or as 600 for a mutant.
    EXPECT_NEAR(again->m_hpLimit, grown * (again->m_isMutant ? 2 : 1), 1e-6);
    EXPECT_DOUBLE_EQ(again->m_hp, again->m_hpLimit);
    EXPECT_EQ(again->m_specialType, 0);
    EXPECT_FLOAT_EQ(again->skillState().m_frozenLeftTime, 0);
    EXPECT_FLOAT_EQ(again->skillState().m_trapRate, 1);
    EXPECT_FLOAT_EQ(again->m_battleJugeDis, 10);
    // The skill cool-down and the update interval are drawn at random, so only their ranges can be
    // checked.
    EXPECT_GE(again->skillCD(), 5);
    EXPECT_LE(again->skillCD(), 14);
    EXPECT_GE(again->updateInteval(), 5);
    EXPECT_LE(again->updateInteval(), 8);
}

// Runs Init again on one monster for rooms of different sizes and compares with the figures it had
// alone. A boss is used because a mutant roll inside Init would double the HP at random and hide
// the room's factor.
TEST_F(MonsterTest, RoomSizeCountsHeroesPresent) {
    Define({MonsterRow("MON1", {{"isBoss", "1"}})});  // bosses are never mutants
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    ASSERT_NE(m, nullptr);
    // The baseline has to be taken before m_isMultiPlayer is set, while no room factor applies.
    double alone = m->m_hpLimit;
    float aloneAttack = m->m_attackVal;
    PlayerCtrl* a = Hero(kField);
    PlayerCtrl* b = Hero(kField);
    PlayerCtrl* c = Hero(kField);
    NetworkPlayer::m_isMultiPlayer = true;
    struct Case {
        std::vector<PlayerCtrl*> heroes;
        bool departed;  // one more entry whose player left
        float factor;
    };
    // Each hero after the first adds a half: two give 1.5, three give 2. The last case has three
    // entries but two heroes, so counting entries instead of heroes would give 2 and fail.
    for (const Case& k : std::vector<Case>{{{a, b}, false, 1.5f}, {{a, b, c}, false, 2}, {{a, b}, true, 1.5f}}) {
        NetworkPlayer::m_listPlayerCtrl.clear();
        for (PlayerCtrl* h : k.heroes) NetworkPlayer::m_listPlayerCtrl.emplace_back(h);
        if (k.departed) NetworkPlayer::m_listPlayerCtrl.emplace_back();
        // Init must start from the monster's data, not from the current values. Scaling what is
        // already there would compound: 1.5 and then 2 would give 3 in the second case.
        m->Init(m->m_monster);
        EXPECT_NEAR(m->m_hpLimit, alone * k.factor, 1e-3) << k.heroes.size() << " heroes";
        EXPECT_NEAR(m->m_attackVal, aloneAttack * k.factor, 1e-3);
    }
    // The flag is static and outlives this monster, so it is put back for the tests that follow.
    NetworkPlayer::m_isMultiPlayer = false;
}

// The roll is passed in as an argument, which lets the exact edges be tested without chance.
TEST_F(MonsterTest, MutantRollBounds) {
    Define({MonsterRow("M0"), MonsterRow("M1", {{"isBoss", "1"}}), MonsterRow("M2", {{"isDemon", "1"}}),
            MonsterRow("M3", {{"type", "1"}})});
    const Monster& plain = *GlobalCtrl::m_dicMonster["M0"];
    struct Case {
        int roll;
        GameDifficulty difficulty;
        bool mutant;
    };
    // The bounds are inclusive. On Normal 0 to 15 make a mutant and 16 does not; Hard does not
    // reach 16 either; VeryHard goes up to 25 and stops at 26.
    for (const Case& k : std::vector<Case>{{0, GameDifficulty::Normal, true},
                                           {15, GameDifficulty::Normal, true},
                                           {16, GameDifficulty::Normal, false},
                                           {16, GameDifficulty::Hard, false},
                                           {25, GameDifficulty::VeryHard, true},
                                           {26, GameDifficulty::VeryHard, false}})
        EXPECT_EQ(CommonMonsterCtrl::IsMutantRoll(plain, k.roll, k.difficulty), k.mutant) << k.roll;
    // A roll of 0 on VeryHard would make a plain monster a mutant, so a false here can only come
    // from the row's boss, demon or type value.
    for (const char* id : {"M1", "M2", "M3"})
        EXPECT_FALSE(CommonMonsterCtrl::IsMutantRoll(*GlobalCtrl::m_dicMonster[id], 0, GameDifficulty::VeryHard)) << id;
}

// Checks what the real random roll does to a spawned monster, and that the share of mutants is
// plausible over 200 spawns.
TEST_F(MonsterTest, MutantsDoubleHPAndRaiseAttack) {
    Define({MonsterRow("MON1")});
    int mutants = 0;
    for (int i = 0; i < 200; ++i) {
        CommonMonsterCtrl* m = Spawn("MON1", kField);
        // The undoubled limit, which serves as the reference for both branches.
        double base = m->m_monster->GetHPLimit();
        if (m->m_isMutant) {
            ++mutants;
            EXPECT_NEAR(m->m_hpLimit, base * 2, 1e-6);
            // The row's attack is 20, so a mutant's must lie between 30 and 36. The small margin
            // absorbs float rounding at the two ends.
            EXPECT_GE(m->m_attackVal, 20 * 1.5f - 1e-3f);
            EXPECT_LE(m->m_attackVal, 20 * 1.8f + 1e-3f);
            EXPECT_EQ(m->hud()->m_textLevel->color, engine::Color(1, 0.3f, 0.8f, 1));
        } else {
            EXPECT_NEAR(m->m_hpLimit, base, 1e-6);
        }
        // Parking each monster lets the next spawn reuse it, so a mutant's doubled HP that
        // survived recycling would fail the plain branch on a later pass.
        m->Recycle();
    }
    // About 32 of 200 are expected. The limits are wide on purpose, so that an unlucky run does
    // not fail the test.
    EXPECT_GT(mutants, 10);  // 16 in 100
    EXPECT_LT(mutants, 60);
}

// Level 99 is still written as a number and 100 turns into "M". MON3 and MON4 share level 19 and
// differ only in the boss flag, which alone decides the bar's size there.
TEST_F(MonsterTest, HPBarSizeAndLevelText) {
    Define({MonsterRow("MON1", {{"level", "99"}}), MonsterRow("MON2", {{"level", "100"}}),
            MonsterRow("MON3", {{"level", "19"}}), MonsterRow("MON4", {{"level", "19"}, {"isBoss", "1"}})});
    struct Case {
        const char* id;
        const char* text;
        bool small;
    };
    // The bandit template's radius is 0.5: small below level 20 unless a boss.
    for (const Case& k : std::vector<Case>{{"MON1", "99", false}, {"MON2", "M", false}, {"MON3", "19", true},
                                           {"MON4", "19", false}}) {
        CommonMonsterCtrl* m = Spawn(k.id, kField);
        ASSERT_NE(m->hud(), nullptr);
        EXPECT_EQ(m->hud()->m_textLevel->text(), k.text);
        // Index 1 is the small bar; the comparison checks both directions, so a large bar where a
        // small one belongs fails as well.
        EXPECT_EQ(m->hud()->m_index == 1, k.small) << k.id;
        m->Recycle();
        // Recycle must let go of the bar, or a parked monster would keep one that is no longer its
        // own.
        EXPECT_EQ(m->hud(), nullptr);
    }
}

TEST_F(MonsterTest, AKindWithoutATemplateTakesItsMeasuredBody) {
    // The table has to be in place before the spawns, since the bodies are built from it. The
    // orc's radius of 9 is what gets its entry refused; its other figures match the skeleton's
    // apart from the height.
    BodyTable::SetTextForTests(R"({"bodies": {
        "SkeletonWarrior": {"radius": 0.3, "height": 1.2, "circle": [0, 0.7, 0.2], "core": [0, 0.9, 0.35]},
        "OrcWarrior": {"radius": 9, "height": 1.5, "circle": [0, 0.7, 0.2], "core": [0, 0.9, 0.35]}}})");
    Define({MonsterRow("MON1", {{"icon", "SkeletonWarrior"}}), MonsterRow("MON2", {{"icon", "OrcWarrior"}})});
    struct Case {
        const char* id;
        float radius, height;
        engine::Vector3 circle, core;
    };
    // A refused entry (the orc's) leaves the default body.
    for (const Case& k : {Case{"MON1", 0.3f, 1.2f, {0, 0.7f, 0.2f}, {0, 0.9f, 0.35f}},
                          Case{"MON2", 0.4f, 1.8f, {0, 1, 0.3f}, {0, 1.1f, 0.3f}}}) {
        CommonMonsterCtrl* m = Spawn(k.id, kField);
        ASSERT_NE(m, nullptr) << k.id;
        // The monster's own radius is the body's plus a margin of 0.1: 0.3 becomes 0.4 for the
        // skeleton, and the default 0.4 becomes 0.5 for the orc.
        EXPECT_FLOAT_EQ(m->m_radius, k.radius + 0.1f) << k.id;
        EXPECT_FLOAT_EQ(m->m_height, k.height) << k.id;
        auto* body = m->object()->GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->radius(), k.radius);
        // A small body's collider still reaches the height shots fly at.
        EXPECT_FLOAT_EQ(body->height(), std::max(k.height, BodySize::kMinColliderHeight));
        // The navigation agent takes the bare body radius, without the 0.1 added to m_radius.
        EXPECT_FLOAT_EQ(m->m_navAgent->radius, k.radius);
        EXPECT_EQ(m->m_transformCircle->localPosition(), k.circle) << k.id;
        ASSERT_NE(m->m_coreRenderer, nullptr);
        EXPECT_EQ(m->m_coreRenderer->transform().localPosition(), k.core) << k.id;
        EXPECT_NE(m->m_coreRenderer->GetComponent<engine::Billboard>(), nullptr);
    }
}

TEST_F(MonsterTest, CoreMarkersOnlyForArchers) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    // The test supplies the core marker itself, so the result does not depend on the template
    // having one.
    engine::Object* core = engine::Object::Create("Core", &m->transform());
    m->m_coreRenderer = core;
    // The archer stands in the middle so that Init has to switch the marker on and then off again;
    // a version that only ever showed it would fail at the mage.
    for (PlayerCareer career : {PlayerCareer::Warrior, PlayerCareer::Archer, PlayerCareer::Mage}) {
        Player::m_career = career;
        m->Init(m->m_monster);
        EXPECT_EQ(core->activeSelf(), career == PlayerCareer::Archer);
    }
}

}  // namespace
}  // namespace monsters
