// A monster in a co-op room, against a real zarn-server: the host runs the monster through
// the game's own client, a member's client in this process holds the copy.
#include "MonsterFixture.h"
#include "MonsterRoomFixture.h"

#include <cmath>
#include <limits>
#include <set>

#include "game/core/RoomCalls.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/RoomSenders.h"
#include "game/content/CommonItem.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"
#include "game/projectiles/ThrowKnifeCtrl.h"
#include "game/world/BoxCtrl.h"

namespace monsters {
namespace {

using engine::Vector3;
using engine::net::RoomClient;
using engine::net::Target;

const Vector3 kField{-12, 0, -60};

class RoomTest : public MonsterRoom<MonsterTest> {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        // The room copies of a monster are made from the bare template name.
        engine::Templates::RegisterBuilder("Bandit", [](engine::Transform* parent) {
            return engine::Templates::Instantiate("MonsterPrefab/Bandit", parent);
        });
        OpenRoom("field");
        if (HasFatalFailure()) return;
        HeroesAwayFrom(kField);
        Define({MonsterRow("MON1")});
        monster = CommonMonsterCtrl::GetOne("MON1", false, nullptr);
        ASSERT_NE(monster, nullptr);
        monster->SetPosition(kField);
        GlobalCtrl::m_listMonsterCtrl.push_back(monster);
        ASSERT_TRUE(Pump([&] { return Copy() != nullptr && Copy()->m_hpLimit == monster->m_hpLimit; }));
    }
};

TEST_F(RoomTest, TheCopyFollowsTheHostsStream) {
    CommonMonsterCtrl* copy = Copy();
    EXPECT_TRUE(monster->IsOwner());
    EXPECT_FALSE(copy->IsOwner());
    EXPECT_NE(std::find(GlobalCtrl::m_listMonsterCtrl.begin(), GlobalCtrl::m_listMonsterCtrl.end(), copy),
              GlobalCtrl::m_listMonsterCtrl.end());  // the copy registered itself
    EXPECT_NEAR(monster->m_hpLimit, monster->m_monster->GetHPLimit() * (monster->m_isMutant ? 2 : 1) * 1.5, 1e-3);
    EXPECT_EQ(copy->m_isMutant, monster->m_isMutant);
    ASSERT_NE(copy->hud(), nullptr);

    // A jump past 10 units is taken at once.
    monster->SetEnabled(false);
    monster->SetPosition(kField + Vector3{12, 0, 0});
    ASSERT_TRUE(Pump([&] { return engine::Vector3::Distance(copy->transform().position(), kField + Vector3{12, 0, 0}) < 0.5f; }, 2));

    // Past 20 units from the last state the copy stands still until the next state.
    copy->SetEnabled(false);
    Vector3 far = kField + Vector3{12, 0, 25};
    copy->SetPosition(far);
    copy->CommonUpdate();
    EXPECT_LT(engine::Vector3::Distance(copy->transform().position(), far), 0.5f);
    copy->SetEnabled(true);
    ASSERT_TRUE(Pump([&] { return engine::Vector3::Distance(copy->transform().position(), kField + Vector3{12, 0, 0}) < 0.5f; }, 2));

    // Status values the copy's hits read come with the stream.
    monster->SufferTrap(5, 0.25f);
    monster->SufferRot(5, 3);
    ASSERT_TRUE(Pump([&] { return copy->skillState().m_trapRate == 0.25f && copy->skillState().m_rotVal == 3; }, 2));

    // The owner's attack state reaches the copy, so its hit events fire there.
    monster->m_animator->SetInteger("AnimState", 3);
    ASSERT_TRUE(Pump([&] { return copy->m_animator->GetInteger("AnimState") == 3; }, 2));
}

// A member's damage counts only up to what its own units could deal in one hit, at a rate
// its units could send; whether a hit was a player's is decided here, so the host's rewards
// follow the monster's real death alone.
TEST_F(RoomTest, MembersDamageIsBoundByItsUnitsAndRewardsStayTheHosts) {
    CommonMonsterCtrl* copy = Copy();
    double hp = monster->m_hp;
    const int memberActor = member.client.LocalActor();
    // A member with no hero in the room has no units to hit with.
    FromMember("ReduceHPRPC", 10.0f, true, true, false);
    Pump([] { return false; }, 0.3);
    EXPECT_DOUBLE_EQ(monster->m_hp, hp);
    EXPECT_EQ(roomcalls::RefusedCount(memberActor), 1u);

    // Its hero arrives (out of every monster's reach) with its attack in its stream.
    auto theirs = member.client.Instantiate("Warrior", kField + Vector3{0, 0, 320}, engine::Quaternion::Identity());
    ASSERT_TRUE(theirs);
    ASSERT_TRUE(Pump([&] { return roomsenders::HitReach(memberActor) > 0; }));
    const double reach = roomsenders::HitReach(memberActor);
    EXPECT_LT(reach, 1e7);

    FromMember("ReduceHPRPC", 10.0f, true, true, false);
    ASSERT_TRUE(Pump([&] { return monster->m_hp < hp; }, 2));
    EXPECT_NEAR(hp - monster->m_hp, 10, 0.1);  // regeneration is 0 in these rows
    ASSERT_TRUE(Pump([&] { return std::fabs(copy->m_hp - monster->m_hp) < 1e-6; }, 2));  // the copy shows it

    hp = monster->m_hp;
    int money = Player::GetMoney();
    FromMember("ReduceHPRPC", std::numeric_limits<float>::quiet_NaN(), true, true, false);
    FromMember("ReduceHPRPC", -50.0f, true, true, false);
    FromMember("BeAttack", BattleAttribute::Fire, std::numeric_limits<float>::infinity(), 0.0f, true, false, false,
               false, false, 0.0f);
    // More than its units could deal, by any of the ways a hit carries damage.
    FromMember("ReduceHPRPC", (float)(reach * 2), true, true, false);
    FromMember("BeAttack", BattleAttribute::Fire, 1.0f, 0.0f, true, false, false, false, false, 1e9f);
    FromMember("SufferAttributeDamage", BattleAttribute::Water, 1e9f, true);
    FromMember("SufferPoisonDamage", 1e9f);
    FromMember("SufferDizzy", 1e6f);  // no skill holds a monster that long
    Vector3 pull = kField + Vector3{8, 0, 0};
    FromMember("SufferBlackHole", pull);  // the member owns no black hole
    // The monster walks on its own meanwhile: a refused pull is one that never put it on the
    // spot. Frames run until every call above was refused, not for a time: fast frames would
    // walk the monster anywhere, the spot included.
    bool pulled = false;
    Pump([&] {
        pulled = pulled || engine::Vector3::Distance(monster->transform().position(), pull) < 0.5f;
        return roomcalls::RefusedCount(memberActor) >= 10u;
    }, 2);
    EXPECT_DOUBLE_EQ(monster->m_hp, hp);
    EXPECT_EQ(monster->skillState().m_dizzyTime, 0);
    EXPECT_FALSE(pulled);
    EXPECT_EQ(Player::GetMoney(), money);
    EXPECT_GE(roomcalls::RefusedCount(memberActor), 10u);
    EXPECT_TRUE(Logged("monster damage from actor " + std::to_string(memberActor) + " refused"));

    // A flood of small hits: only what its units could send in a burst lands; the rest are
    // counted, with no new line within the minute.
    const uint64_t refused = roomcalls::RefusedCount(memberActor);
    const size_t lines = warnings.size();
    for (int i = 0; i < 100; ++i) FromMember("ReduceHPRPC", 0.5f, false, true, false);
    Pump([] { return false; }, 0.3);
    EXPECT_NEAR(hp - monster->m_hp, 30, 2);
    EXPECT_NEAR((double)(roomcalls::RefusedCount(memberActor) - refused), 40, 4);
    EXPECT_EQ(warnings.size(), lines) << "one line per sender and kind a minute";

    CommonMonsterCtrl::m_blackHoleCheck = [memberActor](int actor, Vector3) { return actor == memberActor; };
    FromMember("SufferBlackHole", kField + Vector3{3, 0, 0});
    ASSERT_TRUE(Pump([&] { return engine::Vector3::Distance(monster->transform().position(), kField + Vector3{3, 0, 0}) < 0.5f; }, 2));

    // A plausible killing blow, sent as if no player dealt it: the host is paid all the same.
    Pump([] { return false; }, 2);  // the allowance refills
    uint32_t id = Net()->Id();
    FromMember("ReduceHPRPC", (float)monster->m_hp + 1, true, false, false);
    ASSERT_TRUE(Pump([&] { return monster->m_isDying; }, 2));
    EXPECT_FALSE(copy->IsDying());  // a copy never runs the death
    ASSERT_TRUE(Pump([&] { return Player::GetMoney() != money; }, 5));
    EXPECT_EQ(Player::GetMoney() - money, 10);  // paid once, by the host's copy
    ASSERT_TRUE(Pump([&] { return member.client.Find(id) == nullptr; }, 2));  // the copy went with it
}

// Rows may share one look (a dragon and its lord): each copy takes the row its owner runs,
// with that row's level and boss ring, not the first row of the look.
TEST_F(RoomTest, ACopyTakesTheRowItsOwnerRunsWhenRowsShareALook) {
    Define({MonsterRow("MON1"), MonsterRow("MON2", {{"level", "44"}}),
            MonsterRow("MON3", {{"level", "50"}, {"isBoss", "1"}}), MonsterRow("MON4", {{"level", "30"}})});
    for (const char* id : {"MON3", "MON2", "MON4", "MON1"}) {
        SCOPED_TRACE(id);
        monster = CommonMonsterCtrl::GetOne(id, false, nullptr);
        ASSERT_NE(monster, nullptr);
        monster->SetPosition(kField);
        GlobalCtrl::m_listMonsterCtrl.push_back(monster);
        ASSERT_TRUE(Pump([&] { return Copy() != nullptr && Copy()->m_monster && Copy()->m_monster->m_id == id; }));
        CommonMonsterCtrl* copy = Copy();
        ASSERT_NE(copy->hud(), nullptr);
        EXPECT_EQ(copy->m_monster->m_isBoss, std::string(id) == "MON3");
        engine::Transform* ring = copy->transform().Find("BossRing");
        EXPECT_EQ(ring && ring->object()->activeSelf(), std::string(id) == "MON3");
        EXPECT_NE(std::find(GlobalCtrl::m_listMonsterCtrl.begin(), GlobalCtrl::m_listMonsterCtrl.end(), copy),
                  GlobalCtrl::m_listMonsterCtrl.end());
    }
}

// The stream is the owner's word, but a NaN or an infinity in it changes nothing on the
// copy: not its HP, its position or its aim at the hero.
TEST_F(RoomTest, AStateWithANonFiniteValueChangesNothing) {
    CommonMonsterCtrl* copy = Copy();
    monster->SetEnabled(false);
    copy->SetEnabled(false);
    const double hp = copy->m_hp, limit = copy->m_hpLimit;
    const Vector3 at = copy->transform().position();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        double hp, limit;
        float attack;
        Vector3 pos;
        engine::Quaternion rot;
    };
    const engine::Quaternion id = engine::Quaternion::Identity();
    for (const Case& c : std::vector<Case>{{"hp", nan, 100, 20, at, id},
                                           {"limit", 50, inf, 20, at, id},
                                           {"attack", 50, 100, inf, at, id},
                                           {"position", 50, 100, 20, {nan, 0, 0}, id},
                                           {"far position", 50, 100, 20, {0, -inf, 0}, id},
                                           {"rotation", 50, 100, 20, at, {nan, 0, 0, 1}}}) {
        SCOPED_TRACE(c.what);
        engine::net::StateWriter w;  // the stream's fields, in the owner's order
        w.Write(1.0f);
        w.Write(false);
        w.Write(c.hp);
        w.Write(c.limit);
        w.Write(c.attack);
        w.Write((int32_t)0);
        w.Write(false);
        w.Write(0.0f);
        w.Write(0.0f);
        w.Write(c.pos);
        w.Write(c.rot);
        w.Write("MON1");
        engine::net::StateReader r(w.Bytes(), monster->object()->GetComponent<engine::net::NetView>()->net()->OwnerActor());
        copy->ReadState(r);
        EXPECT_DOUBLE_EQ(copy->m_hp, hp);
        EXPECT_DOUBLE_EQ(copy->m_hpLimit, limit);
        EXPECT_TRUE(std::isfinite(copy->m_attackVal));
        copy->CommonUpdate();  // follows the stream a step
        Vector3 now = copy->transform().position();
        EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
        EXPECT_LT(Vector3::Distance(now, at), 0.5f);
    }
}

// A crowded fight, compressed: 30 monsters take 20 hits a frame, each with its damage number, for two and a half times the numbers' life. The numbers reach
// the member as calls on the monsters' copies and show there, but are never room objects: the
// room's object count stays at the monsters' and far below half its limit, so shots and
// skills can always be made.
TEST_F(RoomTest, ACrowdedFightNeverRunsTheRoomOutOfObjectIds) {
    std::vector<CommonMonsterCtrl*> crowd{monster};
    for (int i = 0; i < 29; ++i) {
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne("MON1", false, nullptr);
        ASSERT_NE(m, nullptr);
        m->SetPosition(kField + Vector3{(float)(i % 6) * 2, 0, (float)(i / 6) * 2});
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
        crowd.push_back(m);
    }
    for (CommonMonsterCtrl* m : crowd) m->m_hp = m->m_hpLimit = 1e12;  // no one falls
    auto netOf = [](CommonMonsterCtrl* m) { return m->object()->GetComponent<engine::net::NetView>()->net(); };
    auto copyOf = [&](CommonMonsterCtrl* m) {
        auto n = member.client.Find(netOf(m)->Id());
        return n ? engine::net::LocalObject(*n) : nullptr;
    };
    ASSERT_TRUE(Pump([&] { return std::all_of(crowd.begin(), crowd.end(), copyOf); }));
    // Every member sees the numbers: the member's copy shows the host's hits. They are
    // looked for all through the fight, as a loaded machine may bring them late.
    std::set<std::string> overCopy, overHost;
    auto hostHitOnCopy = [&] {
        return std::any_of(overCopy.begin(), overCopy.end(), [](const std::string& t) { return t.size() == 3 && t[0] == '1'; });
    };
    auto look = [&] {
        for (const auto& o : engine::World::Objects()) {
            auto* d = !o || o->IsDestroyed() || !o->activeSelf() ? nullptr : o->GetComponent<HUD_Damage>();
            engine::Object* unit = d ? d->m_follow.Get() : nullptr;
            if (unit && unit == crowd[4]->object()) overHost.insert(d->m_text[0].text);
            if (unit && unit == copyOf(crowd[4])) overCopy.insert(d->m_text[0].text);
        }
        return hostHitOnCopy();
    };
    const size_t start = host().ObjectCount();
    size_t most = start;
    for (int f = 0; f < 300; ++f) {
        for (size_t i = 0; i < crowd.size(); ++i) {
            if ((i + f) % 3 != 2) crowd[i]->ReduceHP(120 + f % 7, true, true, f % 5 == 0);
        }
        Frames(1);
        member.client.Service();
        most = std::max({most, host().ObjectCount(), member.client.ObjectCount()});
        look();
    }
    EXPECT_EQ(most, start) << "a damage number became a room object";
    EXPECT_LT(most, engine::net::limits::kMaxObjectsPerRoom / 2);

    if (!hostHitOnCopy()) Pump(look);
    EXPECT_FALSE(overHost.empty()) << "the host shows its own numbers";
    EXPECT_TRUE(hostHitOnCopy()) << "the host's hits show on the member";
}

// A long fight's shots (arrows, knives, magic bullets): a shot that ends is parked with its room object and its id and flies
// again for a later shot, so the room spends no more ids than there are shots in the air,
// and the member's copy shows each flight where the host's shot flies and hides as it ends.
TEST_F(RoomTest, ALongFightsShotsReuseTheirRoomObjectsAndTheCopiesFollowEachFlight) {
    auto copyOf = [&](engine::net::NetBehaviour* shot) -> engine::Object* {
        auto n = shot && shot->net() ? member.client.Find(shot->net()->Id()) : nullptr;
        return n ? engine::net::LocalObject(*n) : nullptr;
    };
    // Along a line well away from the monster, `range` units (6: some 15 frames).
    auto fire = [&](int i, float range) -> engine::net::NetBehaviour* {
        const Vector3 from = kField + Vector3{-20.0f + (float)(i % 40), 1, 25};
        if (i % 3 == 1) {
            BulletCtrl* a = BulletCtrl::GetOne(nullptr, BattleAttribute::Physic, 1, 0, 0, 0);
            if (a) a->StartMove(from, {0, 0, 1}, range);
            return a;
        }
        if (i % 3 == 2) {
            ThrowKnifeCtrl* k = ThrowKnifeCtrl::GetOne(0, 1, 0, 0, false);
            if (k) k->StartMove(from, {0, 0, 1}, range);
            return k;
        }
        MageBulletCtrl* b = MageBulletCtrl::GetOne(BattleAttribute::Fire, 1, 0, 0);
        if (b) b->StartMove(from, {0, 0, 1}, range);
        return b;
    };
    const size_t start = host().ObjectCount();
    const uint64_t taken = host().IdsTaken();
    std::set<uint32_t> ids;
    size_t most = 0;
    int shots = 0;
    for (int f = 0; f < 300; ++f) {
        for (int k = 0; k < 4; ++k, ++shots) {
            engine::net::NetBehaviour* shot = fire(shots, 6);
            ASSERT_NE(shot, nullptr);
            ids.insert(shot->net()->Id());
        }
        Frames(1);
        member.client.Service();
        most = std::max({most, host().ObjectCount() - start, member.client.ObjectCount() - start});
    }
    EXPECT_EQ(shots, 1200);
    EXPECT_LT(ids.size(), 150u) << "shots spent ids of their own, not the shots' in the air";
    EXPECT_EQ(host().IdsTaken() - taken, ids.size());
    EXPECT_LT(host().IdsTaken() - taken, engine::net::limits::kIdBlock / 2);
    EXPECT_LE(most, ids.size());
    EXPECT_LT(host().ObjectCount(), engine::net::limits::kMaxObjectsPerRoom / 2);

    // The fight is over: every copy hides as its shot is parked.
    ASSERT_TRUE(Pump([&] {
        for (const auto& o : engine::World::Objects())
            if (o && !o->IsDestroyed() && o->activeSelf() &&
                (o->GetComponent<BulletCtrl>() || o->GetComponent<MageBulletCtrl>() || o->GetComponent<ThrowKnifeCtrl>()))
                return false;
        return true;
    }));
    // One more of each flies on an id the fight used, long enough for the stream to show it
    // (frames here run faster than the stream's real-time ticks), and its copy shows it where
    // it flies.
    for (int i : {1, 2, 3}) {
        const Vector3 from = kField + Vector3{-20.0f + (float)(i % 40), 1, 25};
        engine::net::NetBehaviour* shot = fire(i, 40);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(ids.count(shot->net()->Id()), 1u);
        ASSERT_TRUE(Pump([&] {
            engine::Object* c = copyOf(shot);
            if (!c || !c->activeSelf()) return false;
            const Vector3 at = c->transform().position();  // on the shot's line
            return std::fabs(at.x - from.x) < 0.5f && std::fabs(at.y - from.y) < 0.5f && at.z > from.z - 0.5f &&
                   at.z < from.z + 41;
        }));
        ASSERT_TRUE(Pump([&] {
            engine::Object* c = copyOf(shot);
            return !c || !c->activeSelf();
        })) << "the copy stays out after its shot ended";
        EXPECT_FALSE(shot->object()->activeSelf());
    }
}

// A kill's chest in a room is a network object of the host's: made from the chest model's
// network name, and the member's copy learns the item and where the chest lies.
TEST_F(RoomTest, AChestDroppedInTheRoomReachesTheMember) {
    GlobalCtrl::InitAllDictionary(true);  // the demo items
    ASSERT_FALSE(GlobalCtrl::m_contentError);
    BoxCtrl* box = BoxCtrl::GetOne("DR1001");
    ASSERT_NE(box, nullptr);
    box->SetPosition(kField + Vector3{1, 0, 0});
    std::shared_ptr<engine::net::NetObject> net = box->net();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->TemplateName(), BoxCtrl::GetModelName("DR1001"));
    BoxCtrl* copy = nullptr;
    ASSERT_TRUE(Pump([&] {
        auto n = member.client.Find(net->Id());
        engine::Object* o = n ? engine::net::LocalObject(*n) : nullptr;
        copy = o ? o->GetComponent<BoxCtrl>() : nullptr;
        return copy && copy->m_itemID == "DR1001";
    }));
    EXPECT_EQ(copy->m_itemName, GlobalCtrl::GetCommonItem("DR1001")->GetName());
    EXPECT_LT(Vector3::Distance(copy->transform().position(), kField + Vector3{1, 0, 0}), 0.5f);
    EXPECT_TRUE(box->CanPickUp());  // the host's
    box->Recycle();
    ASSERT_TRUE(Pump([&] { return member.client.Find(net->Id()) == nullptr; }));
}

}  // namespace
}  // namespace monsters
