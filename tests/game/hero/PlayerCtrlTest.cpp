// The hero controller in a field: target picking, aim, the pool, placement, locomotion
// states and a remote copy following its stream.
#include <cmath>
#include <memory>

#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/net/NetObject.h"
#include "engine/net/NetView.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "game/screens/menus/UI_MultiplayerRoomUI.h"

using engine::Vector3;

namespace {
// Drops the height, so placement checks compare ground position only.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

TEST_F(HeroFixture, NearestMonsterSkipsTheDyingIsStrictKeepsTheFirstAndHonoursWalls) {
    hero->SetForward({0, 0, 1});
    struct Row {
        const char* what;
        std::vector<std::pair<Vector3, bool>> monsters;  // offset, dying
        // A squared distance, exclusive: a monster 5 units away gives 25 and fails at 25, one at
        // 4.9 gives 24.01 and passes.
        float bound;
        bool wall;  // a wall across +x at 2 units
        bool ignoreObstacle;
        int expected;  // index in `monsters`, -1 none
    };
    const Row rows[] = {
        {"the dying nearer one is skipped", {{{3, 0, 0}, true}, {{0, 0, 5}, false}}, 1000, false, false, 1},
        {"exactly at the bound is not below it", {{{5, 0, 0}, false}}, 25, false, false, -1},
        {"just inside the bound", {{{4.9f, 0, 0}, false}}, 25, false, false, 0},
        {"a tie keeps the first", {{{0, 0, 4}, false}, {{4, 0, 0}, false}}, 1000, false, false, 0},
        {"a wall hides the nearer one", {{{6, 0, 0}, false}, {{0, 0, 8}, false}}, 1000, true, false, 1},
        {"ignoring obstacles takes it", {{{6, 0, 0}, false}, {{0, 0, 8}, false}}, 1000, true, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<CommonMonsterCtrl*> made;
        // AddMonster appends to the live list, so `made` has the same order. The tie row depends
        // on it: both monsters are 4 units away and the first listed wins.
        for (auto& [offset, dying] : row.monsters) made.push_back(AddMonster(offset, dying));
        engine::Object* wall = nullptr;
        if (row.wall) {
            wall = engine::Object::Create("Wall");
            // The box spans x 1.75 to 2.25 and z -1.5 to 1.5 from the hero. It cuts the line to
            // the monster at +x 6 and leaves the one at +z 8 in view.
            wall->transform().SetPosition(HeroPos() + Vector3{2, 1, 0});
            wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 3, 3});
        }
        CommonMonsterCtrl* got = hero->FindNearestMonster(row.bound, row.ignoreObstacle);
        EXPECT_EQ(got, row.expected < 0 ? nullptr : made[row.expected]);
        // Emptied before the bodies are destroyed, so the list never holds a pointer to a
        // destroyed monster.
        GlobalCtrl::m_listMonsterCtrl.clear();
        for (auto* m : made) engine::Object::Destroy(m->object());
        if (wall) engine::Object::Destroy(wall);
        // No frame runs between rows, so the destroys are carried out here; otherwise this row's
        // wall could still stand in the next one.
        engine::World::ProcessDestroys();
    }
}

TEST_F(HeroFixture, AimWithNoMonsterOrOutOfReachFollowsTheHero) {
    // Facing +x, while the monster added later stands towards +z, so any turn to it shows clearly.
    hero->SetForward({1, 0, 0});
    Vector3 before = hero->transform().forward();
    hero->AutoAim(true, 1000, false);
    EXPECT_LT(Vector3::Distance(hero->transform().forward(), before), 1e-4f) << "no monster: facing unchanged";
    EXPECT_LT(Vector3::Distance(hero->GetAutoAimVec(false), before), 1e-4f);
    hero->UpdateArrow();
    EXPECT_LT(Vector3::Distance(hero->m_transformArrowBase->forward(), before), 1e-4f);

    // The nearest monster, just beyond the attack distance plus its radius, is not aimed at
    // by the arrow, though auto aim turns the hero to it.
    CommonMonsterCtrl* m = AddMonster({0, 0, Player::GetAttackDis() + 0.5f + 0.05f});
    // The arrow's reach is the attack distance plus this radius. The monster stands 0.05 beyond it
    // now and, once moved to +0.45, 0.05 within it.
    m->m_radius = 0.5f;
    hero->UpdateArrow();
    EXPECT_LT(Vector3::Distance(hero->m_transformArrowBase->forward(), before), 1e-4f);
    m->transform().SetPosition(HeroPos() + Vector3{0, 0, Player::GetAttackDis() + 0.45f});
    hero->UpdateArrow();
    EXPECT_GT(hero->m_transformArrowBase->forward().z, 0.999f);

    // The hero turns from +x to +z, while the arrow already faces +z. An arrow swung round along
    // with the hero would fail the second check.
    hero->AutoAim(false, 1000, false);
    EXPECT_GT(hero->transform().forward().z, 0.999f);
    EXPECT_GT(hero->m_transformArrowBase->forward().z, 0.999f) << "the arrow keeps what it had";
    // A monster on the hero gives no direction.
    m->transform().SetPosition(HeroPos());
    // An exact zero vector, not a normalised zero length that would give NaN; a caller has to
    // allow for having no direction.
    EXPECT_EQ(hero->GetAutoAimVec(true), Vector3{});
}

TEST_F(HeroFixture, ClosestMonsterTakesTheSmallestAngleBelowForty) {
    hero->SetForward({0, 0, 1});
    // An offset `dis` units away at `deg` degrees from the hero's forward +z, positive towards +x.
    auto at = [](float deg, float dis) {
        float r = deg * engine::kDeg2Rad;
        return Vector3{std::sin(r) * dis, 0, std::cos(r) * dis};
    };
    // The hair over 40 keeps float rounding from bringing the angle just under the exclusive
    // limit.
    CommonMonsterCtrl* edge = AddMonster(at(40.0001f, 5));
    EXPECT_EQ(hero->GetClosestMonster(10), nullptr) << "40 degrees off, and the only one in range";
    // The negative angle shows that the side does not matter: 39.5 degrees either way is below 40.
    CommonMonsterCtrl* inside = AddMonster(at(-39.5f, 5));
    // Farther than the monster at 5 units, yet it wins, since 10 degrees beats 39.5 and distance
    // only decides who is in range.
    CommonMonsterCtrl* best = AddMonster(at(10, 9));
    // Dead ahead, it would win on angle, but 11 units is over the range of 10.
    AddMonster(at(0, 11));  // out of range
    EXPECT_EQ(hero->GetClosestMonster(10), best);
    // A dying monster is passed over, so the choice falls back to the one at 39.5 degrees.
    best->m_isDying = true;
    EXPECT_EQ(hero->GetClosestMonster(10), inside);
    (void)edge;
    // Not above 0 means the weapon's attack distance.
    inside->transform().SetPosition(HeroPos() + Vector3{0, 0, Player::GetAttackDis() + 0.1f});
    // The monster is now dead ahead, so only the distance, 0.1 over the weapon's, can rule it out.
    EXPECT_EQ(hero->GetClosestMonster(0), nullptr);
}

TEST_F(HeroFixture, PoolGivesOneBodyPerCareerAndWarriorForAnyOtherValue) {
    // The fixture has already taken the Warrior from the pool, so both casts must return that same
    // body and not a second one.
    PlayerCtrl* warrior = PlayerCtrl::GetOne((PlayerCareer)10);
    EXPECT_EQ(warrior, hero);
    PlayerCtrl* other = PlayerCtrl::GetOne((PlayerCareer)99);
    EXPECT_EQ(other, hero);
    EXPECT_EQ(other->object()->name(), "Warrior");
    PlayerCtrl* archer = PlayerCtrl::GetOne(PlayerCareer::Archer);
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->object()->name(), "Archer");
    EXPECT_EQ(archer->m_curAnimIndex, -1);
    // Recycling keeps the body: it is switched off and parked at y -600, and the next GetOne for
    // the career returns the same pointer, active again.
    archer->Recycle();
    EXPECT_FALSE(archer->object()->activeSelf());
    EXPECT_NEAR(archer->transform().position().y, -600, 1e-3f);
    EXPECT_EQ(PlayerCtrl::GetOne(PlayerCareer::Archer), archer) << "re-activated, not made again";
    EXPECT_TRUE(archer->object()->activeSelf());
}

TEST_F(HeroFixture, HelperStandsBesideTheArrivalPointByItsPlaceInTheRoom) {
    const PosInfo& p1 = *PosCtrl::m_dicPlayerPos["P1"];
    NetworkPlayer::m_isMultiPlayer = true;  // a helper: this client is not the room's master
    // The rows are built from the local id, so me + 1 and me + 2 are sure to be other members.
    const int me = engine::net::RoomClient::Main().LocalActor();
    // Index 1 in the snapshot stands 1 unit to the right of the arrival point and index 2 stands 1
    // unit to the left. A client absent from the list also goes left.
    struct Row {
        std::vector<int> snapshot;
        float side;  // along the arrival's right
    } rows[] = {{{me + 1, me}, 1}, {{me + 1, me + 2, me}, -1}, {{me + 1, me + 2}, -1}};
    for (const Row& row : rows) {
        UI_MultiplayerRoomUI::m_listPlayer = row.snapshot;
        hero->SetPosition(p1);
        // The arrival's own right, taken from its rotation, so the check holds whichever way the
        // point faces.
        Vector3 right = p1.m_quat.Normalized() * Vector3::Right();
        Vector3 expected = p1.m_pos + right * row.side;
        EXPECT_LT(Vector3::Distance(Flat(HeroPos()), Flat(expected)), 0.05f) << row.side;
    }
    // The snapshot is static and the fixture does not clear it.
    UI_MultiplayerRoomUI::m_listPlayer.clear();
    NetworkPlayer::m_isMultiPlayer = false;
    hero->SetPosition(p1);
    EXPECT_LT(Vector3::Distance(Flat(HeroPos()), Flat(p1.m_pos)), 0.05f) << "alone, on the point";
    // SetPosition must bring the camera focus along with the hero.
    EXPECT_LT(Vector3::Distance(CameraCtrl::m_focus->position(), HeroPos()), 1e-3f);
}

TEST_F(HeroFixture, LocomotionStatesRestartOnlyWhenTheyChange) {
    engine::Animator* anim = hero->m_animator;
    ASSERT_NE(anim, nullptr);
    hero->PlayIdleAnimation();
    Frames(20);
    // Taken after 20 frames of idle. A restart by the second call would drop the time to about one
    // frame, well below t.
    float t = anim->stateTime();
    hero->PlayIdleAnimation();
    Frames(1);
    EXPECT_GT(anim->stateTime(), t) << "a second idle does not restart it";
    EXPECT_EQ(anim->currentStateName(), "Idle");

    hero->PlayRunAnimation();
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Run");
    float speed1 = anim->speed;
    // Both fields are needed: the factor of 0.5 slows the hero only while swamp time is left. Run
    // is already playing, so a changed animator speed shows that the call updates it without a
    // change of state.
    Player::m_skillState.m_swampMoveFactor = 0.5f;
    Player::m_skillState.m_swampLeftTime = 5;
    hero->PlayRunAnimation();
    EXPECT_NE(anim->speed, speed1) << "run follows the current speed every call";
    // Ends the swamp; the skill state is static and the fixture does not reset it.
    Player::m_skillState = SkillState{};

    hero->PlayBattleIdleAnimation();
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "BattleIdle");
    EXPECT_TRUE(hero->m_arrowProjector->object()->activeSelf());
    hero->PlayIdleAnimation();
    // No frame runs before this check: the idle call itself must hide the arrow that battle idle
    // has shown.
    EXPECT_FALSE(hero->m_arrowProjector->object()->activeSelf());
}

TEST_F(HeroFixture, RemoteCopyClosesInNearAndHoldsFarUntilAPacket) {
    // A copy owned by another member: its network object belongs to actor 2.
    auto net = std::make_shared<engine::net::NetObject>(nullptr, 77, 2, "Warrior", Vector3{}, engine::Quaternion{});
    // The view's owner, actor 2, is what takes authority from this client once the room flag is
    // up; the ASSERT below makes sure of it before movement is tested.
    hero->object()->AddComponent<engine::net::NetView>()->m_net = net;
    NetworkPlayer::m_isMultiPlayer = true;
    ASSERT_FALSE(hero->HasLocalAuthority());
    // Set so that the check below can tell if moving the copy clears it.
    Player::m_isAutoGoing = true;

    Vector3 start = HeroPos();
    hero->m_networkPos = start + Vector3{15, 0, 0};
    Frames(1);
    float moved = HeroPos().x - start.x;
    // One frame covers 10 / 60 of the gap: 15 units give 2.5.
    EXPECT_NEAR(moved, 15 * (10.0f / 60), 0.05f) << "closes in by ten times the frame time";
    EXPECT_TRUE(Player::m_isAutoGoing) << "placing a copy leaves the local auto-walk alone";

    // Measured again because the copy has just moved, so the new gap is a full 25 units and over
    // the limit of 20.
    start = HeroPos();
    hero->m_networkPos = start + Vector3{25, 0, 0};
    // Ten frames, so that even a slow drift would add up and show.
    Frames(10);
    EXPECT_LT(Vector3::Distance(HeroPos(), start), 1e-3f) << "beyond 20 units it waits";
    NetworkPlayer::m_isMultiPlayer = false;
}

