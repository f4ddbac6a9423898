// The Warrior in a co-op room: his clone skill clears only his own clones, never another
// member's, and his effect calls play only when they come from his own copy's owner.
#include "RoomFixture.h"
#include "game/allies/SummonCtrl.h"
#include "game/hero/careers/PlayerWarriorCtrl.h"

using engine::Vector3;

namespace {
class CareerRoomTest : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        if (HasFatalFailure()) return;
        static const bool registered = [] {
            // A clone body in the room: a unit of type 0.
            engine::Templates::RegisterBuilder("TestClone", [](engine::Transform* parent) {
                engine::Object* o = engine::Object::Create("TestClone", parent);
                o->SetTag("Summon");
                o->AddComponent<SummonCtrl>()->m_type = 0;
                return o;
            });
            return true;
        }();
        (void)registered;
        StartCareer(PlayerCareer::Warrior);
    }
    void TearDown() override {
        GlobalCtrl::m_listSummonCtrl.clear();
        RoomFixture::TearDown();
    }
    static SummonCtrl* UnitOf(engine::net::RoomClient& client, uint32_t id) {
        auto n = client.Find(id);
        engine::Object* o = n ? engine::net::LocalObject(*n) : nullptr;
        return o ? o->GetComponent<SummonCtrl>() : nullptr;
    }
};
}  // namespace

TEST_F(CareerRoomTest, TheCloneSkillClearsOnlyTheCastersOwnClones) {
    ASSERT_TRUE(EnterRoom("clones"));
    auto mine = Main().Instantiate("TestClone", HeroPos(), engine::Quaternion::Identity());
    auto theirs = member.client.Instantiate("TestClone", HeroPos() + Vector3{3, 0, 0}, engine::Quaternion::Identity());
    ASSERT_TRUE(mine && theirs);
    ASSERT_TRUE(Pump([&] { return UnitOf(Main(), theirs->Id()) != nullptr; }));
    SummonCtrl* myClone = UnitOf(Main(), mine->Id());
    SummonCtrl* theirClone = UnitOf(Main(), theirs->Id());
    ASSERT_TRUE(myClone && theirClone);
    EXPECT_TRUE(myClone->HasLocalAuthority());
    EXPECT_FALSE(theirClone->HasLocalAuthority());
    GlobalCtrl::m_listSummonCtrl = {theirClone, myClone};

    engine::Weak<SummonCtrl> oldClone(myClone);
    Player::SetMP(1000);
    hero->ExecuteSkill(SkillOf("SK1006"));
    hero->ExecuteSkill();
    // The other Warrior's clone stays; this Warrior's old one goes and two new ones come.
    auto& list = GlobalCtrl::m_listSummonCtrl;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], theirClone) << "the other Warrior's clone stays";
    EXPECT_TRUE(theirClone->object()->activeSelf());
    EXPECT_TRUE(!oldClone.Get() || !oldClone.Get()->object()->activeSelf());
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_TRUE(list[i]->HasLocalAuthority());
        EXPECT_EQ(list[i]->m_type, SummonType::Clone);
    }
}

TEST_F(CareerRoomTest, EffectCallsPlayOnlyFromTheHerosOwner) {
    ASSERT_TRUE(EnterRoom("effects"));
    hero->Recycle();
    hero = PlayerCtrl::GetOne(PlayerCareer::Warrior);  // now the room's network hero
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->net());
    Player::m_playerCtrl.Reset(hero);
    hero->SetPosition(PosCtrl::m_dicPlayerPos["P1"]->m_pos, false);
    uint32_t id = hero->net()->Id();
    ASSERT_TRUE(Pump([&] { return member.client.Find(id) != nullptr; }));
    auto seen = member.client.Find(id);
    GlobalCtrl::m_listCommonEffect.clear();
    member.client.Call(*seen, "SwordStormEffect", engine::net::Target::All, 5.0f);
    member.client.Call(*seen, "HeavenSwordEffect", engine::net::Target::All, HeroPos(), Vector3{0, 0, 1});
    Pump([] { return false; }, 0.3);
    EXPECT_TRUE(GlobalCtrl::m_listCommonEffect.empty()) << "a member may not play the Warrior's storm";
    EXPECT_EQ(InstantEffectCtrl::m_dicListEffect.count("HeavenSword"), 0u);
    // The owner's own storm plays on his copy and reaches the member's.
    Player::SetMP(1000);
    hero->ExecuteSkill(SkillOf("SK1016"));
    EXPECT_EQ(GlobalCtrl::m_listCommonEffect.size(), 1u);
    EXPECT_GT(Player::m_skillState.m_swordStormTime, 0);
    ASSERT_TRUE(Pump([&] { return GlobalCtrl::m_listCommonEffect.size() >= 2; }))
        << "the member's copy of the hero plays it too";
}
