// Heroes in a co-op room on a real room server: this process's game client and two
// members driven by the test. The stream carries the hero's ten fields to the other copy;
// placement and effect calls count only from the hero's owner (and only effects that
// exist); a member leaving shows one tip; the room's master leaving, not a member who
// calls itself "Host", sends this client home once.
#include <algorithm>
#include <cmath>
#include <limits>

#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/net/NetTestUtil.h"
#include "game/core/HeroStream.h"
#include "game/core/RoomCalls.h"
#include "game/hero/RoomSenders.h"
#include "game/skills/BlackHoleCtrl.h"
#include "game/skills/BombCtrl.h"

using engine::Vector3;
using namespace engine::net;

namespace {
class RoomTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.Running());
        hero->Recycle();
        Player::m_playerCtrl.Reset(nullptr);
        UseTemplatesForNetworkObjects(b.client);
        UseTemplatesForNetworkObjects(c.client);
        NetworkPlayer::InstallObjectHooks();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }
    void TearDown() override {
        Main().Disconnect();
        Pump([] { return false; }, 0.1);
        HeroFixture::TearDown();
    }
    static RoomClient& Main() { return RoomClient::Main(); }
    // Services every client and steps the game's frame until `done` holds.
    bool Pump(const std::function<bool()>& done, double seconds = 3) {
        double deadline = nettest::Deadline(seconds);
        while (true) {
            Main().Service();
            b.client.Service();
            c.client.Service();
            Frames(1);
            if (done()) return true;
            if (nettest::Now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    bool Connect(RoomClient& rc) {
        return rc.Connect("127.0.0.1", server.port, nettest::kAppId, "cn") && Pump([&] { return rc.IsReady(); });
    }
    // The game's copy of another member's hero.
    PlayerCtrl* CopyOf(const std::string& name) {
        for (auto& h : NetworkPlayer::m_listPlayerCtrl)
            if (PlayerCtrl* p = h.Get(); p && !p->HasLocalAuthority() && p->object()->name().find(name) == 0 &&
                                         p->net() && p->net()->OwnerActor() != Main().LocalActor() &&
                                         Main().Find(p->net()->Id()))
                return p;
        return nullptr;
    }
    size_t TipCount(const std::string& text) const {
        const auto& q = GlobalCtrl::m_listCenterTipsWaiting;
        return (size_t)std::count(q.begin(), q.end(), text);
    }

    nettest::ServerProcess server;
    nettest::TestClient b{false}, c{false};
};
}  // namespace

TEST_F(RoomTest, HeroesStreamTheirStateAndOnlyOwnersPlaceThem) {
    ASSERT_TRUE(Connect(b.client));
    ASSERT_TRUE(Connect(Main()));
    ASSERT_TRUE(b.client.CreateRoom("heroes", 3));
    ASSERT_TRUE(Pump([&] { return b.client.InRoom(); }));
    ASSERT_TRUE(Main().JoinRoom("heroes"));
    ASSERT_TRUE(Pump([&] { return Main().InRoom(); }));
    NetworkPlayer::m_isMultiPlayer = true;

    PlayerCtrl* mine = PlayerCtrl::GetOne(PlayerCareer::Warrior);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->HasLocalAuthority());
    Player::m_playerCtrl.Reset(mine);
    mine->SetPosition(HeroPos() + Vector3{0, 0, 3}, false);
    engine::net::StateWriter w;
    mine->WriteState(w);
    EXPECT_EQ(w.FieldCount(), HeroStream::kFields);

    // The other member's hero arrives here as a copy.
    Vector3 start = PosCtrl::m_dicPlayerPos["P1"]->m_pos;
    auto theirs = b.client.Instantiate("Archer", start, engine::Quaternion::Identity());
    ASSERT_TRUE(theirs);
    PlayerCtrl* theirsLocal = LocalObject(*theirs)->GetComponent<PlayerCtrl>();
    // The owner's body lives in this same process: keep it out of the shared crowd so the
    // two bodies do not push each other.
    theirsLocal->m_navAgent->SetEnabled(false);
    ASSERT_TRUE(Pump([&] { return CopyOf("Archer") != nullptr; }));
    PlayerCtrl* copy = CopyOf("Archer");

    // Its owner moves it and runs: the copy follows the stream.
    theirsLocal->transform().SetPosition(start + Vector3{4, 0, 0});
    theirsLocal->m_animator->SetInteger("AnimState", 3);
    ASSERT_TRUE(Pump([&] { return Vector3::Distance(copy->m_networkPos, start + Vector3{4, 0, 0}) < 0.01f; }));
    Pump([] { return false; }, 0.5);
    EXPECT_LT(Vector3::Distance(copy->transform().position(), start + Vector3{4, 0, 0}), 0.2f);
    EXPECT_EQ(copy->m_animator->GetInteger("AnimState"), 3);

    // A member may not place another member's hero.
    std::shared_ptr<NetObject> mineSeenByB = b.client.Find(mine->net()->Id());
    ASSERT_TRUE(mineSeenByB);
    Vector3 before = mine->transform().position();
    b.client.Call(*mineSeenByB, "SetPosition", Target::Others, before + Vector3{6, 0, 0}, true);
    b.client.Call(*mineSeenByB, "SetForward", Target::Others, Vector3{-1, 0, 0});
    Pump([] { return false; }, 0.3);
    EXPECT_LT(Vector3::Distance(mine->transform().position(), before), 0.2f);
    EXPECT_LT(mine->transform().forward().x, 0.5f);

    // Its owner may place its own hero, and that leaves this client's auto-walk alone (set
    // after the owner's own copy ran the call, which in this one process shares the flag).
    b.client.Call(*theirs, "SetPosition", Target::All, start + Vector3{30, 0, 0}, false);
    Player::m_isAutoGoing = true;
    ASSERT_TRUE(Pump([&] { return Vector3::Distance(copy->transform().position(), start + Vector3{30, 0, 0}) < 0.5f; }));
    EXPECT_TRUE(Player::m_isAutoGoing);
    Player::m_isAutoGoing = false;

    // Effects from a peer play only when they exist.
    for (const char* name : {"../Templates/GodessDisplay", "NoSuchEffect"})
        b.client.Call(*theirs, "GenEffect", Target::Others, std::string(name), start);
    b.client.Call(*theirs, "GenEffect", Target::Others, std::string("HitWater"), start);
    ASSERT_TRUE(Pump([&] { return InstantEffectCtrl::m_dicListEffect.count("HitWater") != 0; }));
    EXPECT_EQ(InstantEffectCtrl::m_dicListEffect.count("NoSuchEffect"), 0u);
    EXPECT_EQ(TipCount("错误：特效<NoSuchEffect>不存在"), 0u) << "a peer's bad name shows no tip";
}

TEST_F(RoomTest, AMemberLeavingShowsOneTipAndTheMasterLeavingSendsThisClientHomeOnce) {
    ASSERT_TRUE(Connect(b.client));
    ASSERT_TRUE(Connect(Main()));
    ASSERT_TRUE(Connect(c.client));
    ASSERT_TRUE(b.client.CreateRoom("leave", 3));
    ASSERT_TRUE(Pump([&] { return b.client.InRoom(); }));
    ASSERT_TRUE(Main().JoinRoom("leave"));
    ASSERT_TRUE(Pump([&] { return Main().InRoom(); }));
    c.client.SetLocalProperties({{"PlayerName", std::string("<color=red>Eve</color>")}, {"Host", true}});
    ASSERT_TRUE(c.client.JoinRoom("leave"));
    ASSERT_TRUE(Pump([&] { return c.client.InRoom() && Main().Members().size() == 3; }));
    NetworkPlayer::m_isMultiPlayer = true;
    GlobalCtrl::m_language = Language::English;
    // Two heroes on this client: the notice is still handled once.
    PlayerCtrl* mine = PlayerCtrl::GetOne(PlayerCareer::Warrior);
    ASSERT_NE(mine, nullptr);
    b.client.Instantiate("Mage", {}, engine::Quaternion::Identity());
    ASSERT_TRUE(Pump([&] { return CopyOf("Mage") != nullptr; }));

    // A member who says it is the host leaves: only its name is shown, escaped.
    ASSERT_TRUE(c.client.LeaveRoom());
    const std::string left = GlobalCtrl::EscapeRichText("<color=red>Eve</color>") + " has left the game.";
    ASSERT_TRUE(Pump([&] { return TipCount(left) > 0; }));
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(TipCount(left), 1u);
    EXPECT_TRUE(Main().InRoom()) << "a member's own \"Host\" claim ends nothing";

    // The room's master leaves: one tip, and this client leaves the service.
    ASSERT_TRUE(b.client.LeaveRoom());
    const std::string gone = "Disconnected from the server.";
    ASSERT_TRUE(Pump([&] { return TipCount(gone) > 0; }));
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(TipCount(gone), 1u);
    EXPECT_FALSE(Main().InRoom());
    GlobalCtrl::m_language = Language::Chinese;
}

// Damage reaches a hero from the host (who runs the monsters) or from a member's own bomb
// beside it; healing from any member; each with finite amounts, on the owner's hero only.
TEST_F(RoomTest, LifeCallsComeFromTheRightSendersWithFiniteAmountsAndChangeOnlyTheOwnersHero) {
    ASSERT_TRUE(Connect(b.client));
    ASSERT_TRUE(Connect(Main()));
    ASSERT_TRUE(b.client.CreateRoom("life", 3));
    ASSERT_TRUE(Pump([&] { return b.client.InRoom(); }));
    ASSERT_TRUE(Main().JoinRoom("life"));
    ASSERT_TRUE(Pump([&] { return Main().InRoom(); }));
    NetworkPlayer::m_isMultiPlayer = true;
    Player::m_career = PlayerCareer::Warrior;
    Player::m_agility = Player::m_will = Player::m_info.m_dodge = 0;
    Player::m_info.m_hpRecovery = 0;  // HP moves by the calls alone
    Player::m_wearingEquip = {};
    PlayerCtrl* mine = PlayerCtrl::GetOne(PlayerCareer::Warrior);
    ASSERT_NE(mine, nullptr);
    Player::m_playerCtrl.Reset(mine);
    Player::SetHP(80);
    ASSERT_TRUE(Pump([&] { return b.client.Find(mine->net()->Id()) != nullptr; }));
    std::shared_ptr<NetObject> seen = b.client.Find(mine->net()->Id());
    auto settle = [&] { Pump([] { return false; }, 0.3); };

    // Refused: values that are no finite amount, an element outside the five.
    b.client.Call(*seen, "ReduceHPRPC", Target::All, -5.0f, true);
    b.client.Call(*seen, "ReduceHPRPC", Target::All, std::nanf(""), true);
    b.client.Call(*seen, "AddHP", Target::All, std::numeric_limits<float>::infinity());
    b.client.Call(*seen, "BeAttackRPC", Target::All, (BattleAttribute)7, 50.0f, 0.0f);
    b.client.Call(*seen, "SufferPoisonSwamp", Target::All, 0.2f, -3.0f, 0.5f);
    settle();
    EXPECT_FLOAT_EQ(Player::GetHP(), 80);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_swampLeftTime, 0);

    // A member that is not the host may not hurt the hero, with no bomb or swamp of its own
    // beside it, but may heal it.
    ASSERT_TRUE(Connect(c.client));
    ASSERT_TRUE(c.client.JoinRoom("life"));
    ASSERT_TRUE(Pump([&] { return c.client.InRoom() && c.client.Find(mine->net()->Id()) != nullptr; }));
    std::shared_ptr<NetObject> seenByC = c.client.Find(mine->net()->Id());
    auto cHero = c.client.Instantiate("Mage", HeroPos() + Vector3{20, 0, 0}, engine::Quaternion::Identity());
    ASSERT_TRUE(cHero);
    ASSERT_TRUE(Pump([&] { return roomsenders::HitReach(c.client.LocalActor()) > 0; }));
    c.client.Call(*seenByC, "ReduceHPRPC", Target::All, 10.0f, true);
    c.client.Call(*seenByC, "BeAttackRPC", Target::All, BattleAttribute::Physic, 20.0f, 0.0f);
    c.client.Call(*seenByC, "SufferPoisonSwamp", Target::All, 0.2f, 3.0f, 0.5f);
    settle();
    EXPECT_FLOAT_EQ(Player::GetHP(), 80);
    EXPECT_FLOAT_EQ(Player::m_skillState.m_swampLeftTime, 0);
    EXPECT_GE(roomcalls::RefusedCount(c.client.LocalActor()), 3u);
    // Its own bomb beside the hero hurts it, up to what its units could deal.
    auto bomb = c.client.Instantiate("Bomb", HeroPos(), engine::Quaternion::Identity());
    ASSERT_TRUE(bomb);
    ASSERT_TRUE(Pump([&] {
        auto copy = Main().Find(bomb->Id());
        return copy && LocalObject(*copy) != nullptr;
    }));
    c.client.Call(*seenByC, "ReduceHPRPC", Target::All, 1e9f, true);
    c.client.Call(*seenByC, "ReduceHPRPC", Target::All, 5.0f, true);
    ASSERT_TRUE(Pump([] { return Player::GetHP() < 80; }));
    EXPECT_FLOAT_EQ(Player::GetHP(), 75);
    c.client.Destroy(*bomb);
    c.client.Call(*seenByC, "AddHP", Target::All, 5.0f);
    ASSERT_TRUE(Pump([] { return Player::GetHP() > 75; }));
    EXPECT_FLOAT_EQ(Player::GetHP(), 80);

    // Accepted from the host, who does not own the hero.
    b.client.Call(*seen, "ReduceHPRPC", Target::All, 10.0f, true);
    ASSERT_TRUE(Pump([] { return Player::GetHP() < 75; }));
    EXPECT_FLOAT_EQ(Player::GetHP(), 70);
    b.client.Call(*seen, "AddHP", Target::All, 15.0f);
    ASSERT_TRUE(Pump([] { return Player::GetHP() > 80; }));
    EXPECT_FLOAT_EQ(Player::GetHP(), 85);
    b.client.Call(*seen, "BeAttackRPC", Target::All, BattleAttribute::Physic, 20.0f, 0.0f);
    ASSERT_TRUE(Pump([] { return Player::GetHP() < 85; }));
    b.client.Call(*seen, "SufferPoisonSwamp", Target::All, 0.2f, 3.0f, 0.5f);
    ASSERT_TRUE(Pump([] { return Player::m_skillState.m_swampLeftTime > 0; }));

    // The wall is the Mage's own: another member may not raise it on this hero.
    NetworkPlayer::m_wallFactor = 2;
    b.client.Call(*seen, "GenMagicWall", Target::All, 9.0f, 1.0f, 5.0f, HeroPos(), Vector3{0, 0, 1});
    settle();
    EXPECT_FLOAT_EQ(NetworkPlayer::m_wallFactor, 2);

    // Damage sent to the copy of another member's hero changes nothing here.
    auto theirs = b.client.Instantiate("Archer", HeroPos(), engine::Quaternion::Identity());
    ASSERT_TRUE(theirs);
    ASSERT_TRUE(Pump([&] { return CopyOf("Archer") != nullptr; }));
    float hp = Player::GetHP();
    b.client.Call(*theirs, "ReduceHPRPC", Target::Others, 10.0f, true);
    b.client.Call(*theirs, "AddHP", Target::Others, 10.0f);
    settle();
    EXPECT_FLOAT_EQ(Player::GetHP(), hp);
}

TEST_F(RoomTest, SkillObjectsInARoomAreOwnedNetworkObjectsThatActOnce) {
    ASSERT_TRUE(Connect(b.client));
    ASSERT_TRUE(Connect(Main()));
    ASSERT_TRUE(b.client.CreateRoom("skills", 3));
    ASSERT_TRUE(Pump([&] { return b.client.InRoom(); }));
    ASSERT_TRUE(Main().JoinRoom("skills"));
    ASSERT_TRUE(Pump([&] { return Main().InRoom(); }));
    NetworkPlayer::m_isMultiPlayer = true;
    NetworkPlayer::InstallObjectHooks();
    Player::m_career = PlayerCareer::Mage;
    Player::m_info.m_hpRecovery = 0;
    PlayerCtrl* mine = PlayerCtrl::GetOne(PlayerCareer::Mage);
    ASSERT_NE(mine, nullptr);
    Player::m_playerCtrl.Reset(mine);
    Player::SetHP(100);
    const Vector3 at = HeroPos();

    // A black hole of this client's: a network object, not a listed effect; only its owner's
    // pulls near it count.
    GlobalCtrl::m_listCommonEffect.clear();
    BlackHoleCtrl* hole = BlackHoleCtrl::GenOne(5, 3, at + Vector3{0, 0, 4});
    ASSERT_NE(hole, nullptr);
    ASSERT_TRUE(hole->net());
    EXPECT_TRUE(GlobalCtrl::m_listCommonEffect.empty());
    ASSERT_TRUE(Pump([&] { return b.client.Find(hole->net()->Id()) != nullptr; }));
    ASSERT_TRUE(CommonMonsterCtrl::m_blackHoleCheck);
    EXPECT_TRUE(CommonMonsterCtrl::m_blackHoleCheck(Main().LocalActor(), at + Vector3{1, 0, 4}));
    EXPECT_FALSE(CommonMonsterCtrl::m_blackHoleCheck(b.client.LocalActor(), at + Vector3{1, 0, 4}));
    EXPECT_FALSE(CommonMonsterCtrl::m_blackHoleCheck(Main().LocalActor(), at + Vector3{100, 0, 4}));

    // A bomb beside its caster reaches his hero through the room's call, once, though the
    // object stays until the room destroys it.
    BombCtrl* bomb = BombCtrl::GenOne(10, 3, at);
    ASSERT_NE(bomb, nullptr);
    bomb->ExecuteExplosion();
    ASSERT_TRUE(Pump([] { return Player::GetHP() < 100; }));
    EXPECT_FLOAT_EQ(Player::GetHP(), 90);
    bomb->ExecuteExplosion();
    bomb->Recycle();
    bomb->Recycle();
    Pump([] { return false; }, 0.3);
    EXPECT_FLOAT_EQ(Player::GetHP(), 90);
    EXPECT_EQ(BombCtrl::m_listBombCtrl.size(), 0u) << "room objects never enter the pool";
}
