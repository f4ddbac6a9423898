// The demo scenes load, build their navigation meshes and can be walked.
#include <cmath>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/SceneGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

struct Point {
    std::string type, id;
    Vector3 pos;
};

std::vector<Point> PointsOf(const std::string& scene) {
    std::vector<Point> out;
    auto text = Resources::LoadText("Scenes/" + scene);
    if (!text) return out;
    auto doc = JsonDocument::Parse(*text);
    JsonValue pts = doc.Root().Get("points");
    for (size_t i = 0; i < pts.Size(); ++i) {
        Point p;
        p.type = pts[i].Get("type").Str();
        p.id = pts[i].Get("id").Str();
        JsonValue v = pts[i].Get("position");
        float f[3] = {0, 0, 0};
        for (size_t k = 0; k < 3; ++k) cell::ParseFloat(v[k].Text(), f[k]);
        p.pos = {f[0], f[1], f[2]};
        out.push_back(p);
    }
    return out;
}

class SceneTest : public WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    void Load(const std::string& name) {
        SceneManager::LoadScene(name);
        Frames(1);
        ASSERT_EQ(SceneManager::ActiveSceneName(), name);
    }
};

TEST_P(SceneTest, LoadsAndEveryPointStandsOnTheMesh) {
    std::string name = GetParam();
    Load(name);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    ASSERT_TRUE(NavMesh::IsReady());
    auto points = PointsOf(name);
    ASSERT_FALSE(points.empty());
    Vector3 arrival;
    for (auto& p : points) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(p.pos, hit, 0.5f)) << name << " " << p.id;
        EXPECT_LT(std::hypot(hit.position.x - p.pos.x, hit.position.z - p.pos.z), 0.05f) << name << " " << p.id;
        if (p.id == "P1") arrival = p.pos;
    }
    // Every outdoor point can be walked to from the arrival point.
    for (auto& p : points) {
        if (p.pos.y <= -30) continue;
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(arrival, p.pos, NavMesh::AllAreas, path)) << name << " " << p.id;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << name << " " << p.id;
    }
    // An agent walks from the arrival point to the farthest point.
    Vector3 far = arrival;
    for (auto& p : points)
        if (p.pos.y > -30 && Vector3::Distance(p.pos, arrival) > Vector3::Distance(far, arrival)) far = p.pos;
    Object* o = Object::Create("Walker");
    o->transform().SetPosition(arrival);
    auto* a = o->AddComponent<NavMeshAgent>();
    a->speed = 8;
    a->acceleration = 20;
    ASSERT_TRUE(a->SetDestination(far));
    for (int i = 0; i < 60 * 60 && Vector3::Distance(o->transform().position(), far) > 0.3f; ++i) Frames(1);
    EXPECT_LT(Vector3::Distance(o->transform().position(), far), 0.3f) << name;
}

INSTANTIATE_TEST_SUITE_P(Demo, SceneTest, ::testing::Values("GP1001", "GP1003", "GP1007"));

TEST_F(WorldTest, TheHomeCityHouseIsBelowTheTownAndOnTheMesh) {
    SceneManager::LoadScene("GP1001");
    Frames(1);
    // Every save made outside a city puts the hero here.
    const Vector3 home{284.6f, -50, -167.55f};
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(home, hit, 0.1f));
    EXPECT_NEAR(hit.position.y, -50, 0.05f);
    // The floor is under it; the town is far above.
    RaycastHit down;
    ASSERT_TRUE(Physics::Raycast(home + Vector3{0, 1, 0}, {0, -1, 0}, down, 5));
    EXPECT_EQ(down.object()->name(), "HouseFloor");
    EXPECT_NEAR(down.point.y, -50, 1e-4);
    // Indoors and outdoors are not joined on the mesh: the doors carry the hero.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(home, {270, 0, -233}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    Object* door = Object::Find("HouseDoorOut");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->CompareTag("Trigger"));
    EXPECT_TRUE(door->GetComponent<Collider>()->isTrigger());
}

TEST_F(WorldTest, TheStartMenuStillLoads) {
    SceneManager::LoadScene("StartMenu");
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "StartMenu");
    // Its screen is the game's (not in this program); the world part has nothing to say.
    for (auto& e : errors) {
        EXPECT_EQ(e.find("navigation"), std::string::npos) << e;
        EXPECT_EQ(e.find("Scenes/StartMenu:"), std::string::npos) << e;
    }
    EXPECT_FALSE(NavMesh::IsReady());
    EXPECT_EQ(SceneGeometry::root()->transform().childCount(), 0u);
}

}  // namespace
