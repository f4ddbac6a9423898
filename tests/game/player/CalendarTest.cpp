/*
 * Covers what depends on the passing of days, along with missions, random rolls, quitting and
 * small saved records. The day counter drives dates, seasons and festivals, and UpdateOneDay moves
 * deadlines and cool-downs forward. The suite uses the plain player fixture under another name, so
 * cases that need bags or a career start a new game themselves. Missions must be built through the
 * Mission helper before a MissionObject is made from them.
 */
#include "PlayerFixture.h"
#include "game/content/NPC.h"
#include "game/player/TransferInfo.h"
#include "game/world/FarmObject.h"

using Calendar = PlayerTest;

// Days count from 0 at 1 January 600, with 30-day months and 360-day years. Day 404 is 360 + 44,
// and 44 is one month plus 14 days, so it reads 15 February 601. Day -1 gives day 0 of month 1,
// which matches division that truncates toward zero. Days 269 and 270 check the border between
// autumn and winter, and 359 and 360 that between years.
TEST_F(Calendar, DatesSeasonsAndFestivals) {
    struct Case {
        int day;
        int year, month, dayOfMonth;
        GameSeason season;
        const char* festival;
        const char* zh;
        const char* en;
    };
    const Case cases[] = {
        {-1, 600, 1, 0, GameSeason::Spring, "", "600年1月0日", "0 / 1 / 600"},
        {0, 600, 1, 1, GameSeason::Spring, "", "600年1月1日", "1 / 1 / 600"},
        {9, 600, 1, 10, GameSeason::Spring, "幸运日", "600年1月10日", "10 / 1 / 600"},
        {44, 600, 2, 15, GameSeason::Spring, "魔石日", "600年2月15日", "15 / 2 / 600"},
        {105, 600, 4, 16, GameSeason::Summer, "友谊日", "600年4月16日", "16 / 4 / 600"},
        {137, 600, 5, 18, GameSeason::Summer, "购物日", "600年5月18日", "18 / 5 / 600"},
        {212, 600, 8, 3, GameSeason::Autumn, "扎恩日", "600年8月3日", "3 / 8 / 600"},
        {217, 600, 8, 8, GameSeason::Autumn, "", "600年8月8日", "8 / 8 / 600"},
        {227, 600, 8, 18, GameSeason::Autumn, "购物日", "600年8月18日", "18 / 8 / 600"},
        {269, 600, 9, 30, GameSeason::Autumn, "", "600年9月30日", "30 / 9 / 600"},
        {270, 600, 10, 1, GameSeason::Winter, "", "600年10月1日", "1 / 10 / 600"},
        {359, 600, 12, 30, GameSeason::Winter, "", "600年12月30日", "30 / 12 / 600"},
        {360, 601, 1, 1, GameSeason::Spring, "", "601年1月1日", "1 / 1 / 601"},
        {404, 601, 2, 15, GameSeason::Spring, "魔石日", "601年2月15日", "15 / 2 / 601"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        Player::m_day = c.day;
        GlobalCtrl::m_language = Language::Chinese;
        EXPECT_EQ(Player::GetCurrentYear(), c.year);
        EXPECT_EQ(Player::GetCurrentMonth(), c.month);
        EXPECT_EQ(Player::GetCurrentDay(), c.dayOfMonth);
        EXPECT_EQ(Player::GetCurrentSeason(), c.season);
        EXPECT_EQ(Player::GetCurrentDate(), c.zh);
        GlobalCtrl::m_language = Language::ChineseTc;
        // Passing the day explicitly must give the same text as reading the current day, and both
        // Chinese settings share one date format.
        EXPECT_EQ(Player::GetCurrentDate(c.day), c.zh);
        // Festival labels are Simplified Chinese in every language.
        GlobalCtrl::m_language = Language::English;
        EXPECT_EQ(Player::GetCurrentDate(), c.en);
        EXPECT_EQ(Player::GetCurrentFestival(), c.festival);
    }
}

// True forces the Chinese name whatever the language is; false follows the language setting. Day
// 300 falls in month 11 and day 100 in month 4.
TEST_F(Calendar, SeasonNames) {
    Player::m_day = 300;
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(Player::GetCurrentSeason(false), "Winter");
    EXPECT_EQ(Player::GetCurrentSeason(true), "冬");
    GlobalCtrl::m_language = Language::ChineseTc;
    EXPECT_EQ(Player::GetCurrentSeason(false), "冬");
    Player::m_day = 100;
    EXPECT_EQ(Player::GetCurrentSeason(false), "夏");
}

namespace {
// Builds a gathering mission and registers it under its id, replacing an earlier one with the same
// id. It also registers the two NPCs if they are absent, so repeated calls keep the existing ones.
std::shared_ptr<GameMission> Mission(const std::string& id, int cd, int timeLimit = 5) {
    auto m = std::make_shared<GameMission>();
    m->m_id = id;
    m->m_cd = cd;
    m->m_timeLimit = timeLimit;
    m->m_type = GameMissionType::Common;
    m->m_listGather = {"SI1054/1/1"};
    GlobalCtrl::m_dicMission[id] = m;
    // The clients the tests name.
    for (const char* npcID : {"NPC1", "NPC2"})
        if (!GlobalCtrl::m_dicNPC.count(npcID)) {
            auto npc = std::make_shared<NPC>();
            npc->m_id = npcID;
            GlobalCtrl::m_dicNPC[npcID] = npc;
        }
    return m;
}
}  // namespace

// The first mission has one day left and the second has two, so each tick fails exactly one of
// them. Both use a cool-down of 3, which lets the order of steps inside a tick show in the result.
TEST_F(Calendar, DailyTickFailsMissionsAndCountsDown) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    auto lastDay = MissionObject::GetOne(Mission("MI1", 3, 1), "NPC1");
    auto later = MissionObject::GetOne(Mission("MI2", 3, 2), "NPC1");
    Player::m_listMissionObject = {lastDay, later};
    Player::m_listNewMission = {"MI1", "MI2"};
    Player::m_dicMissionCD["MI9"] = 1;
    Player::m_dicSkillTrainCD["SK1001"] = 2;
    Player::m_listTriggerDayOnce = {"TR1"};
    auto farm = std::make_shared<FarmObject>();
    Player::m_dicFarmObject["F1"] = farm;

    Player::UpdateOneDay();
    EXPECT_TRUE(Player::m_listTriggerDayOnce.empty());
    ASSERT_EQ(Player::m_listMissionObject.size(), 1u);
    EXPECT_EQ(Player::m_listMissionObject[0], later);
    EXPECT_EQ(later->m_leftDay, 1);
    EXPECT_EQ(Player::m_listNewMission, std::vector<std::string>{"MI2"});
    // The failed mission's cool-down is recorded, then counts down with the others.
    EXPECT_EQ(Player::m_dicMissionCD.count("MI9"), 0u);
    // Failing stores 3 and the same tick lowers it to 2, so failures must be handled before the
    // cool-downs are counted down. MI9 went from 1 to 0 and its entry was removed instead of being
    // kept at zero.
    EXPECT_EQ(Player::m_dicMissionCD.at("MI1"), 2);
    EXPECT_EQ(Player::m_dicSkillTrainCD.at("SK1001"), 1);
    // A failed mission object goes back to the pool. The test's own shared pointer keeps it
    // comparable after it has left the player's list.
    EXPECT_NE(std::find(MissionObject::m_listPool.begin(), MissionObject::m_listPool.end(), lastDay),
              MissionObject::m_listPool.end());

    Player::UpdateOneDay();
    EXPECT_TRUE(Player::m_listMissionObject.empty());
    EXPECT_TRUE(Player::m_dicSkillTrainCD.empty());
    EXPECT_EQ(Player::m_dicMissionCD.at("MI2"), 2);
}

// Each call hands in at most one mission, taken in list order, and only for the current NPC. Two
// missions want the same two items, so the delivery for the first must leave nothing that could
// also pay for the second.
TEST_F(Calendar, MissionsAreHandedInOneAtATime) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    auto a = MissionObject::GetOne(Mission("MI1", 4), "NPC1");
    auto b = MissionObject::GetOne(Mission("MI2", 6), "NPC1");
    auto other = MissionObject::GetOne(Mission("MI3", 1), "NPC2");
    // The braces copy shared pointers, not missions, so these changes reach the objects stored in
    // the player's list.
    for (auto& m : {a, b, other}) {
        m->m_itemID = "SI1054";
        m->m_targetNum = 2;
    }
    Player::m_listMissionObject = {a, b, other};
    Player::m_curNPC = "NPC1";
    EXPECT_FALSE(Player::CheckMissionComplete());  // nothing gathered yet
    Player::AddItemToBag("SI1054", false);
    Player::AddItemToBag("SI1054", false);

    EXPECT_TRUE(Player::CheckMissionComplete());
    // The full cool-down of 4 is stored here, because no day passes between the hand-in and the
    // check.
    EXPECT_EQ(Player::m_dicMissionCD.at("MI1"), 4);
    EXPECT_EQ(Player::m_listMissionObject.size(), 2u);
    EXPECT_EQ(Player::GetItemNum("SI1054"), 0) << "the hand-in took what it delivered";
    EXPECT_FALSE(Player::CheckMissionComplete());
    Player::AddItemToBag("SI1054", false);
    Player::AddItemToBag("SI1054", false);
    EXPECT_TRUE(Player::CheckMissionComplete());
    EXPECT_EQ(Player::m_dicMissionCD.at("MI2"), 6);
    EXPECT_FALSE(Player::CheckMissionComplete());  // the third belongs to another NPC
    EXPECT_EQ(Player::m_listMissionObject, std::vector<std::shared_ptr<MissionObject>>{other});
}

// An unknown conversation id does not block the hand-in: the call still returns true and the
// problem shows up as a tip.
TEST_F(Calendar, HandInShowsAMissingConversationAsAnError) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    auto m = Mission("MI1", 1);
    m->m_conversationID = "CV404";
    auto mo = MissionObject::GetOne(m, "NPC1");
    mo->m_targetNum = 0;
    Player::m_listMissionObject = {mo};
    Player::m_curNPC = "NPC1";
    EXPECT_TRUE(Player::CheckMissionComplete());  // no target: complete at once
    EXPECT_EQ(LastTip(), "错误：对话ID<CV404>不存在");
}

// SI1085 in slot 1 is the item a revive consumes. The other special item in slot 0 stays, and a
// second call finds nothing to use and returns false.
TEST_F(Calendar, ReviveStoneIsUsedOnce) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    Player::AddItemToBag("SI1054", false);
    Player::AddItemToBag("SI1085", false);
    EXPECT_TRUE(Player::CheckRevive());
    EXPECT_EQ(Player::m_bagSpecialItem[1], nullptr);
    EXPECT_NE(Player::m_bagSpecialItem[0], nullptr);
    EXPECT_FALSE(Player::CheckRevive());
}

// The two-argument form takes a base and a width, not a minimum and a maximum: with (5, 10) the
// queued 0, 1 and 0.5 give 5, 15 and 10. The one-argument form draws from the second queue, so the
// roll of 7 in between does not disturb the first.
TEST_F(Calendar, RandomQueuesAreWidthsAndStayApart) {
    Player::m_listRandomVal = {0, 1, 0.5f};
    Player::m_listRandomVal2 = {1};
    EXPECT_EQ(Player::GetRandomVal(5, 10), 5);
    EXPECT_EQ(Player::GetRandomVal(7), 7);  // the second queue
    EXPECT_EQ(Player::GetRandomVal(5, 10), 15);
    EXPECT_EQ(Player::GetRandomVal(5, 10), 10);
    // An empty queue refills with 100 values in [0, 1].
    Player::GetRandomVal(0, 100);
    // The refill adds 100 values and the call that caused it uses one, which leaves 99.
    EXPECT_EQ(Player::m_listRandomVal.size(), 99u);
    for (float v : Player::m_listRandomVal) ASSERT_TRUE(v >= 0 && v <= 1);
    // A saved bad value still gives an int.
    Player::m_listRandomVal = {std::nanf(""), 1e30f};
    // Converting NaN or an out-of-range float to int is undefined in C++, so such values need
    // handling before the cast. NaN becomes 0, and 1e30 times 100 is held at the largest int.
    EXPECT_EQ(Player::GetRandomVal(0, 100), 0);
    EXPECT_EQ(Player::GetRandomVal(0, 100), 2147483647);

    // Refilling a queue takes nothing from the engine generator, and the queue seed repeats.
    auto run = [] {
        engine::Random::Seed(42);
        Player::SeedRandomQueues(7);
        // Without this, the second run would take the next of the 99 values left by the first and
        // the seed would have no effect on the roll.
        Player::m_listRandomVal.clear();
        int roll = Player::GetRandomVal(0, 1000);
        return std::make_pair(roll, engine::Random::Next());
    };
    auto first = run();
    auto second = run();
    EXPECT_EQ(first, second);
    // Reseeding and drawing straight away gives the engine's first value. It equals the one drawn
    // after a refill, which shows that the refill did not advance the engine generator.
    engine::Random::Seed(42);
    EXPECT_EQ(first.second, engine::Random::Next());
}

// A refused save must not stop the cleanup. The hero is deactivated and moved down to y = -600,
// the player's references to hero and place are cleared, chests leave the world list, and a scene
// load is left pending.
TEST_F(Calendar, QuitToStartMenuRecyclesThePlace) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    CountingHero* hero = MakeHero();
    // A field: the city save is refused with its tip, and the quitting goes on.
    auto field = std::make_shared<GamePlace>();
    field->m_type = PlaceType::Field;
    Player::m_curPlace = field;
    BoxCtrl* chest = BoxCtrl::GetOne("SI1054");
    ASSERT_EQ(GlobalCtrl::m_listBoxCtrl.size(), 1u);

    Player::QuitToStartMenu(true);
    EXPECT_EQ(LastTip(), "错误：不能在副本里保存");
    EXPECT_FALSE(hero->object()->activeSelf());
    EXPECT_EQ(hero->transform().position().y, -600);
    EXPECT_FALSE(Player::m_playerCtrl);
    EXPECT_EQ(Player::m_curPlace, nullptr);
    EXPECT_FALSE(chest->object()->activeSelf());
    EXPECT_TRUE(GlobalCtrl::m_listBoxCtrl.empty());
    EXPECT_TRUE(engine::SceneManager::IsLoadPending());
    // The recycled chest is reused.
    EXPECT_EQ(BoxCtrl::GetOne("SI1085"), chest);
}

// Both records go into one buffer, so they must be read in the order they were written. Zero bytes
// remaining proves that each reader consumes exactly what its writer produced.
TEST_F(Calendar, TeleportPointsAndDiaryEntriesAreRecords) {
    TransferInfo t{"门口", {1.5f, -2, 3}};
    BinaryWriter w;
    t.WriteToBinary(w);
    GameLog* log = GameLog::GetOne();
    log->m_day = 12;
    log->m_date = "600年1月13日";
    log->m_description = "获得<剑>";
    log->WriteToBinary(w);
    BinaryReader r(w.bytes());
    TransferInfo back;
    back.ReadFromBinary(r, 202402200);
    // The first log has not been recycled yet, so this is a different object and the values
    // compared below come from the buffer.
    GameLog* logBack = GameLog::GetOne();
    logBack->ReadFromBinary(r, 202402200);
    EXPECT_EQ(back.m_name, "门口");
    EXPECT_EQ(back.m_pos.y, -2);
    EXPECT_EQ(logBack->m_day, 12);
    EXPECT_EQ(logBack->m_description, "获得<剑>");
    EXPECT_EQ(r.remaining(), 0u);
    log->Recycle();
    log->Recycle();  // once only
    EXPECT_EQ(GameLog::GetOne(), log);
    // Had the double recycle queued the log twice, this second request would return it again and
    // two owners would share one entry.
    EXPECT_NE(GameLog::GetOne(), log);
}
