// Play scripts that repeat steps, tap what shows only some days, and the memory watch long
// runs check themselves with.
#include <cstring>
#include <memory>

#include <sys/mman.h>

#include "engine/core/Memory.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Writes every byte, where the optimiser cannot drop the writes.
// A block of fresh pages, written through: a heap block could reuse pages an earlier test
// of the run freed but kept resident, and then show no growth.
struct FreshPages {
    explicit FreshPages(size_t n) : size(n) {
        void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        data = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        if (data) std::memset(data, 1, n);
        asm volatile("" : : "g"(data) : "memory");
    }
    ~FreshPages() {
        if (data) munmap(data, size);
    }
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;
    size_t size;
    char* data = nullptr;
};

struct BadRepeat {
    const char* script;
    const char* reason;
};

TEST(PlayScriptRepeat, MalformedRepeatsAreRefusedNamingTheNestedStep) {
    PlayScript::Reset();
    const BadRepeat cases[] = {
        {R"([{"repeat": 0, "steps": [{"wait": 1}]}])", "count of rounds"},
        {R"([{"repeat": "often", "steps": [{"wait": 1}]}])", "count of rounds"},
        {R"([{"repeat": 2}])", "list of \"steps\""},
        {R"([{"repeat": 2, "steps": []}])", "list of \"steps\""},
        {R"([{"repeat": 2, "steps": {"wait": 1}}])", "list of \"steps\""},
        {R"([{"repeat": 2, "steps": [{"wait": 1}], "frames": 3}])", "\"frames\" does not belong"},
        {R"([{"tap": "A", "optional": "yes"}])", "\"optional\" is true or false"},
        // A fault deep inside names every level down to the step.
        {R"([{"wait": 1}, {"repeat": 2, "steps": [{"wait": 1}, {"repeat": 3, "steps": [{"key": "Nope"}]}]}])",
         "step 2, round 1 of 2, step 2, round 1 of 3, step 1 {\"key\": \"Nope\"}: unknown key"},
        // Counts that multiply past the bound fail when read, not by running out of memory.
        {R"([{"repeat": 1000, "steps": [{"repeat": 1000, "steps": [{"wait": 0}]}]}])", "more than 200000 steps"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(PlayScript::Parse(c.script, err)) << c.script;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.script << " -> " << err;
    }
}

TEST(PlayScriptRepeat, NestedRepeatsUnrollInOrder) {
    PlayScript::Reset();
    std::string err;
    ASSERT_TRUE(PlayScript::Parse(
        R"({"steps": [{"note": "a"}, {"repeat": 2, "steps": [{"wait": 1}, {"repeat": 2, "steps": [{"key": "w"}]}]}, {"quit": 0}]})",
        err))
        << err;
    std::vector<std::string> actions, where;
    for (const auto& s : PlayScript::steps()) {
        actions.push_back(s.action);
        where.push_back(s.where);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"note", "wait", "key", "key", "wait", "key", "key", "quit"}));
    EXPECT_EQ(where[0], "step 1");
    EXPECT_EQ(where[3], "step 2, round 1 of 2, step 2, round 2 of 2, step 1");
    EXPECT_EQ(where[4], "step 2, round 2 of 2, step 1");
    EXPECT_EQ(where[7], "step 3");
}

// The rounds keep a beat of ten frames whatever their own steps take.
TEST_F(UiTest, RepeatedStepsPlayEachRoundAndAFailureNamesItsRound) {
    int escapes = 0;
    App::AddHook(FramePhase::Late, [&] { escapes += Input::GetKeyUp(Key::Escape); });
    PlayScript::RegisterProbe("escapes", [&] { return std::to_string(escapes); });
    std::string err;
    ASSERT_TRUE(PlayScript::Parse(R"([
        {"repeat": 3, "steps": [{"key": "Escape"}, {"waitFor": "frameMultipleOf", "arg": "10", "equals": true, "frames": 10}]},
        {"expect": "escapes", "equals": "3"},
        {"expect": "frame", "equals": "30"},
        {"repeat": 4, "steps": [{"key": "Escape"}, {"expect": "escapes", "not": "5"}]}
    ])",
                                  err))
        << err;
    PlayScript::Start();
    for (int i = 0; i < 60 && !App::quitRequested(); ++i) Frames();
    EXPECT_TRUE(App::quitRequested());
    EXPECT_EQ(App::exitCode(), 1);
    EXPECT_EQ(escapes, 5);  // three rounds, then two of the second repeat
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("step 4, round 2 of 4, step 2"), std::string::npos) << errors.back();
}

// An optional tap lets a round answer a notice that shows only on some days, or a screen that
// closed and is still fading out (its raycaster off: a finger there reaches what lies beneath);
// a widget that is there but covered still fails, since the player could not press it either,
// and so does a plain tap on a closing screen, saying why.
TEST_F(UiTest, AnOptionalTapIsSkippedOnlyWhenNothingActiveIsThere) {
    Object* c = MakeCanvas("Canvas", 0);
    Object* closing = MakeCanvas("Closing", 1);
    int clicks = 0, beneath = 0;
    ui::CreateButton("Notice", &c->transform(), "", {0, 0}, {200, 80})->onClick.AddListener([&] { ++clicks; });
    ui::CreateButton("Hidden", &c->transform(), "", {0, -200}, {200, 80})->object()->SetActive(false);
    ui::CreateImage("Cover", &c->transform(), {0, 300}, {100, 100});
    ui::CreateButton("Covered", &c->transform(), "", {0, 300}, {50, 50})->transform().SetAsFirstSibling();
    ui::CreateButton("Beneath", &c->transform(), "", {400, 0}, {200, 80})->onClick.AddListener([&] { ++beneath; });
    ui::CreateButton("Farewell", &closing->transform(), "", {400, 0}, {200, 80});
    closing->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    PlayScript::RegisterProbe("clicks", [&] { return std::to_string(clicks) + "/" + std::to_string(beneath); });
    struct Case {
        const char* last;  // the failing step
        const char* why;
    };
    for (Case k : {Case{R"({"tap": "Canvas/Covered", "optional": true})", "covered by"},
                   {R"({"tap": "Closing/Farewell"})", "its screen is closing"}}) {
        errors.clear();
        clicks = beneath = 0;
        const std::string script = std::string(R"([
            {"tap": "Canvas/Notice", "optional": true}, {"expect": "clicks", "equals": "1/0"},
            {"tap": "Canvas/Gone", "optional": true}, {"tap": "Canvas/Hidden", "optional": true},
            {"tap": "Closing/Farewell", "optional": true}, {"expect": "clicks", "equals": "1/0"},
            )") + k.last + "]";
        std::string err;
        ASSERT_TRUE(PlayScript::Parse(script, err)) << err;
        PlayScript::Start();
        Frames(20);
        EXPECT_EQ(App::exitCode(), 1);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("step 7"), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(k.why), std::string::npos) << errors.back();
        EXPECT_EQ(beneath, 0) << "no tap went through to the widget beneath";
    }
}

TEST_F(UiTest, MemoryGrowthIsTheLargestSizeSinceTheFirstDump) {
    std::string seen;
    ASSERT_TRUE(PlayScript::ReadProbe("rssGrowth", "5120", seen));
    EXPECT_EQ(seen, "no mark");
    PlayScript::ReadProbe("rssGrowth", "5 MB", seen);
    EXPECT_NE(seen.find("count of KB"), std::string::npos) << seen;
    PlayScript::ReadProbe("rssKB", "", seen);
    EXPECT_GT(std::stol(seen), 0);

    std::string err;
    ASSERT_TRUE(PlayScript::Parse(R"([{"wait": 1}, {"dump": "memory"}])", err)) << err;
    PlayScript::Start();
    testing::internal::CaptureStdout();
    Frames(10);
    const std::string dump = testing::internal::GetCapturedStdout();
    JsonDocument doc = JsonDocument::Parse(dump);
    ASSERT_TRUE(doc.IsValid()) << dump;
    EXPECT_EQ(doc.Root().Get("frame").Str(), "2") << dump;
    EXPECT_EQ(doc.Root().Get("gameMinutes").Str(), "0.0") << dump;
    EXPECT_EQ(doc.Root().Get("growthKB").Str(), "0") << dump;
    EXPECT_GT(std::stol(doc.Root().Get("rssKB").Str()), 0) << dump;

    ASSERT_TRUE(PlayScript::ReadProbe("rssGrowth", "100000", seen));
    EXPECT_EQ(seen, "under 100000 KB");
    {
        // 32 MB written page by page are resident; once freed they still count as the peak.
        constexpr size_t kBytes = 32u << 20;
        FreshPages block(kBytes);
        ASSERT_NE(block.data, nullptr);
        PlayScript::ReadProbe("rssGrowth", "5120", seen);
        ASSERT_EQ(seen.rfind("under", 0), std::string::npos) << seen;
        EXPECT_GE(std::stol(seen), 30000) << seen;
    }
    std::string after;
    PlayScript::ReadProbe("rssGrowth", "5120", after);
    EXPECT_GE(std::stol(after), std::stol(seen));
}

TEST(ResidentKB, ReadsThisProcess) {
    const long before = ResidentKB();
    EXPECT_GT(before, 0);
    constexpr size_t kBytes = 16u << 20;
    FreshPages block(kBytes);
    ASSERT_NE(block.data, nullptr);
    EXPECT_GE(ResidentKB() - before, 15000);
}

}  // namespace

namespace {

TEST(LoggedErrors, EveryErrorCountsAndTheFirstTenAreKept) {
    const LoggedErrors before = ErrorsLogged();
    for (int i = 0; i < 12; ++i) {
        LogError("fault " + std::to_string(i));
        LogWarning("only a warning");
    }
    const LoggedErrors after = ErrorsLogged();
    EXPECT_EQ(after.count - before.count, 12);
    ASSERT_EQ(after.first.size(), 10u);
    if (before.count == 0) { EXPECT_EQ(after.first[0], "fault 0"); }
    std::string seen;
    ASSERT_TRUE(PlayScript::ReadProbe("logErrors", "", seen));
    EXPECT_EQ(seen.rfind(std::to_string(after.count) + ": ", 0), 0u) << seen;
}

}  // namespace
