/*
 * Drives the Animator from a JSON definition and checks the current state, clip time, fades and
 * events frame by frame. Each test builds an object through a shared fixture, adds a controller
 * whose handlers write to the fixture's journal, changes the "AnimState" parameter or plays a
 * state directly, then steps the clock. Events travel from the state's JSON list by name, through
 * the registered handlers, into that journal, which the tests count or compare. Unless a test
 * passes its own frame time, a frame is 1/60 s, and the expected numbers depend on it.
 */
#include <stdexcept>

#include "WorldFixture.h"
#include "engine/anim/AnimEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

using namespace engine;

namespace {

// A monster's controller: events by name, with and without an argument.
class BaseCtrl : public Behaviour {
public:
    // Must be set before the first event fires, because Note dereferences it unchecked.
    std::vector<std::string>* journal = nullptr;
    void Note(const std::string& s) { journal->push_back(s); }
    void ExecuteAttack() { Note("ExecuteAttack"); }
    virtual void EndAttack() { Note("Base.EndAttack"); }
    void GenEffect(int type) { Note("GenEffect " + std::to_string(type)); }
    void Step() { Note("Step"); }
    void Fail() { throw std::runtime_error("bad event"); }
    std::function<void()> onStep;
};
class WolfCtrl : public BaseCtrl {
public:
    void EndAttack() override { Note("Wolf.EndAttack"); }
    void Howl() { Note("Howl"); }
};
class KingWolfCtrl : public WolfCtrl {
public:
    void Howl() { Note("King.Howl"); }  // hides WolfCtrl::Howl
};
ZARN_ANIM_EVENT(BaseCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(BaseCtrl, EndAttack);
ZARN_ANIM_EVENT(BaseCtrl, GenEffect);
ZARN_ANIM_EVENT(BaseCtrl, Step);
ZARN_ANIM_EVENT(BaseCtrl, Fail);
// Howl is not virtual, so each class registers its own version; EndAttack is virtual and needs
// only the base registration to reach an override.
ZARN_ANIM_EVENT(KingWolfCtrl, Howl);
ZARN_ANIM_EVENT(WolfCtrl, Howl);

// This is the value of a template's "components" key, so callers wrap it in an object that adds
// the name. IdleRandom has no animState, so the tests enter it by name with Play or CrossFade.
// Changing a time or length here shifts the frame counts in the tests below.
const char* kAnimator = R"({"animator": {
  "default": "Idle", "fade": 0.1,
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true, "animState": 0,
     "events": [{"time": 0.5, "function": "Step"}]},
    {"name": "Run", "clip": "RunFast", "length": 0.5, "loop": true, "speed": 2, "animState": 1,
     "events": [{"time": 0.0, "function": "Step"}]},
    {"name": "Attack", "length": 1.0, "loop": false, "animState": 4, "next": "Idle",
     "events": [{"time": 0.4, "function": "ExecuteAttack"}, {"time": 0.6, "function": "GenEffect", "int": 3},
                {"time": 0.9, "function": "EndAttack"}]},
    {"name": "Die", "length": 2.0, "loop": false, "animState": 3},
    {"name": "IdleRandom", "length": 2.0, "loop": false, "next": "Idle",
     "events": [{"time": 1.0, "function": "Howl"}, {"time": 1.5, "function": "Fail"}]}
  ],
  "transitions": [{"from": "Die", "to": "Idle", "animState": 0, "fade": 0}]
}})";

class AnimatorTest : public WorldTest {
protected:
    // Builds the template first and adds the controller afterwards, so the animator already exists
    // when its receiver arrives. No frame runs in between, so the journal is connected before
    // Idle's event at 0.5 s.
    template <typename T = BaseCtrl>
    Animator* Make(T** ctrl = nullptr) {
        doc = Parse(std::string(R"({"name": "Monster", "components": )") + kAnimator + "}");
        Object* o = Templates::Build(doc.Root(), nullptr, "test");
        EXPECT_NE(o, nullptr);
        auto* c = o->AddComponent<T>();
        c->journal = &j;
        if (ctrl) *ctrl = c;
        return o->GetComponent<Animator>();
    }
    // Matches whole entries, so "Howl" does not count "King.Howl".
    int Count(const std::string& s) { return (int)std::count(j.begin(), j.end(), s); }
    JsonDocument doc;
    std::vector<std::string> j;
};

TEST_F(AnimatorTest, StatesFollowAnimState) {
    Animator* a = Make();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_EQ(a->GetInteger("AnimState"), 0);
    EXPECT_TRUE(a->HasState("IdleRandom"));
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Die")));
    EXPECT_FALSE(a->HasState("Fly"));
    // The repeated 1 stays in Run. The value 7 belongs to no state, so Die remains although the
    // parameter still reads 7. The final 0 leaves Die by the listed transition.
    struct Step {
        int value;
        const char* state;
    } steps[] = {{1, "Run"}, {1, "Run"}, {4, "Attack"}, {3, "Die"}, {7, "Die"}, {1, "Run"}, {3, "Die"}, {0, "Idle"}};
    for (auto& s : steps) {
        a->SetInteger("AnimState", s.value);
        EXPECT_EQ(a->currentStateName(), s.state) << s.value;
        EXPECT_EQ(a->GetInteger("AnimState"), s.value);
    }
    // Idle gives no "clip", so its own name is used; Run names RunFast, yet IsName still goes by
    // the state name.
    EXPECT_EQ(a->clipName(), "Idle");
    a->SetInteger("AnimState", 1);
    EXPECT_EQ(a->clipName(), "RunFast");
    EXPECT_TRUE(a->IsName("Run"));
    // A non-looping state with a next state goes there at its end; the parameter stays.
    a->SetInteger("AnimState", 4);
    // 59 frames are 0.983 s of a 1 s clip; two more make 61/60 and pass the end.
    Frames(59);
    EXPECT_EQ(a->currentStateName(), "Attack");
    EXPECT_NEAR(a->normalizedTime(), 59 / 60.0f, 1e-3);
    Frames(2);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_EQ(a->GetInteger("AnimState"), 4);
    // A state with no way out holds its end, its time running on.
    a->SetInteger("AnimState", 3);
    // 180 frames are 3 s, and 3 / 2 s of clip gives the 1.5 below, so normalized time is not
    // capped at 1.
    Frames(180);
    EXPECT_EQ(a->currentStateName(), "Die");
    EXPECT_NEAR(a->normalizedTime(), 1.5f, 0.01f);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirTime) {
    Animator* a = Make();
    Frames(29);  // 0.483 s: not yet at 0.5
    EXPECT_EQ(Count("Step"), 0);
    Frames(2);
    EXPECT_EQ(Count("Step"), 1);
    // 181 frames reach 3.02 s, passing 0.5, 1.5 and 2.5.
    Frames(150);  // 3 s in all
    EXPECT_EQ(Count("Step"), 3);
    // Run: a 0.5 s clip at double speed, an event at its start: four loops a second.
    j.clear();
    a->SetInteger("AnimState", 1);
    // 55 frames at double speed cover 1.83 s of clip time: the event fires on entry at 0, then at
    // 0.5, 1.0 and 1.5. The next would come at 2.0, after 60 frames.
    Frames(55);
    EXPECT_EQ(Count("Step"), 4);
    // The animator's own speed counts too; a long frame fires each pass.
    j.clear();
    a->speed = 2;
    Frames(1, 0.3);  // 0.3 s x 2 x 2 = 1.2 s of clip time: two or three passes over its start
    EXPECT_GE(Count("Step"), 2);
    EXPECT_LE(Count("Step"), 3);
    a->speed = 1;
    // A one-shot clip: each event once, in order, with its argument, then the exit.
    j.clear();
    a->SetInteger("AnimState", 4);
    Frames(120);
    std::vector<std::string> want = {"ExecuteAttack", "GenEffect 3", "Base.EndAttack"};
    std::vector<std::string> attack(j.begin(), j.end());
    // The attack lasts 1 s of these 2 s, so Idle's own Step at 0.5 s lands in the journal too and
    // must be removed before comparing.
    std::erase(attack, "Step");
    EXPECT_EQ(attack, want);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, NothingAtTimeScaleZero) {
    Animator* a = Make();
    Time::timeScale = 0;
    Frames(120);
    EXPECT_TRUE(j.empty());
    EXPECT_FLOAT_EQ(a->stateTime(), 0);
    // The parameter switches the state at once, without needing the clock; only clip time and
    // events wait.
    a->SetInteger("AnimState", 4);
    Frames(120);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(a->currentStateName(), "Attack");
    Time::timeScale = 1;
    // 0.5 s of clip time passes ExecuteAttack at 0.4 but not GenEffect at 0.6.
    Frames(30);
    EXPECT_EQ(Count("ExecuteAttack"), 1);
}

TEST_F(AnimatorTest, CrossFade) {
    Animator* a = Make();
    Frames(30);
    a->CrossFade("IdleRandom", 0.25f);  // a quarter of Idle's second
    EXPECT_EQ(a->currentStateName(), "IdleRandom");
    EXPECT_TRUE(a->isInTransition());
    EXPECT_EQ(a->previousStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->stateTime(), 0);
    Frames(6);
    // The fade lasts 0.25 x 1 s = 15 frames, so 6 frames give 6/15 = 0.4. Scaling by IdleRandom's
    // 2 s would give 0.2. Ten more frames make 16 and finish it.
    EXPECT_NEAR(a->fadeWeight(), 0.4f, 0.02f);
    Frames(10);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_FLOAT_EQ(a->fadeWeight(), 1);
    // Here the duration is in seconds: 15 frames are 0.25 s, half of the fade.
    a->CrossFadeInFixedTime("Run", 0.5f);
    EXPECT_EQ(a->currentStateName(), "Run");
    Frames(15);
    EXPECT_NEAR(a->fadeWeight(), 0.5f, 0.02f);
    // Play cuts the running fade short, and its second argument is a normalized start time.
    a->Play("Attack", 0.5f);
    EXPECT_FALSE(a->isInTransition());
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5);
    // An unknown state leaves the current one playing and gives a warning.
    a->CrossFade("Nowhere", 0.1f);
    EXPECT_EQ(a->currentStateName(), "Attack");
    EXPECT_FALSE(warnings.empty());
}

TEST_F(AnimatorTest, EventsReachTheMostDerivedMethod) {
    KingWolfCtrl* king;
    Animator* a = Make<KingWolfCtrl>(&king);
    a->SetInteger("AnimState", 4);
    Frames(60);
    EXPECT_EQ(Count("Wolf.EndAttack"), 1);  // registered on the base, virtual
    EXPECT_EQ(Count("ExecuteAttack"), 1);
    a->Play("IdleRandom");
    // 70 frames are 1.17 s, past Howl at 1.0 but before Fail at 1.5.
    Frames(70);
    EXPECT_EQ(Count("King.Howl"), 1);
    EXPECT_EQ(Count("Howl"), 0);
    WolfCtrl* wolf;
    // The first monster stays in the world and keeps playing, sharing this journal.
    Animator* b = Make<WolfCtrl>(&wolf);
    b->Play("IdleRandom");
    Frames(70);
    EXPECT_EQ(Count("Howl"), 1);
    // The throwing handler is logged with its object and the animator goes on.
    Frames(40);
    // The wolf is now at 110 frames, 1.83 s, past Fail at 1.5. The king's animator has passed its
    // own Fail as well, and both objects are named "Monster".
    EXPECT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Monster"), std::string::npos);
    EXPECT_NE(errors.back().find("bad event"), std::string::npos);
    // 170 frames are 2.83 s, past the 2 s clip, so the exit to Idle still happens after the
    // exception.
    Frames(60);
    EXPECT_EQ(b->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AHandlerThatChangesTheStateStopsTheOldClipsEvents) {
    BaseCtrl* c;
    Animator* a = Make(&c);
    // Two events in one long frame; the first one switches to Run.
    a->SetInteger("AnimState", 4);
    struct Switcher : Behaviour {
        Animator* a;
        void ExecuteAttack() { a->SetInteger("AnimState", 1); }
    };
    // The static initializer registers the handler once per process, even if the test is repeated.
    static bool registered = (AnimEvents::Register<Switcher>("ExecuteAttack", &Switcher::ExecuteAttack), true);
    (void)registered;
    a->object()->AddComponent<Switcher>()->a = a;
    Frames(1, 0.3);
    Frames(1, 0.33);  // 0.3 .. 0.63: ExecuteAttack (0.4) switches, GenEffect (0.6) must not fire
    EXPECT_EQ(a->currentStateName(), "Run");
    EXPECT_EQ(Count("GenEffect 3"), 0);
    // BaseCtrl wrote this entry, so both behaviours on the object received the event even though
    // one of them changed the state.
    EXPECT_EQ(Count("ExecuteAttack"), 1);
}

TEST_F(AnimatorTest, OnlyActiveEnabledBehavioursHearEvents) {
    BaseCtrl* c;
    Animator* a = Make(&c);
    c->SetEnabled(false);
    // One second passes Step at 0.5 s, but the disabled controller must not hear it.
    Frames(60);
    EXPECT_EQ(Count("Step"), 0);
    c->SetEnabled(true);
    // Deactivated and back: the animator starts again from its default state and values.
    a->SetInteger("AnimState", 1);
    a->object()->SetActive(false);
    a->object()->SetActive(true);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_EQ(a->GetInteger("AnimState"), 0);
    a->keepStateOnDisable = true;
    a->SetInteger("AnimState", 1);
    a->object()->SetActive(false);
    a->object()->SetActive(true);
    EXPECT_EQ(a->currentStateName(), "Run");
    // An event nobody takes is reported once.
    warnings.clear();
    static int runs = 0;  // reports are once per run of the program: a fresh name each time
    std::string statue = "Statue" + std::to_string(++runs);
    // Built without Make, so the object has no controller to take Step.
    doc = Parse(R"({"name": ")" + statue + R"(", "components": )" + kAnimator + "}");
    Templates::Build(doc.Root(), nullptr, "test");
    // 2.5 s passes Step at 0.5 and 1.5 at least, so a report per firing would give more than one.
    Frames(150);
    int reports = 0;
    for (auto& w : warnings) reports += w.find("\"Step\" of " + statue + " has no receiver") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(AnimatorTest, ParameterChangesReachTheNetworkSeam) {
    Animator* a = Make();
    std::vector<std::pair<std::string, int>> sent;
    a->onIntegerChanged = [&](Animator&, const std::string& n, int v) { sent.emplace_back(n, v); };
    a->SetInteger("AnimState", 4);
    a->SetInteger("AnimState", 4);
    // A remote value changes the state like a local one but does not call the callback, so it is
    // not sent back. The repeated 4 above is not reported either.
    a->ApplyRemoteInteger("AnimState", 1);
    EXPECT_EQ(a->currentStateName(), "Run");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(std::string("AnimState"), 4));
}

TEST_F(AnimatorTest, BadDefinitionsAreRefusedWithAMessage) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"states": []})", "no \"states\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "appears twice"},
        {R"({"states": [{"name": "A", "length": 0}]})", "length"},
        {R"({"states": [{"name": "A", "next": "B"}]})", "\"next\""},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]}]})", "outside its clip"},
        {R"({"states": [{"name": "A", "events": [{"time": 0.1}]}]})", "no \"function\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "value": 1}]})", "\"to\""},
        {R"({"states": [{"name": "A"}], "default": "B"})", "\"default\""},
        {R"({"states": [{"name": "A", "animState": "x"}]})", "animState"},
    };
    for (auto& c : cases) {
        // Cleared for each case, because exactly one error is expected from each definition. The
        // object itself is still built; only its Animator is left out.
        errors.clear();
        auto d = Parse(std::string(R"({"name": "Bad", "components": {"animator": )") + c.json + "}}");
        Object* o = Templates::Build(d.Root(), nullptr, "test");
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetComponent<Animator>(), nullptr) << c.json;
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

}  // namespace
