// Trigger volumes in a running world and the trigger save section: who may run a trigger,
// once policies, a trigger whose rows fail or name a missing event, spent triggers across
// a save, and a damaged section.
#include "StoryFixture.h"
#include "engine/core/Binary.h"
#include "engine/physics/Collider.h"
#include "game/core/NetworkPlayer.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/TriggerCtrl.h"

namespace {

// Walks a hero through trigger volumes and checks what each run leaves behind: the count on the
// GameTrigger, its id in one of Player's spent lists, and money, tips or log lines. A case
// registers a trigger with AddTrigger, stands a box naming it at the origin with Volume, then
// calls WalkThrough, which lets frames pass so that contacts and queued events are handled. The
// trigger dictionary, the spent lists and the multiplayer flag are static state that cases share.
// The last case skips the world and feeds hand-written bytes to the section reader.
class TriggerTest : public StoryGameTest {
protected:
    void SetUp() override {
        StoryGameTest::SetUp();
        AddEvent("EV_MONEY", 0, 0, 100);
        // EV_MONEY pays 100 per run, so from zero the total tells how often it ran: 100 is once,
        // 200 would be twice.
        Player::SetMoney(0);
        hero = MakeHero({0, 0, -10});
        hero->object()->SetTag("Player");
        hero->object()->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    }
    void TearDown() override {
        // The flag is static, so a case that turned it on would otherwise make the next case run
        // as a room guest.
        NetworkPlayer::m_isMultiPlayer = false;
        StoryGameTest::TearDown();
    }
    // The type picks the once policy: 0 is unlimited, 1 uses the day list, 2 the once-a-game list
    // and 3 the place list. The returned pointer shares the dictionary's object, so a case can
    // read m_triggerNum after a walk.
    std::shared_ptr<GameTrigger> AddTrigger(const std::string& id, int type, ListEC list) {
        auto t = std::make_shared<GameTrigger>();
        t->m_id = id;
        t->m_type = type;
        t->m_listEC = std::move(list);
        GlobalCtrl::m_dicTrigger[id] = t;
        return t;
    }
    TriggerCtrl* Volume(const std::string& triggerID, bool checkExit = false) {
        engine::Object* o = engine::Object::Create("Volume" + triggerID);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetTrigger(true);
        box->SetStatic(true);
        auto* t = o->AddComponent<TriggerCtrl>();
        t->m_triggerID = triggerID;
        t->m_checkExit = checkExit;
        return t;
    }
    // Walks the hero into the volume at the origin and out again.
    void WalkThrough() {
        hero->transform().SetPosition({0, 0, 0});
        // The move is a jump, so frames must pass while the hero stands inside; with both moves in
        // one frame the overlap would go unseen.
        Frames(4);
        hero->transform().SetPosition({0, 0, -10});
        Frames(4);
    }
    CountingHero* hero = nullptr;
};

TEST_F(TriggerTest, AOnceAGameTriggerRunsOnceAndIsSpent) {
    auto t = AddTrigger("TR1", 2, {EC({}, {"EV_MONEY"})});
    Volume("TR1");
    WalkThrough();
    // The trigger only queues its event; these extra frames give the queue time to execute it
    // before the money is read.
    Frames(3);
    EXPECT_EQ(Player::GetMoney(), 100) << "its event ran";
    WalkThrough();
    Frames(3);
    EXPECT_EQ(Player::GetMoney(), 100) << "spent";
    EXPECT_EQ(t->m_triggerNum, 1);
    EXPECT_EQ(Player::m_listTriggerOnce, std::vector<std::string>{"TR1"});
}

TEST_F(TriggerTest, UnlimitedTriggersCountEveryEntryAndExitWhenAsked) {
    auto t = AddTrigger("TR1", 0, {EC({}, {})});
    // With checkExit on, leaving counts as well: two walks of one entry and one exit each give 4.
    Volume("TR1", true);
    WalkThrough();
    WalkThrough();
    EXPECT_EQ(t->m_triggerNum, 4) << "two entries and two exits";
    EXPECT_TRUE(Player::m_listTriggerOnce.empty() && Player::m_listTriggerDayOnce.empty() &&
                Player::m_listTriggerPlaceOnce.empty());
}

TEST_F(TriggerTest, ADayTriggerWhoseRowsFailStaysArmed) {
    // The row asks for at least 50 money. The first walk has 0 and fails, the second has 60 and
    // passes.
    auto t = AddTrigger("TR1", 1, {EC({"0/玩家金币/≥/50"}, {})});
    Volume("TR1");
    WalkThrough();
    EXPECT_EQ(t->m_triggerNum, 0);
    EXPECT_TRUE(Player::m_listTriggerDayOnce.empty());
    Player::SetMoney(60);
    WalkThrough();
    EXPECT_EQ(t->m_triggerNum, 1);
    EXPECT_EQ(Player::m_listTriggerDayOnce, std::vector<std::string>{"TR1"});
    Player::UpdateOneDay();
    EXPECT_TRUE(Player::m_listTriggerDayOnce.empty()) << "armed again the next day";
}

TEST_F(TriggerTest, OnlyTheLocalHeroInSinglePlayerOrOnTheHostRunsATrigger) {
    auto t = AddTrigger("TR1", 0, {EC({}, {})});
    TriggerCtrl* v = Volume("TR1");
    engine::Object* other = engine::Object::Create("Crate");
    auto* crate = other->AddComponent<engine::SphereCollider>();
    EXPECT_FALSE(v->CanRunFor(crate)) << "not tagged Player";
    other->SetTag("Player");
    EXPECT_TRUE(v->CanRunFor(crate));

    // A room guest's copy: nothing runs, not even for its own hero.
    NetworkPlayer::m_isMultiPlayer = true;
    WalkThrough();
    EXPECT_EQ(t->m_triggerNum, 0);
    EXPECT_FALSE(v->CanRunFor(hero->object()->GetComponent<engine::Collider>()));
    NetworkPlayer::m_isMultiPlayer = false;
    // The same volume now counts 1, so the guest's walk neither ran the trigger nor used it up.
    WalkThrough();
    EXPECT_EQ(t->m_triggerNum, 1);
}

TEST_F(TriggerTest, AnUnknownTriggerTipsAndAMissingEventStillSpendsTheTrigger) {
    Volume("TR404");
    WalkThrough();
    EXPECT_NE(AllTips().find("错误：TriggerID<TR404>不存在"), std::string::npos);

    // The first row fired and queued its event, the second names no event: the trigger is
    // marked as having fired, so the next visit does not queue the first row again.
    auto t = AddTrigger("TR2", 3, {EC({}, {"EV_MONEY"}), EC({}, {"EV_GONE"})});
    // Placed 20 units aside so that the visits below do not touch the TR404 volume still standing
    // at the origin.
    Volume("TR2")->transform().SetPosition({20, 0, 0});
    for (int i = 0; i < 2; ++i) {
        hero->transform().SetPosition({20, 0, 0});
        Frames(4);
        hero->transform().SetPosition({20, 0, -10});
        Frames(4);
    }
    EXPECT_EQ(Player::GetMoney(), 100);
    EXPECT_EQ(t->m_triggerNum, 1);
    EXPECT_EQ(Player::m_listTriggerPlaceOnce, std::vector<std::string>{"TR2"});
    bool logged = false;
    for (const auto& l : logs) logged |= l.find("TR2") != std::string::npos && l.find("EV_GONE") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TriggerTest, ASpentOnceAGameTriggerStaysSpentAcrossSaveAndLoad) {
    SaveLoadManager::SetFolder(dataDir);
    AddPlace("GP1001");  // the home a save outside a city stores
    auto t = AddTrigger("TR1", 2, {EC({}, {})});
    AddTrigger("TR2", 0, {EC({}, {})});
    Volume("TR1");
    WalkThrough();
    // Fatal, because a save of an unspent trigger would prove nothing below.
    ASSERT_EQ(t->m_triggerNum, 1);
    std::string bytes = SaveLoadManager::WriteCareerFile(false);
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    EXPECT_EQ(t->m_triggerNum, 0) << "a new game resets the counts";
    EXPECT_TRUE(Player::m_listTriggerOnce.empty());
    ASSERT_TRUE(SaveLoadManager::LoadBytes(bytes, PlayerCareer::Warrior, "test"));
    EXPECT_EQ(t->m_triggerNum, 1);
    EXPECT_EQ(Player::m_listTriggerOnce, std::vector<std::string>{"TR1"});
    // Starts outside again, so that WalkThrough makes a fresh entry after the load.
    hero->transform().SetPosition({0, 0, -10});
    Frames(4);
    WalkThrough();
    EXPECT_EQ(t->m_triggerNum, 1) << "never run again in this career";
}

TEST_F(TriggerTest, TheSaveSectionDropsUnknownIdsAndRefusesACountBeyondItsBytes) {
    auto a = AddTrigger("TR1", 0, {});
    auto b = AddTrigger("TR2", 0, {});
    b->m_triggerNum = 7;
    engine::BinaryWriter w;
    // The section is an entry count followed by pairs of id and trigger count. TR_OLD is unknown,
    // yet its 5 must still be consumed, or TR1 would be read from the wrong position.
    w.WriteInt32(2);
    w.WriteString("TR_OLD");
    w.WriteInt32(5);
    w.WriteString("TR1");
    w.WriteInt32(3);
    std::string ok = w.Take();
    engine::BinaryReader r(ok);
    GameTrigger::ReadFromBinary(r, 0);
    EXPECT_EQ(a->m_triggerNum, 3);
    EXPECT_EQ(b->m_triggerNum, 7) << "a trigger the save does not name keeps its count";

    engine::BinaryWriter big;
    // Claims a billion entries but holds one. The 9 for TR1 must not be applied before the
    // refusal.
    big.WriteInt32(1000000000);
    big.WriteString("TR1");
    big.WriteInt32(9);
    std::string bad = big.Take();
    engine::BinaryReader rb(bad);
    EXPECT_THROW(GameTrigger::ReadFromBinary(rb, 0), engine::BinaryError);
    EXPECT_EQ(a->m_triggerNum, 3) << "nothing read from a section whose count its bytes cannot hold";
}

}  // namespace
