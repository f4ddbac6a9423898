// A summon in a co-op room against a real room server takes the healing and damage calls
// of other members only with finite, non-negative amounts.
#include <limits>

#include "engine/net/NetView.h"
#include "game/allies/SummonKinds.h"
#include "game/careers/RoomFixture.h"

using engine::Vector3;

namespace {
class SummonRoomTest : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so it is checked here
        // before a career is started without a room.
        if (HasFatalFailure()) return;
        StartCareer(PlayerCareer::Warrior);
    }
    void TearDown() override {
        GlobalCtrl::m_listSummonCtrl.clear();
        GlobalCtrl::m_listMonsterCtrl.clear();
        RoomFixture::TearDown();
    }
};
}  // namespace

TEST_F(SummonRoomTest, HealsFromOtherMembersAreTakenOnlyAsFiniteAmounts) {
    ASSERT_TRUE(EnterRoom("summon-heals"));
    SummonCtrl* s = SummonCtrl::GetOne("IceSpirit", SummonType::Summon, "SUM1005", -1, 1);
    ASSERT_NE(s, nullptr);
    s->m_info.m_hpLimit = 1000;
    // Without recovery the HP changes through the calls alone, so 400 can be compared exactly.
    s->m_info.m_hpRecovery = 0;
    s->m_hp = 400;
    const uint32_t id = s->net()->Id();
    // The member can address the summon only once its own client knows the object.
    ASSERT_TRUE(Pump([&] { return member.client.Find(id) != nullptr; }));
    auto seen = member.client.Find(id);
    member.client.Call(*seen, "AddHP", engine::net::Target::All, std::numeric_limits<float>::quiet_NaN());
    member.client.Call(*seen, "AddHP", engine::net::Target::All, -300.0f);
    member.client.Call(*seen, "BeAttackRPC", engine::net::Target::All, BattleAttribute::Fire,
                       std::numeric_limits<float>::infinity(), 0.0f);
    // The predicate never holds, so this pumps for the full 0.3 and gives the three calls time to
    // arrive. Checked at once, the HP would be unchanged in any case; a heal of -300 that was
    // taken would leave 100.
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(s->m_hp, 400) << "refused: not finite amounts";
    member.client.Call(*seen, "AddHP", engine::net::Target::All, 50.0f);
    EXPECT_TRUE(Pump([&] { return s->m_hp >= 450; })) << "a member's heal of a finite amount is taken";
    EXPECT_LE(s->m_hp, 1000);
}
