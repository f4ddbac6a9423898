// Evaluation of story condition lists, as the event-condition runners, menus and place
// locks ask for them: 10,000 typical lists of two items with three alternatives each, over
// the player, NPC, plot, item, monster and place kinds. Goal: under 1 us per list.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameCondition.h"
#include "game/story/GamePlot.h"

namespace {

// Builds a small fixed world in the static GlobalCtrl and Player tables, generates condition
// strings that refer to it, and times GameCondition::MeetCondition over them. World and lists
// share the id range 1000 to 1039, so the ids drawn for plots, items, monsters and places are ones
// registered here. The world has to be set up before the timed loop; doing it again overwrites the
// same keys instead of adding entries.
void SetUpWorld() {
    engine::World::Clear();
    engine::Prefs::DeleteAll();
    for (int i = 0; i < 40; ++i) {
        std::string n = std::to_string(1000 + i);
        auto npc = std::make_shared<NPC>();
        npc->m_id = "NPC" + n;
        npc->m_favor = i * 2;
        GlobalCtrl::m_dicNPC[npc->m_id] = npc;
        auto plot = std::make_shared<GamePlot>();
        plot->m_id = "PL" + n;
        plot->m_listCondition = {"0/玩家等级/≥/" + std::to_string(i)};
        GlobalCtrl::m_dicPlot[plot->m_id] = plot;
        auto mon = std::make_shared<Monster>();
        mon->m_id = "MON" + n;
        GlobalCtrl::m_dicMonster[mon->m_id] = mon;
        Player::m_dicKillNum[mon->m_id] = i;
        auto place = std::make_shared<GamePlace>();
        place->m_id = "GP" + n;
        GlobalCtrl::m_dicPlace[place->m_id] = place;
        auto item = std::make_shared<SpecialItem>();
        item->m_id = "SI" + n;
        GlobalCtrl::m_dicSpecialItem[item->m_id] = item;
    }
    Player::m_curNPC = "NPC1010";
    Player::m_info.m_level = 20;
    Player::SetMoney(500);
    Player::m_gender = NPCGender::Female;
    Player::m_listExecutingPlot = {"PL1003", "PL1007"};
    Player::m_dicPlotResult["PL1001"] = 1;
    Player::m_listVisitedPlace = {"GP1000", "GP1001", "GP1002"};
}

std::vector<std::vector<std::string>> MakeLists(int count) {
    // A fixed seed makes repeated runs of the program time the same lists, so their figures can be
    // compared.
    std::mt19937 rng(7);
    // Gives 0 to n - 1; n must not be 0, as it is the divisor.
    auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    const char* ops[] = {"≥", "<", "=", "!=", "≤", ">"};
    auto id = [&] { return std::to_string(1000 + pick(40)); };
    // Returns one condition as fields split by "/". For example "0/玩家金币/≥/250" asks for at least
    // 250 gold, against the 500 set above. Drawing gold from 0 to 999 and level from 0 to 39 puts
    // limits on both sides of the player's 500 and 20.
    auto alternative = [&]() -> std::string {
        switch (pick(8)) {
            case 0: return "0/玩家金币/" + std::string(ops[pick(6)]) + "/" + std::to_string(pick(1000));
            case 1: return "0/玩家等级/" + std::string(ops[pick(6)]) + "/" + std::to_string(pick(40));
            case 2: return std::string("1/玩家性别/=/") + (pick(2) ? "男" : "女");
            case 3: return "2/NPC好感度/" + std::string(ops[pick(6)]) + "/" + std::to_string(pick(100)) + "/0";
            case 4: return "6/" + std::to_string(pick(4)) + "/PL" + id();
            case 5: return "5/1/SI" + id() + "/1";
            case 6: return "8/野怪被击败次数/≥/" + std::to_string(pick(40)) + "/MON" + id();
            // Takes the remaining draw, 7, so the eight kinds are about equally frequent.
            default: return "9/3/GP" + id();
        }
    };
    std::vector<std::vector<std::string>> lists(count);
    // Each list gets two strings of three alternatives joined by "|", so 10,000 lists hold 60,000
    // conditions.
    for (auto& list : lists)
        for (int item = 0; item < 2; ++item) list.push_back(alternative() + "|" + alternative() + "|" + alternative());
    return lists;
}

void BM_ConditionLists(benchmark::State& state) {
    SetUpWorld();
    // Built before the loop, so making the strings is not timed.
    const auto lists = MakeLists(10000);
    int held = 0;
    for (auto _ : state) {
        for (const auto& list : lists) held += GameCondition::MeetCondition(list);
        // Keeps the compiler from dropping the evaluations as unused work.
        benchmark::DoNotOptimize(held);
    }
    // One iteration is a pass over the whole set, so the counts are scaled by the number of lists.
    // The inverted rate below does the same: a pass of 4.58 ms over 10,000 lists reads as 458 ns.
    state.SetItemsProcessed(state.iterations() * (int64_t)lists.size());
    // Seconds per list (printed with its prefix, such as "458ns").
    state.counters["per_list"] = benchmark::Counter((double)lists.size(), benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
    // The fraction of evaluations that held, a check that the mix has not drifted to nearly all
    // true or all false.
    state.counters["held_share"] = (double)held / (double)(state.iterations() * lists.size());
}
// The time printed is for a full pass, so the goal of 1 us per list corresponds to 10 ms here.
BENCHMARK(BM_ConditionLists)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
