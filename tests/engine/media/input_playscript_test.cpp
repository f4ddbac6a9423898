// Input state per frame, and play scripts: parsing, running in the frame, and the game
// binary's exit codes.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/resources/Scene.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Fills in only the kind and the code; pad number, axis name and value are set by the caller where
// an event needs them.
InputEvent Ev(InputEvent::Kind k, int code = 0) {
    InputEvent e;
    e.kind = k;
    e.code = code;
    return e;
}

TEST_F(UiTest, KeysAreDownHeldAndUpFrameByFrame) {
    using K = InputEvent::Kind;
    // A pushed event shows in the queries after the next Frames call. The down and up answers last
    // a single frame, while GetKey stays true from press to release.
    Input::Push(Ev(K::KeyDown, Key::Escape));
    Frames();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey("escape"));
    Input::Push(Ev(K::KeyDown, Key::Escape));  // an auto-repeat is no new press
    Frames();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::Push(Ev(K::KeyUp, Key::Escape));
    Frames();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    Frames();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));

    // Joystick button n is key code 330 + n, by number or by name.
    InputEvent pad = Ev(K::PadButtonDown, 3);
    // The press comes from pad 1, yet it answers under the plain joystick code: 330 + 3 = 333.
    pad.pad = 1;
    Input::Push(pad);
    Frames();
    EXPECT_TRUE(Input::GetKeyDown(333));
    EXPECT_TRUE(Input::GetKey("joystick button 3"));
    EXPECT_EQ(Input::KeyFromName("joystick button 11"), 341);
    // A button number beyond the known range gives -1, just like an unknown name, instead of a
    // computed code such as 330 + 99.
    EXPECT_EQ(Input::KeyFromName("joystick button 99"), -1);
    EXPECT_EQ(Input::KeyFromName("no such key"), -1);
    EXPECT_EQ(Input::KeyFromName("F11"), Key::F11);

    // Losing focus lets go of everything.
    Input::Push(Ev(K::FocusLost));
    Frames();
    // No button-up event was pushed: the focus loss itself has to produce the release, so code
    // waiting for GetKeyUp is not left hanging.
    EXPECT_TRUE(Input::GetKeyUp(333));
    EXPECT_FALSE(Input::GetKey(333));
}

TEST_F(UiTest, PadAxesByNameAndTheMouseAsATouch) {
    using K = InputEvent::Kind;
    InputEvent a = Ev(K::PadAxis);
    a.text = "LeftStickHorizontal";
    a.value = 0.4f;
    Input::Push(a);
    a.text = "RT_Android";
    a.value = -0.5f;  // triggers do not go below 0
    Input::Push(a);
    Frames();
    EXPECT_FLOAT_EQ(Input::GetAxis("LeftStickHorizontal"), 0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("RT_Android"), 0);
    // An unknown axis name reads as 0 and is not an error.
    EXPECT_FLOAT_EQ(Input::GetAxis("Nothing"), 0);
    EXPECT_EQ(Input::axisNames().size(), 8u);

    EXPECT_EQ(Input::touchCount(), 0);
    // The left button stands in for a finger, so the touch exists only from the press to the frame
    // of the release.
    UiTest::Mouse(true, {100, 200});
    Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    UiTest::MouseTo({130, 190});
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is this frame's movement: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -10}));
    // Nothing is pushed before this frame, so the same touch turns from Moved to Stationary.
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    UiTest::Mouse(false, {130, 190});
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Ended is reported for one frame, and only after it does the touch count drop to 0.
    Frames();
    EXPECT_EQ(Input::touchCount(), 0);
}

struct BadScript {
    const char* script;
    const char* reason;  // part of the message
};

TEST(PlayScriptParse, MalformedScriptsAreRefusedWithTheReason) {
    PlayScript::Reset();
    // Each row pairs a script with words its refusal must contain. Steps are counted from 1, so
    // the bad second step of the "jump" row is reported as step 2, with its text quoted. A
    // misspelt comparison such as "equal" counts as no comparison at all, hence the same reason as
    // for a bare "expect".
    const BadScript cases[] = {
        {"[{\"wait\": 1", "not valid JSON"},
        {"{\"wait\": 1}", "only \"steps\""},
        {"[1]", "step 1: a step is an object"},
        {"[{\"wait\": 1}, {\"jump\": 2}]", "step 2 {\"jump\": \"2\"}: no action"},
        {"[{\"wait\": 1, \"tap\": \"A\"}]", "one action per step"},
        {"[{\"wait\": -3}]", "count of frames"},
        {"[{\"wait\": 1.5}]", "count of frames"},
        {"[{\"key\": \"Hyper Escape\"}]", "unknown key"},
        {"[{\"pad\": \"Z\"}]", "unknown pad button"},
        {"[{\"tap\": \"\"}]", "object path or a point"},
        {"[{\"click\": \"A\", \"button\": \"fourth\"}]", "left, right or middle"},
        {"[{\"drag\": \"A\"}]", "one of \"to\" or \"by\""},
        {"[{\"drag\": [1, 2], \"by\": [3]}]", "[dx, dy]"},
        {"[{\"drag\": [1, 2], \"by\": [3, 3], \"release\": 0}]", "true or false"},
        {"[{\"mouseUp\": \"\"}]", "object path or a point"},
        {"[{\"stick\": \"middle\"}]", "left, right or dpad"},
        {"[{\"axis\": \"Trigger\", \"value\": 1}]", "unknown axis"},
        {"[{\"expect\": \"scene\"}]", "exactly one of"},
        {"[{\"expect\": \"scene\", \"equal\": \"A\"}]", "exactly one of"},
        {"[{\"expect\": \"scene\", \"equals\": \"A\", \"extra\": 1}]", "\"extra\" does not belong"},
        {"[{\"quit\": \"soon\"}]", "exit code"},
        {"[{\"dump\": \"player\", \"save\": \"../p.json\"}]", "no folders"},
        {"[{\"dump\": \"player\", \"save\": \"a\", \"match\": \"a\"}]", "one of \"save\" or \"match\""},
        {"[{\"dump\": \"player\", \"except\": [\"day\"]}]", "needs \"match\""},
        {"[{\"focus\": 0}]", "true or false"},
        {"[{\"wheel\": \"A\", \"by\": 0}]", "the wheel's steps"},
        {"[{\"wheel\": \"A\"}]", "the wheel's steps"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left by the row before cannot satisfy the
        // search.
        std::string err;
        EXPECT_FALSE(PlayScript::Parse(c.script, err)) << c.script;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.script << " -> " << err;
    }
    std::string err;
    EXPECT_TRUE(PlayScript::Parse(
        R"({"steps": [{"wait": 0}, {"key": "Escape"}, {"pad": "LB"}, {"padDown": 4}, {"tap": [10, 20]},
           {"drag": "A/B", "to": [5, 5], "frames": 3}, {"stick": "left", "x": 0.5}, {"axis": "LT_Android", "value": 1},
           {"type": "名字"}, {"expect": "text", "arg": "A/B", "contains": "x"}, {"waitFor": "scene", "equals": "S", "frames": 9},
           {"dump": "player"}, {"screenshot": "a.png"}, {"note": "hi"}, {"focus": false},
           {"dump": "player", "match": "a.json", "except": ["day"]}, {"wheel": "A/B", "by": -3}, {"quit": 3}]})",
        err))
        << err;
    // One step per entry: "note" and a wait of 0 frames count as well.
    EXPECT_EQ(PlayScript::steps().size(), 18u);
}

// A shared stretch of steps lives in its own file: an include reads it in place, named from
// the including file's folder, inside repeats too, and words handed down with "with" pick a
// nested file; a missing, malformed or endless include
// refuses the whole script with the step that named it.
TEST(PlayScriptParse, IncludesReadStepsFromFilesBesideTheScript) {
    namespace fs = std::filesystem;
    PlayScript::Reset();
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zarn-include-" + std::to_string(::getpid()));
    fs::create_directories(dir / "parts");
    auto write = [&](const fs::path& f, const char* text) { std::ofstream(dir / f) << text; };
    write("parts/town.json", R"({"steps": [{"wait": 1}, {"include": "inner.json"}]})");
    write("parts/inner.json", R"([{"key": "Escape"}, {"expect": "scene", "equals": "S"}])");
    // Includes itself without end, so what refuses it is the limit on nesting depth.
    write("parts/self.json", R"([{"include": "self.json"}])");
    write("parts/bad.json", R"([{"jump": 1}])");
    // Launch arguments belong to the outermost script: main.json may carry "args", but the same
    // key in an included file is refused.
    write("parts/args.json", R"({"args": ["--seed", "1"], "steps": [{"wait": 1}]})");
    // The word "key" is handed to fight.json and used only here, one include further down, so
    // words must pass through nested includes. With style "near", fight_${style}.json becomes
    // fight_near.json.
    write("parts/fight_near.json", R"([{"key": "${key}"}])");
    write("parts/fight.json", R"([{"include": "fight_${style}.json"}])");
    write("main.json", R"({"args": ["--seed", "2"], "steps": [{"note": "x"},
        {"repeat": 2, "steps": [{"include": "parts/town.json"}]}, {"quit": 0}]})");
    std::string err;
    // Load takes its base folder from the script's own path. Parse gets bare text, so the calls
    // further down pass the folder as a third argument.
    ASSERT_TRUE(PlayScript::Load((dir / "main.json").string(), err)) << err;
    const auto& steps = PlayScript::steps();
    // The note, two rounds of three steps (wait, key, expect) and the quit: 1 + 2 * 3 + 1 = 8.
    // Repeats and includes are already unrolled after loading, which makes index 6 the expect of
    // the second round.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[1].action, "wait");
    EXPECT_EQ(steps[2].action, "key");
    EXPECT_EQ(steps[6].action, "expect");
    EXPECT_EQ(steps[6].node.Get("equals").Text(), "S");  // still readable: the included file stays parsed
    // The path reads from the outside in: the second step of main.json, its first round, then the
    // step number within each file on the way down to inner.json.
    EXPECT_EQ(steps[3].where, "step 2, round 1 of 2, step 1 (parts/town.json) step 2 (inner.json) step 2");
    // Words handed down pick the file a nested include names, and fill in its steps.
    ASSERT_TRUE(PlayScript::Parse(R"([{"include": "parts/fight.json", "with": {"style": "near", "key": "j"}}])", err, dir.string()))
        << err;
    ASSERT_EQ(PlayScript::steps().size(), 1u);
    EXPECT_EQ(PlayScript::steps()[0].node.Get("key").Text(), "j");
    // The last row hands down a valid word, but "far" leads to fight_far.json, which was not
    // written, so it fails on reading and not on the word.
    const std::pair<const char*, const char*> bad[] = {
        {R"([{"include": "parts/none.json"}])", "step 1 {\"include\": \"parts/none.json\"}: cannot read"},
        {R"([{"include": "parts/self.json"}])", "includes nest deeper than 8"},
        {R"([{"wait": 1}, {"include": "parts/bad.json"}])", "step 2 (parts/bad.json) step 1 {\"jump\": \"1\"}: no action"},
        {R"([{"include": "parts/args.json"}])", "an included script holds only \"steps\""},
        {R"([{"include": ""}])", "needs a script file"},
        {R"([{"include": "parts/fight.json"}])", "no include hands down the word \"style\""},
        {R"([{"include": "parts/fight.json", "with": {"style": ["near"]}}])", "\"with\" names the include's words"},
        {R"([{"include": "parts/fight.json", "with": {"style": "far"}}])", "cannot read"},
    };
    for (auto [script, reason] : bad) {
        EXPECT_FALSE(PlayScript::Parse(script, err, dir.string())) << script;
        EXPECT_NE(err.find(reason), std::string::npos) << script << " -> " << err;
    }
    fs::remove_all(dir);
}

// A repeat with "until" looks before each round and goes on after it once the probe holds:
// a fight repeated until the monster falls stops there. A malformed "until" is refused.
TEST_F(UiTest, ARepeatUntilStopsOnceItsExpectationHolds) {
    int looks = 0, rounds = 0;
    // Both probes count their own reads. The guard reads 1 and 2, letting two rounds run, and on
    // the third look reads 3 and leaves the loop. The body has then read "round" twice, so the
    // step after the repeat is the third read and sees 3.
    PlayScript::RegisterProbe("looks", [&] { return std::to_string(++looks); });
    PlayScript::RegisterProbe("round", [&] { return std::to_string(++rounds); });
    std::string err;
    ASSERT_TRUE(PlayScript::Parse(R"([
        {"repeat": 5, "until": {"expect": "looks", "equals": "3"}, "steps": [{"expect": "round", "not": ""}, {"wait": 1}]},
        {"expect": "round", "equals": "3"}
    ])",
                                  err))
        << err;
    // The guard takes a step of its own in each round: 5 * (1 + 2) + 1 = 16.
    EXPECT_EQ(PlayScript::steps().size(), 16u);  // five guarded rounds of two steps, then the last
    PlayScript::Start();
    // The script advances inside the frames. The cap makes a stuck script fail the checks below
    // instead of hanging the test, and a script that runs out of steps asks to quit with code 0 by
    // itself.
    for (int i = 0; i < 30 && !App::quitRequested(); ++i) Frames();
    EXPECT_TRUE(App::quitRequested());
    EXPECT_EQ(App::exitCode(), 0) << (errors.empty() ? "" : errors.back());
    EXPECT_EQ(looks, 3);
    const std::pair<const char*, const char*> bad[] = {
        {R"([{"repeat": 2, "until": "done", "steps": [{"wait": 1}]}])", "\"until\" is an expectation"},
        {R"([{"repeat": 2, "until": {"expect": "looks"}, "steps": [{"wait": 1}]}])", "\"until\": \"expect\" needs exactly one of"},
    };
    for (auto [script, reason] : bad) {
        EXPECT_FALSE(PlayScript::Parse(script, err)) << script;
        EXPECT_NE(err.find(reason), std::string::npos) << script << " -> " << err;
    }
}

TEST_F(UiTest, ScriptsPlayThroughTheSameInputAsThePlayer) {
    Object* c = MakeCanvas("Canvas", 0);
    Button* ok = ui::CreateButton("Ok", &c->transform(), "", {-300, 0}, {200, 80});
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });
    Image* box = ui::CreateImage("Name", &c->transform(), {300, 0}, {400, 60});
    auto* field = box->object()->AddComponent<InputField>();
    field->textComponent = ui::CreateText("Text", &box->transform(), "", 24, {}, {380, 50});
    // Otherwise the label lying over the box could catch the tap meant for the input field.
    field->textComponent->raycastTarget = false;
    ui::CreateImage("Cover", &c->transform(), {0, 300}, {100, 100});
    // Both images share one centre; as the first sibling this one lies beneath the larger cover,
    // so a tap on its middle hits the cover.
    ui::CreateImage("Covered", &c->transform(), {0, 300}, {50, 50})->transform().SetAsFirstSibling();

    int escapes = 0;
    // Counts releases, so the "key" step has to let go of Escape as well as press it, and do so
    // once.
    App::AddHook(FramePhase::Late, [&] { escapes += Input::GetKeyUp(Key::Escape); });
    PlayScript::RegisterProbe("clicks", [&] { return std::to_string(clicks); });
    PlayScript::RegisterDumper("model", [&] { return "{\"clicks\": " + std::to_string(clicks) + "}"; });
    std::string err;
    // The right click must leave the count at 1, as the button answers to the left one. Backspace
    // has to remove a whole character and not one byte of its UTF-8 form: 勇者 loses 者, and typing 士
    // then gives 勇士.
    ASSERT_TRUE(PlayScript::Parse(R"([
        {"tap": "Canvas/Ok"}, {"expect": "clicks", "equals": 1}, {"dump": "model"},
        {"click": "Canvas/Ok", "button": "right"}, {"expect": "clicks", "equals": 1},
        {"key": "Escape"},
        {"tap": "Canvas/Name"}, {"expect": "selected", "equals": "Canvas/Name"},
        {"type": "勇者"}, {"key": "Backspace"}, {"type": "士"},
        {"expect": "text", "arg": "Canvas/Name", "equals": "勇士"},
        {"stick": "left", "x": 1, "frames": 2},
        {"expect": "active", "arg": "Canvas/Ok", "equals": true},
        {"tap": "Canvas/Covered"}
    ])",
                                  err))
        << err;
    PlayScript::Start();
    float stick = 0;
    // Keeps the highest value seen, because the stick is back at 0 by the time the script is over.
    App::AddHook(FramePhase::Late, [&] { stick = std::max(stick, Input::GetAxis("LeftStickHorizontal")); });
    testing::internal::CaptureStdout();
    for (int i = 0; i < 60 && !App::quitRequested(); ++i) Frames();
    // The dump step writes the dumper's text and a newline, and nothing else may reach standard
    // output during the run.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\"clicks\": 1}\n");
    EXPECT_TRUE(App::quitRequested());
    EXPECT_EQ(App::exitCode(), 1);  // the last tap hits the cover
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("step 15"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("covered by \"Canvas/Cover\""), std::string::npos) << errors.back();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(field->text(), "勇士");
    EXPECT_FLOAT_EQ(stick, 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("LeftStickHorizontal"), 0);  // released after its frames
}

// A drag that keeps the button down leaves the pointer resting (a screenshot can show
// what the drag carries) until a later step lets go.
TEST_F(UiTest, AHeldDragRestsUntilMouseUpLetsGo) {
    std::string err;
    ASSERT_TRUE(PlayScript::Parse(R"([
        {"drag": [100, 100], "to": [300, 200], "frames": 3, "release": false}, {"wait": 4},
        {"mouseUp": [320, 220]}, {"wait": 2}
    ])",
                                  err))
        << err;
    PlayScript::Start();
    int heldFrames = 0, ups = 0;
    Vector2 upAt;
    // Runs late in each frame, so it sees the input state that the script's step produced for that
    // frame.
    App::AddHook(FramePhase::Late, [&] {
        heldFrames += Input::GetMouseButton(MouseButton::Left);
        if (Input::GetMouseButtonUp(MouseButton::Left)) {
            ++ups;
            // The point tells the two steps apart: the drag ends at (300, 200), while the release
            // must come at the (320, 220) given to mouseUp.
            upAt = Input::mousePosition();
        }
    });
    for (int i = 0; i < 30 && !App::quitRequested(); ++i) Frames();
    // Three frames of dragging and four of waiting are the least; frames between steps may add to
    // them.
    EXPECT_GE(heldFrames, 3 + 4);
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(upAt.x, 320);
    EXPECT_FLOAT_EQ(upAt.y, 220);
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
}

// The game binary: a failed expectation exits 1 naming the step; a malformed script 2.
struct ZarnRun {
    // The exit code, or -1 when the game could not be started or did not end by a normal exit.
    int code;
    std::string output;
};

// Runs the game headless with `args` (and a data folder of its own); `script`, when given,
// is written to a file and passed with --script.
ZarnRun RunZarnWith(const std::string& args, const std::string& script = "") {
    namespace fs = std::filesystem;
    // The folder is deleted again at the end of the call, so a later run finds nothing that this
    // one left in its data folder.
    fs::path dir = fs::temp_directory_path() / ("zarn-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string cmd = std::string(ZARN_BIN_DIR) + "/zarn --headless " + args + " --data-dir " + (dir / "data").string();
    if (!script.empty()) {
        fs::path file = dir / "script.json";
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the game opens it.
        std::ofstream(file) << script;
        cmd += " --script " + file.string();
    }
    // Errors join the same pipe, so the tests find a message whichever stream it was written to.
    cmd += " 2>&1";
    ZarnRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // Comes after the pipe was read to its end, so the game is not cut off while still writing.
    // pclose waits for the process and returns a wait status, which must be unpacked to get the
    // exit code.
    int status = pclose(p);
    // A death by signal becomes -1 and cannot be mistaken for the exit codes 0, 1 and 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(dir);
    return r;
}
ZarnRun RunZarn(const std::string& script) { return RunZarnWith("", script); }

// A script that is no script (a huge file, an endless device) and a number out of its range
// are refused with the usage's exit code at once, before anything is read into memory.
TEST(PlayScriptBinary, AHugeOrEndlessScriptAndAnOutOfRangeNumberExitTwo) {
    namespace fs = std::filesystem;
    fs::path sparse = fs::temp_directory_path() / ("zarn-huge-script-" + std::to_string(::getpid()) + ".json");
    {
        // Creates the empty file and closes it at the end of the block, before it is resized by
        // path.
        std::ofstream out(sparse);
    }
    // Only the size grows: on a file system with sparse files the holes take up hardly any disk
    // space.
    fs::resize_file(sparse, 2ull << 30);  // 2 GiB of holes
    ZarnRun huge = RunZarnWith("--script " + sparse.string());
    fs::remove(sparse);
    EXPECT_EQ(huge.code, 2) << huge.output;
    EXPECT_NE(huge.output.find("larger than"), std::string::npos) << huge.output;
    // This device never reaches an end, so it has to be refused for what it is and not for its
    // size.
    ZarnRun endless = RunZarnWith("--script /dev/zero");
    EXPECT_EQ(endless.code, 2) << endless.output;
    EXPECT_NE(endless.output.find("not a file"), std::string::npos) << endless.output;
    // Twenty nines exceed even an unsigned 64-bit number, -1 is below zero, and 1e3 must not be
    // read as its leading 1.
    for (const char* frames : {"99999999999999999999", "-1", "1e3"}) {
        ZarnRun r = RunZarnWith(std::string("--frames ") + frames);
        EXPECT_EQ(r.code, 2) << frames << ": " << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << frames;
    }
}

TEST(PlayScriptBinary, AFailedExpectationExitsOneAndAMalformedScriptTwo) {
    // The closing quit asks for code 0, so getting 1 shows that the failed expectation ended the
    // run before that step.
    ZarnRun bad = RunZarn(R"([{"wait": 2}, {"expect": "scene", "equals": "NoSuchScene"}, {"quit": 0}])");
    EXPECT_EQ(bad.code, 1) << bad.output;
    EXPECT_NE(bad.output.find("step 2"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("expected scene to be \"NoSuchScene\", saw \"StartMenu\""), std::string::npos)
        << bad.output;

    ZarnRun malformed = RunZarn(R"([{"wait": 2}, {"expect": "scene"}])");
    EXPECT_EQ(malformed.code, 2) << malformed.output;
    EXPECT_NE(malformed.output.find("step 2"), std::string::npos) << malformed.output;

    // A misnamed probe counts as a malformed script, exit 2, and not as an expectation that
    // failed, exit 1.
    ZarnRun unknownProbe = RunZarn(R"([{"expect": "nothing", "equals": "1"}])");
    EXPECT_EQ(unknownProbe.code, 2) << unknownProbe.output;
    EXPECT_NE(unknownProbe.output.find("unknown probe \"nothing\""), std::string::npos) << unknownProbe.output;

    // There is no quit step: reaching the end with all expectations met exits 0. The probe is
    // compared as text, so the number 2 is accepted as well.
    ZarnRun good = RunZarn(R"([{"wait": 1}, {"expect": "frame", "equals": 2}])");
    EXPECT_EQ(good.code, 0) << good.output;
}

// A dump saved before a restart is matched key by key after it; the first difference is named.
TEST(PlayScriptBinary, ADumpMatchesTheOneSavedEarlierOrNamesTheFirstDifference) {
    ZarnRun same = RunZarn(R"([{"dump": "player", "save": "p.json"}, {"focus": false}, {"dump": "player", "match": "p.json"}])");
    EXPECT_EQ(same.code, 0) << same.output;

    // Compares two different dumps on purpose; the saved one has a "name" that the later one
    // lacks, and this is the difference reported.
    ZarnRun other = RunZarn(R"([{"dump": "player", "save": "p.json"}, {"dump": "story", "match": "p.json"}])");
    EXPECT_EQ(other.code, 1) << other.output;
    EXPECT_NE(other.output.find("the dump differs from"), std::string::npos) << other.output;
    EXPECT_NE(other.output.find("name is gone"), std::string::npos) << other.output;

    // Whether an earlier dump exists is judged only when the step runs, so this is a failed step,
    // exit 1, and not a malformed script.
    ZarnRun missing = RunZarn(R"([{"dump": "player", "match": "never.json"}])");
    EXPECT_EQ(missing.code, 1) << missing.output;
    EXPECT_NE(missing.output.find("no earlier dump"), std::string::npos) << missing.output;
}

}  // namespace
