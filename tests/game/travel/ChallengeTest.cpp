// The canyon defence and the god trial, played in their scenes: wave sizes, the live
// limit, thinning to the next wave, scaling, the win and the loss, the target's damage
// rules, the trial's stages, and the controllers ending cleanly.
#include "game/travel/TravelFixture.h"

#include <set>

#include "game/content/GameValue.h"
#include "game/content/Monster.h"
#include "game/core/NetworkPlayer.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/world/GameCanyon.h"
#include "game/monsters/GameCanyonCtrl.h"
#include "game/monsters/GameCanyonTargetCtrl.h"
#include "game/monsters/GodTrailCtrl.h"

namespace {

// Plays the canyon defence in GP1009 and the god trial in GP1010 by loading the scene, running
// frames and reading the controllers' state. Both controllers judge progress by
// GlobalCtrl::m_listMonsterCtrl, so the cases steer them by adding bodies to that list or by
// emptying it with ClearField. Scaling is measured against a monster of the same id that was
// fetched outside the challenge. Anything read when the scene starts, such as the wave table, has
// to be changed before Load.
class ChallengeTest : public TravelTest {
protected:
    static void ClearField() {
        // The bodies are recycled first and the list is then emptied by hand, because the
        // controllers take the number of live monsters from the list.
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) m->Recycle();
        GlobalCtrl::m_listMonsterCtrl.clear();
    }
    static GameCanyonCtrl* Canyon() { return GameCanyonCtrl::m_canyonCtrl.Get(); }
    static GodTrailCtrl* Trial() {
        engine::Object* o = engine::Object::Find("TrialSpawn");
        return o ? o->GetComponent<GodTrailCtrl>() : nullptr;
    }
    // A monster of the first wave taken outside the defence, for its unscaled numbers.
    static CommonMonsterCtrl* Unscaled(const std::string& id) { return CommonMonsterCtrl::GetOne(id, false, nullptr); }
};

TEST_F(ChallengeTest, WaveSizesComeFromTheirRangeAndAnEmptyRangeGivesItsStart) {
    GameCanyon wave;
    wave.m_num = {5, 8};
    std::set<int> seen;
    // The range leaves out its upper end, so {5, 8} yields 5, 6 and 7. With even odds, 300 draws
    // make it practically impossible to miss one of the three.
    for (int i = 0; i < 300; ++i) seen.insert(GameCanyonCtrl::DrawWaveSize(wave));
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
    wave.m_num = {5, 5};
    EXPECT_EQ(GameCanyonCtrl::DrawWaveSize(wave), 5);
    // A range that runs backwards is treated like an empty one and gives its start, 6.
    wave.m_num = {6, 4};
    EXPECT_EQ(GameCanyonCtrl::DrawWaveSize(wave), 6);
}

TEST_F(ChallengeTest, ChallengeMonstersGrowWithWinsAndTrials) {
    // Each value is 1 + n * step. The canyon keeps steps of 0.1 for health and 0.2 for attack. The
    // trial's rows agree with it up to 10, then fit 0.15 and 0.3 at 11 and 0.2 and 0.5 at 21: 1 +
    // 21 * 0.2 = 5.2 and 1 + 21 * 0.5 = 11.5.
    struct Case {
        int n;
        float canyonHP, canyonAttack, trialHP, trialAttack;
    } cases[] = {{0, 1, 1, 1, 1}, {3, 1.3f, 1.6f, 1.3f, 1.6f}, {4, 1.4f, 1.8f, 1.4f, 1.8f},
                 {10, 2, 3, 2, 3}, {11, 2.1f, 3.2f, 2.65f, 4.3f}, {21, 3.1f, 5.2f, 5.2f, 11.5f}};
    // The trial's growth is read off a boss the trial brought in, against one left unscaled.
    Load("GP1010", 0);
    GodTrailCtrl* trial = Trial();
    ASSERT_NE(trial, nullptr);
    ASSERT_FALSE(GameValue::m_listBoss[0].empty());
    const std::string id = GameValue::m_listBoss[0][0];
    CommonMonsterCtrl* plain = Unscaled(id);
    ASSERT_NE(plain, nullptr);
    for (const Case& c : cases) {
        EXPECT_NEAR(GameCanyonCtrl::HPFactor(c.n), c.canyonHP, 1e-5) << c.n;
        EXPECT_NEAR(GameCanyonCtrl::AttackFactor(c.n), c.canyonAttack, 1e-5) << c.n;
        // Set before AddMonster, which scales by the count of finished trials at that moment.
        Player::m_godTrailNum = c.n;
        // A fresh boss for each row, because AddMonster changes the one it is given and a reused
        // boss would carry its earlier growth along.
        CommonMonsterCtrl* boss = Unscaled(id);
        ASSERT_NE(boss, nullptr);
        trial->AddMonster(*boss, trial->transform().position());
        // Comparing with the unscaled boss cancels its base numbers, so the check does not depend
        // on which boss the table lists.
        EXPECT_NEAR(boss->m_hpLimit / plain->m_hpLimit, c.trialHP, 1e-4) << c.n;
        EXPECT_NEAR(boss->m_attackVal / plain->m_attackVal, c.trialAttack, 1e-4) << c.n;
        ClearField();
    }
    // This one was never put into the live list, so ClearField does not reach it and it is
    // recycled separately.
    plain->Recycle();
}

TEST_F(ChallengeTest, TheCanyonSpawnsScaledChallengeMonstersEveryTwoSeconds) {
    // Three earlier wins lead to the factors 1 + 3 * 0.1 = 1.3 for health and 1 + 3 * 0.2 = 1.6
    // for attack expected below.
    Player::m_canyonDefenceNum = 3;
    Load("GP1009", 0);
    GameCanyonCtrl* canyon = Canyon();
    ASSERT_NE(canyon, nullptr);
    ASSERT_NE(GameCanyonTargetCtrl::m_targetCtrl, nullptr);
    EXPECT_GE(canyon->m_curNum, 5);
    EXPECT_LE(canyon->m_curNum, 7);
    ASSERT_TRUE(RunUntil([] { return !GlobalCtrl::m_listMonsterCtrl.empty(); }, 200));
    EXPECT_NE(Tips().find("敌人开始进攻"), std::string::npos);
    CommonMonsterCtrl* m = GlobalCtrl::m_listMonsterCtrl[0];
    EXPECT_EQ(m->m_specialType, 2);
    // Raising the limit must also fill the health, or a scaled monster would arrive already
    // wounded.
    EXPECT_EQ(m->m_hp, m->m_hpLimit);
    CommonMonsterCtrl* plain = Unscaled(m->m_monster->m_id);
    ASSERT_NE(plain, nullptr);
    EXPECT_NEAR(m->m_hpLimit / plain->m_hpLimit, 1.3, 1e-4);
    EXPECT_NEAR(m->m_attackVal / plain->m_attackVal, 1.6, 1e-4);
    plain->Recycle();
    // The next one two seconds later.
    Frames(110);
    // The two checks enclose the two-second gap: still one monster after 110 frames, and a second
    // one by 130.
    EXPECT_EQ(GlobalCtrl::m_listMonsterCtrl.size(), 1u);
    Frames(20);
    EXPECT_EQ(GlobalCtrl::m_listMonsterCtrl.size(), 2u);
}

TEST_F(ChallengeTest, AboveTwentyLiveTheCanyonNeitherSpawnsNorCountsDown) {
    Load("GP1009", 0);
    GameCanyonCtrl* canyon = Canyon();
    const std::string id = GameCanyon::m_listCanyon[0]->m_listMonster[0];
    // Put in the list by hand to stand one above the limit of 20, without waiting for real spawns.
    for (int i = 0; i < 21; ++i) GlobalCtrl::m_listMonsterCtrl.push_back(Unscaled(id));
    const float left = canyon->m_leftTime;
    Frames(300);
    EXPECT_EQ(canyon->m_curIndex, 0);
    // Compared with the value from before the 300 frames: the countdown is frozen, not merely kept
    // from spawning.
    EXPECT_FLOAT_EQ(canyon->m_leftTime, left);
    GlobalCtrl::m_listMonsterCtrl.back()->Recycle();
    GlobalCtrl::m_listMonsterCtrl.pop_back();
    Frames(1);
    EXPECT_LT(canyon->m_leftTime, left) << "at 20 the timer runs";
}

TEST_F(ChallengeTest, AWaveOfSevenGivesWayAtThreeLiveAndTheLastWaveWins) {
    Load("GP1009", 0);
    GameCanyonCtrl* canyon = Canyon();
    const std::string id = GameCanyon::m_listCanyon[0]->m_listMonster[0];
    canyon->m_curNum = 7;
    // Puts the controller at the end of a wave: as many monsters spawned as the wave holds, and
    // the timer already run out. Only the number still alive now holds back the next wave.
    canyon->m_curIndex = 7;
    canyon->m_leftTime = -1;
    for (int i = 0; i < 4; ++i) GlobalCtrl::m_listMonsterCtrl.push_back(Unscaled(id));
    Frames(5);
    EXPECT_EQ(canyon->m_curGroup, 0) << "4 live of 7";
    GlobalCtrl::m_listMonsterCtrl.back()->Recycle();
    GlobalCtrl::m_listMonsterCtrl.pop_back();
    Frames(1);
    // Four alive is more than half of seven and three is less, so removing one body starts the
    // next wave, with its spawn index back at 0 and ten seconds to wait.
    EXPECT_EQ(canyon->m_curGroup, 1);
    EXPECT_EQ(canyon->m_curIndex, 0);
    EXPECT_FLOAT_EQ(canyon->m_leftTime, 10);

    // Past the last wave with a clear field: a win, counted once.
    ClearField();
    canyon->m_curGroup = (int)GameCanyon::m_listCanyon.size() - 1;
    // With the last wave selected, everything spawned and nobody alive, there is nothing left but
    // the win.
    canyon->m_curIndex = canyon->m_curNum;
    canyon->m_leftTime = -1;
    const int wins = Player::m_canyonDefenceNum;
    Frames(3);
    EXPECT_TRUE(canyon->m_end);
    EXPECT_FALSE(canyon->m_isFail);
    EXPECT_EQ(Player::m_canyonDefenceNum, wins + 1);
    EXPECT_EQ(Player::m_canyonState, 1);
    // Further frames with the field still clear would add more wins if the end state did not stop
    // the count.
    Frames(30);
    EXPECT_EQ(Player::m_canyonDefenceNum, wins + 1);
}

TEST_F(ChallengeTest, ABrokenTargetLosesTheDefenceAndTakesNoMoreDamage) {
    Load("GP1009", 0);
    GameCanyonCtrl* canyon = Canyon();
    GameCanyonTargetCtrl* target = GameCanyonTargetCtrl::m_targetCtrl;
    ASSERT_NE(target->m_hud, nullptr) << "the host's target has its bar";
    ASSERT_TRUE(RunUntil([] { return !GlobalCtrl::m_listMonsterCtrl.empty(); }, 200));
    // The call returns 0 even though the hit takes the full 1000: the 29000 left puts the target
    // at 30000 before it.
    EXPECT_EQ(target->BeAttack(BattleAttribute::Physic, 1000, 0), 0);
    EXPECT_DOUBLE_EQ(target->m_hp, 29000);

    // Only the host's target takes damage.
    NetworkPlayer::m_isMultiPlayer = true;  // in a room, and not its host
    target->ReduceHP(5000, false);
    EXPECT_DOUBLE_EQ(target->m_hp, 29000);
    NetworkPlayer::m_isMultiPlayer = false;

    // Exactly the health that remains, so reaching 0 is enough to break the target. Its bar goes
    // and the canyon is marked as stopped and failed within the same call, before any frame runs.
    target->ReduceHP(29000, false);
    EXPECT_TRUE(target->m_isBroken);
    EXPECT_EQ(target->m_hud, nullptr);
    EXPECT_TRUE(canyon->m_isStop);
    EXPECT_TRUE(canyon->m_isFail);
    // A further hit must leave the health at 0 and not take it to -100.
    target->ReduceHP(100, false);
    EXPECT_DOUBLE_EQ(target->m_hp, 0);

    const int wins = Player::m_canyonDefenceNum;
    const size_t live = GlobalCtrl::m_listMonsterCtrl.size();
    Frames(200);
    EXPECT_EQ(GlobalCtrl::m_listMonsterCtrl.size(), live) << "no spawns after the loss";
    EXPECT_FALSE(canyon->m_end) << "the loss waits for a clear field";
    ClearField();
    Frames(2);
    EXPECT_TRUE(canyon->m_end);
    EXPECT_EQ(Player::m_canyonDefenceNum, wins);
}

TEST_F(ChallengeTest, NoWavesOrNoBossesEndTheChallengeWithOneLineAndLeavingClearsTheControllers) {
    // Emptied before Load because the controller looks at the table as the scene starts, and has
    // already ended when Load returns.
    GameCanyon::m_listCanyon.clear();
    Load("GP1009", 0);
    ASSERT_NE(Canyon(), nullptr);
    EXPECT_TRUE(Canyon()->m_end);
    Frames(200);
    EXPECT_TRUE(GlobalCtrl::m_listMonsterCtrl.empty());
    // Counts the matching error lines after 200 frames, so a controller that reported on every
    // frame would fail here.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("canyon defence") != std::string::npos; }),
              1);
    Load("GP1001", 0);
    // The static pointers must be cleared when the scene goes, or later code would follow them to
    // destroyed objects.
    EXPECT_EQ(Canyon(), nullptr);
    EXPECT_EQ(GameCanyonTargetCtrl::m_targetCtrl, nullptr);

    GameValue::m_listBoss[0].clear();
    Load("GP1010", 0);
    ASSERT_NE(Trial(), nullptr);
    Frames(300);
    EXPECT_TRUE(GodTrailCtrl::m_end);
    EXPECT_TRUE(GlobalCtrl::m_listMonsterCtrl.empty());
    EXPECT_EQ(Player::m_godTrailNum, 0);
}

TEST_F(ChallengeTest, ThePlusTrialBringsTwoBossesThreeApartAndFiveStagesCountOnce) {
    // Set before the scene loads, so that the first stage already brings two bosses instead of
    // one.
    Player::m_isPlus = true;
    Load("GP1010", 0);
    GodTrailCtrl* trial = Trial();
    ASSERT_NE(trial, nullptr);
    EXPECT_FALSE(GodTrailCtrl::m_end);
    ASSERT_TRUE(RunUntil([] { return !GlobalCtrl::m_listMonsterCtrl.empty(); }, 200));
    ASSERT_EQ(GlobalCtrl::m_listMonsterCtrl.size(), 2u);
    // A reference to the live list itself, not a copy, so it shows the bosses that are there now.
    auto& list = GlobalCtrl::m_listMonsterCtrl;
    EXPECT_NEAR((list[0]->transform().position() - list[1]->transform().position()).Magnitude(), 3, 0.05f);
    EXPECT_EQ(list[0]->m_specialType, 2);
    EXPECT_EQ(GodTrailCtrl::m_tmpListBoss.size(), 2u);
    // The first stage is already standing, so the loop clears one fewer than kStages. With five
    // stages it runs four times, and the last boss pair is then up with m_curIndex at 5.
    for (int stage = 1; stage < GodTrailCtrl::kStages; ++stage) {
        ClearField();
        ASSERT_TRUE(RunUntil([] { return !GlobalCtrl::m_listMonsterCtrl.empty(); }, 200)) << stage;
    }
    EXPECT_EQ(trial->m_curIndex, 5);
    ClearField();
    Frames(2);
    EXPECT_TRUE(GodTrailCtrl::m_end);
    EXPECT_EQ(Player::m_godTrailNum, 1);
    // 200 frames were enough for each earlier stage to appear, so an empty field afterwards means
    // that no sixth one is coming.
    Frames(200);
    EXPECT_TRUE(GlobalCtrl::m_listMonsterCtrl.empty());
    EXPECT_EQ(Player::m_godTrailNum, 1);
}

TEST_F(ChallengeTest, AHeroDeathEndsTheTrialWithoutACount) {
    Load("GP1010", 0);
    ASSERT_TRUE(RunUntil([] { return !GlobalCtrl::m_listMonsterCtrl.empty(); }, 200));
    EXPECT_EQ(GlobalCtrl::m_listMonsterCtrl.size(), 1u);
    Player::m_isDying = true;
    Frames(1);
    EXPECT_TRUE(GodTrailCtrl::m_end);
    // The hero is alive again and the field is cleared, which would normally bring the next stage.
    // The trial has to stay ended all the same.
    Player::m_isDying = false;
    ClearField();
    Frames(300);
    EXPECT_EQ(Player::m_godTrailNum, 0);
    EXPECT_TRUE(GlobalCtrl::m_listMonsterCtrl.empty());
}

}  // namespace
