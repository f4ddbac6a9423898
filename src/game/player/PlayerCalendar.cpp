// The calendar, the daily tick, mission hand-in, quitting, the revive stone and the two
// pre-rolled random queues.
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Random.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/Player.h"

// A year has 12 months of 30 days, and day 0 is the first day of year 600. Example: m_day 400
// gives year 400 / 360 + 600 = 601, leaving 40, so month 40 / 30 + 1 = 2 and day 40 % 30 + 1 = 11.
int Player::GetCurrentYear() { return m_day / 360 + 600; }
int Player::GetCurrentMonth() { return (m_day % 360) / 30 + 1; }
int Player::GetCurrentDay() { return (m_day % 360) % 30 + 1; }

// Seasons last 90 days, or three months: day 89 of the year is still Spring and day 90, the first
// of month 4, is Summer.
GameSeason Player::GetCurrentSeason() {
    int d = m_day % 360;
    if (d < 90) return GameSeason::Spring;
    if (d < 180) return GameSeason::Summer;
    if (d < 270) return GameSeason::Autumn;
    return GameSeason::Winter;
}

// The season's enum value indexes both tables, so Spring to Winter must be numbered 0 to 3 in this
// order.
std::string Player::GetCurrentSeason(bool forceChinese) {
    static const char* const zh[4] = {"春", "夏", "秋", "冬"};
    static const char* const en[4] = {"Spring", "Summer", "Autumn", "Winter"};
    int s = (int)GetCurrentSeason();
    return GlobalCtrl::m_language == Language::English && !forceChinese ? en[s] : zh[s];
}

std::string Player::GetCurrentDate() { return GetCurrentDate(m_day); }

// Repeats the arithmetic of the three getters for a day other than today, so a change to the
// calendar has to be made in both places.
std::string Player::GetCurrentDate(int curDay) {
    std::string year = std::to_string(curDay / 360 + 600);
    std::string month = std::to_string((curDay % 360) / 30 + 1);
    std::string day = std::to_string((curDay % 360) % 30 + 1);
    if (GlobalCtrl::m_language == Language::English) return day + " / " + month + " / " + year;
    return year + "年" + month + "月" + day + "日";
}

bool Player::IsZarnDay() { return GetCurrentMonth() == 8 && GetCurrentDay() == 3; }

bool Player::IsShoppingDay() {
    int m = GetCurrentMonth();
    return GetCurrentDay() == 18 && (m == 1 || m == 3 || m == 5 || m == 8 || m == 10);
}

bool Player::IsFriendshipDay() { return GetCurrentMonth() == 4 && GetCurrentDay() == 16; }
bool Player::IsLuckyDay() { return GetCurrentDay() == 10; }

bool Player::IsMagicStoneDay() {
    int m = GetCurrentMonth();
    return GetCurrentDay() == 15 && (m == 2 || m == 5);
}

// The five tests use different days of the month, so at most one holds and their order does not
// matter. The name is Chinese in every language, and "" means no festival.
std::string Player::GetCurrentFestival() {
    if (IsZarnDay()) return "扎恩日";
    if (IsShoppingDay()) return "购物日";
    if (IsFriendshipDay()) return "友谊日";
    if (IsLuckyDay()) return "幸运日";
    if (IsMagicStoneDay()) return "魔石日";
    return "";
}

namespace {
// Each count drops by one; counts at 0 or below leave the map.
void CountDown(Player::Map<int>& dic) {
    Player::Map<int> kept;
    // A count of 3 is kept as 2, while a count of 1 would become 0 and is dropped. Building a new
    // map avoids erasing from the one being iterated.
    for (auto& [id, n] : dic)
        if (n - 1 > 0) kept[id] = n - 1;
    dic = std::move(kept);
}

}  // namespace

// The order matters to the hooks: dayMissions runs before the cooldowns drop and so sees the
// previous day's counts, while dayCrops runs after. m_day is not advanced in this body.
void Player::UpdateOneDay() {
    m_listTriggerDayOnce.clear();
    const GameHooks& hooks = GameHooks::Get();
    GameHooks::Call(hooks.dayMissions);
    CountDown(m_dicMissionCD);
    CountDown(m_dicSkillTrainCD);
    GameHooks::Call(hooks.dayCrops);
}

// More than a query: a true result has already used up one stone. Only the first matching stack is
// touched, and it is freed when it runs out.
bool Player::CheckRevive() {
    for (auto& stack : m_bagSpecialItem) {
        if (!stack || stack->m_id != "SI1085") continue;
        stack->AddNum(-1);
        if (stack->GetNum() <= 0) {
            stack->Recycle();
            stack = nullptr;
        }
        return true;
    }
    return false;
}

namespace {
// The queues refill from their own generator, so rolls routed through them never shift
// the engine's sequence and vice versa.
struct QueueGenerator {
    std::mt19937_64 gen;
    bool seeded = false;
};
// The local static is built on first use and then shared by both queues and SeedRandomQueues.
QueueGenerator& Generator() {
    static QueueGenerator g;
    return g;
}

// Values are used from the front and the refill waits until the queue is empty, so a restored
// queue plays out in full before new rolls appear.
float TakeFirst(std::vector<float>& queue) {
    if (queue.empty()) {
        QueueGenerator& g = Generator();
        // Unless SeedRandomQueues came first, the seed costs one draw from the engine's sequence,
        // once per run.
        if (!g.seeded) {
            g.gen.seed(engine::Random::Next());
            g.seeded = true;
        }
        // 24 random bits over 2^24 - 1: both 0 and 1 can come out.
        for (int i = 0; i < 100; ++i) queue.push_back((float)((g.gen() >> 40) / (double)((1ull << 24) - 1)));
    }
    float v = queue.front();
    queue.erase(queue.begin());
    return v;
}

// A saved queue is outside input: keep the result an int whatever it holds.
int Truncate(float v) {
    // Converting NaN or an out-of-range float to int is undefined, so these cases are settled
    // before the cast. As a float, 2147483647 rounds up to 2^31, the first value that does not
    // fit, hence the >=.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return (int)v;
}
}  // namespace

// Affects refills only. Values still waiting in the two queues come out first, so a repeatable run
// also needs the same queue contents.
void Player::SeedRandomQueues(uint64_t seed) {
    Generator().gen.seed(seed);
    Generator().seeded = true;
}

// `maximum` is the width added on top of `minimum`: with 5 and 10, a roll of 0.5 gives 10 and a
// roll of 1 gives 15.
int Player::GetRandomVal(int minimum, int maximum) {
    float v = TakeFirst(m_listRandomVal);
    return Truncate((float)minimum + v * (float)maximum);
}

// Draws from a second queue, so these calls do not use up values of the other overload. `maximum`
// itself needs a roll of 1 or a product that rounds up to it; with 10, a roll of 0.95 gives 9.
int Player::GetRandomVal(int maximum) {
    float v = TakeFirst(m_listRandomVal2);
    return Truncate(v * (float)maximum);
}
