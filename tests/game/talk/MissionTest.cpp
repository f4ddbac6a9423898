// Missions without the screens: the daily offers and their order, who may offer what,
// acceptance, the texts with their placeholders, progress, the hand-in and the failure,
// the timing of failing and of becoming eligible again, and the offers in the career file.
#include <algorithm>
#include <set>

#include "engine/core/Binary.h"
#include "engine/core/Random.h"
#include "game/content/GoodsItem.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"
#include "game/story/StoryError.h"
#include "game/story/StoryFixture.h"

// Gives each test three NPCs, one item to gather and empty mission lists. The missions, offers and
// cool-downs are static, so they are cleared both before and after a test.
class MissionTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        ClearMissions();
        AddNPC("NPCA", NPCGender::Female);
        AddNPC("NPCB", NPCGender::Male);
        AddNPC("NPCC", NPCGender::Male);
        auto herb = std::make_shared<SpecialItem>();
        herb->m_id = "SI9001";
        herb->m_name.m_str = "草药", herb->m_name.m_strTc = "草藥", herb->m_name.m_strEn = "Herb";
        GlobalCtrl::m_dicSpecialItem["SI9001"] = herb;
    }
    // Clears the missions before the base class takes down its own part, the reverse of the order
    // in SetUp.
    void TearDown() override {
        ClearMissions();
        StoryTest::TearDown();
    }
    // Recycles the offers while the list still holds them, then empties the mission table as well
    // as the hero's missions and cool-downs. Tests also call it midway to begin again, and must
    // then add their missions anew.
    static void ClearMissions() {
        for (auto& mo : GameMission::m_listRandomMission) mo->Recycle();
        GameMission::m_listRandomMission.clear();
        GameMission::m_listRandomClientID.clear();
        GameMission::m_listNPCMission.clear();
        GameMission::m_listAdventureMission.clear();
        GlobalCtrl::m_dicMission.clear();
        Player::m_listMissionObject.clear();
        Player::m_dicMissionCD.clear();
        Player::m_listNewMission.clear();
    }
    // Registers a mission in the table and in the one list, NPC or adventure, that the daily
    // refresh draws from. Levels count up from 0 for E, so 2 is C and 4 is A. Both default targets
    // have equal ends, two kills or three herbs, which keeps the drawn number fixed unless a test
    // widens the range.
    static std::shared_ptr<GameMission> AddMission(const std::string& id, GameMissionType type, int level,
                                                   std::vector<std::string> clients) {
        auto m = std::make_shared<GameMission>();
        m->m_id = id;
        m->m_name.m_str = m->m_name.m_strTc = m->m_name.m_strEn = id;
        m->m_type = type;
        m->m_level = (CareerLevel)level;
        m->m_listClient = std::move(clients);
        m->m_timeLimit = 3;
        m->m_cd = 2;
        if (type == GameMissionType::AdventureKill) m->m_listKill = {"MON1"}, m->m_killNum = {2, 2};
        else m->m_listGather = {"SI9001/3/3"};
        GlobalCtrl::m_dicMission[id] = m;
        (type == GameMissionType::Common ? GameMission::m_listNPCMission : GameMission::m_listAdventureMission).push_back(m);
        return m;
    }
    // The offers as "id@client", in order.
    static std::string Offers() {
        std::string s;
        for (const auto& mo : GameMission::m_listRandomMission)
            s += (s.empty() ? "" : " ") + mo->m_mission->m_id + "@" + mo->m_clientID;
        return s;
    }
    // The @ is part of the search so that MS1 does not match an offer of MS10.
    static bool Offered(const std::string& id) { return Offers().find(id + "@") != std::string::npos; }
    // Accepts the offer of the given mission, or returns null if it is not offered. It must return
    // straight after AcceptOffer, which removes entries from the list this loop is walking.
    static std::shared_ptr<MissionObject> Take(const std::string& id) {
        for (const auto& offer : GameMission::m_listRandomMission)
            if (offer->m_mission->m_id == id) {
                std::shared_ptr<MissionObject> mo = offer;  // the list changes under the loop
                GameMission::AcceptOffer(mo);
                return mo;
            }
        return nullptr;
    }
};

TEST_F(MissionTest, OneAdventureMissionALevelIsOfferedHighestLevelFirst) {
    for (const char* id : {"MSC1", "MSC2", "MSC3"}) AddMission(id, GameMissionType::AdventureKill, 2, {"NPCA"});
    AddMission("MSA", GameMissionType::AdventureGather, 4, {"NPCA"});
    AddMission("MSE", GameMissionType::AdventureKill, 0, {"NPCB"});
    std::set<std::string> seenC;
    // If the three C missions are equally likely, the chance that one of them is missed in all 40
    // days is about 3 * (2/3)^40, less than one in a million.
    for (int day = 0; day < 40; ++day) {
        GameMission::RefreshRandomMission();
        ASSERT_EQ(GameMission::m_listRandomMission.size(), 3u) << Offers();
        EXPECT_EQ(GameMission::m_listRandomMission[0]->m_mission->m_id, "MSA") << "the A offer comes first";
        const std::string c = GameMission::m_listRandomMission[1]->m_mission->m_id;
        // rfind from position 0 tests whether the id starts with MSC.
        EXPECT_EQ(c.rfind("MSC", 0), 0u) << Offers();
        seenC.insert(c);
        EXPECT_EQ(GameMission::m_listRandomMission[2]->m_mission->m_id, "MSE");
    }
    EXPECT_EQ(seenC.size(), 3u) << "the C offer is drawn among all three";
    // NPCA has two offers but is listed once, in the order in which the clients first appear.
    EXPECT_EQ(GameMission::m_listRandomClientID, (std::vector<std::string>{"NPCA", "NPCB"}));
}

TEST_F(MissionTest, AcceptingOneOfAnNPCsOffersTakesAllItsOffersAwayForTheDay) {
    AddMission("MS1", GameMissionType::AdventureKill, 1, {"NPCA"});
    AddMission("MS2", GameMissionType::AdventureGather, 3, {"NPCA"});
    AddMission("MS3", GameMissionType::Common, 0, {"NPCA"});
    AddMission("MS4", GameMissionType::Common, 0, {"NPCB"});
    GameMission::RefreshRandomMission();
    // The adventures come first, level 3 before level 1, followed by the NPC missions in the order
    // they were added.
    EXPECT_EQ(Offers(), "MS2@NPCA MS1@NPCA MS3@NPCA MS4@NPCB");
    auto mo = Take("MS1");
    ASSERT_TRUE(mo);
    // Taking MS1 also removes MS2 and MS3, because they have the same client.
    EXPECT_EQ(Offers(), "MS4@NPCB");
    EXPECT_EQ(GameMission::m_listRandomClientID, std::vector<std::string>{"NPCB"});
    EXPECT_EQ(Player::m_listMissionObject, std::vector<std::shared_ptr<MissionObject>>{mo});
    EXPECT_EQ(Player::m_listNewMission, std::vector<std::string>{"MS1"});

    // Next day NPCA is busy: neither its NPC mission nor adventures it posts are offered,
    // nor the accepted mission itself.
    AddMission("MS5", GameMissionType::AdventureKill, 5, {"NPCA"});
    GameMission::RefreshRandomMission();
    EXPECT_EQ(Offers(), "MS4@NPCB");
}

TEST_F(MissionTest, AnNPCMissionNeedsARelationshipOfMinusTenAndNoCoolDown) {
    AddMission("MS1", GameMissionType::Common, 0, {"NPCA"});
    auto npc = GlobalCtrl::m_dicNPC["NPCA"];
    // The relationship falls as disfavour rises: 11 makes -11, one too low, and 10 makes -10,
    // which is just enough.
    for (auto [disfavor, offered] : {std::pair{11, false}, {10, true}}) {
        npc->m_disfavor = disfavor;
        GameMission::RefreshRandomMission();
        EXPECT_EQ(Offered("MS1"), offered) << "relationship " << -disfavor;
    }
    // One remaining day is enough to hold the mission back. The cool-down is removed again below,
    // so that the failing condition is the only thing left to stop the offer.
    Player::m_dicMissionCD["MS1"] = 1;
    GameMission::RefreshRandomMission();
    EXPECT_FALSE(Offered("MS1")) << "cooling down";
    Player::m_dicMissionCD.clear();
    GlobalCtrl::m_dicMission["MS1"]->m_listCondition = {"0/玩家金币/</0"};
    GameMission::RefreshRandomMission();
    EXPECT_FALSE(Offered("MS1")) << "its conditions fail";
}

TEST_F(MissionTest, ABrokenMissionOrAClientNoNPCHasIsPassedByAndTheRefreshFinishes) {
    AddMission("MS1", GameMissionType::Common, 0, {"NPCX"});
    AddMission("MS2", GameMissionType::AdventureKill, 1, {"NPCX"});
    // The client is known here, but the gather entry has no readable number, so no target can be
    // drawn. MS4 below has neither a client nor anything to gather.
    AddMission("MS3", GameMissionType::Common, 0, {"NPCA"})->m_listGather = {"SI9001/x"};
    AddMission("MS4", GameMissionType::AdventureGather, 2, {})->m_listGather.clear();
    // One of its two clients is unknown. The other is still used, so the offer must name NPCB
    // whichever way the client is drawn.
    AddMission("MS5", GameMissionType::Common, 0, {"NPCX", "NPCB"});
    GameMission::RefreshRandomMission();
    EXPECT_EQ(Offers(), "MS5@NPCB");
    EXPECT_TRUE(TakeTips().empty());
}

TEST_F(MissionTest, TextsFillTheirPlaceholdersAndTheDescriptionSumsUpThePay) {
    auto m = AddMission("MS1", GameMissionType::Common, 2, {"NPCA"});
    m->m_name.m_strEn = "TALK to NPCNAME";
    // TARGETNUM itself begins with TA. If the pronoun were filled in first, the text would become
    // "herRGETNUM" and the number would find no place.
    m->m_dialog.m_strEn = "Bring TA TARGETNUM ITEMNAME.";
    m->m_description.m_strEn = "NPCNAME needs ITEMNAME.";
    m->m_money = 300;
    m->m_listReward = {"SI9001/1/1"};
    // Set before the refresh because the target number is drawn when the offer is made; both ends
    // are 12, so the text is known in advance.
    m->m_listGather = {"SI9001/12/12"};
    GlobalCtrl::m_language = Language::English;
    GameMission::RefreshRandomMission();
    ASSERT_EQ(GameMission::m_listRandomMission.size(), 1u);
    const auto& mo = GameMission::m_listRandomMission[0];
    EXPECT_EQ(mo->GetName(), "herLK to NPC NPCA") << "TA inside a longer word too";
    EXPECT_EQ(mo->GetDialog(), "Bring her 12 Herb.") << "the number before the pronoun";
    EXPECT_EQ(mo->GetDescription(), "NPC NPCA needs Herb.\n[C-level mission] [$300] [Other rewards]");
    // The score and the language change after the offer exists, and the next description shows
    // both, so the text is built at each call and not stored with the offer.
    m->m_score = 20;
    GlobalCtrl::m_language = Language::ChineseTc;
    m->m_description.m_strTc = "NPCNAME";
    EXPECT_EQ(mo->GetDescription(), "人NPCA\n[C級任務] [$300] [20冒險分] [其它獎勵]");
    // The name in this language is just "MS1", with no placeholder in it, yet GetName still
    // throws: the client must exist even when the text does not mention it.
    mo->m_clientID = "NPCX";
    EXPECT_THROW(mo->GetName(), StoryError);
}

TEST_F(MissionTest, ProgressCountsEveryStackAndTheHandInTakesAcrossStacks) {
    auto m = AddMission("MS1", GameMissionType::Common, 0, {"NPCA"});
    m->m_listGather = {"SI9001/5/5"};
    m->m_money = 50;
    m->m_relationship = 4;
    GameMission::RefreshRandomMission();
    auto mo = Take("MS1");
    // Three herbs in one slot and four in another make 7 against a target of 5. The hand-in
    // empties slot 3, takes two more from slot 7 and leaves 2.
    Player::m_bagSpecialItem[3] = BagItem::GetOne("SI9001", 3);
    EXPECT_EQ(mo->GetProgressStr(), "3/5");
    EXPECT_FALSE(mo->IsComplete());
    Player::m_bagSpecialItem[7] = BagItem::GetOne("SI9001", 4);
    EXPECT_EQ(mo->GetProgressStr(), "完成");
    ASSERT_TRUE(mo->IsComplete());
    // The hero's starting money is not set by this test, so the pay is checked as a difference.
    const int money = Player::GetMoney();
    // A hand-in is made to the client, so the current NPC has to be NPCA before the check is
    // called.
    Player::m_curNPC = "NPCA";
    ASSERT_TRUE(Player::CheckMissionComplete());
    EXPECT_EQ(Player::GetItemNum("SI9001"), 2) << "five taken from the two stacks";
    EXPECT_EQ(Player::m_bagSpecialItem[3], nullptr);
    EXPECT_EQ(Player::GetMoney(), money + 50);
    EXPECT_EQ(GlobalCtrl::m_dicNPC["NPCA"]->m_favor, 4);
    // The tips are joined with a bar in the order they were raised: the mission, the relationship,
    // then the money.
    EXPECT_EQ(TakeTips(), "<MS1>任务完成|人NPCA对你的关系提高4点|获得$50");
    EXPECT_TRUE(Player::m_listMissionObject.empty());
    // The cool-down starts at the hand-in with the mission's m_cd, which AddMission sets to 2.
    EXPECT_EQ(Player::m_dicMissionCD["MS1"], 2);
}

TEST_F(MissionTest, AHuntGoesOnCountingPastItsTargetAndAGatherOfGearCountsEveryBag) {
    auto hunt = AddMission("MS1", GameMissionType::AdventureKill, 0, {"NPCA"});
    hunt->m_killNum = {2, 2};
    GameMission::RefreshRandomMission();
    auto mo = Take("MS1");
    // MON9 is not on the kill list and adds nothing, so four kills count as 3. That is past the
    // target of 2, and the progress then reads as finished instead of 3/2.
    for (const char* id : {"MON1", "MON9", "MON1", "MON1"}) mo->CheckKillNum(id);
    EXPECT_EQ(mo->m_curKillNum, 3);
    EXPECT_EQ(mo->GetProgressStr(), "完成");
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(mo->GetProgressStr(), "Finished");

    // Built by hand without an offer, so the client, the item and the target must all be filled in
    // here before the progress can be asked for.
    auto gear = std::make_shared<MissionObject>();
    gear->m_mission = AddMission("MS2", GameMissionType::AdventureGather, 0, {"NPCA"});
    gear->m_clientID = "NPCA";
    gear->m_itemID = "EQ1082";
    gear->m_targetNum = 2;
    // The three rings lie in slots with gaps between them, so counting has to look beyond the
    // first empty slot. Finishing takes the target of two and leaves one.
    Player::m_bagRings[0] = EquipmentObject::GetOneID("EQ1082");
    Player::m_bagRings[9] = EquipmentObject::GetOneID("EQ1082");
    Player::m_bagRings[10] = EquipmentObject::GetOneID("EQ1082");
    EXPECT_TRUE(gear->IsComplete());
    gear->ExecuteFinish();
    EXPECT_EQ(Player::GetItemNum("EQ1082"), 1);
}

TEST_F(MissionTest, FailingCostsFiveDisfavourOrTenAdventureScore) {
    auto npcM = AddMission("MS1", GameMissionType::Common, 0, {"NPCA"});
    auto advM = AddMission("MS2", GameMissionType::AdventureKill, 0, {"NPCB"});
    auto npc = GlobalCtrl::m_dicNPC["NPCA"];
    // 98 and 5 would make 103, but disfavour stops at 100. The tip still names the full 5.
    npc->m_disfavor = 98;
    auto mo = std::make_shared<MissionObject>();
    mo->m_mission = npcM, mo->m_clientID = "NPCA", mo->m_itemID = "SI9001";
    mo->ExecuteFail();
    EXPECT_EQ(npc->m_disfavor, 100);
    EXPECT_EQ(TakeTips(), "<MS1>任务未完成，人NPCA对你的关系下降5点") << "5 even where it stops at 100";
    // A score of 4 less 10 stops at 0, while the tip again names the whole penalty.
    Player::m_adventureScore = 4;
    mo->m_mission = advM, mo->m_clientID = "NPCB";
    mo->ExecuteFail();
    EXPECT_EQ(Player::m_adventureScore, 0);
    EXPECT_EQ(TakeTips(), "<MS2>任务未完成，冒险分 -10");
    // GetName throws for such a client, but ExecuteFail must not, since it runs within the daily
    // refresh.
    mo->m_mission = npcM, mo->m_clientID = "NPCX";
    mo->ExecuteFail();  // a client no NPC has: no penalty, and the tick goes on
    EXPECT_EQ(TakeTips(), "");
}

// Counting the daily refreshes after an acceptance or a hand-in.
TEST_F(MissionTest, MissionsFailAndComeBackOnTheDaysTheRulesGive) {
    struct Case {
        int timeLimit;
        int failsAt;  // the refresh after acceptance at which it fails
    };
    // Limits of 0 and 1 both fail at the first refresh, so 0 does not mean unlimited time; from 1
    // upward the mission fails at the refresh of that number.
    for (Case c : {Case{0, 1}, {1, 1}, {2, 2}, {3, 3}}) {
        ClearMissions();
        auto m = AddMission("MS1", GameMissionType::AdventureKill, 0, {"NPCA"});
        m->m_timeLimit = c.timeLimit;
        m->m_cd = 50;
        GameMission::RefreshRandomMission();
        ASSERT_TRUE(Take("MS1"));
        // The count stops at 10, so a mission that does not fail gives a wrong number instead of
        // an endless loop.
        int day = 0;
        while (!Player::m_listMissionObject.empty() && day < 10) ++day, GlobalCtrl::RefreshOneDay();
        EXPECT_EQ(day, c.failsAt) << "time limit " << c.timeLimit;
        TakeTips();
    }
    struct Back {
        bool failed;
        int cd;
        int eligibleAt;  // the refresh after the hand-in (or the failing refresh) at which it is offered again
    };
    // After a hand-in even a cool-down of 0 waits for the next refresh, because that is when
    // offers are drawn. A failure happens within a refresh that then also counts down and draws: a
    // cool-down of 1 is used up at once and gives 0, while 3 leaves two more refreshes.
    for (Back b : {Back{false, 0, 1}, {false, 1, 1}, {false, 3, 3}, {true, 0, 0}, {true, 1, 0}, {true, 3, 2}}) {
        ClearMissions();
        auto m = AddMission("MS1", GameMissionType::AdventureKill, 0, {"NPCA"});
        m->m_cd = b.cd;
        // A limit of 1 makes the very first refresh the failing one, so the days are counted from
        // there.
        m->m_timeLimit = 1;
        GameMission::RefreshRandomMission();
        auto mo = Take("MS1");
        int day = 0;
        if (b.failed) {
            GlobalCtrl::RefreshOneDay();  // it fails here, the eligibility counts from this refresh
            ASSERT_TRUE(Player::m_listMissionObject.empty());
        } else {
            // Two kills meet the target that AddMission fixes, so the hand-in can go through
            // without a hunt.
            mo->m_curKillNum = 2;
            Player::m_curNPC = "NPCA";
            ASSERT_TRUE(Player::CheckMissionComplete());
        }
        while (!Offered("MS1") && day < 10) ++day, GlobalCtrl::RefreshOneDay();
        EXPECT_EQ(day, b.eligibleAt) << (b.failed ? "failed" : "handed in") << " with cool-down " << b.cd;
        TakeTips();
    }
}

TEST_F(MissionTest, TheCareerFileKeepsTheOffersAndTheAcceptedMissionsAndLoadingDrawsNothing) {
    // The wide ranges matter here: if loading drew the targets again, they would probably differ
    // from the saved ones. MS2 below has a range of 1 to 20 for the same reason.
    AddMission("MS1", GameMissionType::AdventureKill, 0, {"NPCA"})->m_killNum = {3, 9};
    AddMission("MS2", GameMissionType::Common, 0, {"NPCB"})->m_listGather = {"SI9001/1/20"};
    AddMission("MS3", GameMissionType::AdventureGather, 2, {"NPCC"});
    Player::m_curPlace = AddPlace("GP1001");
    GameMission::RefreshRandomMission();
    auto accepted = Take("MS3");
    // Differs from the time limit of 3, so a load that started the days over would be noticed.
    accepted->m_leftDay = 2;
    const std::string offers = Offers();
    std::vector<int> targets;
    for (const auto& mo : GameMission::m_listRandomMission) targets.push_back(mo->m_targetNum);
    const std::string bytes = SaveLoadManager::WriteCareerFile(true);

    // Stands in for a new start of the game. The missions must be added again before loading,
    // because a saved offer refers to its mission by id and is refused if the table does not have
    // it.
    ClearMissions();
    AddMission("MS1", GameMissionType::AdventureKill, 0, {"NPCA"})->m_killNum = {3, 9};
    AddMission("MS2", GameMissionType::Common, 0, {"NPCB"})->m_listGather = {"SI9001/1/20"};
    AddMission("MS3", GameMissionType::AdventureGather, 2, {"NPCC"});
    ASSERT_TRUE(SaveLoadManager::LoadBytes(bytes, Player::m_career, "test"));
    EXPECT_EQ(Offers(), offers);
    // The targets are compared in order as well as the offers, since Offers shows only the mission
    // and the client.
    std::vector<int> loaded;
    for (const auto& mo : GameMission::m_listRandomMission) loaded.push_back(mo->m_targetNum);
    EXPECT_EQ(loaded, targets);
    // NPCC is absent because its only offer was accepted before the save; it comes back as the
    // client of the carried mission.
    EXPECT_EQ(GameMission::m_listRandomClientID, (std::vector<std::string>{"NPCA", "NPCB"}));
    ASSERT_EQ(Player::m_listMissionObject.size(), 1u);
    EXPECT_EQ(Player::m_listMissionObject[0]->m_mission->m_id, "MS3");
    EXPECT_EQ(Player::m_listMissionObject[0]->m_leftDay, 2);
    EXPECT_EQ(Player::m_listMissionObject[0]->m_clientID, "NPCC");
}

TEST_F(MissionTest, AnOfferBlockWhoseCountsPassTheBytesLeftIsRefused) {
    engine::BinaryWriter w;
    // Only four bytes follow this count, so it has to be refused against the bytes left, and no
    // offer may be in the list afterwards.
    w.WriteInt32(1000000);  // a million offers in a handful of bytes
    w.WriteInt32(0);
    engine::BinaryReader r(w.bytes());
    EXPECT_THROW(GameMission::ReadFromBinary(r, 0), engine::BinaryError);
    EXPECT_TRUE(GameMission::m_listRandomMission.empty());

    engine::BinaryWriter unknown;
    unknown.WriteInt32(1);
    MissionObject mo;
    // The mission is deliberately not put in the table. The block itself is well formed, so the
    // unknown id is what makes the read throw.
    auto m = std::make_shared<GameMission>();
    m->m_id = "MS404";
    mo.m_mission = m;
    mo.WriteToBinary(unknown);
    unknown.WriteInt32(0);
    engine::BinaryReader r2(unknown.bytes());
    EXPECT_THROW(GameMission::ReadFromBinary(r2, 0), engine::BinaryError) << "a mission the table lacks";
}
