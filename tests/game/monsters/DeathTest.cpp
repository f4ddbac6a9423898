// Death and rewards, and the bandit fought in the field.
#include "MonsterFixture.h"
#include "game/content/Drug.h"

#include "game/story/GameEvent.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"
#include "game/world/BoxCtrl.h"

namespace monsters {
namespace {

// Kills spawned monsters and checks what follows: pay, drops, kill counts, story events, the fade
// and the return to the pool. Most tests read a Purse with Now(), run Kill() and read it again,
// because the hero's totals are static and keep growing from one case to the next. SetUp loads the
// demo tables first, so that a drop named in a row can be found, and Define() then supplies the
// monster rows. The last tests let the bandit fight through its own update, or call its attack
// events by hand.
const engine::Vector3 kField{-12, 0, -60};

class DeathTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        GlobalCtrl::InitAllDictionary(true);  // the demo items monsters drop
        ASSERT_FALSE(GlobalCtrl::m_contentError);
    }
    // Kills the monster and plays its three seconds of dying.
    void Kill(CommonMonsterCtrl* m, bool byPlayer) {
        // One more than the HP left is lethal whatever the row gives. The 200 frames after it last
        // 3.3 seconds at 60 a second, past the three seconds of dying, so on return the monster
        // has left the field.
        m->ReduceHP(m->m_hp + 1, false, byPlayer, false);
        ASSERT_TRUE(m->m_isDying);
        Frames(200);
    }
    struct Purse {
        int money, exp, stone, kills;
    };
    // A monster never killed before has no entry in the kill table and counts as 0, so the first
    // kill shows as a difference of 1.
    static Purse Now(const std::string& id) {
        auto k = Player::m_dicKillNum.find(id);
        return {Player::GetMoney(), Player::m_exp, Player::GetMagicStone(),
                k == Player::m_dicKillNum.end() ? 0 : k->second};
    }
};

TEST_F(DeathTest, RewardsBySpecialTypeAndKiller) {
    // Drops always: the item's weight against none of "no drop".
    Define({MonsterRow("MON1", {{"drop", "DR1001/1"}}), MonsterRow("MON2", {{"drop", "DR1001/1"}, {"isBoss", "1"}})});
    struct Case {
        const char* id;
        int specialType;
        bool byPlayer;
        bool pays, drops;
    };
    for (const Case& k : std::vector<Case>{{"MON1", 0, true, true, true},
                                           {"MON1", 1, true, false, false},   // a son
                                           {"MON2", 1, false, false, false},  // a son, even a boss
                                           {"MON1", 2, true, true, false},    // a challenge monster
                                           {"MON1", 0, false, false, true},   // a summon's kill
                                           {"MON2", 0, false, true, true}}) {  // a boss pays whoever kills it
        CommonMonsterCtrl* m = Spawn(k.id, kField);
        // Set after the spawn and before the kill, since the reward is decided at death.
        m->m_specialType = k.specialType;
        Purse before = Now(k.id);
        size_t boxes = GlobalCtrl::m_listBoxCtrl.size();
        Kill(m, k.byPlayer);
        Purse after = Now(k.id);
        std::string what = std::string(k.id) + " type " + std::to_string(k.specialType);
        EXPECT_EQ(after.money - before.money, k.pays ? 10 : 0) << what;
        EXPECT_EQ(after.exp - before.exp, k.pays ? 7 : 0) << what;
        EXPECT_EQ(after.stone - before.stone, k.pays ? 12 : 0) << what;
        EXPECT_EQ(after.kills - before.kills, k.pays ? 1 : 0) << what;
        EXPECT_EQ(GlobalCtrl::m_listBoxCtrl.size() - boxes, k.drops ? 1u : 0u) << what;
        EXPECT_EQ(std::count(GlobalCtrl::m_listMonsterCtrl.begin(), GlobalCtrl::m_listMonsterCtrl.end(), m), 0);
        EXPECT_FALSE(m->object()->activeSelf());
    }
    // MON1 dies four times above and MON2 twice, yet each id is listed once.
    EXPECT_EQ(Player::m_listMonster, std::vector<std::string>({"MON1", "MON2"}));
}

TEST_F(DeathTest, FestivalAndBuffFactors) {
    Define({MonsterRow("MON1")});
    struct Case {
        int day, buff, money, exp;
    };
    // Day 212 is the third of the eighth month.
    for (const Case& k : std::vector<Case>{{212, 1, 100, 14}, {212, 2, 20, 28}, {211, 1, 50, 7}}) {
        Player::m_day = k.day;
        Player::m_adsBuff = k.buff;
        CommonMonsterCtrl* m = Spawn("MON1", kField);
        Purse before = Now("MON1");
        Kill(m, true);
        Purse after = Now("MON1");
        // A plain kill pays 10 money and 7 experience. Buff 1 makes the money five times as much,
        // buff 2 doubles the experience, and the festival doubles both on top: day 212 with buff 1
        // gives 10 × 5 × 2 = 100 and 7 × 2 = 14, with buff 2 it gives 20 and 7 × 2 × 2 = 28.
        EXPECT_EQ(after.money - before.money, k.money) << k.day << " buff " << k.buff;
        EXPECT_EQ(after.exp - before.exp, k.exp) << k.day << " buff " << k.buff;
    }
    Player::m_adsBuff = 0;
}

TEST_F(DeathTest, MutantDropFactorIsThirty) {
    // Item weight 1 against 29 of nothing: a plain monster at a draw of half the sum drops
    // nothing, a mutant (30 against 29) drops the item.
    Define({MonsterRow("MON1", {{"drop", "DR1001/1@/29"}})});
    for (bool mutant : {false, true}) {
        CommonMonsterCtrl* m = Spawn("MON1", kField);
        m->m_isMutant = mutant;
        // Fills the whole queue with 0.5, so it does not matter which draw the drop uses. The
        // plain monster lands at 15 of 30, within the 29 of nothing; the mutant at 29.5 of 59,
        // within the item's 30.
        Player::m_listRandomVal = std::vector<float>(100, 0.5f);
        size_t boxes = GlobalCtrl::m_listBoxCtrl.size();
        Kill(m, true);
        EXPECT_EQ(GlobalCtrl::m_listBoxCtrl.size() - boxes, mutant ? 1u : 0u);
        if (mutant) { EXPECT_EQ(GlobalCtrl::m_listBoxCtrl.back()->m_itemID, "DR1001"); }
    }
}

TEST_F(DeathTest, ADropTheTablesLackStillCountsTheKill) {
    Define({MonsterRow("MON1", {{"drop", "DR9999/1"}})});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    auto mission = std::make_shared<MissionObject>();
    mission->m_mission = std::make_shared<GameMission>();
    mission->m_mission->m_type = GameMissionType::AdventureKill;
    mission->m_mission->m_listKill = {"MON1"};
    Player::m_listMissionObject = {mission};
    size_t boxes = GlobalCtrl::m_listBoxCtrl.size();
    Kill(m, true);
    EXPECT_EQ(GlobalCtrl::m_listBoxCtrl.size(), boxes);
    // The kill still reaches the mission, so an unknown item ends only the drop and not the rest
    // of the death handling.
    EXPECT_EQ(mission->m_curKillNum, 1);
    EXPECT_TRUE(Logged("drops nothing"));
}

TEST_F(DeathTest, NoDeathConditionsWhileTheHeroIsDying) {
    Monster::m_jsonData = world::Doc(testutil::Table({MonsterRow("MON1")}));
    // The empty condition sets no requirement, so the death alone queues the event unless the hero
    // is dying.
    Monster::m_jsonDataEC = world::Doc(
        R"([{"monsterID": "MON1", "else": "0", "refreshRandom": "0", "condition": "", "event": "EV1406"}])");
    Monster::InitAll();
    for (bool dying : {true, false}) {
        // Emptied on each pass, so the size below counts this death only.
        GameEvent::m_queueEvent.clear();
        Player::m_isDying = dying;
        Kill(Spawn("MON1", kField), true);
        EXPECT_EQ(GameEvent::m_queueEvent.size(), dying ? 0u : 1u) << "hero dying " << dying;
    }
    Player::m_isDying = false;
}

TEST_F(DeathTest, DyingTakesThreeSecondsAndFades) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->ReduceHP(1000, false, true, false);
    EXPECT_EQ(m->m_animator->GetInteger("AnimState"), 2);
    EXPECT_FALSE(m->m_navAgent->enabled());
    EXPECT_EQ(m->hud(), nullptr);
    // 170 frames are 2.83 seconds, still inside the three of dying; the 15 after them reach 3.08,
    // when the body is switched off and pooled.
    Frames(170);
    EXPECT_TRUE(m->object()->activeSelf());
    EXPECT_EQ(CommonMonsterCtrl::PoolCount("Bandit"), 0u);
    Frames(15);
    EXPECT_FALSE(m->object()->activeSelf());
    EXPECT_EQ(CommonMonsterCtrl::PoolCount("Bandit"), 1u);
    EXPECT_TRUE(m->m_navAgent->enabled());  // ready for its next spawn
}

// The bandit in the field: it walks to a unit, swings, hurts it and takes its rebound.
TEST_F(DeathTest, BanditChasesSwingsAndTakesRebound) {
    Define({MonsterRow("MON1", {{"criticalRate", "0"}})});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    RecordingUnit* unit = Unit(kField + engine::Vector3{6, 0, 0});
    unit->rebound = 5;
    double hp = m->m_hp;
    // Wider than the 6 between the two, so the monster notices the unit without being hurt first.
    m->m_battleJugeDis = 20;
    int frames = 0;
    while (unit->hits == 0 && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_GT(unit->hits, 0) << "no swing within 10 s";
    EXPECT_LT(engine::Vector3::Distance(m->transform().position(), unit->transform().position()), 1.6f);
    EXPECT_FLOAT_EQ(unit->lastAttack, m->m_attackVal);
    EXPECT_LT(m->m_hp, hp);  // the rebound hurt it
    EXPECT_FLOAT_EQ(m->m_battleJugeDis, 100);
    // Time enough for the end event to replace the swing's own six seconds with the recovery;
    // without that event more than 2 would be left.
    Frames(60);
    EXPECT_GT(m->m_attackTime, 0);  // recovering after the end event
    EXPECT_LE(m->m_attackTime, 2);
}

TEST_F(DeathTest, ReboundOfOneIsIgnoredAndLateHitEventsDoNothing) {
    Define({MonsterRow("MON1")});
    CommonMonsterCtrl* m = Spawn("MON1", kField);
    m->SetEnabled(false);
    m->transform().SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    // One below the hit circle, at the monster's feet, and half a unit ahead, well within the
    // fan's 1.4.
    RecordingUnit* unit = Unit(m->m_transformCircle->position() + engine::Vector3{0, -1, 0.5f});
    unit->rebound = 1;
    auto* bandit = static_cast<M_BanditCtrl*>(m);
    A::AttackIndex(m) = 1;  // the fan
    double hp = m->m_hp;
    bandit->ExecuteAttack();
    EXPECT_EQ(unit->hits, 1);
    EXPECT_DOUBLE_EQ(m->m_hp, hp);
    m->ReduceHP(1e9, false, true, false);
    // Events of a clip cut off by death may still arrive. The hit must strike nobody, and the end
    // must not put the idle state 0 over the dying state 2.
    bandit->ExecuteAttack();
    bandit->EndAttack();
    EXPECT_EQ(unit->hits, 1);
    EXPECT_EQ(m->m_animator->GetInteger("AnimState"), 2);
}

}  // namespace
}  // namespace monsters
