// The daily refresh: calendar, daily values, NPC placement in cities and the navmesh snap.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"

namespace {

// Builds a small city by hand instead of loading tables, so each test controls the position ids,
// show chances and order of its NPCs. The places, NPCs and tips are static in GlobalCtrl and are
// emptied before each test; log messages above Info level are collected in logs.
class DayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Clear();
        engine::Random::Seed(77);
        // The expected tips are compared as Chinese text, so the language has to be fixed.
        GlobalCtrl::m_language = Language::Chinese;
        GlobalCtrl::m_dicPlace.clear();
        GlobalCtrl::m_dicNPC.clear();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        Player::Clear();
        Player::ClearRuntimeData();
        // The first refresh then makes it day 0, and 30 refreshes end on day 29.
        Player::m_day = -1;
        // The lambda captures nothing, so the fixture travels as the self pointer. TearDown must
        // remove the sink, or later messages would be written to a destroyed fixture.
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                if (l != engine::LogLevel::Info) static_cast<DayTest*>(self)->logs.emplace_back(m);
            },
            this);
        city = AddPlace("GP1001", PlaceType::City);
    }
    void TearDown() override {
        engine::SetLogSink(nullptr, nullptr);
        GlobalCtrl::m_dicPlace.clear();
        GlobalCtrl::m_dicNPC.clear();
        engine::NavMesh::Clear();
        engine::World::Clear();
    }

    static std::shared_ptr<GamePlace> AddPlace(const std::string& id, PlaceType type) {
        auto p = std::make_shared<GamePlace>();
        p->m_id = id;
        p->m_type = type;
        GlobalCtrl::m_dicPlace[id] = p;
        return p;
    }
    // Appends to the place's list, so the order of the calls is the order in which the refresh
    // meets the NPCs; the tests on clashes rely on it. One position id makes an NPC fixed, several
    // make it movable, and the default chance of 100 shows it every day.
    static std::shared_ptr<NPC> AddNPC(const std::shared_ptr<GamePlace>& place, const std::string& id,
                                       std::vector<std::string> posIDs, int chance = 100) {
        auto n = std::make_shared<NPC>();
        n->m_id = id;
        n->m_name.m_str = "名" + id;
        n->m_listPosID = std::move(posIDs);
        n->m_showPossibility = n->m_showPossibilityRuntime = chance;
        n->m_placeID = place->m_id;
        place->m_listNPC.push_back(n);
        GlobalCtrl::m_dicNPC[id] = n;
        return n;
    }
    // Copies the waiting tips without removing them, so they pile up over several refreshes unless
    // a test clears the list.
    std::vector<std::string> Tips() const {
        return {GlobalCtrl::m_listCenterTipsWaiting.begin(), GlobalCtrl::m_listCenterTipsWaiting.end()};
    }

    std::shared_ptr<GamePlace> city;
    std::vector<std::string> logs;
};

TEST_F(DayTest, ShowChanceZeroAndHundred) {
    auto never = AddNPC(city, "N0", {"P1", "P2"}, 0);
    // Uses other ids than the first NPC, so a lack of free points can't be what hides or shows
    // either of them.
    auto always = AddNPC(city, "N1", {"P3", "P4"}, 100);
    for (int day = 0; day < 60; ++day) {
        GlobalCtrl::RefreshOneDay();
        EXPECT_FALSE(never->m_isShow);
        EXPECT_TRUE(always->m_isShow);
    }
}

TEST_F(DayTest, FixedNPCsShareAnIdWithTipNamingTheSecond) {
    auto a = AddNPC(city, "A", {"P1"});
    auto b = AddNPC(city, "B", {"P1"});
    // Called directly, without the rest of the daily refresh. Neither NPC has a second id to move
    // to, so both stay on P1 and only the later one is reported.
    GlobalCtrl::RefreshAllNPCPos();
    EXPECT_TRUE(a->m_isShow);
    EXPECT_TRUE(b->m_isShow);
    EXPECT_EQ(a->m_posID, "P1");
    EXPECT_EQ(b->m_posID, "P1");
    EXPECT_EQ(Tips(), std::vector<std::string>{"错误：名B点位重复"});
}

TEST_F(DayTest, ThirdMovableNPCOnTwoIdsIsHidden) {
    auto a = AddNPC(city, "A", {"P1", "P2"});
    auto b = AddNPC(city, "B", {"P1", "P2"});
    auto c = AddNPC(city, "C", {"P1", "P2"});
    for (int day = 0; day < 20; ++day) {
        // Without this the second day would hold two tips and the comparison below would fail.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        GlobalCtrl::RefreshOneDay();
        EXPECT_TRUE(a->m_isShow);
        EXPECT_TRUE(b->m_isShow);
        // Compared as a set because A and B may swap points from day to day, but together they
        // must fill both.
        EXPECT_EQ((std::set<std::string>{a->m_posID, b->m_posID}), (std::set<std::string>{"P1", "P2"}));
        EXPECT_FALSE(c->m_isShow);
        EXPECT_EQ(Tips(), std::vector<std::string>{"错误：名C的所有点位都被占用，无法刷出来"});
    }
}

TEST_F(DayTest, FixedNPCsClaimFirstAndMovableChooseAmongTheRest) {
    // The mover is added before the fixed NPC on purpose of the check: if list order decided, it
    // could take P2 on some days.
    auto mover = AddNPC(city, "M", {"P1", "P2", "P3"});
    auto fixed = AddNPC(city, "F", {"P2"});
    std::map<std::string, int> picks;
    for (int day = 0; day < 300; ++day) {
        GlobalCtrl::RefreshOneDay();
        EXPECT_EQ(fixed->m_posID, "P2");
        ASSERT_NE(mover->m_posID, "P2");
        ++picks[mover->m_posID];
    }
    EXPECT_TRUE(Tips().empty());
    // Uniform over the two free ids.
    ASSERT_EQ(picks.size(), 2u);
    // About 150 picks each are expected, with a standard deviation near 9, so a fair choice stays
    // far above 100.
    EXPECT_GT(picks["P1"], 100);
    EXPECT_GT(picks["P3"], 100);
}

TEST_F(DayTest, HiddenNPCsKeepTheirPositionAndFieldsAreUntouched) {
    auto hidden = AddNPC(city, "H", {"P1", "P2"}, 0);
    hidden->m_posID = "P2";
    // Starts as shown, so the check after the refresh proves that the flag was really rewritten
    // while m_posID was left alone.
    hidden->m_isShow = true;
    auto field = AddPlace("GP1003", PlaceType::Field);
    auto stronghold = AddPlace("GP1005", PlaceType::Stronghold);
    // A chance of 0 would hide this NPC in a city; in a field or stronghold it must still be
    // shown.
    auto wild = AddNPC(field, "W", {"Q1", "Q2"}, 0);
    auto guard = AddNPC(stronghold, "G", {"R1"}, 0);
    wild->m_posID = "Q2";
    // Not one of the guard's own ids, so any placement would replace it with R1.
    guard->m_posID = "old";
    GlobalCtrl::RefreshOneDay();
    EXPECT_FALSE(hidden->m_isShow);
    EXPECT_EQ(hidden->m_posID, "P2");
    EXPECT_TRUE(wild->m_isShow);
    EXPECT_EQ(wild->m_posID, "Q2");
    EXPECT_TRUE(guard->m_isShow);
    EXPECT_EQ(guard->m_posID, "old");
}

TEST_F(DayTest, ShownNPCWithoutPositionIsNotShown) {
    // The chance of 100 passes, yet there is no id to take. The NPC is then hidden and reported in
    // the log rather than as a tip.
    auto lost = AddNPC(city, "L", {});
    lost->m_posID = "stale";
    GlobalCtrl::RefreshAllNPCPos();
    EXPECT_FALSE(lost->m_isShow);
    EXPECT_TRUE(Tips().empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("L"), std::string::npos);
}

TEST_F(DayTest, RefreshOneDayAdvancesDrawsAndClears) {
    auto a = AddNPC(city, "A", {"P1", "P2", "P3"}, 50);
    // Three ids for two NPCs always leave one free, and a chance of 50 lets the shown flags vary
    // between days.
    auto b = AddNPC(city, "B", {"P1", "P2", "P3"}, 50);
    auto elsewhere = std::make_shared<NPC>();  // a definition in no place: counters cleared too
    elsewhere->m_id = "E";
    GlobalCtrl::m_dicNPC["E"] = elsewhere;
    for (auto* n : {a.get(), b.get(), elsewhere.get()}) {
        n->m_talkNum = n->m_sendGiftNum = n->m_specialInteractNum = n->m_askForSkillNum = 3;
        // These two start at 7 and must survive the refresh, unlike the daily counters above and
        // m_dicSelNum, which are cleared.
        n->m_askForSkillTotalNum = n->m_favor = 7;
        n->m_dicSelNum["I1"] = 2;
    }

    // Same seed, same day: the same placement and daily values.
    struct Day {
        int randomA, randomB;
        bool showA, showB;
        std::string posA, posB;
        bool operator==(const Day&) const = default;
    };
    // Seeds first, then records 30 days as copies, so later refreshes can't alter a finished run.
    auto runDays = [&](uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<Day> days;
        for (int i = 0; i < 30; ++i) {
            GlobalCtrl::RefreshOneDay();
            days.push_back({Player::m_dayRandomA, Player::m_dayRandomB, a->m_isShow, b->m_isShow, a->m_posID,
                            b->m_posID});
        }
        return days;
    };
    Player::m_day = -1;
    auto first = runDays(5);
    EXPECT_EQ(Player::m_day, 29);
    for (auto* n : {a.get(), b.get(), elsewhere.get()}) {
        EXPECT_EQ(n->m_talkNum + n->m_sendGiftNum + n->m_specialInteractNum + n->m_askForSkillNum, 0);
        EXPECT_TRUE(n->m_dicSelNum.empty());
        EXPECT_EQ(n->m_askForSkillTotalNum, 7);
        EXPECT_EQ(n->m_favor, 7);
    }
    // A hidden NPC keeps its last m_posID and the runs record it, so leftovers from the first run
    // would show up in the second. m_day is not set back: this run covers days 30 to 59 and must
    // match through the seed alone.
    a->m_posID = b->m_posID = "";
    EXPECT_EQ(runDays(5), first);
    EXPECT_NE(runDays(6), first);

    // The daily values stay in their ranges and reach both ends.
    std::set<int> seenA, seenB;
    // Each of the 100 values of m_dayRandomB is expected about 30 times, so missing one is
    // practically impossible.
    for (int i = 0; i < 3000; ++i) {
        GlobalCtrl::RefreshOneDay();
        seenA.insert(Player::m_dayRandomA);
        seenB.insert(Player::m_dayRandomB);
        // Only two shown NPCs must differ; a hidden one may keep an old id that the other now
        // holds.
        if (a->m_isShow && b->m_isShow) {
            EXPECT_NE(a->m_posID, b->m_posID);
        }
    }
    // Ten distinct integers from 0 to 9 mean that no value in the range was left out; the same
    // reasoning covers 0 to 99 below.
    EXPECT_EQ(seenA.size(), 10u);
    EXPECT_EQ(*seenA.begin(), 0);
    EXPECT_EQ(*seenA.rbegin(), 9);
    EXPECT_EQ(seenB.size(), 100u);
    EXPECT_EQ(*seenB.begin(), 0);
    EXPECT_EQ(*seenB.rbegin(), 99);
}

TEST_F(DayTest, GetNavMeshPoint) {
    // When nothing is found the input comes back unchanged, so the results for this point are
    // compared exactly.
    const engine::Vector3 far{500, 3, 500};
    EXPECT_EQ(GlobalCtrl::GetNavMeshPoint(far, 10), far);  // no mesh at all

    engine::NavMeshInput input;
    // Centred at -0.5 with a height of 1, the box has its top at y = 0, the height the snapped
    // point must get. It reaches 10 from the origin in x and z, far from the point at 500.
    input.AddBox({0, -0.5f, 0}, {20, 1, 20}, {}, true);
    ASSERT_TRUE(engine::NavMesh::Build(input));
    engine::Vector3 snapped = GlobalCtrl::GetNavMeshPoint({2, 1.5f, 3}, 5);
    EXPECT_NEAR(snapped.x, 2, 0.3f);
    EXPECT_NEAR(snapped.y, 0, 0.3f);
    EXPECT_NEAR(snapped.z, 3, 0.3f);
    EXPECT_EQ(GlobalCtrl::GetNavMeshPoint(far, 10), far);                    // beyond maxDis
    EXPECT_EQ(GlobalCtrl::GetNavMeshPoint({2, 8, 3}, 5), (engine::Vector3{2, 8, 3}));  // 8 above, limit 5
}

}  // namespace
