#include <cmath>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/SceneGeometry.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
// A 40 x 40 floor with a wall across its middle (x = 0, z from -10 to 10) and a separate
// 10 x 10 island east of a gap.
const char* kScene = R"({
  "ground": [
    {"name": "Floor", "center": [0, -0.5, 0], "size": [40, 1, 40]},
    {"name": "Island", "center": [35, -0.5, 0], "size": [10, 1, 10]}
  ],
  "walls": [{"name": "Wall", "center": [0, 1.5, 0], "size": [1, 3, 20]}],
  "props": [{"name": "Pillar", "shape": "cylinder", "center": [-12, 1, -12], "radius": 1, "height": 2},
            {"name": "Flower", "shape": "sphere", "center": [12, 0.2, 12], "radius": 0.2, "solid": false}]
})";

class NavTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        doc = Parse(kScene);
        ASSERT_TRUE(SceneGeometry::Build("Test", doc.Root()));
        ASSERT_TRUE(NavMesh::IsReady());
    }
    NavMeshAgent* MakeAgent(const char* name, Vector3 at, int priority = 50) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(at);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->avoidancePriority = priority;
        return a;
    }
    JsonDocument doc;
};

TEST_F(NavTest, BuildsFromTheSceneGeometry) {
    const auto& st = SceneGeometry::navStats();
    EXPECT_TRUE(st.ok);
    EXPECT_GT(st.polygons, 4);
    EXPECT_GT(st.milliseconds, 0);
    EXPECT_TRUE(errors.empty());
    // Geometry objects with static colliders and shapes to draw; the non-solid flower has no collider.
    ASSERT_NE(Object::Find("Level/Walls/Wall"), nullptr);
    EXPECT_NE(Object::Find("Level/Walls/Wall")->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(Object::Find("Level/Ground/Floor")->layer(), Layers::kGround);
    EXPECT_NE(Object::Find("Level/Props/Pillar")->GetComponent<CapsuleCollider>(), nullptr);
    Object* flower = Object::Find("Level/Props/Flower");
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->GetComponent<Collider>(), nullptr);
    EXPECT_NE(flower->GetComponent<SceneShape>(), nullptr);
}

TEST_F(NavTest, NearestPoint) {
    NavMeshHit hit;
    // Above the floor: straight down onto it.
    ASSERT_TRUE(NavMesh::SamplePosition({5, 1, 5}, hit, 2));
    EXPECT_NEAR(hit.position.x, 5, 0.05);
    EXPECT_NEAR(hit.position.z, 5, 0.05);
    EXPECT_NEAR(hit.position.y, 0, 0.25);
    EXPECT_NEAR(hit.distance, 1, 0.25);
    // Inside the wall: the nearest point is beside it, at least the agent radius away.
    ASSERT_TRUE(NavMesh::SamplePosition({0.1f, 0, 0}, hit, 3));
    EXPECT_GE(std::fabs(hit.position.x), 0.9f);
    // Too far: nothing, and the point comes back unchanged.
    EXPECT_FALSE(NavMesh::SamplePosition({100, 0, 0}, hit, 10));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.position, Vector3(100, 0, 0));
    EXPECT_FALSE(NavMesh::SamplePosition({5, 6, 5}, hit, 5.5f));  // 6 above, only 5.5 allowed
    EXPECT_TRUE(NavMesh::SamplePosition({5, 6, 5}, hit, 6.5f));
    // A mask without the walkable area sees nothing.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 2, 1 << 3));
}

TEST_F(NavTest, PathAroundAWall) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_NEAR(path.corners.front().x, -5, 0.1);
    EXPECT_NEAR(path.corners.back().x, 5, 0.1);
    // The turns pass an end of the wall, clear of it by the agent radius.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        Vector3 c = path.corners[i];
        float dx = std::max(0.0f, std::fabs(c.x) - 0.5f), dz = std::max(0.0f, std::fabs(c.z) - 10.0f);
        EXPECT_GE(std::hypot(dx, dz), 0.45f) << i;
        EXPECT_GE(std::fabs(c.z), 10.0f) << i;
        EXPECT_LE(std::fabs(c.x), 2.0f) << i;
    }
    EXPECT_GT(path.Length(), 2 * std::sqrt(5.0f * 5.0f + 10.5f * 10.5f) - 0.5f);
    // Both turns on one side.
    EXPECT_GT(path.corners[1].z * path.corners[path.corners.size() - 2].z, 0);
}

TEST_F(NavTest, PartialAndInvalidPaths) {
    NavMeshPath path;
    // The island cannot be reached: the path ends at the floor's edge nearest to it.
    ASSERT_TRUE(NavMesh::CalculatePath({10, 0, 0}, {35, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, 19.5f, 0.35f);
    // Off the mesh at either end: invalid, no corners.
    struct Case {
        Vector3 from, to;
    } cases[] = {{{10, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {10, 0, 0}}, {{10, 50, 0}, {12, 0, 0}}};
    for (auto& c : cases) {
        path.corners.push_back({});
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.corners.empty());
    }
    NavMesh::Clear();
    EXPECT_FALSE(NavMesh::CalculatePath({10, 0, 0}, {12, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(NavTest, NavRaycastStopsAtTheWall) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, -1.2f, 0.3f);
    EXPECT_FALSE(NavMesh::Raycast({-5, 0, 12}, {5, 0, 12}, hit));
}

TEST_F(NavTest, AgentReachesItsDestination) {
    NavMeshAgent* a = MakeAgent("Walker", {-5, 0, 0});
    EXPECT_TRUE(a->isOnNavMesh());
    a->speed = 4;
    a->stoppingDistance = 0.2f;
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    NavMeshPath p = a->path();
    EXPECT_GE(p.corners.size(), 4u);
    float start = a->remainingDistance();
    EXPECT_NEAR(start, p.Length(), 0.01f);
    Frames(30);
    Vector3 v = a->velocity();
    EXPECT_GT(v.Magnitude(), 2.0f);
    EXPECT_LE(v.Magnitude(), 4.01f);
    EXPECT_LT(a->remainingDistance(), start - 1);
    Frames(60 * 10);
    Vector3 pos = a->transform().position();
    EXPECT_LT(Vector3::Distance(pos, {5, 0, 0}), 0.2f + 0.1f);
    EXPECT_LT(a->velocity().Magnitude(), 0.05f);
    EXPECT_LT(a->remainingDistance(), 0.3f);
    // It went around the wall, never through it.
    EXPECT_GT(pos.x, 1);
}

TEST_F(NavTest, WarpStopAndResume) {
    NavMeshAgent* a = MakeAgent("Walker", {-15, 0, -15});
    ASSERT_TRUE(a->SetDestination({-15, 0, 15}));
    Frames(20);
    // Warp: at once, on the mesh, path dropped.
    ASSERT_TRUE(a->Warp({10, 0.3f, 10}));
    EXPECT_NEAR(a->transform().position().x, 10, 0.05);
    EXPECT_NEAR(a->transform().position().z, 10, 0.05);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity(), Vector3());
    Frames(5);
    EXPECT_NEAR(a->transform().position().x, 10, 0.05);
    // A warp far from the mesh fails and leaves the agent where it was.
    EXPECT_FALSE(a->Warp({200, 0, 0}));
    EXPECT_NEAR(a->transform().position().x, 10, 0.05);

    ASSERT_TRUE(a->SetDestination({10, 0, -10}));
    Frames(30);
    a->Stop();
    EXPECT_TRUE(a->isStopped());
    Frames(60);  // brakes, then stands
    Vector3 held = a->transform().position();
    Frames(30);
    EXPECT_LT(Vector3::Distance(held, a->transform().position()), 1e-4f);
    EXPECT_TRUE(a->hasPath());
    a->Resume();
    Frames(60 * 8);
    { Vector3 p = a->transform().position(); EXPECT_LT(Vector3::Distance(p, {10, 0, -10}), 0.15f) << p.x << " " << p.y << " " << p.z; }
}

TEST_F(NavTest, AgentsFollowTheirTransformAndTheMesh) {
    NavMeshAgent* a = MakeAgent("Walker", {-15, 0, 0});
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    // Moved by hand: the agent is placed there and keeps its destination.
    a->transform().SetPosition({-10, 0, 0});
    Frames(1);
    EXPECT_NEAR(a->nextPosition().x, -10, 0.3f);
    EXPECT_TRUE(a->hasPath());
    // An unreachable destination gives a partial path; one off the mesh is refused.
    EXPECT_TRUE(a->SetDestination({35, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(a->SetDestination({100, 0, 0}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
    // Disabled: refuses destinations.
    a->SetEnabled(false);
    EXPECT_FALSE(a->SetDestination({-15, 0, 10}));
    EXPECT_TRUE(warnings.size() >= 1);
    // An agent made off the mesh (parked below the world) is not on it until warped.
    NavMeshAgent* parked = MakeAgent("Parked", {0, -600, 0});
    EXPECT_FALSE(parked->isOnNavMesh());
    EXPECT_FALSE(parked->SetDestination({5, 0, 5}));
    EXPECT_TRUE(parked->Warp({5, 0, 5}));
    EXPECT_TRUE(parked->isOnNavMesh());
}

TEST_F(NavTest, NoMovementAtTimeScaleZero) {
    NavMeshAgent* a = MakeAgent("Walker", {-15, 0, 0});
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    Time::timeScale = 0;
    Frames(60);
    EXPECT_NEAR(a->transform().position().z, 0, 1e-4);
    Time::timeScale = 1;
    Frames(60);
    EXPECT_GT(a->transform().position().z, 1);
}

TEST_F(NavTest, TheLessImportantAgentGivesWay) {
    // Head-on along one line; the important agent (lower number) keeps to it.
    struct Case {
        int priorityA, priorityB;
    } cases[] = {{20, 50}, {50, 20}};
    for (auto& c : cases) {
        World::Clear();
        ASSERT_TRUE(SceneGeometry::Build("Test", doc.Root()));
        NavMeshAgent* a = MakeAgent("A", {-15, 0, 15}, c.priorityA);
        NavMeshAgent* b = MakeAgent("B", {-5, 0, 15}, c.priorityB);
        ASSERT_TRUE(a->SetDestination({-5, 0, 15}));
        ASSERT_TRUE(b->SetDestination({-15, 0, 15}));
        float devA = 0, devB = 0, closest = 100;
        for (int i = 0; i < 60 * 8; ++i) {
            Frames(1);
            devA = std::max(devA, std::fabs(a->transform().position().z - 15));
            devB = std::max(devB, std::fabs(b->transform().position().z - 15));
            closest = std::min(closest, Vector3::Distance(a->transform().position(), b->transform().position()));
        }
        float important = c.priorityA < c.priorityB ? devA : devB;
        float other = c.priorityA < c.priorityB ? devB : devA;
        EXPECT_LT(important, 0.2f) << c.priorityA;
        EXPECT_GT(other, 0.5f) << c.priorityA;
        EXPECT_GT(closest, 0.8f) << c.priorityA;  // they did not walk through each other
        EXPECT_LT(Vector3::Distance(a->transform().position(), {-5, 0, 15}), 0.3f) << c.priorityA;
        EXPECT_LT(Vector3::Distance(b->transform().position(), {-15, 0, 15}), 0.3f) << c.priorityA;
    }
}

TEST_F(NavTest, AgentsReplaceThemselvesOnANewMesh) {
    NavMeshAgent* a = MakeAgent("Walker", {5, 0, 5});
    Object::DontDestroyOnLoad(a->object());
    uint32_t gen = NavMesh::generation();
    ASSERT_TRUE(SceneGeometry::Build("Test", doc.Root()));
    EXPECT_NE(NavMesh::generation(), gen);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({10, 0, 5}));
    Frames(60);
    EXPECT_GT(a->transform().position().x, 6);
}

TEST_F(NavTest, TemplateDataMakesAnAgent) {
    auto tdoc = Parse(R"({"name": "Monster", "position": [3, 0, 3],
        "components": {"navAgent": {"radius": 0.7, "speed": 5, "priority": 21, "stoppingDistance": 1.5}}})");
    Object* o = Templates::Build(tdoc.Root(), nullptr, "test");
    ASSERT_NE(o, nullptr);
    auto* a = o->GetComponent<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->radius, 0.7f);
    EXPECT_FLOAT_EQ(a->speed, 5);
    EXPECT_EQ(a->avoidancePriority, 21);
    EXPECT_TRUE(a->isOnNavMesh());
    auto bad = Parse(R"({"name": "Bad", "components": {"navAgent": {"priority": 300}}})");
    Templates::Build(bad.Root(), nullptr, "test");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("priority"), std::string::npos);
}

TEST_F(NavTest, BadSceneEntriesAreSkippedWithAMessage) {
    auto bad = Parse(R"({"ground": [{"center": [0, -0.5, 0], "size": [20, 1, 20]}, {"center": [1, 2]}, 7],
                         "walls": {"x": 1}, "props": [{"shape": "cone", "center": [0, 0, 0]}]})");
    EXPECT_TRUE(SceneGeometry::Build("Bad", bad.Root()));
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_TRUE(NavMesh::IsReady());
    // No walkable ground: no mesh, and that is not an error.
    errors.clear();
    auto empty = Parse(R"({"objects": []})");
    EXPECT_TRUE(SceneGeometry::Build("Empty", empty.Root()));
    EXPECT_FALSE(NavMesh::IsReady());
    EXPECT_TRUE(errors.empty());
}

}  // namespace

TEST_F(NavTest, TwoCrowdsPassingEachOtherKeepApart) {
    // Sixty agents, a crowd large enough to share its avoidance out over the steps: two
    // blocks of thirty swap sides along the open strip north of the wall, in lanes between
    // each other's.
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 30; ++i) {
            float x = -18 + (float)(i % 10) * 1.4f, z = 11 + (float)(i / 10) * 3 + (float)side * 1.5f;
            Vector3 from{side ? -x : x, 0, z}, to{side ? x : -x, 0, z};
            NavMeshAgent* a = MakeAgent("Walker", from);
            a->stoppingDistance = 0.2f;
            ASSERT_TRUE(a->SetDestination(to));
            agents.push_back(a);
            goals.push_back(to);
        }
    float closest = 100;
    for (int f = 0; f < 60 * 25; ++f) {
        Frames(1);
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, Vector3::Distance(agents[i]->transform().position(),
                                                              agents[j]->transform().position()));
    }
    EXPECT_GT(closest, agents[0]->radius) << "two agents walked into each other";
    float travelled = 0;
    for (size_t i = 0; i < agents.size(); ++i) travelled += 1 - Vector3::Distance(agents[i]->transform().position(), goals[i]) / (2 * std::fabs(goals[i].x));
    EXPECT_GT(travelled / (float)agents.size(), 0.8f) << "the crowd did not get across";
}
