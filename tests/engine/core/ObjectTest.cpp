#include <csignal>
#include <functional>
#include <random>
#include <tuple>
#include <stdexcept>

#include "Fixture.h"
#include "engine/core/Reused.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Scene.h"

using namespace engine;
using Journal = std::vector<std::string>;

TEST_F(EngineTest, CallbackOrderAndStartDeferredWhileInactive) {
    Object* a = Object::Create("A");
    auto* ra = a->AddComponent<Recorder>(&j, "a");
    ra->logUpdates = true;
    Object* b = Object::Create("B");
    b->SetActive(false);
    auto* rb = b->AddComponent<Recorder>(&j, "b");
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));  // b is inactive: no Awake yet

    Frames(2);
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
    EXPECT_EQ(rb->updates, 0);

    j.clear();
    b->SetActive(true);
    EXPECT_EQ(j, (Journal{"b:Awake", "b:OnEnable"}));
    Frames();
    EXPECT_EQ(rb->updates, 1);
    EXPECT_EQ(j[2], "b:Start");

    j.clear();
    b->SetActive(false);
    b->SetActive(true);
    Frames();
    EXPECT_EQ(j, (Journal{"b:OnDisable", "b:OnEnable", "a:Update"}));  // Start only once

    j.clear();
    Object::Destroy(a);
    EXPECT_FALSE(a->IsDestroyed());  // at the end of the frame
    Frames();
    EXPECT_EQ(j, (Journal{"a:Update", "a:OnDisable", "a:OnDestroy"}));
}

// Starts come in the order behaviours were enabled, once each: one disabled before its first
// frame starts when enabled again, after those enabled meanwhile; one disabled before it never
// starts; one made during a Start starts before its first Update.
TEST_F(EngineTest, StartsFollowTheEnableOrderOnce) {
    Object* o = Object::Create("O");
    auto* a = o->AddComponent<Recorder>(&j, "a");
    auto* b = o->AddComponent<Recorder>(&j, "b");
    auto* c = o->AddComponent<Recorder>(&j, "c");
    auto* off = o->AddComponent<Recorder>(&j, "off");
    b->SetEnabled(false);
    b->SetEnabled(true);
    off->SetEnabled(false);
    struct Maker : Behaviour {
        Journal* j = nullptr;
        Recorder* made = nullptr;
        void Start() override { made = Object::Create("Made")->AddComponent<Recorder>(j, "made"); }
    };
    auto* maker = o->AddComponent<Maker>();
    maker->j = &j;
    j.clear();
    Frames(2);
    Journal starts;
    for (const std::string& e : j)
        if (e.ends_with(":Start")) starts.push_back(e);
    EXPECT_EQ(starts, (Journal{"a:Start", "c:Start", "b:Start", "made:Start"}));
    ASSERT_NE(maker->made, nullptr);
    EXPECT_EQ(maker->made->updates, 2) << "the behaviour made in a Start runs its first Update that frame";
    (void)a;
    (void)c;
}

// A quit request (the window's close button, the desktop's quit) and SIGTERM end the frame
// with OnApplicationQuit for every behaviour, once, and then the app quits.
TEST_F(EngineTest, AQuitRequestOrASignalEndsTheFrameWithOnApplicationQuit) {
    Object* a = Object::Create("A");
    auto* r = a->AddComponent<Recorder>(&j, "a");
    r->logUpdates = true;
    Frames(1);
    j.clear();
    App::RequestQuit();
    Frames(1);
    EXPECT_EQ(j, (Journal{"a:Update", "a:OnApplicationQuit"}));
    EXPECT_TRUE(App::quitRequested());
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"a:Update"}));

    App::QuitOnSignals();
    std::raise(SIGTERM);  // caught: the process goes on to its next frame
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"a:Update", "a:OnApplicationQuit"}));
    std::signal(SIGINT, SIG_DFL);
}

TEST_F(EngineTest, ChildrenFollowTheirParentsActivity) {
    Object* parent = Object::Create("P");
    Object* child = Object::Create("C", &parent->transform());
    child->AddComponent<Recorder>(&j, "c");
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
    EXPECT_EQ(Object::Find("P/C"), child);
    EXPECT_EQ(Object::Find("P/X"), nullptr);
    EXPECT_EQ(child->Path(), "P/C");
}

// A parent's deactivation runs its children's OnDisable one by one; one of them that
// deactivates or moves a later sibling (under another inactive object) must not leave that
// sibling's behaviours enabled, updating on an inactive object.
TEST_F(EngineTest, ASiblingDeactivatedByAnotherOnesOnDisableStopsToo) {
    struct Hider : Behaviour {
        std::function<void()> onDisable;
        void OnDisable() override { onDisable(); }
    };
    Object* shelf = Object::Create("Shelf");
    shelf->SetActive(false);
    for (bool move : {false, true}) {
        j.clear();
        Object* p = Object::Create("P");
        Object* first = Object::Create("First", &p->transform());
        Object* later = Object::Create("Later", &p->transform());
        auto* r = later->AddComponent<Recorder>(&j, "later");
        first->AddComponent<Hider>()->onDisable = [&] {
            if (move) later->transform().SetParent(&shelf->transform());
            else later->SetActive(false);
        };
        Frames();
        const int before = r->updates;
        p->SetActive(false);
        EXPECT_EQ(j, (Journal{"later:Awake", "later:OnEnable", "later:Start", "later:OnDisable"})) << "move " << move;
        Frames(2);
        EXPECT_EQ(r->updates, before) << "move " << move;
        EXPECT_FALSE(r->isActiveAndEnabled());
    }
}

// The activity flag is kept, not walked up on every ask: through a long mix of SetActive,
// SetParent, creation under a parent, destruction and callbacks that change activity again,
// it must always equal the walk up the parents, and exactly the active behaviours update.
TEST_F(EngineTest, KeptActivityFollowsEveryChangeOfTheHierarchy) {
    struct Meddler : Behaviour {
        Weak<Object> other;  // it may be destroyed first
        void OnDisable() override {
            if (Object* o = other.Get()) o->SetActive(!o->activeSelf());
        }
    };
    auto walked = [](const Object* o) {
        for (const Transform* t = &o->transform(); t; t = t->parent())
            if (!t->object()->activeSelf()) return false;
        return true;
    };
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return (size_t)(rng() % n); };
    std::vector<Weak<Object>> objs;
    auto live = [&] {
        std::vector<Object*> out;
        for (auto& w : objs)
            if (Object* o = w.Get(); o && !o->IsDestroyPending()) out.push_back(o);
        return out;
    };
    auto make = [&](Transform* parent) {
        Object* o = Object::Create("N" + std::to_string(objs.size()), parent);
        o->AddComponent<Recorder>(&j, "n");
        objs.emplace_back(o);
        return o;
    };
    for (int i = 0; i < 6; ++i) make(nullptr);
    for (int step = 0; step < 600; ++step) {
        std::vector<Object*> now = live();
        if (now.size() < 4) {
            make(nullptr);
            continue;
        }
        Object* a = now[pick(now.size())];
        Object* b = now[pick(now.size())];
        switch (pick(6)) {
            case 0: a->SetActive(!a->activeSelf()); break;
            case 1: a->transform().SetParent(pick(4) == 0 ? nullptr : &b->transform()); break;  // loops are refused
            case 2: make(&a->transform()); break;
            case 3: a->AddComponent<Meddler>()->other = b; break;
            case 4: Object::Destroy(a); break;
            default: {
                // Destroys (and the activity changes their callbacks make) come after the updates.
                std::vector<std::tuple<Weak<Recorder>, int, bool>> before;
                for (Object* o : now) {
                    auto* r = o->GetComponent<Recorder>();
                    before.emplace_back(r, r->updates, o->activeInHierarchy());
                }
                Frames();
                for (auto& [r, updates, active] : before) {
                    if (!r) continue;
                    ASSERT_EQ(r->updates - updates, active ? 1 : 0) << r->object()->Path() << " at step " << step;
                }
            }
        }
        for (Object* o : live()) {
            ASSERT_EQ(o->activeInHierarchy(), walked(o)) << o->Path() << " at step " << step;
            ASSERT_EQ(o->GetComponent<Recorder>()->isActiveAndEnabled(), walked(o)) << o->Path();
        }
    }
}

class Thrower : public Behaviour {
public:
    bool inStart = false, inUpdate = false;
    void Start() override {
        if (inStart) throw std::runtime_error("boom in Start");
    }
    void Update() override {
        if (inUpdate) throw std::runtime_error("boom in Update");
    }
};

TEST_F(EngineTest, ExceptionsInCallbacksAreContained) {
    Object* bad1 = Object::Create("BadStart");
    bad1->AddComponent<Thrower>()->inStart = true;
    Object* bad2 = Object::Create("BadUpdate");
    bad2->AddComponent<Thrower>()->inUpdate = true;
    Object* good = Object::Create("Good");
    auto* r = good->AddComponent<Recorder>(&j, "g");
    Frames(3);
    EXPECT_EQ(r->updates, 3);
    ASSERT_GE(errors.size(), 4u);  // one Start failure and three Update failures
    EXPECT_NE(errors[0].find("Start of BadStart failed: boom in Start"), std::string::npos);
    EXPECT_NE(errors[1].find("Update of BadUpdate failed: boom in Update"), std::string::npos);
}

// Creates and destroys objects while the engine walks its lists.
class Spawner : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    Object* victim = nullptr;
    void Update() override {
        if (victim) {
            victim->SetActive(false);  // later in the same walk: no more callbacks this frame
            victim = nullptr;
            Object* o = Object::Create("Spawned");
            o->AddComponent<Recorder>(journal, "s")->logUpdates = true;
        }
    }
};

TEST_F(EngineTest, ObjectsMadeOrRemovedDuringAWalk) {
    auto* sp = Object::Create("Spawner")->AddComponent<Spawner>();
    sp->journal = &j;
    Object* victim = Object::Create("Victim");
    auto* rv = victim->AddComponent<Recorder>(&j, "v");
    Frames();  // starts everything
    sp->victim = victim;
    int before = rv->updates;
    j.clear();
    Frames();
    EXPECT_EQ(rv->updates, before);
    EXPECT_EQ(j, (Journal{"v:OnDisable", "s:Awake", "s:OnEnable"}));  // the new one starts next frame
    j.clear();
    Frames();
    EXPECT_EQ(j, (Journal{"s:Start", "s:Update"}));
}

// Removals leave holes that are closed later, in batches: whatever the mix of removals,
// re-enables and destroys (outside and inside a walk), the walk keeps enable order.
class OrderedUpdates : public Behaviour {
public:
    OrderedUpdates(std::vector<std::string>* j, std::string n) : journal(j), tag(std::move(n)) {}
    void Update() override {
        journal->push_back(tag);
        if (onUpdate) onUpdate();
    }
    std::vector<std::string>* journal;
    std::string tag;
    std::function<void()> onUpdate;
};

TEST_F(EngineTest, WalkKeepsEnableOrderThroughBatchedRemovals) {
    std::vector<Object*> objs;
    for (int i = 0; i < 12; ++i) {
        objs.push_back(Object::Create("O" + std::to_string(i)));
        objs.back()->AddComponent<OrderedUpdates>(&j, std::to_string(i));
    }
    Frames();
    // Outside a walk: most go (the list compacts part-way), two come back in a new order.
    for (int i = 0; i < 10; ++i) objs[i]->SetActive(false);
    objs[7]->SetActive(true);
    objs[2]->SetActive(true);
    Object::Destroy(objs[11]);
    j.clear();
    Frames();
    EXPECT_EQ(j, (Journal{"10", "11", "7", "2"}));
    // Inside a walk: the first one disables a later one and re-enables an earlier one, which
    // moves to the end and is not walked again this frame.
    objs[10]->GetComponent<OrderedUpdates>()->onUpdate = [&] {
        objs[2]->SetActive(false);
        objs[3]->SetActive(true);
        objs[7]->SetActive(false);
        objs[7]->SetActive(true);
    };
    j.clear();
    Frames();
    EXPECT_EQ(j, (Journal{"10"}));
    objs[10]->GetComponent<OrderedUpdates>()->onUpdate = nullptr;
    j.clear();
    Frames();
    EXPECT_EQ(j, (Journal{"10", "3", "7"}));
    EXPECT_EQ(World::EnabledCount(), 3u);
}

// Each pass walks only the behaviours whose class has its callback; one without it drops
// out of that pass the first time the pass meets it and stays out through disables and
// enables, while the passes it has keep the enable order of everyone in them.
TEST_F(EngineTest, PassesWalkOnlyTheirOwnCallbacksInEnableOrder) {
    struct Late : Behaviour {
        Journal* j = nullptr;
        std::string tag;
        void LateUpdate() override { j->push_back("late " + tag); }
    };
    struct Both : Late {
        void Update() override { j->push_back("update " + tag); }
    };
    std::vector<Object*> objs;
    for (int i = 0; i < 6; ++i) {
        objs.push_back(Object::Create("O" + std::to_string(i)));
        Late* b = i % 2 ? objs.back()->AddComponent<Both>() : objs.back()->AddComponent<Late>();
        b->j = &j;
        b->tag = std::to_string(i);
    }
    Frames();
    j.clear();
    Frames();
    EXPECT_EQ(j, (Journal{"update 1", "update 3", "update 5", "late 0", "late 1", "late 2", "late 3", "late 4", "late 5"}));
    objs[0]->SetActive(false);
    objs[1]->SetActive(false);
    objs[0]->SetActive(true);
    objs[1]->SetActive(true);
    objs[4]->GetComponent<Late>()->SetEnabled(false);
    j.clear();
    Frames();
    EXPECT_EQ(j, (Journal{"update 3", "update 5", "update 1", "late 2", "late 3", "late 5", "late 0", "late 1"}));
    EXPECT_EQ(World::EnabledCount(), 5u);
}

// Destroyed objects leave holes in the world's list until they are half of it: the live
// ones keep their order and lookups step over the holes, before and after the list closes up.
TEST_F(EngineTest, DestroyedObjectsLeaveTheOthersInOrder) {
    const size_t before = World::ObjectCount();
    std::vector<Object*> objs;
    for (int i = 0; i < 8; ++i) objs.push_back(Object::Create("R" + std::to_string(i)));
    Object* child = Object::Create("Child", &objs[6]->transform());
    auto names = [] {
        std::string out;
        for (Object* r : Object::Roots())
            if (r->name().size() == 2 && r->name()[0] == 'R') out += r->name()[1];
        return out;
    };
    Object::Destroy(objs[1]);
    Object::Destroy(objs[6]);  // takes its child along
    Frames();
    EXPECT_EQ(names(), "023457");
    EXPECT_EQ(World::ObjectCount(), before + 6);
    EXPECT_EQ(Object::Find("R7"), objs[7]);
    EXPECT_EQ(Object::Find("R6/Child"), nullptr);
    (void)child;
    for (int i : {0, 2, 3, 4}) Object::Destroy(objs[i]);
    Object* late = Object::Create("R8");
    Frames();
    EXPECT_EQ(names(), "578");
    EXPECT_EQ(World::ObjectCount(), before + 3);
    EXPECT_EQ(Object::Find("R8"), late);
    Object::Destroy(objs[5]);
    Frames();
    EXPECT_EQ(names(), "78");
    for (const auto& o : World::Objects()) EXPECT_TRUE(!o || !o->IsDestroyed());
}

TEST_F(EngineTest, WeakHandlesReadEmptyAfterDestruction) {
    Object* o = Object::Create("O");
    auto* r = o->AddComponent<Recorder>(&j, "x");
    Weak<Object> wo(o);
    Weak<Recorder> wr(r);
    o->SetActive(false);  // a parked (pooled) object stays valid
    EXPECT_EQ(wo.Get(), o);
    EXPECT_EQ(wr.Get(), r);
    Object::Destroy(o);
    Frames();
    EXPECT_FALSE(wo);
    EXPECT_EQ(wr.Get(), nullptr);
}

TEST_F(EngineTest, SceneLoadKeepsOnlyObjectsKeptAcrossLoads) {
    Object* kept = Object::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    Object* child = Object::Create("KeptChild", &kept->transform());
    Object* gone = Object::Create("Gone");
    Weak<Object> wk(kept), wc(child), wg(gone);
    SceneManager::LoadScene("StartMenu");
    EXPECT_TRUE(wg);  // the load completes at the start of the next frame
    Frames();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "StartMenu");
    EXPECT_TRUE(wk);
    EXPECT_TRUE(wc);
    EXPECT_FALSE(wg);

    SceneManager::LoadScene("../etc/passwd");
    Frames();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "StartMenu");
    EXPECT_TRUE(wk);
}

TEST_F(EngineTest, TransformHierarchyKeepsWorldPose) {
    Object* p = Object::Create("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Object* c = Object::Create("C");
    c->transform().SetPosition({10, 0, 5});
    c->transform().SetParent(&p->transform());
    Vector3 world = c->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, 5, 1e-4);
    Vector3 local = c->transform().localPosition();
    EXPECT_NEAR(local.x, -5, 1e-4);
    Vector3 f = p->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4);
    p->transform().SetParent(&c->transform());  // a loop is refused
    EXPECT_EQ(p->transform().parent(), nullptr);
    c->transform().LookAt({10, 0, 100});
    EXPECT_NEAR(c->transform().forward().z, 1, 1e-4);
}

TEST(EngineExit, ObjectsAliveAtExitDoNotCrashTheProcess) {
    EXPECT_EXIT(
        {
            Object* o = Object::Create("LeftOver");
            o->AddComponent<Thrower>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A kept list inside a kept list of the same type (a walk down a tree) is a list of its own,
// and each depth keeps its room, so the same walk again allocates nothing.
TEST(ReusedTest, NestedUsesKeepTheirOwnListsAndTheirRoom) {
    std::function<void(int)> walk;
    std::vector<size_t> room;  // each depth's capacity on entry
    walk = [&](int depth) {
        Reused<int> kept;
        std::vector<int>& list = *kept;
        EXPECT_TRUE(list.empty()) << "depth " << depth;
        room.push_back(list.capacity());
        for (int i = 0; i < 100; ++i) list.push_back(depth);
        if (depth < 3) walk(depth + 1);
        for (int v : list) ASSERT_EQ(v, depth) << "an inner use wrote into the outer list";
    };
    walk(0);
    room.clear();
    walk(0);
    for (size_t depth = 0; depth < room.size(); ++depth)
        EXPECT_GE(room[depth], 100u) << "depth " << depth << " started the second walk with no room";

    std::vector<int> source{1, 2, 3};
    Reused<int> copy(source);
    source.push_back(4);
    EXPECT_EQ(std::vector<int>(copy.begin(), copy.end()), (std::vector<int>{1, 2, 3}));
}
