// Tweens on real and scaled time; music and sound on the null device.
#include <filesystem>
#include <fstream>

#include "engine/resources/Resources.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Both tweens start in a world with time scale 0. The move keeps the default clock and advances
// anyway, while the scale tween opts into scaled time and must not move until the time scale
// returns to 1 further down.
TEST_F(UiTest, RealTimeTweensRunWhileTheWorldIsPausedAndScaledOnesWait) {
    Object* o = Object::Create("Tip");
    Time::timeScale = 0;
    int done = 0;
    Tweens::MoveLocalY(o->transform(), 100, 2).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Object* s = Object::Create("World");
    Tweens::Scale(s->transform(), {2, 2, 2}, 1).SetScaledTime();

    Frames(60);  // one second of real time
    // Linear from 0 to 100 over 2 s, so 60 frames of 1/60 s put it at half: 50.
    EXPECT_NEAR(o->transform().localPosition().y, 50, 1e-3);
    EXPECT_EQ(s->transform().localScale(), Vector3::One());
    // This makes 119 frames, one short of 2 s, so the completion callback must not have fired yet.
    Frames(59);
    EXPECT_EQ(done, 0);
    Frames(1);  // 120 frames of 1/60 s end a 2 s tween exactly
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, 100);
    Frames(5);
    EXPECT_EQ(done, 1);  // once
    EXPECT_EQ(Tweens::Count(), 1u);  // the scaled one still waits

    Time::timeScale = 1;
    Frames(30);
    // The scale goes from 1 to 2 in 1 s, so a linear curve would be at exactly 1.5 after 30
    // frames.
    EXPECT_GT(s->transform().localScale().x, 1.5f);  // default easing is ahead of linear
    Frames(30);
    EXPECT_FLOAT_EQ(s->transform().localScale().x, 2);
    EXPECT_EQ(Tweens::Count(), 0u);
}

// Three tweens run on separate targets, and each is ended another way: the group fade through its
// handle with completion, the move through its handle without, and the image fade through its
// target. A fourth ends because its object is destroyed.
TEST_F(UiTest, TweensEndByHandleByTargetAndWithTheirObject) {
    Object* c = MakeCanvas("C", 0);
    Image* img = ui::CreateImage("I", &c->transform(), {}, {10, 10});
    auto* group = c->AddComponent<CanvasGroup>();
    int done = 0;
    TweenHandle fade = Tweens::Fade(*group, 0.2f, 1).OnComplete([&] { ++done; });
    TweenHandle move = Tweens::MoveAnchored(*img->rectTransform(), {100, 0}, 1);
    Tweens::Fade(*img, 0, 1);
    Frames(30);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 1);

    fade.Kill(true);  // jumps to the end and completes
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade.IsActive());
    // Kill without an argument leaves the value where the last frame put it. The comparison after
    // ten more frames is exact because nothing may write the position any more.
    float x = img->rectTransform()->anchoredPosition().x;
    move.Kill();
    Frames(10);
    EXPECT_EQ(img->rectTransform()->anchoredPosition().x, x);

    // Only 40 of the fade's 60 frames have run, so it is still alive. The move on the same object
    // was killed above and must not be counted, hence 1.
    EXPECT_EQ(Tweens::KillTarget(img->object()), 1);  // the image's own fade
    Tweens::Scale(img->transform(), {0, 0, 0}, 1);
    // The new scale tween has not run a frame when its target goes. It has to drop out by itself,
    // leaving a count of zero and no logged error.
    Object::Destroy(img->object());
    Frames(2);
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST(TweenEase, CurvesStartAndEndWhereTheyShould) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack}) {
        // The ends are compared with a tolerance because some curves reach 0 and 1 only up to
        // float rounding.
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
        EXPECT_NEAR(Evaluate(e, 2), 1, 1e-6);  // clamped
    }
    // Ease-out is 1 - (1 - t)², so 0.5 gives 1 - 0.25 = 0.75. The in-out curve joins its two
    // halves at the midpoint, so it gives 0.5 there.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);  // overshoots
}

// Gives audio tests an asset root of their own in the temp folder, named by process id so that
// parallel test processes do not share it. The files hold a single letter: these tests look at
// which file a clip resolves to and at the bookkeeping of playback, not at decoded sound.
class AudioTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("zarn-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Music");
        std::filesystem::create_directories(root / "Sound");
        std::ofstream(root / "Music" / "Field.ogg") << "x";
        std::ofstream(root / "Music" / "village_loop.ogg") << "x";
        std::ofstream(root / "Sound" / "Button.wav") << "x";
        // The resource root outlives a single test, so the old one is kept before it is replaced
        // and put back in TearDown.
        oldRoot = Resources::Root();
        Resources::SetRoot(root.string());
        Audio::Init(true);
    }
    void TearDown() override {
        // Audio goes down while the root and its files still exist; the base fixture, set up
        // first, is torn down last.
        Audio::Shutdown();
        Resources::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
        UiTest::TearDown();
    }
    std::filesystem::path root;
    std::string oldRoot;
};

TEST_F(AudioTest, ClipsResolveByPathAndAMissingOneIsNullWithALogLine) {
    EXPECT_TRUE(Audio::isNullDevice());
    // Clip names carry no extension, and the BGM prefix is looked up in the Music folder:
    // BGM/Field finds Music/Field.ogg. Music clips are streamed, while those under Sound are not.
    AudioClipPtr field = Audio::LoadClip("BGM/Field");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->streamed());
    EXPECT_EQ(std::filesystem::path(field->file()).filename(), "Field.ogg");
    EXPECT_EQ(Audio::LoadClip("BGM/Field"), field);  // cached
    AudioClipPtr button = Audio::LoadClip("Sound/Button");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->streamed());
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(Audio::LoadClip("Sound/Nothing"), nullptr);
    EXPECT_EQ(Audio::LoadClip("Sound/../../etc/passwd"), nullptr);
    // The list was empty just above, so each of the two failed loads logged exactly one error: the
    // absent file and the name with parent-folder steps.
    EXPECT_EQ(errors.size(), 2u);
}

// Audio::Update is called directly with its own time step, so the expected volumes follow from the
// seconds passed in.
TEST_F(AudioTest, MusicFadesOnRealTimeAndKeepsItsState) {
    Object* o = Object::Create("BGMManager");
    auto* src = o->AddComponent<AudioSource>();
    src->loop = true;
    src->SetClip(Audio::LoadClip("BGM/Field"));
    src->SetVolume(0.8f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(Audio::musicSource(), src);

    Time::timeScale = 0;  // a paused world does not stop the fade
    src->FadeTo(0, 1);
    // 15 steps of 1/60 s are a quarter of the 1 s fade: 0.8 * (1 - 0.25) = 0.6. The 45 steps
    // further down complete the second.
    for (int i = 0; i < 15; ++i) Audio::Update(1.0f / 60);
    EXPECT_NEAR(src->volume(), 0.6f, 1e-4);
    EXPECT_NEAR(src->fadeProgress(), 0.25f, 1e-4);
    EXPECT_TRUE(src->isFading());
    for (int i = 0; i < 45; ++i) Audio::Update(1.0f / 60);
    EXPECT_NEAR(src->volume(), 0, 1e-5);
    EXPECT_FALSE(src->isFading());
    EXPECT_FLOAT_EQ(src->fadeProgress(), 1);

    // Setting the volume cancels a fade; changing the clip stops the music.
    src->FadeTo(1, 2);
    Audio::Update(0.5f);
    // The new fade starts from 0, where the last one ended: 0.5 s of 2 s towards 1 gives 0.25.
    EXPECT_NEAR(src->volume(), 0.25f, 1e-5);
    src->SetVolume(0.5f);
    Audio::Update(0.5f);
    EXPECT_FLOAT_EQ(src->volume(), 0.5f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    src->SetClip(Audio::LoadClip("BGM/village_loop"));
    EXPECT_FALSE(src->isPlaying());
    // The clip keeps the name it was asked for, not the path of the file behind it.
    EXPECT_EQ(src->clip()->name(), "BGM/village_loop");
    // Stopping through the clip change also gives up the role of music source that Play had taken.
    EXPECT_EQ(Audio::musicSource(), nullptr);
}

// The listener sits at the origin facing +z. The expected gains fit a linear falloff between the
// distances 5 and 60 that are passed to Spatialize below: at 32.5 the gain is (60 - 32.5) / (60 -
// 5) = 0.5, and at exactly 5 it is still 1.
TEST_F(AudioTest, OneShotsAreAttenuatedAndPannedByTheListener) {
    Object* cam = Object::Create("Camera");
    cam->AddComponent<AudioListener>();
    AudioClipPtr clip = Audio::LoadClip("Sound/Button");
    struct Case {
        Vector3 at;
        float gain, pan;
    };
    const Case cases[] = {
        {{0, 0, 3}, 1, 0},             // within the near distance, straight ahead
        {{-5, 0, 0}, 1, -0.8f},        // to the left, never all in one ear
        {{32.5f, 0, 0}, 0.5f, 0.8f},   // half way between near and far
        {{0, 0, -100}, 0, 0},          // beyond the far distance
    };
    for (const auto& c : cases) {
        long before = Audio::oneShotCount();
        Audio::PlayClipAtPoint(clip, c.at, 0.8f);
        // The shot beyond the far distance is counted too, although its volume is 0.
        EXPECT_EQ(Audio::oneShotCount(), before + 1);
        // The gain multiplies the volume asked for, so the half-way case gives 0.8 * 0.5 = 0.4.
        EXPECT_NEAR(Audio::lastOneShot().volume, 0.8f * c.gain, 1e-4);
        EXPECT_NEAR(Audio::lastOneShot().pan, c.pan, 1e-4);
    }
    // Turning the listener turns the sides: facing +x, a sound at +x is ahead.
    cam->transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(Audio::Spatialize({10, 0, 0}, &cam->transform(), 5, 60).pan, 0, 1e-4);
    // A flat one-shot ignores positions; a null clip does nothing.
    Audio::PlayOneShot(clip, 0.3f);
    EXPECT_EQ(Audio::lastOneShot().volume, 0.3f);
    long n = Audio::oneShotCount();
    Audio::PlayOneShot(nullptr);
    EXPECT_EQ(Audio::oneShotCount(), n);
}

}  // namespace

namespace {

// A clip table naming files of a fake package folder, beside the placeholder clips.
class AudioTableTest : public AudioTest {
protected:
    // The base runs first because the package folder lies under its root, which also lets the base
    // TearDown delete it.
    void SetUp() override {
        AudioTest::SetUp();
        pkg = root / "pkg";
        std::filesystem::create_directories(pkg / "sfx");
        std::ofstream(pkg / "sfx" / "sword.ogg") << "x";
        // Replaces the log sink so that warnings can be checked as well. The lambda captures
        // nothing and gets the fixture through the user pointer. Any level other than Error lands
        // in warnings, so a count of warnings includes informational lines.
        SetLogSink(
            [](LogLevel l, std::string_view m, void* self) {
                auto* t = static_cast<AudioTableTest*>(self);
                (l == LogLevel::Error ? t->errors : t->warnings).emplace_back(m);
            },
            this);
    }
    // Takes the clip rows as raw JSON and wraps them in a table with two packages: "set" is the
    // folder made in SetUp, "gone" points to a folder that does not exist. A second call
    // overwrites the table.
    void WriteTable(const std::string& clips) {
        std::filesystem::create_directories(root / "Audio");
        std::ofstream(root / "Audio" / "Clips.json")
            << R"({"packages": {"set": ")" + pkg.string() + R"(", "gone": "/nonexistent/zarn-audio"}, "clips": {)" + clips + "}}";
    }
    std::filesystem::path pkg;
    std::vector<std::string> warnings;
};

TEST_F(AudioTableTest, AnInstalledFileStandsInAndAMissingPackageFallsBackWithOneLine) {
    WriteTable(R"("Sound/Button": {"package": "set", "file": "sfx/sword.ogg", "gain": 0.5, "voices": 2},
                  "BGM/Field": {"package": "gone", "file": "battle.ogg", "gain": 0.8},
                  "BGM/village_loop": {"package": "gone", "file": "town.ogg", "gain": 0.8})");
    // A missing package is no failure of the load: the affected clips leave the table and are
    // listed as fallen back, and the call still returns true.
    ASSERT_TRUE(Audio::LoadClipTable("Audio/Clips.json"));
    ASSERT_EQ(Audio::clipTable().size(), 1u);
    EXPECT_EQ(Audio::fallenBackClips(), (std::vector<std::string>{"BGM/Field", "BGM/village_loop"}));
    ASSERT_EQ(warnings.size(), 1u) << "one line for every clip that fell back";
    EXPECT_NE(warnings[0].find("gone"), std::string::npos);
    EXPECT_NE(warnings[0].find("BGM/village_loop"), std::string::npos);

    AudioClipPtr button = Audio::LoadClip("Sound/Button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->file(), (pkg / "sfx" / "sword.ogg").string());
    EXPECT_FLOAT_EQ(button->gain(), 0.5f);
    EXPECT_EQ(button->maxVoices(), 2);
    AudioClipPtr field = Audio::LoadClip("BGM/Field");  // the placeholder of the asset folder
    ASSERT_TRUE(field);
    EXPECT_EQ(std::filesystem::path(field->file()).filename(), "Field.ogg");
    // The 0.8 in the row belongs to the package's file, so the placeholder plays at the neutral
    // gain of 1.
    EXPECT_FLOAT_EQ(field->gain(), 1);
    EXPECT_TRUE(errors.empty());
}

// Each row breaks one rule: a file outside its package, a gain of 0, an undeclared package, a
// negative voice count, and a gain that is a string.
TEST_F(AudioTableTest, RowsThatCouldReachOutsideOrSilenceAClipAreRefused) {
    WriteTable(R"("Sound/Button": {"package": "set", "file": "../../etc/passwd", "gain": 1},
                  "Sound/A": {"package": "set", "file": "sfx/sword.ogg", "gain": 0},
                  "Sound/B": {"package": "nobody", "file": "sfx/sword.ogg", "gain": 1},
                  "Sound/C": {"package": "set", "file": "sfx/sword.ogg", "gain": 1, "voices": -1},
                  "Sound/D": {"package": "set", "file": "sfx/sword.ogg", "gain": "NaN"})");
    // Bad rows are dropped one by one with an error each, and the load still succeeds. Only a
    // table that does not parse, like the unclosed one below, makes it return false.
    ASSERT_TRUE(Audio::LoadClipTable("Audio/Clips.json"));
    EXPECT_TRUE(Audio::clipTable().empty());
    EXPECT_EQ(errors.size(), 5u);
    std::ofstream(root / "Audio" / "Clips.json") << "{\"clips\": [";
    EXPECT_FALSE(Audio::LoadClipTable("Audio/Clips.json"));
}

// oneShotCount counts the requests, voicesStarted only those that got a voice. With 3 voices per
// clip, 200 requests in one frame start 3, and the others are dropped rather than queued.
TEST_F(AudioTableTest, TwoHundredShotsInOneFrameSoundOnlyTheClipsVoices) {
    WriteTable(R"("Sound/Button": {"package": "set", "file": "sfx/sword.ogg", "gain": 1, "voices": 3, "seconds": 0.4})");
    ASSERT_TRUE(Audio::LoadClipTable("Audio/Clips.json"));
    AudioClipPtr clip = Audio::LoadClip("Sound/Button");
    ASSERT_TRUE(clip);
    long asked = Audio::oneShotCount(), started = Audio::voicesStarted();
    for (int i = 0; i < 200; ++i) Audio::PlayClipAtPoint(clip, {0, 0, 0}, 1);
    EXPECT_EQ(Audio::oneShotCount(), asked + 200);
    EXPECT_EQ(Audio::voicesStarted(), started + 3);
    EXPECT_EQ(Audio::voicesOf(clip), 3);
    Audio::Update(0.2f);
    Audio::PlayOneShot(clip);
    EXPECT_EQ(Audio::voicesStarted(), started + 3) << "still sounding after 0.2 s of 0.4";
    // 0.2 + 0.25 = 0.45 s is past the 0.4 s given in the row, so the three voices have ended. The
    // shot refused at 0.2 s left nothing behind; a voice started then would have lasted until 0.6
    // s.
    Audio::Update(0.25f);
    EXPECT_EQ(Audio::voicesOf(clip), 0);
    Audio::PlayOneShot(clip);
    EXPECT_EQ(Audio::voicesStarted(), started + 4);
}

}  // namespace
