// Telegraphs, aims and shots of the casting and shooting kinds in a co-op room, against a
// real zarn-server: the host runs the monster, a member's client in this process holds the
// copy.
#include "CyclesFixture.h"
#include "game/monsters/MonsterRoomFixture.h"
#include "game/hero/SkillRangeCtrl.h"
#include "game/projectiles/BulletCtrl.h"

namespace monsters {
namespace {

using engine::net::RoomClient;
using engine::net::Target;

class RoomCyclesTest : public MonsterRoom<CyclesTest> {
protected:
    void SetUp() override {
        CyclesTest::SetUp();
        OpenRoom("cycles");
        if (HasFatalFailure()) return;
        HeroesAwayFrom(kAt);
    }
    // The host's monster of `icon`'s kind, standing still, once the member holds its copy.
    CommonMonsterCtrl* HostKind(const std::string& icon) {
        Define({MonsterRow("MON" + icon, {{"icon", icon}, {"criticalRate", "0"}})});
        CommonMonsterCtrl::RegisterRoomBodies();
        monster = CommonMonsterCtrl::GetOne("MON" + icon, false, nullptr);
        if (!monster) return nullptr;
        monster->SetPosition(kAt);
        monster->transform().SetRotation(engine::Quaternion::Identity());
        monster->SetEnabled(false);
        GlobalCtrl::m_listMonsterCtrl.push_back(monster);
        if (!Pump([&] { return Copy() != nullptr; })) return nullptr;
        Copy()->SetEnabled(false);
        return monster;
    }
    static int ShownCount(const std::string& name) {
        int n = 0;
        for (engine::Object* o : engine::Object::Roots()) n += o->name() == name && o->activeSelf();
        return n;
    }
};

TEST_F(RoomCyclesTest, TelegraphsAndAimsAreTakenOnlyFromTheMemberRunningTheMonster) {
    ASSERT_NE(HostKind("Naga"), nullptr);
    CommonMonsterCtrl* copy = Copy();

    // A member's telegraph plays on its own copy at most; the host refuses it.
    FromMember("PrepareSkill");
    ASSERT_TRUE(Pump([&] { return Logged("\"PrepareSkill\" from actor"); }, 2));
    EXPECT_EQ(ShownCount("EarthPrepare"), 1);
    FromMember("SetAttackVec", Vector3{1, 0, 0});
    ASSERT_TRUE(Pump([&] { return Logged("\"SetAttackVec\" from actor"); }, 2));
    EXPECT_EQ(monster->aim(), Vector3{});

    // The host's reach both copies.
    Frames(100);  // the member's telegraph ends
    ASSERT_EQ(ShownCount("EarthPrepare"), 0);
    ASSERT_TRUE(host().Call(*Net(), "PrepareSkill", Target::All));
    ASSERT_TRUE(Pump([&] { return ShownCount("EarthPrepare") == 2; }, 2));
    ASSERT_TRUE(host().Call(*Net(), "SetAttackVec", Target::All, Vector3{0, 0, 3}));
    ASSERT_TRUE(Pump([&] { return copy->aim() == Vector3{0, 0, 1}; }, 2));
    EXPECT_EQ(monster->aim(), (Vector3{0, 0, 1}));
}

TEST_F(RoomCyclesTest, EachPlayerSeesOneWarningDecalTheRunningCopys) {
    ASSERT_NE(HostKind("Balrog"), nullptr);
    CommonMonsterCtrl* copy = Copy();
    size_t before = member.client.ObjectCount();
    ASSERT_TRUE(host().Call(*Net(), "PrepareSkill", Target::All));
    ASSERT_TRUE(Pump([&] { return member.client.ObjectCount() == before + 1; }, 2));  // the host's decal
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(member.client.ObjectCount(), before + 1);  // and no second one from the copy
    ASSERT_NE(monster->skillRange(), nullptr);
    EXPECT_EQ(copy->skillRange(), nullptr);
    // The member's view of the host's decal follows its shape and place.
    SkillRangeCtrl* seen = nullptr;
    for (engine::Object* o : engine::Object::Roots())
        if (auto* d = o->GetComponent<SkillRangeCtrl>(); d && d != monster->skillRange() && o->activeSelf()) seen = d;
    ASSERT_NE(seen, nullptr);
    ASSERT_TRUE(Pump([&] { return seen->m_networkRadius == 10; }, 2));
    Vector3 at = monster->skillRange()->transform().position();
    EXPECT_TRUE(Pump([&] {
        Vector3 p = seen->transform().position();
        return std::fabs(p.x - at.x) < 0.05f && std::fabs(p.z - at.z) < 0.05f;
    }, 2));

    // A stun of the host's monster takes the decal away for everyone.
    monster->SufferDizzy(1);
    ASSERT_TRUE(Pump([&] { return member.client.ObjectCount() == before; }, 2));
}

TEST_F(RoomCyclesTest, OnlyTheRunningCopyShoots) {
    ASSERT_NE(HostKind("BanditArcher"), nullptr);
    CommonMonsterCtrl* copy = Copy();
    auto* copyArcher = dynamic_cast<RangedCycleCtrl*>(copy);
    ASSERT_NE(copyArcher, nullptr);
    size_t before = host().ObjectCount();
    copyArcher->SetAttackVec({0, 0, 1});
    copyArcher->ExecuteAttack(0);  // its animation reached the release: it looses nothing
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(host().ObjectCount(), before);
    EXPECT_EQ(member.client.ObjectCount(), before);
    dynamic_cast<RangedCycleCtrl*>(monster)->ExecuteAttack(0);
    EXPECT_EQ(host().ObjectCount(), before + 1);  // the host's arrow, which every member sees
    ASSERT_TRUE(Pump([&] { return member.client.ObjectCount() == before + 1; }, 2));
}

}  // namespace
}  // namespace monsters
