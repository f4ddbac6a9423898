// The title checks over a fixture player: each threshold at its edge, the rewards and their
// order against the award, the storage worth, and an id the title table lacks.
#include <functional>

#include "game/content/Monster.h"
#include "game/player/PlayerFixture.h"
#include "game/story/GameTitle.h"

namespace {

// Drives the static checks of GameTitle against global player state and asserts what an award
// leaves behind: the held id, the tip, the log line, lives, money or items. A test starts from a
// new Warrior with 5 lives, no titles and a table of 24 plain titles, then sets the counters or
// records a check reads, calls the check and looks at the result. That state sits in statics of
// Player and GlobalCtrl, so a value set early in a test still holds further down unless it is set
// again.
class TitleTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        GlobalCtrl::m_dicTitle.clear();
        GlobalCtrl::m_dicMonster.clear();
        // i runs from 1 to 24, so the ids are GT1001 to GT1024. An id outside that range would be
        // awarded without a name.
        for (int i = 1; i <= 24; ++i) AddTitle("GT" + std::to_string(1000 + i));
        StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
        // These resets come after StartNewGame, so nothing it leaves in the titles, tips or log
        // can count in a test. The 5 lives are the base of the later sums.
        Player::m_listTitle.clear();
        Player::SetLife(5);
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        Player::m_listLog.clear();
    }
    static void AddTitle(const std::string& id) {
        auto t = std::make_shared<GameTitle>();
        t->m_id = id;
        // The three names differ, so the text of a tip shows which language it was built from.
        t->m_name.m_str = "称号" + id;
        t->m_name.m_strTc = "稱號" + id;
        t->m_name.m_strEn = "Title " + id;
        GlobalCtrl::m_dicTitle[id] = t;
    }
    static bool Has(const char* id) { return Player::HasTitle(id); }
    static void AddSpecial(const std::string& id, SpecialItemType type, int price = 0) {
        fx::AddSpecial(id);
        // The entry has to exist before its type and price can be set. The type decides whether an
        // item counts as a fish or a food for the record titles.
        GlobalCtrl::m_dicSpecialItem[id]->m_type = type;
        GlobalCtrl::m_dicSpecialItem[id]->m_price = price;
    }
    // Lives at the moment each award names a title the table lacks (the warning it logs).
    std::vector<int> LivesAtAward(const std::function<void()>& check) {
        // The table is not refilled afterwards, so later awards in the same test find no names
        // either.
        GlobalCtrl::m_dicTitle.clear();
        std::vector<int> at;
        // The lambda captures nothing and gets the vector through the self pointer. It adds one
        // entry per warning, so a one-element result also proves that there was a single award.
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                if (l == engine::LogLevel::Warning && m.find("title table") != std::string_view::npos)
                    static_cast<std::vector<int>*>(self)->push_back(Player::GetLife());
            },
            &at);
        check();
        // The sink holds a pointer to a local vector, so it must be taken off before this function
        // returns; a later warning would write through a dangling pointer.
        engine::SetLogSink(nullptr, nullptr);
        return at;
    }
};

TEST_F(TitleTest, AwardShowsALoggedTipOnce) {
    GlobalCtrl::m_language = Language::English;
    Player::m_harvestTime = 100;
    GameTitle::CheckFarmingKing();
    // The harvest count is still 100 here, so only the title already held can stop a second tip,
    // log line and life.
    GameTitle::CheckFarmingKing();
    EXPECT_EQ(Player::m_listTitle, std::vector<std::string>{"GT1002"});
    EXPECT_EQ(LastTip(), "Get Title <Title GT1002>");
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.size(), 1u);
    ASSERT_EQ(Player::m_listLog.size(), 1u);
    EXPECT_EQ(Player::m_listLog[0]->m_description, "Get Title <Title GT1002>");
    EXPECT_EQ(Player::GetLife(), 6) << "one life, once";
    GlobalCtrl::m_language = Language::Chinese;
    Player::m_workTime = 100;
    GameTitle::CheckWorker();
    EXPECT_EQ(LastTip(), "获得称号<称号GT1005>");
}

TEST_F(TitleTest, AnIdMissingFromTheTableIsStillHeldAndNamedByItsId) {
    GlobalCtrl::m_dicTitle.erase("GT1023");
    // Level 20 is the exact threshold, so the award is due and only the name lookup fails.
    Player::m_info.m_level = 20;
    GameTitle::CheckSenior();
    EXPECT_TRUE(Has("GT1023"));
    EXPECT_EQ(LastTip(), "获得称号<GT1023>");
    // A caller that pays after the title still pays.
    GlobalCtrl::m_dicTitle.erase("GT1024");
    // Starting from zero makes the final balance equal to the reward alone.
    Player::SetMoney(0);
    Player::m_dicKillNum["MON1034"] = 1;
    GameTitle::CheckHero();
    EXPECT_TRUE(Has("GT1024"));
    EXPECT_EQ(Player::GetMoney(), 1000000);
}

TEST_F(TitleTest, RewardsComeInTheirOrderAroundTheAward) {
    Player::m_careerLevel = CareerLevel::S;
    // The new game's 5 lives plus 3 give 8 at the moment of the award. Paying after the title
    // would record 5.
    EXPECT_EQ(LivesAtAward(GameTitle::CheckEmperorEngine), std::vector<int>{8}) << "3 lives, then the title";
    Player::SetLife(5);
    EXPECT_EQ(LivesAtAward(GameTitle::CheckFishKing), std::vector<int>{5}) << "no fish in the content: 0 >= 0";
    EXPECT_EQ(Player::GetLife(), 6) << "the title, then 1 life";
    Player::m_godTrailNum = 10;
    // The player holds 6 lives from the fish title, so 6 + 20 = 26 when the title comes.
    EXPECT_EQ(LivesAtAward(GameTitle::CheckTrailOfGod), std::vector<int>{26}) << "20 lives first";
    int limit = Player::m_strengthLimit;
    Player::m_canyonDefenceNum = 10;
    GameTitle::CheckDefenderOfZarn();
    // The count is still 10, so a check that ignored the held title would raise the limit by 100
    // in all.
    GameTitle::CheckDefenderOfZarn();
    EXPECT_EQ(Player::m_strengthLimit, limit + 50) << "raised once";
}

TEST_F(TitleTest, CountingThresholds) {
    struct Case {
        const char* title;
        std::function<void(int)> set;
        void (*check)();
        int below, at;
    } cases[] = {
        {"GT1002", [](int n) { Player::m_harvestTime = n; }, GameTitle::CheckFarmingKing, 99, 100},
        {"GT1003", [](int n) { Player::m_dragonSlayNum = n; }, GameTitle::CheckDragonSlayer, 99, 100},
        {"GT1005", [](int n) { Player::m_workTime = n; }, GameTitle::CheckWorker, 99, 100},
        {"GT1009", [](int n) { Player::m_forgeTime = n; }, GameTitle::CheckForgeMaster, 9, 10},
        {"GT1016", [](int n) { Player::m_godTrailNum = n; }, GameTitle::CheckTrailOfGod, 9, 10},
        {"GT1017", [](int n) { Player::m_canyonDefenceNum = n; }, GameTitle::CheckDefenderOfZarn, 9, 10},
        {"GT1023", [](int n) { Player::m_info.m_level = n; }, GameTitle::CheckSenior, 19, 20},
        {"GT1019", [](int n) { Player::m_careerLevel = (CareerLevel)n; }, GameTitle::CheckSeniorAdventurer, 3, 4},
    };
    // The cases share one player, so each uses a different title and its own counter. Both sides
    // of the edge are tried: 99 harvests give nothing, 100 give GT1002.
    for (const auto& c : cases) {
        c.set(c.below);
        c.check();
        EXPECT_FALSE(Has(c.title)) << c.title << " at " << c.below;
        c.set(c.at);
        c.check();
        EXPECT_TRUE(Has(c.title)) << c.title << " at " << c.at;
    }
}

TEST_F(TitleTest, CareerAndKillTitles) {
    // Level 60 is well past the threshold of 50, so the refusal can only come from the career.
    Player::m_info.m_level = 60;
    GameTitle::CheckSeniorSummoner();
    EXPECT_FALSE(Has("GT1018")) << "a Warrior";
    Player::m_career = PlayerCareer::Summoner;
    Player::m_info.m_level = 49;
    GameTitle::CheckSeniorSummoner();
    EXPECT_FALSE(Has("GT1018"));
    Player::m_info.m_level = 50;
    GameTitle::CheckSeniorSummoner();
    EXPECT_TRUE(Has("GT1018"));

    Player::m_dicKillNum["MON1001"] = 1;
    GameTitle::CheckTheWhite();
    EXPECT_FALSE(Has("GT1008")) << "not a Mage";
    // The kill recorded while the player was a Summoner still counts once the career changes.
    Player::m_career = PlayerCareer::Mage;
    GameTitle::CheckTheWhite();
    EXPECT_TRUE(Has("GT1008"));
    EXPECT_EQ(Player::GetItemNum("SI1085"), 1);

    // This check goes by the id passed in: DR1001 gives nothing and DR1032 gives the title.
    GameTitle::CheckZarn("DR1001");
    EXPECT_FALSE(Has("GT1011"));
    GameTitle::CheckZarn("DR1032");
    EXPECT_TRUE(Has("GT1011"));
}

TEST_F(TitleTest, RecordsAgainstTheContent) {
    AddSpecial("SI3001", SpecialItemType::Fish);
    AddSpecial("SI3002", SpecialItemType::Fish);
    AddSpecial("SI3003", SpecialItemType::Food);
    // One of two fish species is caught, so 1 < 2 refuses the title. The Food entry does not raise
    // the number needed.
    Player::m_listFishID = {"SI3001"};
    GameTitle::CheckFishKing();
    EXPECT_FALSE(Has("GT1001"));
    Player::m_listFishID.push_back("SI3002");
    GameTitle::CheckFishKing();
    EXPECT_TRUE(Has("GT1001"));
    AddSpecial("SI3004", SpecialItemType::Fish);
    GameTitle::CheckFishKing();
    EXPECT_TRUE(Has("GT1001")) << "a species added later takes nothing away";
    GameTitle::CheckGourmet();
    EXPECT_FALSE(Has("GT1006"));
    Player::m_listFoodID = {"SI3003"};
    GameTitle::CheckGourmet();
    EXPECT_TRUE(Has("GT1006"));

    auto m1 = std::make_shared<Monster>();
    m1->m_id = "MON2001";
    auto demon = std::make_shared<Monster>();
    demon->m_id = "MON2002";
    demon->m_isDemon = true;
    GlobalCtrl::m_dicMonster[m1->m_id] = m1;
    GlobalCtrl::m_dicMonster[demon->m_id] = demon;
    GameTitle::CheckAdventureKing();
    EXPECT_FALSE(Has("GT1010"));
    // The content has two monsters but one is a demon, so a single recorded id completes the list.
    Player::m_listMonster = {"MON2001"};
    int lives = Player::GetLife();
    GameTitle::CheckAdventureKing();
    EXPECT_TRUE(Has("GT1010")) << "demons do not count";
    EXPECT_EQ(Player::GetLife(), lives + 5);
}

// Hits are turned into a whole percentage by cutting the fraction: 699 of 1000 is 69.9%, taken as
// 69 and refused, while 700 gives 70. Rounding would award all four titles one hit too early.
TEST_F(TitleTest, ArcherPercentagesTruncate) {
    struct Case {
        const char* title;
        void (*check)();
        int index, shots, miss, hit;
    } cases[] = {
        {"GT1012", GameTitle::CheckArcherA, 0, 1000, 699, 700},
        {"GT1013", GameTitle::CheckArcherB, 1, 1500, 749, 750},
        {"GT1014", GameTitle::CheckArcherC, 2, 2000, 599, 600},
        {"GT1015", GameTitle::CheckSuperArcher, 2, 3000, 2399, 2400},
    };
    for (const auto& c : cases) {
        Player::m_manualShootNum = c.shots;
        Player::m_manualHitNum[c.index] = c.miss;
        c.check();
        EXPECT_FALSE(Has(c.title)) << c.title << " " << c.miss << "/" << c.shots;
        Player::m_manualHitNum[c.index] = c.hit;
        // The last two cases share index 2. The 600 hits left by GT1014 are overwritten before
        // GT1015 is checked with 2399 of 3000, or 79.97%.
        c.check();
        EXPECT_TRUE(Has(c.title)) << c.title << " " << c.hit << "/" << c.shots;
    }
}

TEST_F(TitleTest, BossKillers) {
    struct Case {
        const char* title;
        void (*check)(const std::string&, float);
        const char* boss;
    } bosses[] = {
        {"GT1020", GameTitle::CheckBalrogKiller, "MON1001"},
        {"GT1021", GameTitle::CheckPitLordKiller, "MON1161"},
        {"GT1022", GameTitle::CheckDeathAngleKiller, "MON1044"},
    };
    for (const auto& b : bosses) {
        // The time is good here, so the difficulty alone refuses. The next call has an allowed
        // difficulty but exactly 650 seconds, which shows that the limit is strict.
        Player::m_difficulty = GameDifficulty::VeryEasy;
        b.check(b.boss, 649.9f);
        EXPECT_FALSE(Has(b.title)) << b.title << " on Very Easy";
        Player::m_difficulty = GameDifficulty::Easy;
        b.check(b.boss, 650.0f);
        EXPECT_FALSE(Has(b.title)) << b.title << " at 650 s";
        b.check("MON1034", 10.0f);
        EXPECT_FALSE(Has(b.title)) << b.title << " another boss";
        // The count is read again for each boss, because the items from earlier rounds stay in the
        // bag.
        int stones = Player::GetItemNum("SI1085");
        b.check(b.boss, 649.9f);
        EXPECT_TRUE(Has(b.title)) << b.title;
        EXPECT_EQ(Player::GetItemNum("SI1085"), stones + 1);
    }
}

TEST_F(TitleTest, StorageWorthMustPass99999) {
    AddSpecial("SI3010", SpecialItemType::None, 1);
    fx::AddEquipment("EQ3001", EquipType::Weapon)->m_price = 90000;
    GlobalCtrl::m_dicDrug["DR1001"]->m_price = 9000;
    GlobalCtrl::m_dicEnhanceMaterial["EM1012"]->m_price = 990;
    auto box = std::make_shared<StorageBox>();
    box->m_bagWeapon[0] = EquipmentObject::GetOneID("EQ3001");
    box->m_bagDrug[3] = "DR1001";
    box->m_bagEnhanceMaterial[24] = "EM1012";
    box->m_bagDrug[5] = "DR9999";  // names no potion: worth nothing
    box->m_bagSpecialItem[10] = BagItem::GetOne("SI3010", 9);
    Player::m_dicStorageBox["B1"] = box;
    // 90000 + 9000 + 990 + 9 × 1 = 99999, with DR9999 adding nothing. The pieces lie in different
    // bags and slots, so a skipped bag or slot would lower the sum.
    EXPECT_EQ(GameTitle::GetStorageWorth(INT64_MAX), 99999);
    GameTitle::CheckCollector();
    EXPECT_FALSE(Has("GT1007"));
    auto second = std::make_shared<StorageBox>();
    // One more item at price 1 lifts the total to 100000. Neither box passes the limit alone, so
    // the check must add them up.
    second->m_bagSpecialItem[0] = BagItem::GetOne("SI3010", 1);
    Player::m_dicStorageBox["B2"] = second;
    GameTitle::CheckCollector();
    EXPECT_TRUE(Has("GT1007")) << "100000 over two boxes";
}

}  // namespace
