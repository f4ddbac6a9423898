// The special kinds' calls in a co-op room, against a real zarn-server: the host runs the
// monster, a member's client in this process holds the copy.
#include "KindsFixture.h"
#include "engine/anim/AnimEvents.h"
#include "game/monsters/MonsterRoomFixture.h"
#include "game/hero/SkillRangeCtrl.h"
#include "game/monsters/kinds/M_ChaosWarriorSpearCtrl.h"
#include "game/monsters/kinds/M_DarkMageCtrl.h"
#include "game/monsters/kinds/M_DeathMageCtrl.h"

namespace monsters {
namespace {

class RoomKindsTest : public MonsterRoom<KindsTest> {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        OpenRoom("kinds");
        if (HasFatalFailure()) return;
        HeroesAwayFrom(kAt);
    }
    CommonMonsterCtrl* HostKind(const std::string& icon) {
        Define({Row(icon)});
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
    // The host's monster of `id` placed at kAt, standing still, and the member's copy of it,
    // left running as in play; null when either does not come.
    CommonMonsterCtrl* HostAndCopy(const std::string& id) {
        monster = CommonMonsterCtrl::GetOne(id, false, nullptr);
        if (!monster) return nullptr;
        monster->SetPosition(kAt);
        monster->transform().SetRotation(engine::Quaternion::Identity());
        monster->SetEnabled(false);
        GlobalCtrl::m_listMonsterCtrl.push_back(monster);
        if (!Pump([&] { return Copy() != nullptr && Copy()->m_monster != nullptr; })) return nullptr;
        return Copy();
    }
    // Every attack clip of the copy's body with every attack index, its events raised on the
    // copy in clip order with a frame between them, as the copy's animator raises them when
    // the host's "AnimState" arrives. The host holds the same index, so its stream agrees.
    void PlayEveryAttack(CommonMonsterCtrl* copy) {
        const engine::AnimatorController* clips = copy->m_animator->controller();
        ASSERT_NE(clips, nullptr);
        int attacks = 0;
        for (const engine::AnimStateDef& s : clips->states) attacks += s.events.empty() ? 0 : 1;
        for (const engine::AnimStateDef& s : clips->states)
            for (int index = 0; index < attacks && !s.events.empty(); ++index)
                for (const engine::AnimEventDef& e : s.events) {
                    A::AttackIndex(monster) = A::AttackIndex(copy) = index;
                    copy->m_attackTime = 0;
                    SCOPED_TRACE(std::string(copy->ClassName()) + " " + s.name + " index " + std::to_string(index) + " " + e.function);
                    engine::AnimEvents::Send(*copy->object(), e.function, e.intParameter);
                    Frames(1);
                    member.client.Service();
                }
    }
};

// The drawn type reaches every copy by "PrepareSkill" with an integer; told apart from the
// call's other signatures by its argument, and taken only from the member running it.
TEST_F(RoomKindsTest, TheDeathMagesTypeReachesEveryCopyFromTheHostOnly) {
    ASSERT_NE(HostKind("DeathMage"), nullptr);
    auto* host = static_cast<M_DeathMageCtrl*>(monster);
    auto* copy = dynamic_cast<M_DeathMageCtrl*>(Copy());
    ASSERT_NE(copy, nullptr);
    UnitAt(host, 5, 0);
    for (int i = 0; i < 30 && host->skillType() != 1; ++i) {
        host->m_attackTime = 0;
        A::Inteval(host) = 1;
        A::SkillCD(host) = -1;
        host->Update();  // the host draws and tells every copy, itself included
        Pump([] { return false; }, 0.02);
    }
    ASSERT_EQ(host->skillType(), 1);
    ASSERT_TRUE(Pump([&] { return copy->skillType() == 1; }));

    FromMember("PrepareSkill", (int32_t)0);
    ASSERT_TRUE(Pump([&] { return Logged("\"PrepareSkill\" from actor"); }, 2));
    EXPECT_EQ(host->skillType(), 1);  // the host's copy refused it (the member's own may show it)
    // The other signatures name no call of this kind: nothing changes, nothing breaks.
    FromMember("PrepareSkill", Vector3{1, 0, 0});
    FromMember("PrepareSkill");
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(host->skillType(), 1);
}

// The shadow pillar's red circle: one per player's screen, the host's, 5 ahead.
TEST_F(RoomKindsTest, ThePillarsDecalIsOneNetworkDecalTheHosts) {
    ASSERT_NE(HostKind("DarkMage"), nullptr);
    CommonMonsterCtrl* copy = Copy();
    size_t before = member.client.ObjectCount();
    ASSERT_TRUE(host().Call(*Net(), "PrepareSkill2", engine::net::Target::All));
    ASSERT_TRUE(Pump([&] { return member.client.ObjectCount() == before + 1; }, 2));
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(member.client.ObjectCount(), before + 1);  // no second decal from the member's copy
    ASSERT_NE(monster->skillRange(), nullptr);
    EXPECT_EQ(copy->skillRange(), nullptr);
    Vector3 at = monster->skillRange()->transform().position();
    Vector3 ahead = kAt + Vector3{0, 0, 5};  // it faces +z
    EXPECT_LT(std::fabs(at.x - ahead.x) + std::fabs(at.z - ahead.z), 0.05f) << at.x << "," << at.z << " vs " << ahead.x << "," << ahead.z;
    EXPECT_FLOAT_EQ(monster->skillRange()->m_networkRadius, 6);
}

// The host's attacks raise their events on every member's copy: each kind's attacks and
// skills run there too, with the points a copy finds for itself (it never runs the set-up).
TEST_F(RoomKindsTest, EveryKindsAttacksAndSkillsPlayOnAMembersCopy) {
    std::vector<std::string> rows;
    for (const char* icon : kKinds) rows.push_back(Row(icon));
    Define(rows);
    CommonMonsterCtrl::RegisterRoomBodies();
    for (const char* icon : kKinds) {
        SCOPED_TRACE(icon);
        CommonMonsterCtrl* copy = HostAndCopy(std::string("MON") + icon);
        ASSERT_NE(copy, nullptr);
        UnitAt(copy, 1.2f, 0);  // something in reach, so the strikes run their tests
        PlayEveryAttack(copy);
        GlobalCtrl::m_listSummonCtrl.clear();
        uint32_t id = Net()->Id();
        monster->Recycle();
        ASSERT_TRUE(Pump([&] { return member.client.Find(id) == nullptr; }));
    }
}

// The spear's nova bursts at its point on the copy too, and strikes what stands there.
TEST_F(RoomKindsTest, TheSpearsNovaStrikesAtItsPointOnTheCopy) {
    Define({Row("ChaosWarriorSpear")});
    CommonMonsterCtrl::RegisterRoomBodies();
    auto* copy = dynamic_cast<M_ChaosWarriorSpearCtrl*>(HostAndCopy("MONChaosWarriorSpear"));
    ASSERT_NE(copy, nullptr);
    RecordingUnit* atPoint = UnitAt(copy, 1.4f, 0);
    RecordingUnit* beside = UnitAt(copy, 4, 90);
    engine::AnimEvents::Send(*copy->object(), "ExecuteAttack", 0);
    EXPECT_EQ(atPoint->hits, 1);
    EXPECT_EQ(beside->hits, 0);
}

}  // namespace
}  // namespace monsters
