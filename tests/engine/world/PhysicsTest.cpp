/*
 * Exercises the physics module through its public calls: ray casts, overlap queries, closest
 * points, and the trigger callbacks sent by physics steps. Tests place static boxes and moving
 * spheres with the fixture's helpers, advance frames, and compare a shared journal of callbacks
 * with the expected one. The journal is filled by a behaviour on the colliders' objects and
 * emptied each time it is read, so every check sees just what happened since the last read. Later
 * tests use random scenes from fixed seeds and take as the right answer what testing each collider
 * in turn gives, so that a change in the broad phase cannot alter results unnoticed.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/resources/Templates.h"

using namespace engine;

namespace {

// Journals trigger callbacks as "self>Enter:other"; may act on a contact.
class Contacts : public Behaviour {
public:
    Contacts(std::vector<std::string>* j) : journal(j) {}
    void OnTriggerEnter(Collider* other) override { Note("Enter", other); }
    // Stays are counted whether or not they are logged, so a long contact can be checked by number
    // without flooding the journal.
    void OnTriggerStay(Collider* other) override {
        ++stays;
        if (logStays) Note("Stay", other);
    }
    void OnTriggerExit(Collider* other) override { Note("Exit", other); }
    // The entry is written before onContact runs, so a contact stays on record even when the
    // handler deactivates or otherwise changes one of the objects.
    void Note(const char* what, Collider* other) {
        journal->push_back(object()->name() + ">" + what + ":" + other->object()->name());
        if (onContact) onContact(what, other);
    }
    // Borrowed from the test, not owned: several behaviours write to the same vector, which is
    // what makes the order between the two sides of a contact visible.
    std::vector<std::string>* journal;
    bool logStays = false;
    int stays = 0;
    std::function<void(const char*, Collider*)> onContact;
};

// The helpers differ in what they can meet: Wall makes a static box that has no Contacts, while
// Ball makes a sphere that is not static and, unless told otherwise, reports to the journal.
class PhysicsTest : public WorldTest {
protected:
    Object* Wall(const char* name, Vector3 c, Vector3 size, int layer = 0, const char* tag = "Untagged") {
        Object* o = Object::Create(name);
        o->SetLayer(layer);
        o->SetTag(tag);
        o->transform().SetPosition(c);
        auto* b = o->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetStatic(true);
        return o;
    }
    // Pass withContacts as false for a ball that only serves queries, or when the test adds its
    // own Contacts and wants the pointer.
    Object* Ball(const char* name, Vector3 c, float r, bool trigger, bool withContacts = true) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(c);
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(r);
        s->SetTrigger(trigger);
        if (withContacts) o->AddComponent<Contacts>(&j);
        return o;
    }
    // One physics step per frame of 1/50 s.
    void Steps(int n) { Frames(n, 0.02 + 1e-6); }
    // Copies and then clears, so call it once per check; a second call with no step between
    // returns an empty journal.
    std::vector<std::string> Take() {
        auto out = j;
        j.clear();
        return out;
    }
    std::vector<std::string> j;
};

using Journal = std::vector<std::string>;

TEST_F(PhysicsTest, RaycastFindsTheFirstWallByLayerAndTag) {
    Wall("Near", {5, 1, 0}, {1, 2, 4});
    Wall("Far", {10, 1, 0}, {1, 2, 4}, 12, "Building");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.object()->name(), "Near");
    // The wall is 1 thick and centred on x = 5, so its near face is at 5 - 0.5 = 4.5. The far one
    // gives 10 - 0.5 = 9.5 in the same way.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-5);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);
    EXPECT_TRUE(hit.collider->CompareTag("Untagged"));
    // Masked to layer 12: the far wall, tagged.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Layers::Mask(12)));
    EXPECT_EQ(hit.collider->tag(), "Building");
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    // A pointer ray, as a camera makes it.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 0}, {2, 0, 0}), hit, 100));
    // This ray's direction has length 2, unlike the unit directions above, and must still find the
    // same wall.
    EXPECT_EQ(hit.object()->name(), "Near");
    // Too short, or a mask of neither.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 4.4f));
    // The walls are on layers 0 and 12, so a mask of layer 3 leaves nothing to hit.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 100, Layers::Mask(3)));
    // All of them, nearest first.
    auto all = Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object()->name(), "Near");
    EXPECT_EQ(all[1].object()->name(), "Far");
    // A ray that starts inside a collider does not hit it.
    ASSERT_TRUE(Physics::Raycast({5, 1, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.object()->name(), "Far");
    // Inactive and disabled colliders are not hit; "Ignore Raycast" is skipped by default.
    Object::Find("Near")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.object()->name(), "Far");
    // Near is still inactive here, so Far is the only candidate, and the two casts below differ in
    // their mask alone.
    Object::Find("Far")->SetLayer(Layers::kIgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 100));
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 100, Layers::kAll));
}

TEST_F(PhysicsTest, RaycastsAgainstEachShape) {
    Object* o = Object::Create("Shapes");
    // All four shapes hang from one parent left where it was created and are placed by world
    // position, each about 10 units from the origin on its own side so that a ray meets only one
    // of them.
    auto* s = Object::Create("S", &o->transform())->AddComponent<SphereCollider>();
    s->transform().SetPosition({0, 0, 10});
    s->SetRadius(1);
    auto* b = Object::Create("B", &o->transform())->AddComponent<BoxCollider>();
    b->transform().SetPosition({10, 0, 0});
    // Turned by 45 degrees, the box points an edge at the origin. Its 2 by 2 footprint has a half
    // diagonal of sqrt(2), so the ray hits at 10 - 1.414 = 8.586. Two faces meet there and either
    // normal would fit the geometry; the table pins the one expected, so a change in how ties are
    // broken shows up here.
    b->transform().SetEulerAngles({0, 45, 0});
    b->SetSize({2, 2, 2});
    auto* c = Object::Create("C", &o->transform())->AddComponent<CapsuleCollider>();
    c->transform().SetPosition({0, 0, -10});
    c->SetRadius(0.5f);
    c->SetHeight(4);  // y from -2 to 2, caps included
    auto* t = Object::Create("T", &o->transform())->AddComponent<SphereCollider>();
    t->transform().SetPosition({-10, 0, 0});
    // The radius is not set, so this case relies on the collider's default as well as on the
    // scale. From y = 5 down to the top at y = 1 the distance is 4.
    t->transform().SetLocalScale({2, 2, 2});  // radius 0.5 scaled to 1
    struct Case {
        Vector3 origin, dir;
        const char* name;
        float distance;
        Vector3 normal;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "S", 9, {0, 0, -1}},
        {{0, 0, 0}, {1, 0, 0}, "B", 10 - std::sqrt(2.0f), {-0.7071f, 0, 0.7071f}},  // the rotated box's edge
        {{0, 0, 0}, {0, 0, -1}, "C", 9.5f, {0, 0, 1}},
        {{0, 5, -10}, {0, -1, 0}, "C", 3, {0, 1, 0}},  // onto the cap: the height includes it
        {{-10, 5, 0}, {0, -1, 0}, "T", 4, {0, 1, 0}},
    };
    for (auto& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(k.origin, k.dir, hit, 50)) << k.name;
        EXPECT_EQ(hit.object()->name(), k.name);
        // The tolerance leaves room for rounding from the rotation and the square roots.
        EXPECT_NEAR(hit.distance, k.distance, 1e-3) << k.name;
        EXPECT_NEAR(hit.normal.x, k.normal.x, 1e-3) << k.name;
        EXPECT_NEAR(hit.normal.y, k.normal.y, 1e-3) << k.name;
        EXPECT_NEAR(hit.normal.z, k.normal.z, 1e-3) << k.name;
    }
    // Grazing past each shape misses.
    EXPECT_FALSE(Physics::Raycast({1.01f, 0, 0}, {0, 0, 1}, 50));
    // The capsule's top is at y = 2, so a ray at 2.6 passes over it; the one above passes the
    // sphere of radius 1 at 1.01.
    EXPECT_FALSE(Physics::Raycast({0, 2.6f, 0}, {0, 0, -1}, 50));
}

TEST_F(PhysicsTest, TriggersAreSeenUnlessIgnored) {
    Ball("Zone", {5, 0, 0}, 1, true, false);
    Wall("Wall", {10, 0, 0}, {1, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.object()->name(), "Zone");
    // The mode given in the call overrides the global default, here to skip the zone and reach the
    // wall behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Layers::kAll, QueryTriggers::Ignore));
    EXPECT_EQ(hit.object()->name(), "Wall");
    // This changes the default for calls that name no mode. The overlap query at the end asks for
    // Collide and so must still see the zone.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.object()->name(), "Wall");
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 0.5f, Layers::kAll, QueryTriggers::Collide).size(), 1u);
}

TEST_F(PhysicsTest, OverlapQueries) {
    Wall("Wall", {0, 0, 0}, {2, 2, 2});
    Ball("Near", {2.5f, 0, 0}, 0.5f, false, false);
    Ball("Far", {6, 0, 0}, 0.5f, false, false);
    // Compares by name and as a set, because the order of overlap results is not part of what is
    // checked.
    auto names = [](std::vector<Collider*> v) {
        std::set<std::string> out;
        for (auto* c : v) out.insert(c->object()->name());
        return out;
    };
    // Along x the wall ends at 1 and Near begins at 2. The query spans 0.9 to 2.1 and so reaches
    // 0.1 into each.
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.6f)), (std::set<std::string>{"Wall", "Near"}));
    // Spans 3.1 to 4.9, inside the gap between Near, which ends at 3, and Far, which begins at
    // 5.5. The next query, of radius 1.6, spans 2.4 to 5.6 and reaches both.
    EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 0.9f)), (std::set<std::string>{}));
    EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 1.6f)), (std::set<std::string>{"Near", "Far"}));
    // The second argument is half the size: 4 - 3.1 = 0.9 and 4 + 3.1 = 7.1, which takes in all
    // three.
    EXPECT_EQ(names(Physics::OverlapBox({4, 0, 0}, {3.1f, 0.1f, 0.1f})), (std::set<std::string>{"Wall", "Near", "Far"}));
    // A box turned 45 degrees reaches the wall's corner only diagonally.
    EXPECT_EQ(names(Physics::OverlapBox({2.3f, 0, 2.3f}, {0.1f, 1, 0.1f})), (std::set<std::string>{}));
    // The wall's corner is at (1, 1) in x and z, 1.3 * sqrt(2) = 1.84 from the query's centre.
    // Here the long side lies across that diagonal and only the 0.1 side points at the wall, so it
    // falls short.
    EXPECT_EQ(names(Physics::OverlapBox({2.3f, 0, 2.3f}, {2, 1, 0.1f}, Quaternion::Euler(0, 45, 0))),
              (std::set<std::string>{}));
    // With the long side along z, the turn points it at the corner, and its half length of 2
    // covers the 1.84.
    EXPECT_EQ(names(Physics::OverlapBox({2.3f, 0, 2.3f}, {0.1f, 1, 2}, Quaternion::Euler(0, 45, 0))),
              (std::set<std::string>{"Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.6f, Layers::Mask(5))), (std::set<std::string>{}));
}

TEST_F(PhysicsTest, ClosestPointOnEachShape) {
    auto* box = Wall("Box", {0, 0, 0}, {2, 2, 2})->GetComponent<BoxCollider>();
    // A quarter turn maps this cube onto itself, so the wanted points are easy to state while the
    // collider still has to convert to its own frame and back.
    box->transform().SetEulerAngles({0, 90, 0});
    auto* ball = Ball("Ball", {10, 0, 0}, 1, false, false)->GetComponent<SphereCollider>();
    Object* co = Object::Create("Capsule");
    co->transform().SetPosition({0, 0, 10});
    auto* cap = co->AddComponent<CapsuleCollider>();
    cap->SetRadius(1);
    // The height includes both caps, so the inner segment reaches 4 / 2 - 1 = 1 to each side. For
    // the point (5, 0, 10) the nearest point on the segment is (1, 0, 10), and the radius carries
    // it on to (2, 0, 10).
    cap->SetHeight(4);
    cap->SetDirection(0);  // along x: segment from (-1,0,10) to (1,0,10)
    struct Case {
        Collider* c;
        Vector3 p, want;
    } cases[] = {
        {box, {5, 0, 0}, {1, 0, 0}},      {box, {5, 5, 5}, {1, 1, 1}},     {box, {0.5f, 0, 0}, {0.5f, 0, 0}},
        {ball, {10, 5, 0}, {10, 1, 0}},   {ball, {10.2f, 0, 0}, {10.2f, 0, 0}},
        {cap, {5, 0, 10}, {2, 0, 10}},    {cap, {0, 3, 10}, {0, 1, 10}},   {cap, {1, 0, 10.5f}, {1, 0, 10.5f}},
    };
    for (auto& k : cases) {
        // A point inside a shape is its own closest point, as the last case of each shape checks.
        Vector3 got = k.c->ClosestPoint(k.p);
        EXPECT_LT(Vector3::Distance(got, k.want), 1e-4f) << k.c->object()->name() << " " << got.x << "," << got.y << "," << got.z;
    }
}

TEST_F(PhysicsTest, MovingTriggerThroughAWall) {
    Wall("Wall", {5, 0, 0}, {1, 2, 2});
    Object* arrow = Ball("Arrow", {0, 0, 0}, 0.25f, true);
    // Only the arrow logs its stays. The wall's are left to its counter, which keeps the expected
    // journal short.
    arrow->GetComponent<Contacts>()->logStays = true;
    Object::Find("Wall")->AddComponent<Contacts>(&j);
    // The step comes before the move, so step i sees the arrow at x = 0.5 * i. It touches at 4.5
    // (enter), 5.0 and 5.5 (stays), and is out at 6.0 (exit).
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        arrow->transform().Translate({0.5f, 0, 0});
    }
    // In contact while its centre is within 4.25..5.75.
    // The side made first is told first.
    Journal want = {"Wall>Enter:Arrow", "Arrow>Enter:Wall", "Arrow>Stay:Wall", "Arrow>Stay:Wall", "Wall>Exit:Arrow",
                    "Arrow>Exit:Wall"};
    EXPECT_EQ(Take(), want);
    EXPECT_EQ(Object::Find("Wall")->GetComponent<Contacts>()->stays, 2);
}

TEST_F(PhysicsTest, StayEveryStepAndNoneAtTimeScaleZero) {
    Ball("Zone", {0, 0, 0}, 2, true);
    Ball("Unit", {5, 0, 0}, 0.5f, false);
    Steps(3);
    EXPECT_TRUE(Take().empty());
    // At scale zero frames pass but no physics step runs, so moving the unit into the zone must go
    // unnoticed until time runs again.
    Time::timeScale = 0;
    Object::Find("Unit")->transform().SetPosition({1, 0, 0});
    Frames(60);
    EXPECT_TRUE(Take().empty());
    Time::timeScale = 1;
    Frames(60);  // one second: 50 steps
    Journal want = {"Zone>Enter:Unit", "Unit>Enter:Zone"};
    EXPECT_EQ(Take(), want);
    // The first step in contact is an Enter and not a Stay, which leaves 49 of 50. The margin of
    // one allows for rounding in how frame time adds up to steps.
    EXPECT_NEAR(Object::Find("Zone")->GetComponent<Contacts>()->stays, 49, 1);
}

TEST_F(PhysicsTest, TriggerAgainstTriggerAndStaticAgainstStatic) {
    Ball("A", {0, 0, 0}, 1, true);
    Ball("B", {1.5f, 0, 0}, 1, true);
    // Two static triggers never meet.
    Object* s1 = Ball("S1", {20, 0, 0}, 1, true);
    Object* s2 = Ball("S2", {20.5f, 0, 0}, 1, true);
    // S1 and S2 overlap and both are triggers, so being static is the only thing that keeps them
    // out of the journal.
    s1->GetComponent<Collider>()->SetStatic(true);
    s2->GetComponent<Collider>()->SetStatic(true);
    Steps(1);
    Journal want = {"A>Enter:B", "B>Enter:A"};
    EXPECT_EQ(Take(), want);
    // Two plain colliders never meet either.
    Ball("P1", {40, 0, 0}, 1, false);
    Ball("P2", {40.5f, 0, 0}, 1, false);
    // A and B are still touching during these steps, but stays are not logged by default, so an
    // empty journal speaks for P1 and P2 alone.
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, ADeactivatedObjectGetsNoMoreContactsInTheStep) {
    Object* arrow = Ball("Arrow", {0, 0, 0}, 0.5f, true);  // made first: its side is told first
    Ball("M1", {0.5f, 0, 0}, 0.5f, false);
    Ball("M2", {-0.5f, 0, 0}, 0.5f, false);
    // The arrow is recycled on its first hit.
    arrow->GetComponent<Contacts>()->onContact = [arrow](const char* what, Collider*) {
        if (std::string(what) == "Enter") arrow->SetActive(false);
    };
    // More than one step, to show that nothing follows later either: a monster that was never told
    // of the arrow entering must not be told that it left.
    Steps(3);
    Journal got = Take();
    ASSERT_EQ(got.size(), 1u);
    // Tests for a prefix, because which of the two monsters is met first is left open.
    EXPECT_EQ(got[0].rfind("Arrow>Enter:M", 0), 0u);
    // Back from the pool: contacts again, and the monsters were never told of the first visit.
    arrow->GetComponent<Contacts>()->onContact = nullptr;
    // The handler was removed first, or the arrow would switch itself off again. Two monsters with
    // two sides each make the four entries, all of them enters, since stays are not logged and no
    // exit is owed.
    arrow->SetActive(true);
    Steps(1);
    EXPECT_EQ(Take().size(), 4u);

    // One side deactivates another object: that one hears nothing more in this step.
    World::Clear();
    Journal gone = Take();  // the arrow was destroyed: the monsters heard it leave
    // Sorted because the order in which the monsters hear of it does not matter here.
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (Journal{"M1>Exit:Arrow", "M2>Exit:Arrow"}));
    Object* zone = Ball("Zone", {0, 0, 0}, 2, true);
    Object* u1 = Ball("U1", {-1, 0, 0}, 0.5f, false);  // met first, along x
    Object* u2 = Ball("U2", {1, 0, 0}, 0.5f, false);
    // The handler runs in the middle of the step, when the overlap with U2 may already have been
    // found. Neither U2 nor the zone may be told of that pair once U2 is inactive.
    zone->GetComponent<Contacts>()->onContact = [u2](const char* what, Collider* other) {
        if (std::string(what) == "Enter" && other->object()->name() == "U1") u2->SetActive(false);
    };
    (void)u1;
    Steps(1);
    Journal want = {"Zone>Enter:U1", "U1>Enter:Zone"};
    EXPECT_EQ(Take(), want);
}

TEST_F(PhysicsTest, ExitsWhenAColliderLeavesPlay) {
    Object* zone = Ball("Zone", {0, 0, 0}, 3, true);
    Object* a = Ball("A", {1, 0, 0}, 0.5f, false);
    Object* b = Ball("B", {-1, 0, 0}, 0.5f, false);
    Object* c = Ball("C", {0, 1, 0}, 0.5f, false);
    Steps(1);
    // Three units with two sides each. The units are not triggers, so they never report each
    // other.
    EXPECT_EQ(Take().size(), 6u);
    // Deactivated (pooled): the zone hears it at the next step.
    a->SetActive(false);
    EXPECT_TRUE(Take().empty());
    // Only the zone reports. A is inactive by then and gets no callback of its own.
    Steps(1);
    Journal want = {"Zone>Exit:A"};
    EXPECT_EQ(Take(), want);
    // Destroyed: the zone hears it at once, while the object is still whole.
    std::string seen;
    zone->GetComponent<Contacts>()->onContact = [&](const char* what, Collider* other) {
        if (std::string(what) == "Exit") seen = other->object()->name() + "/" + other->tag();
    };
    Object::Destroy(b);
    // The frame is needed because Destroy takes effect at its end. It lasts 1 ms, far below the 20
    // ms step, so the Exit must come from the destruction itself and not from a step.
    Frames(1, 0.001);  // no physics step in this frame
    want = {"Zone>Exit:B"};
    EXPECT_EQ(Take(), want);
    EXPECT_EQ(seen, "B/Untagged");
    // Only the collider disabled: both objects are still active and both hear it.
    c->GetComponent<Collider>()->SetEnabled(false);
    Steps(1);
    want = {"Zone>Exit:C", "C>Exit:Zone"};
    EXPECT_EQ(Take(), want);
    // The zone itself destroyed: the units hear it.
    c->GetComponent<Collider>()->SetEnabled(true);
    a->SetActive(true);
    Steps(1);
    // Drops the new enters of A and C, so the next journal holds only what the zone's destruction
    // causes.
    Take();
    Object::Destroy(zone);
    Frames(1, 0.001);
    Journal got = Take();
    std::sort(got.begin(), got.end());
    want = {"A>Exit:Zone", "C>Exit:Zone"};
    EXPECT_EQ(got, want);
    // No pair may outlive its colliders, or a later step would work with one that is gone.
    EXPECT_EQ(Physics::ContactCount(), 0u);
}

TEST_F(PhysicsTest, LayersThatDoNotMeet) {
    Object* zone = Ball("Zone", {0, 0, 0}, 2, true);
    Object* u = Ball("U", {1, 0, 0}, 0.5f, false);
    zone->SetLayer(10);
    u->SetLayer(11);
    // Set as (10, 11) and read back as (11, 10): the rule holds for the pair in either order, and
    // so does lifting it below.
    Physics::IgnoreLayerCollision(10, 11);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    Steps(2);
    EXPECT_TRUE(Take().empty());
    Physics::IgnoreLayerCollision(11, 10, false);
    Steps(1);
    // Neither object has moved since the rule was lifted. The overlap has to be found afresh and
    // reported as an Enter on both sides.
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, ColliderToItsBehaviour) {
    Object* zone = Ball("Zone", {0, 0, 0}, 2, true);
    Object* unit = Ball("Unit", {1, 0, 0}, 0.5f, false);
    Contacts* found = nullptr;
    // The lookup starts from the collider handed to the callback, the way game code gets from a
    // contact to the behaviour behind it.
    zone->GetComponent<Contacts>()->onContact = [&](const char*, Collider* other) { found = other->GetComponent<Contacts>(); };
    Steps(1);
    EXPECT_EQ(found, unit->GetComponent<Contacts>());
    // A collider on a child finds the behaviour of its parent.
    Object* part = Object::Create("Hand", &unit->transform());
    auto* hc = part->AddComponent<SphereCollider>();
    EXPECT_EQ(hc->GetComponentInParent<Contacts>(), unit->GetComponent<Contacts>());
}

TEST_F(PhysicsTest, TemplateDataMakesColliders) {
    // An array under "collider" makes one component per entry on the same object. With its centre
    // at 0.9 and a height of 1.8, the capsule stands on y = 0.
    auto doc = Parse(R"({"name": "Monster", "tag": "Monster", "layer": 11, "components": {"collider": [
        {"shape": "capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"shape": "sphere", "radius": 3, "trigger": true}]}})");
    Object* o = Templates::Build(doc.Root(), nullptr, "test");
    ASSERT_NE(o, nullptr);
    auto* cap = o->GetComponent<CapsuleCollider>();
    ASSERT_NE(cap, nullptr);
    EXPECT_FLOAT_EQ(cap->radius(), 0.4f);
    EXPECT_FLOAT_EQ(cap->height(), 1.8f);
    EXPECT_EQ(cap->center(), Vector3(0, 0.9f, 0));
    EXPECT_FALSE(cap->isTrigger());
    auto* s = o->GetComponent<SphereCollider>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isTrigger());
    EXPECT_EQ(s->tag(), "Monster");
    EXPECT_EQ(s->layer(), 11);
    for (const char* bad : {R"({"shape": "cone"})", R"({"shape": "sphere", "radius": -1})", R"({"shape": "box", "size": [1, 2]})",
                            R"({"shape": "capsule", "direction": 7})", R"(5)"}) {
        // Errors pile up in the fixture, so they are cleared for each bad value; exactly one
        // message is wanted, not one per layer that notices.
        errors.clear();
        auto d = Parse(std::string(R"({"name": "Bad", "components": {"collider": )") + bad + "}}");
        Templates::Build(d.Root(), nullptr, "test");
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
}

TEST_F(PhysicsTest, BroadPhaseFindsWhatBruteForceFinds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-40, 40), size(0.3f, 3);
    std::vector<Collider*> all;
    for (int i = 0; i < 200; ++i) {
        Object* o = Wall(("W" + std::to_string(i)).c_str(), {pos(rng), 0, pos(rng)}, {size(rng), 2, size(rng)});
        o->transform().SetEulerAngles({0, pos(rng) * 4, 0});
        all.push_back(o->GetComponent<Collider>());
    }
    int counter = 0;
    for (int i = 0; i < 300; ++i) {
        Object* o = Ball(("B" + std::to_string(i)).c_str(), {pos(rng), 0, pos(rng)}, size(rng) * 0.5f, i % 3 != 0, false);
        // Counts the enters told to the balls. The walls have no Contacts, so a ball and a wall
        // count once, while two balls count twice, once for each side.
        o->AddComponent<Contacts>(&j)->onContact = [&counter](const char* what, Collider*) {
            if (std::string(what) == "Enter") ++counter;
        };
        all.push_back(o->GetComponent<Collider>());
    }
    Steps(1);
    // Every pair with a trigger and a moving side that overlaps, told to the moving balls.
    int expected = 0;
    // The first 200 entries are walls, so the outer loop covers the balls only. The inner one runs
    // over everything, which visits two balls in both orders and so matches the two callbacks they
    // get.
    for (size_t a = 200; a < all.size(); ++a)
        for (size_t b = 0; b < all.size(); ++b) {
            if (a == b) continue;
            Collider *x = all[a], *y = all[b];
            if (!x->isTrigger() && !y->isTrigger()) continue;
            // Here x is always a ball, so the pair overlaps when the point of y closest to its
            // centre is within its radius.
            auto sx = x->ComputeWorldShape();
            Vector3 cp = y->ClosestPoint(sx.center);
            if ((cp - sx.center).SqrMagnitude() <= sx.radius * sx.radius) ++expected;
        }
    // Guards against a scene so sparse that the comparison below would prove little.
    EXPECT_GT(expected, 20);
    EXPECT_EQ(counter, expected);
    // Ray casts agree with testing every collider.
    for (int k = 0; k < 50; ++k) {
        Vector3 o{pos(rng), 0.5f, pos(rng)};
        Vector3 d = Vector3{pos(rng), 0, pos(rng)}.Normalized();
        RaycastHit hit;
        float best = 1e9f;
        for (Collider* c : all) {
            RaycastHit h;
            // Asks the collider directly, without the broad phase, and keeps the nearest hit. A
            // best still at 1e9 means that none was hit.
            if (c->Raycast(o, d, 60, h)) best = std::min(best, h.distance);
        }
        bool any = Physics::Raycast(o, d, hit, 60);
        EXPECT_EQ(any, best < 1e9f) << k;
        if (any) {
            EXPECT_NEAR(hit.distance, best, 1e-4) << k;
        }
    }
}

}  // namespace

namespace {
std::set<Collider*> AsSet(const std::vector<Collider*>& v) { return {v.begin(), v.end()}; }
// Reduces hits to their colliders, so that RaycastAll can be compared with the brute force set
// whatever its order.
std::set<Collider*> AsSet(const std::vector<RaycastHit>& v) {
    std::set<Collider*> s;
    for (auto& h : v) s.insert(h.collider);
    return s;
}
}  // namespace

// The moving colliders' grid must answer exactly as testing every collider does, wherever
// the colliders are now: moved by themselves or by a parent, between queries and without a
// physics step, resized, huge, far away, deactivated or destroyed.
TEST_F(PhysicsTest, MovingBroadPhaseAnswersAsBruteForceDoes) {
    struct Case {
        unsigned seed;
        float spread;      // half the side of the field
        float parented;    // share of colliders under a moving parent
        bool stepBetween;  // a physics step between moving and querying
    };
    // The cases vary density and upkeep: an 80 by 80 field, the same with half the movers
    // parented, a crowded 16 by 16 one, and a sparse 600 by 600 one. Those without a step make the
    // queries themselves notice what has moved.
    const Case cases[] = {{1, 40, 0, true}, {2, 40, 0.5f, false}, {3, 8, 0.3f, false}, {4, 300, 0.2f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE("seed " + std::to_string(k.seed));
        // All cases run inside one test, so the colliders of the last one must go before the next
        // is built.
        World::Clear();
        std::mt19937 rng(k.seed);
        std::uniform_real_distribution<float> pos(-k.spread, k.spread), size(0.2f, 3), unit(0, 1), turn(0, 360);
        std::vector<Collider*> all;
        std::vector<Object*> movers, parents;
        for (int i = 0; i < 5; ++i) {
            parents.push_back(Object::Create("P" + std::to_string(i)));
            parents.back()->transform().SetPosition({pos(rng), 0, pos(rng)});
        }
        for (int i = 0; i < 40; ++i) {
            Object* o = Wall(("W" + std::to_string(i)).c_str(), {pos(rng), 0, pos(rng)}, {size(rng), 2, size(rng)});
            all.push_back(o->GetComponent<Collider>());
        }
        for (int i = 0; i < 150; ++i) {
            Transform* parent = unit(rng) < k.parented ? &parents[i % parents.size()]->transform() : nullptr;
            Object* o = Object::Create("M" + std::to_string(i), parent);
            // Set after parenting and in world space, so a parent does not shift where its child
            // starts; it matters only once the parents move.
            o->transform().SetPosition({pos(rng), unit(rng) * 2, pos(rng)});
            o->transform().SetEulerAngles({0, turn(rng), 0});
            Collider* c = nullptr;
            switch (i % 3) {
                case 0: c = o->AddComponent<SphereCollider>(); static_cast<SphereCollider*>(c)->SetRadius(size(rng) * 0.5f); break;
                case 1: c = o->AddComponent<BoxCollider>(); static_cast<BoxCollider*>(c)->SetSize({size(rng), size(rng), size(rng)}); break;
                default: {
                    auto* cap = o->AddComponent<CapsuleCollider>();
                    cap->SetRadius(size(rng) * 0.3f);
                    cap->SetHeight(size(rng) * 2);
                    cap->SetDirection(i % 2 ? 0 : 2);
                    c = cap;
                }
            }
            c->SetTrigger(i % 4 == 0);
            all.push_back(c);
            movers.push_back(o);
        }
        // One collider larger than the grid files by cells.
        Object* huge = Ball("Huge", {0, 0, 0}, 1, false, false);
        // Its radius covers the whole field at spread 40, whose corners are about 57 from the
        // centre, but not at spread 300, where they are about 424 away.
        static_cast<SphereCollider*>(huge->GetComponent<Collider>())->SetRadius(400);
        all.push_back(huge->GetComponent<Collider>());

        // The list keeps colliders that were deactivated or disabled, and the brute force side
        // must pass over them as the queries do.
        auto live = [&](Collider* c) { return c->IsLive(); };
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            if (k.stepBetween) Steps(1);
            for (int q = 0; q < 40; ++q) {
                Vector3 o{pos(rng), unit(rng) * 2, pos(rng)};
                Vector3 d = Vector3{pos(rng), (unit(rng) - 0.5f) * k.spread * 0.2f, pos(rng)}.Normalized();
                // Every fifth ray has no length limit, so the search along the grid must also end
                // properly without one.
                float len = q % 5 == 0 ? Physics::kInfinity : unit(rng) * k.spread;
                float best = Physics::kInfinity;
                Collider* bestC = nullptr;
                std::set<Collider*> along;
                for (Collider* c : all) {
                    RaycastHit h;
                    if (!live(c) || !c->Raycast(o, d, len, h)) continue;
                    along.insert(c);
                    if (h.distance < best) best = h.distance, bestC = c;
                }
                RaycastHit hit;
                bool any = Physics::Raycast(o, d, hit, len);
                ASSERT_EQ(any, bestC != nullptr) << q;
                if (any) { EXPECT_NEAR(hit.distance, best, 1e-4) << q; }
                EXPECT_EQ(AsSet(Physics::RaycastAll(o, d, len)), along) << q;

                float r = unit(rng) * 4;
                Vector3 half{size(rng), size(rng), size(rng)};
                Quaternion rot = Quaternion::Euler({0, turn(rng), 0});
                WorldShape sphere = shapes::MakeSphere(o, r), box = shapes::MakeBox(o, half, rot);
                std::set<Collider*> inSphere, inBox;
                for (Collider* c : all) {
                    if (!live(c)) continue;
                    // The world shape is computed anew for each query, so the expected answer
                    // follows the current pose and cannot be stale.
                    WorldShape w = c->ComputeWorldShape();
                    if (shapes::Overlap(sphere, w)) inSphere.insert(c);
                    if (shapes::Overlap(box, w)) inBox.insert(c);
                }
                EXPECT_EQ(AsSet(Physics::OverlapSphere(o, r)), inSphere) << q;
                EXPECT_EQ(AsSet(Physics::OverlapBox(o, half, rot)), inBox) << q;
            }
            // Move things around for the next round, in every way that changes a pose or a shape.
            for (size_t i = 0; i < movers.size(); ++i) {
                Transform& t = movers[i]->transform();
                // Adding the round gives a mover a different kind of change each time, and the
                // default leaves a fifth of them untouched, so unmoved colliders are tested beside
                // moved ones.
                switch ((i + round) % 5) {
                    case 0: t.Translate({pos(rng) * 0.1f, 0, pos(rng) * 0.1f}); break;
                    case 1: t.SetLocalPosition({pos(rng), 0, pos(rng)}); break;  // a jump across the field
                    case 2: t.Rotate({0, turn(rng), 0}); break;
                    case 3: t.SetLocalScale({1 + unit(rng), 1, 1 + unit(rng)}); break;
                    default: break;
                }
            }
            // Moves the children in the world while their own local poses stay the same, so
            // watching only a collider's own transform would miss it.
            for (Object* p : parents) p->transform().Translate({pos(rng) * 0.2f, 0, pos(rng) * 0.2f});
            parents[round % parents.size()]->transform().Rotate({0, 45, 0});
            for (size_t i = round; i < movers.size(); i += 25)
                if (auto* s = movers[i]->GetComponent<SphereCollider>()) s->SetRadius(size(rng) * 2);
            // The step of 7 keeps these three picks on different movers from round to round; the
            // highest index is 5 * 7 + 3 = 38.
            movers[round * 7 + 1]->SetActive(false);
            movers[round * 7 + 2]->GetComponent<Collider>()->SetEnabled(false);
            movers[round * 7 + 3]->transform().SetParent(&parents[0]->transform());
            if (round == 2) {
                // Off and on again with no query between: the collider must be found afterwards as
                // if nothing had happened.
                movers[0]->SetActive(false);
                movers[0]->SetActive(true);
                movers[4]->transform().SetPosition({k.spread * 50, 0, k.spread * 50});  // far outside the rest
            }
            if (round == 3) {
                // Destroyed (at the frame's end) and gone from the list the oracle walks.
                Collider* gone = movers[10]->GetComponent<Collider>();
                Object::Destroy(movers[10]);
                // Ends the frame so that the destruction happens, yet is too short to bring a
                // physics step, which would spoil the cases that must do without one.
                Frames(1, 0.001);
                // The pointer is only compared here, not followed. It has to leave the list before
                // the next round, which calls each entry.
                std::erase(all, gone);
                movers.erase(movers.begin() + 10);
            }
        }
    }
}
