/*
 * Checks when routines advance, wait, nest and end, by having each append words to its behaviour's
 * step list and comparing that list after a known number of frames. The fixture gives each test a
 * new Runner; StartRoutine runs a routine up to its first suspension, and Frames then resumes it.
 * Several tests also want Routines::Count to reach 0, so an ended routine must leave the engine's
 * bookkeeping and not merely fall silent.
 */
#include <stdexcept>

#include "Fixture.h"
#include "engine/core/Routine.h"

using namespace engine;

class Runner : public Behaviour {
public:
    std::vector<std::string> steps;
    Routine Frames3() {
        steps.push_back("a");
        co_await NextFrame{};
        steps.push_back("b");
        co_await NextFrame{};
        steps.push_back("c");
    }
    Routine Scaled(float s) {
        co_await WaitSeconds{s};
        steps.push_back("scaled");
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        steps.push_back("real");
    }
    // Only the address is captured, so the caller's bool has to outlive the routine.
    Routine Until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};  // a pointer: trivially destructible
        steps.push_back("until");
    }
    Routine Sub() {
        steps.push_back("sub1");
        co_await NextFrame{};
        steps.push_back("sub2");
    }
    Routine Outer() {
        steps.push_back("outer1");
        // Sub starts within the same step as "outer1", and "outer2" follows in the same frame as
        // "sub2": awaiting costs no frame of its own.
        co_await Sub();
        steps.push_back("outer2");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine DeactivatesItself() {
        steps.push_back("before");
        object()->SetActive(false);
        steps.push_back("same step goes on");
        co_await NextFrame{};
        steps.push_back("never");
    }
};

struct RoutineTest : EngineTest {
    Runner* r = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        r = Object::Create("Runner")->AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
    r->StartRoutine(r->Frames3());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"a"}));
    Frames();
    EXPECT_EQ(r->steps.size(), 2u);
    Frames();
    EXPECT_EQ(r->steps.size(), 3u);
    Frames();
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ScaledSecondsStopAtTimeScaleZeroRealSecondsGoOn) {
    r->StartRoutine(r->Scaled(0.5f));
    r->StartRoutine(r->Real(0.5f));
    Time::timeScale = 0;
    // The scaled wait gains nothing here, so its full 0.5 s still lies ahead when the scale
    // returns to 1. At about 0.0165 s a frame, 29 frames give 0.48 s and the two after them pass
    // 0.5 s.
    Frames(40);  // 0.66 s of real time
    EXPECT_EQ(r->steps, (std::vector<std::string>{"real"}));
    Time::timeScale = 1;
    Frames(29);
    EXPECT_EQ(r->steps.size(), 1u);
    Frames(2);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, WaitUntilAndSubRoutines) {
    bool flag = false;
    r->StartRoutine(r->Until(&flag));
    r->StartRoutine(r->Outer());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer1", "sub1"}));
    Frames();
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer1", "sub1", "sub2", "outer2"}));
    flag = true;
    Frames();
    EXPECT_EQ(r->steps.back(), "until");
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAtTheirNextSuspension) {
    r->StartRoutine(r->Frames3());
    r->object()->SetActive(false);
    Frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"a"}));
    // Reactivation does not revive the ended routine: "b" stays missing from the list below.
    r->object()->SetActive(true);
    r->StartRoutine(r->DeactivatesItself());
    Frames(2);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"a", "before", "same step goes on"}));
    EXPECT_EQ(Routines::Count(), 0u);
    EXPECT_FALSE(r->StartRoutine(r->Frames3()));  // refused while inactive
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    r->StartRoutine(r->Frames3());
    Object::Destroy(r->object());
    Frames(3);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    // The throw comes after a suspension, so it happens while a frame resumes the routine, not
    // inside StartRoutine.
    r->StartRoutine(r->Throws());
    r->StartRoutine(r->Frames3());
    Frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine of Runner failed: routine broke"), std::string::npos);
}

TEST_F(RoutineTest, APredicateThatStopsItsOwnRoutine) {
    struct Self : Behaviour {
        int checks = 0;
        bool after = false;
        Routine Wait() {
            co_await WaitUntil{[this] {
                ++checks;
                // Ends the routine whose predicate is running right now. Although it then returns
                // true, the body must not go on, and the second frame must not call the predicate
                // again.
                StopAllRoutines();
                return true;
            }};
            after = true;
        }
    };
    auto* s = Object::Create("Self")->AddComponent<Self>();
    s->StartRoutine(s->Wait());
    Frames(2);
    EXPECT_EQ(s->checks, 1);
    EXPECT_FALSE(s->after);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilPredicatesMayOwnTheirCaptures) {
    struct Owner : Behaviour {
        bool done = false;
        Routine Wait(std::shared_ptr<int> flag, std::string big) {
            // The captures need real destructors, and 40 characters outgrow the usual in-place
            // string buffer, so a bad copy or a double release of the predicate would show.
            auto ready = [flag, big] { return *flag > 0 && big.size() == 40; };
            co_await WaitUntil{ready};
            done = true;
        }
    };
    auto flag = std::make_shared<int>(0);
    auto* o = Object::Create("Owner")->AddComponent<Owner>();
    o->StartRoutine(o->Wait(flag, std::string(40, 'x')));
    Frames(2);
    EXPECT_FALSE(o->done);
    *flag = 1;
    Frames();
    EXPECT_TRUE(o->done);
    EXPECT_EQ(flag.use_count(), 1);  // the predicate's copy is gone, exactly once
}

// Stopping one behaviour's routines leaves every other behaviour's running.
TEST_F(RoutineTest, StoppingOneOwnersRoutinesLeavesTheOthers) {
    auto* other = Object::Create("Other")->AddComponent<Runner>();
    r->StartRoutine(r->Frames3());
    other->StartRoutine(other->Frames3());
    // Ten seconds outlast the three frames, so the final count of 0 holds only if this second
    // routine was stopped too.
    r->StartRoutine(r->Scaled(10));
    r->StopAllRoutines();
    Frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"a"}));
    EXPECT_EQ(other->steps, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Routines::Count(), 0u);
}
