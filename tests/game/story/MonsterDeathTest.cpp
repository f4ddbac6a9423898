// A monster killed in the field: while it plays its death it still counts in the scene,
// and its death conditions give the hero an item through the story event queue.
#include "game/monsters/MonsterFixture.h"

#include "game/content/GoodsItem.h"
#include "game/story/GameCondition.h"
#include "game/story/GameEvent.h"

namespace {

// Uses the monster fixture's running world to follow one kill from the blow to the item in the
// bag.
class MonsterDeathTest : public monsters::MonsterTest {};

TEST_F(MonsterDeathTest, AKilledMonstersDeathConditionGivesAnItem) {
    // This object works off the story event queue, so without it the queued event would never run.
    engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("GlobalUpdate"));
    auto feather = std::make_shared<SpecialItem>();
    feather->m_id = "SI1090";
    feather->m_name.m_str = "女神之羽";
    GlobalCtrl::m_dicSpecialItem["SI1090"] = feather;
    auto give = std::make_shared<GameEvent>();
    give->m_id = "EV_FEATHER";
    give->m_eventType = GameEventType::GetItem;
    give->m_listStr = {"SI1090/1"};
    GlobalCtrl::m_dicEvent["EV_FEATHER"] = give;
    Monster::m_jsonData = world::Doc(testutil::Table({monsters::MonsterRow("MON1")}));
    Monster::m_jsonDataEC = world::Doc(
        R"([{"monsterID": "MON1", "else": "0", "refreshRandom": "0", "condition": "8/野怪被击败次数/≥/1/MON1", "event": "EV_FEATHER"}])");
    // The rows must be in place before InitAll reads them, and the monster is spawned only
    // afterwards.
    Monster::InitAll();
    Hero({-12, 0, -70});
    GameEvent::ClearQueue();

    CommonMonsterCtrl* m = Spawn("MON1", {-12, 0, -60});
    const std::vector<std::string> stillHere = {"8/野怪在当前场景中的数量/=/1/MON1"};
    // One point more than its remaining health, so a single blow is enough.
    m->ReduceHP(m->m_hp + 1, false, true, false);
    ASSERT_TRUE(m->m_isDying);
    Frames(30);
    EXPECT_TRUE(GameCondition::MeetCondition(stillHere)) << "a dying monster still counts";
    // The item must not arrive while the death is still playing.
    EXPECT_EQ(Player::GetItemNum("SI1090"), 0);
    // Long enough for the death to end and the queued event to run.
    Frames(200);
    EXPECT_FALSE(GameCondition::MeetCondition(stillHere));
    EXPECT_EQ(Player::GetItemNum("SI1090"), 1) << "the death condition's event ran";
    EXPECT_TRUE(GameEvent::m_queueEvent.empty());
}

}  // namespace
