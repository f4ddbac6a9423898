// Weighted picks over the player's pre-rolled random queues.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"

namespace {

// Puts chosen fractions into Player's static queues and checks the numbers and weighted picks made
// from them. A pick takes one fraction from m_listRandomVal, scales it by the total weight and
// returns the first entry whose running sum lies above the draw. If no entry qualifies, the result
// is empty and the tip below is queued in m_listCenterTipsWaiting. Since the queues and tips are
// static, each test sets its fractions just before the call and the fixture clears the tips.
const char* kNoResult = "错误Error：没有随机结果，no random result";

class WeightedPick : public ::testing::Test {
protected:
    // Tips left by an earlier test would spoil the checks for an empty list or for exactly one
    // tip.
    void SetUp() override { GlobalCtrl::m_listCenterTipsWaiting.clear(); }
};

// The two-argument form returns the start plus the fraction times the width, cut to an integer:
// 0.5 with (5, 10) gives 5 + 5 = 10, and 0.999 with (0, 100) gives 99.9, cut to 99. Values leave
// the queue in the order they were put in.
TEST(PlayerRandom, GetRandomValDrawsFromTheQueues) {
    Player::m_listRandomVal = {0.f, 1.f, 0.5f, 0.999f};
    EXPECT_EQ(Player::GetRandomVal(5, 10), 5);
    EXPECT_EQ(Player::GetRandomVal(5, 10), 15);  // the width's top only for exactly 1
    EXPECT_EQ(Player::GetRandomVal(5, 10), 10);
    EXPECT_EQ(Player::GetRandomVal(0, 100), 99);
    EXPECT_TRUE(Player::m_listRandomVal.empty());

    // The one-argument form starts at 0 and takes its values from the second queue: 0.25 times 8
    // is 2.
    Player::m_listRandomVal2 = {0.25f, 0.7f};
    EXPECT_EQ(Player::GetRandomVal(8), 2);
    // 0.7f is stored slightly below 0.7. In double precision the product would be about 69.999999
    // and be cut to 69, while a float product rounds to exactly 70.
    EXPECT_EQ(Player::GetRandomVal(100), 70);  // the draw is made in 32-bit floats
    EXPECT_TRUE(Player::m_listRandomVal2.empty());
}

TEST(PlayerRandom, AnEmptyQueueIsRefilledWithAHundredValues) {
    // A fixed seed makes the refilled values the same on every run.
    engine::Random::Seed(7);
    Player::m_listRandomVal.clear();
    int v = Player::GetRandomVal(3, 4);
    // The start is 3 and the width 4, so 7 is allowed: the fraction may be exactly 1.
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 7);
    // The refill adds 100 values and this call has already used one of them.
    ASSERT_EQ(Player::m_listRandomVal.size(), 99u);
    for (float x : Player::m_listRandomVal) {
        EXPECT_GE(x, 0.f);
        EXPECT_LE(x, 1.f);
    }
    EXPECT_TRUE(Player::m_listRandomVal2.empty());  // the second queue is separate
}

// With a total of 40, A owns draws below 10 and C those from 10 up to 40. B has weight 0 and so no
// range. 0.2 draws 8 and gives A, while 0.25 draws exactly 10, which is no longer below A's sum
// and falls to C.
TEST_F(WeightedPick, ListFormWalksTheRunningSum) {
    std::vector<std::string> ids{"A", "B", "C"};
    std::vector<int> weights{10, 0, 30};  // total 40
    struct Case {
        float v;
        const char* result;
    } cases[] = {{0.f, "A"}, {0.2f, "A"}, {0.25f, "C"}, {0.26f, "C"}, {0.99f, "C"}};
    for (const Case& c : cases) {
        Player::m_listRandomVal = {c.v};
        EXPECT_EQ(GlobalCtrl::GetRandomResult(ids, weights), c.result) << c.v;
    }
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty());
}

TEST_F(WeightedPick, NoResultShowsTheTip) {
    struct Case {
        std::vector<int> weights;
        float v;
    } cases[] = {
        {{0, 0}, 0.f},    // all weights 0
        {{0, 0}, 0.5f},
        {{3, 5}, 1.f},    // a draw equal to the total
    };
    for (const Case& c : cases) {
        // Cleared in every round so that the single tip counted below belongs to this case.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        Player::m_listRandomVal = {c.v};
        EXPECT_EQ(GlobalCtrl::GetRandomResult({"A", "B"}, c.weights), "");
        ASSERT_EQ(GlobalCtrl::m_listCenterTipsWaiting.size(), 1u);
        EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting[0], kNoResult);
    }
}

// The multiple raises the weights of named results and leaves the weight of the empty key alone.
// With 9 the weights become 90 and 90, a total of 180: 0.49 draws 88.2 and stays with the empty
// key, 0.5 draws 90 and reaches EQ1001.
TEST_F(WeightedPick, DictionaryFormMultipliesRealResults) {
    DicWeight drops;
    drops[""] = 90;
    drops["EQ1001"] = 10;
    // multiple 1: total 100, "" below 90.
    Player::m_listRandomVal = {0.89f, 0.9f};
    EXPECT_EQ(GlobalCtrl::GetRandomResult(drops, 1), "");
    EXPECT_EQ(GlobalCtrl::GetRandomResult(drops, 1), "EQ1001");
    // multiple 9: 90 against 90, an even chance.
    Player::m_listRandomVal = {0.49f, 0.5f};
    EXPECT_EQ(GlobalCtrl::GetRandomResult(drops, 9), "");
    EXPECT_EQ(GlobalCtrl::GetRandomResult(drops, 9), "EQ1001");
    // The dictionary form copies its keys and multiplied weights into these static lists, which
    // still hold the last pick after it returns.
    EXPECT_EQ(GlobalCtrl::m_tmpListInt, (std::vector<int>{90, 90}));
    EXPECT_EQ(GlobalCtrl::m_tmpListStr, (std::vector<std::string>{"", "EQ1001"}));
}

TEST_F(WeightedPick, DictionaryOrderIsInsertionOrder) {
    DicWeight dic;
    dic["Z"] = 1;
    dic["A"] = 1;
    // A draw of 0 lands in the first entry with a weight. Sorted keys would give A, so Z shows
    // that the order of adding decides.
    Player::m_listRandomVal = {0.f};
    EXPECT_EQ(GlobalCtrl::GetRandomResult(dic, 1), "Z");
}

// An empty dictionary returns before the draw, so the queued value stays for the next caller and
// no tip is shown.
TEST_F(WeightedPick, EmptyDictionaryDrawsNothing) {
    Player::m_listRandomVal = {0.5f};
    EXPECT_EQ(GlobalCtrl::GetRandomResult(DicWeight{}, 3), "");
    EXPECT_EQ(Player::m_listRandomVal.size(), 1u);  // no draw was made
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty());
}

TEST_F(WeightedPick, HugeWeightsDoNotOverflow) {
    // A mod's weights may sum past an int: the pick still gives one of the results.
    Player::m_listRandomVal = {0.75f};
    // The sum is 4000000000, above the int limit of 2147483647. Either id is accepted, because the
    // test asks only for a real result.
    std::string r = GlobalCtrl::GetRandomResult({"A", "B"}, {2000000000, 2000000000});
    EXPECT_TRUE(r == "A" || r == "B") << r;
    DicWeight dic;
    dic["A"] = 2000000000;
    Player::m_listRandomVal = {0.1f};
    // Here the multiplication itself passes the limit: 2000000000 times 5. With one entry, A is
    // the only right answer.
    EXPECT_EQ(GlobalCtrl::GetRandomResult(dic, 5), "A");
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty());
}

}  // namespace
