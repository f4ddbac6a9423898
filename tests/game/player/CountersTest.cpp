/*
 * Pushes the static counters of Player past their limits and checks what is stored, returned and
 * shown to the user. Since the counters are static, each test begins with the new Warrior game
 * from SetUp, and most table rows set their own start value. A change is read back through the
 * return value, the getter and the last queued tip. INT_MAX and INT_MIN show that sums stop at a
 * limit and do not wrap.
 */
#include <climits>
#include <functional>

#include "PlayerFixture.h"

class Counters : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
        // Comes after StartNewGame so that a tip queued during the start is not counted;
        // SkillExperience expects an empty queue after its first gain.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }
};

// Money is held to 0..10000000 and stones to 0..1000000, but the return value is the amount asked
// for and the score grows by the full positive amount. For 9999998 + 5 the balance stops at
// 10000000 while the score goes from 100 to 105.
TEST_F(Counters, MoneyAndStonesClampIn64Bits) {
    struct Case {
        bool stones;
        int start;
        int add;
        int stored;
        int64_t scoreGain;
    };
    const Case cases[] = {
        {false, 9999998, 5, 10000000, 5},  {false, 30, -50, 0, 0},          {false, 10, INT_MAX, 10000000, INT_MAX},
        {false, 5, INT_MIN, 0, 0},         {true, 999999, 7, 1000000, 7},   {true, 3, -10, 0, 0},
        {true, 1, INT_MAX, 1000000, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        // The scores add up across calls, so each row resets them. Starting from 100 makes the
        // INT_MAX rows leave the int range, where the score must stop at INT_MAX.
        Player::m_moneyScore = Player::m_monsterScore = 100;
        if (c.stones) {
            Player::SetMagicStone(c.start);
            EXPECT_EQ(Player::AddMagicStone(c.add), c.add);
            EXPECT_EQ(Player::GetMagicStone(), c.stored);
            EXPECT_EQ(Player::m_monsterScore, std::min<int64_t>(INT_MAX, 100 + c.scoreGain));
        } else {
            Player::SetMoney(c.start);
            EXPECT_EQ(Player::AddMoney(c.add), c.add);
            EXPECT_EQ(Player::GetMoney(), c.stored);
            EXPECT_EQ(Player::m_moneyScore, std::min<int64_t>(INT_MAX, 100 + c.scoreGain));
        }
    }
}

TEST_F(Counters, EnoughChecksTip) {
    struct Case {
        std::function<bool()> check;
        bool result;
        const char* tip;  // English; empty for none
    };
    GlobalCtrl::m_language = Language::English;
    Player::SetMoney(100);
    Player::SetMagicStone(3);
    Player::SetStrength(0);
    const Case cases[] = {
        {[] { return Player::CheckEnoughMoney(100); }, true, ""},
        {[] { return Player::CheckEnoughMoney(101); }, false, "You don't have enough money."},
        {[] { return Player::CheckEnoughMagicStone(4); }, false, "You don't have enough magic stone."},
        {[] { return Player::CheckEnoughStrength(0); }, true, ""},
        {[] { return Player::CheckEnoughStrength(1); }, false, "Lack of strength. You should go home and take a rest."},
    };
    for (const Case& c : cases) {
        // Without this a passing check would still see the refusal tip of the row before.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        EXPECT_EQ(c.check(), c.result);
        EXPECT_EQ(LastTip(), c.tip);
    }
    GlobalCtrl::m_language = Language::Chinese;
    EXPECT_FALSE(Player::CheckEnoughMoney(1000));
    EXPECT_EQ(LastTip(), "钱不够");
}

// The tip names the amount asked for, not the change made: 100 + 10 stays 100 yet says +10. Adding
// 0 is silent. A sum below 0 stores 0 and gives an error tip that ends in the second argument,
// here 3.
TEST_F(Counters, Strength) {
    struct Case {
        int start;
        int add;
        int stored;
        const char* tip;
    };
    const Case cases[] = {
        {100, 10, 100, "Strength +10"},  {50, -20, 30, "Strength -20"}, {50, 0, 50, ""},
        {5, -20, 0, "Error 出错: 体力变负数，请截图发给作者 3"}, {5, INT_MIN, 0, "Error 出错: 体力变负数，请截图发给作者 3"},
    };
    GlobalCtrl::m_language = Language::English;
    for (const Case& c : cases) {
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        Player::SetStrength(c.start);
        EXPECT_EQ(Player::AddStrength(c.add, 3), c.add);
        EXPECT_EQ(Player::GetStrength(), c.stored);
        EXPECT_EQ(LastTip(), c.tip);
    }
}

TEST_F(Counters, Lives) {
    engine::Prefs::DeleteKey("life");
    EXPECT_EQ(Player::GetLife(), 9);
    // Lives have no floor at 0, so 9 - 20 is kept as -11.
    Player::AddLife(-20);
    EXPECT_EQ(Player::GetLife(), -11);
    Player::SetLife(INT_MAX);
    Player::AddLife(5);
    EXPECT_EQ(Player::GetLife(), INT_MAX);
}

// Reaching the threshold raises the level once and sets the experience to 0. So 50 + 400 = 450
// against 100 gives level 2 and drops 350, while the return value still reports all 400.
TEST_F(Counters, ExperienceGivesOneLevelPerCall) {
    // Level n needs 100 n.
    CountingHero* hero = MakeHero();
    (void)hero;
    Player::m_petInfo.m_upgradePoint = 0;
    EXPECT_EQ(Player::AddExp(50), 50);
    EXPECT_EQ(Player::m_info.m_level, 1);
    EXPECT_EQ(Player::m_exp, 50);
    float hp = Player::m_info.m_hpLimit;
    EXPECT_EQ(Player::AddExp(400), 400);  // crosses several thresholds: one level, the rest lost
    EXPECT_EQ(Player::m_info.m_level, 2);
    EXPECT_EQ(Player::m_exp, 0);
    EXPECT_EQ(Player::m_info.m_hpLimit, hp + 100);
    EXPECT_EQ(Player::m_strengthLimit, 102);
    EXPECT_EQ(Player::m_petInfo.m_upgradePoint, 1);
    EXPECT_EQ(Player::GetHP(), Player::GetHPLimit(true));

    Player::m_info.m_level = 99;
    int limit = Player::m_strengthLimit;
    EXPECT_EQ(Player::AddExp(9900), 9900);
    EXPECT_EQ(Player::m_info.m_level, 100);
    EXPECT_EQ(Player::m_strengthLimit, limit + 4);
    float attack = Player::m_info.m_attackVal;
    // At level 100 experience is refused: the call returns 0 and stores nothing.
    EXPECT_EQ(Player::AddExp(1000000), 0);
    EXPECT_EQ(Player::m_info.m_level, 100);
    EXPECT_EQ(Player::m_exp, 0);
    EXPECT_EQ(Player::m_info.m_attackVal, attack);
}

TEST_F(Counters, LevelUpGains) {
    struct Case {
        PlayerCareer career;
        bool plus;
        float hp, mp;
        float willLo, willHi;
    };
    const Case cases[] = {
        {PlayerCareer::Warrior, false, 100, 50, 0.7f, 0.8f},
        {PlayerCareer::Mage, false, 80, 80, 0.4f, 0.5f},
        {PlayerCareer::Poisoner, true, 200, 100, 1.05f, 1.2f},
        {PlayerCareer::Summoner, true, 160, 160, 0.6f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.career);
        StartNewGame(c.career, GameDifficulty::Normal, c.plus);  // no hero: the level-up still happens
        // The cap is tested before the gain is added. A value at 80 gets nothing, while 79.9 still
        // gets its gain and so passes 80.
        Player::m_master[0] = 80;
        Player::m_master[1] = 79.9f;
        Player::m_info.m_poisonResist = 80;
        NPCInfo before = Player::m_info;
        float will = Player::m_will;
        Player::AddExp(100);
        EXPECT_EQ(Player::m_info.m_hpLimit - before.m_hpLimit, c.hp);
        EXPECT_EQ(Player::m_info.m_mpLimit - before.m_mpLimit, c.mp);
        float gain = Player::m_will - will;
        EXPECT_GE(gain, c.willLo - 1e-4f);
        EXPECT_LE(gain, c.willHi + 1e-4f);
        EXPECT_EQ(Player::m_master[0], 80);                 // stopped at 80
        EXPECT_GT(Player::m_master[1], 80);                  // may end a little above
        EXPECT_EQ(Player::m_info.m_poisonResist, 80);
        float c2 = c.plus ? 2 : 1;
        EXPECT_GE(Player::m_info.m_attackVal - before.m_attackVal, 4 * c2 - 1e-3f);
        EXPECT_LE(Player::m_info.m_attackVal - before.m_attackVal, 5 * c2 + 1e-3f);
    }
}

// The first level needs 10, so 9 falls short. The next call brings the sum to 1009, moves one step
// to D and drops the rest. D needs 20, which the later call meets exactly.
TEST_F(Counters, AdventureScore) {
    // Career level c needs 10 (c + 1).
    GlobalCtrl::m_language = Language::English;
    EXPECT_FALSE(Player::AddAdventureScore(9));
    EXPECT_TRUE(Player::AddAdventureScore(1000));  // one step only
    EXPECT_EQ(Player::m_careerLevel, CareerLevel::D);
    EXPECT_EQ(Player::m_adventureScore, 0);
    EXPECT_EQ(LastTip(), "Career level upgrade to D-level.");
    GlobalCtrl::m_language = Language::Chinese;
    EXPECT_TRUE(Player::AddAdventureScore(20));
    EXPECT_EQ(LastTip(), "冒险等级升为C级");

    Player::m_careerLevel = CareerLevel::S;
    // S is the top level: the score is kept instead, within 0..1000000, and the call returns
    // false.
    EXPECT_FALSE(Player::AddAdventureScore(INT_MAX));
    EXPECT_EQ(Player::m_careerLevel, CareerLevel::S);
    EXPECT_EQ(Player::m_adventureScore, 1000000);
    EXPECT_FALSE(Player::AddAdventureScore(INT_MIN));
    EXPECT_EQ(Player::m_adventureScore, 0);
}

TEST_F(Counters, SkillExperience) {
    GlobalCtrl::m_language = Language::English;
    Player::AddSkillExp("SK1010", 50);
    EXPECT_EQ(Player::m_dicSkillExp.at("SK1010"), 50);
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty());
    Player::AddSkillExp("SK1010", 50);
    EXPECT_EQ(LastTip(), "Skill upgrade <Skill SK1010>");
    Player::AddSkillExp("SK9999", 50);
    EXPECT_EQ(Player::m_dicSkillExp.count("SK9999"), 0u);
}
