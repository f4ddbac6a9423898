// Music and sound on the null audio device.
#include <algorithm>
#include <filesystem>

#include "GameFixture.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/content/GamePlace.h"
#include "game/core/GameSetting.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"

namespace {
class MusicTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine::Audio::isNullDevice());
        // The settings are statics that these tests change, so volume and switches go back to
        // known values first.
        GameSetting::ResetDefaults();
        engine::Random::Seed(7);
        engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("BGMManager"));
        engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("SoundManager"));
        Frames();
        ASSERT_NE(BGMManager::m_instance, nullptr);
        source = BGMManager::m_instance->m_source;
    }
    // Makes a place that has only a type and lets UpdateBGM choose from it: Field and Stronghold
    // ask for the battle track, City for a peace track.
    static void Enter(PlaceType type) {
        auto p = std::make_shared<GamePlace>();
        p->m_type = type;
        Player::m_curPlace = p;
        BGMManager::UpdateBGM();
    }
    // Starts on the battle track, playing.
    void StartInAField() {
        // The source has no clip yet, so the track is set without a fade; UpdatePlayBGM then
        // starts it.
        Enter(PlaceType::Field);
        BGMManager::UpdatePlayBGM();
        ASSERT_EQ(Track(), "BGM/Field");
        ASSERT_TRUE(source->isPlaying());
    }
    std::string Track() const { return source->clip() ? source->clip()->name() : ""; }
    // Frames until the switch ends (or `limit`).
    static int FramesToSwitch(int limit = 200) {
        // A switch that never ends returns `limit`, so the caller's check on the count fails
        // instead of the test hanging.
        int n = 0;
        while (BGMManager::m_instance->m_isSwitching && n < limit) {
            Frames();
            ++n;
        }
        return n;
    }
    engine::AudioSource* source = nullptr;
};
}  // namespace

TEST_F(MusicTest, FromFieldToFieldTheBattleTrackPlaysOnWithoutAFade) {
    StartInAField();
    Frames(30);
    Enter(PlaceType::Stronghold);
    // Both types ask for the same battle track, so there is nothing to switch to.
    EXPECT_FALSE(BGMManager::m_instance->m_isSwitching);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1);
}

TEST_F(MusicTest, ASwitchFadesOutForOneSecondOfRealTimeThenPlaysTheNewTrack) {
    StartInAField();
    engine::Time::timeScale = 0;  // the fade counts real time
    Enter(PlaceType::City);
    ASSERT_TRUE(BGMManager::m_instance->m_isSwitching);
    Frames(30);
    // 30 frames of 1/60 s are half of the one-second fade, so the volume is about 0.5. The
    // tolerance is a little over one frame's step of 0.017.
    EXPECT_NEAR(source->volume(), 0.5f, 0.02f);
    EXPECT_EQ(Track(), "BGM/Field") << "still the old track while it fades";
    int frames = 30 + FramesToSwitch();
    // 60 frames make up the second and one more does the switch; the margin of one allows for
    // rounding in the summed frame times.
    EXPECT_NEAR(frames, 61, 1);
    // The peace track is picked at random, so only its folder and its not being the battle track
    // can be checked.
    EXPECT_NE(Track(), "BGM/Field");
    EXPECT_EQ(Track().rfind("BGM/", 0), 0u);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicTest, WithTheVolumeAtZeroTheSwitchHappensInTheNextFrame) {
    GameSetting::m_volumeBGM = 0;
    StartInAField();
    Enter(PlaceType::City);
    // With no volume to lower, the second of fading is skipped and the first frame makes the
    // switch.
    EXPECT_EQ(FramesToSwitch(), 1);
    EXPECT_NE(Track(), "BGM/Field");
}

TEST_F(MusicTest, WithMusicOffTheSwitchStillHappensAndTheNewTrackStaysSilent) {
    StartInAField();
    GameSetting::m_checkBGM = false;
    BGMManager::UpdatePlayBGM();
    EXPECT_FALSE(source->isPlaying());
    Enter(PlaceType::City);
    FramesToSwitch();
    EXPECT_NE(Track(), "BGM/Field");
    EXPECT_FALSE(source->isPlaying());
    // Turning music on again starts the track chosen while it was off, with no new request for a
    // place.
    GameSetting::m_checkBGM = true;
    BGMManager::UpdatePlayBGM();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicTest, AskingForTheFadingTrackAgainCancelsTheSwitch) {
    StartInAField();
    Enter(PlaceType::City);
    Frames(20);
    // After 20 frames, a third of the second, the volume is near 0.67, which shows that the fade
    // was under way before it is cancelled.
    ASSERT_LT(source->volume(), 0.8f);
    Enter(PlaceType::Field);  // back before the fade ended
    EXPECT_FALSE(BGMManager::m_instance->m_isSwitching);
    EXPECT_FLOAT_EQ(source->volume(), 1) << "back at the set volume";
    // Two seconds, twice the fade: a switch that was still pending would have changed the track by
    // now.
    Frames(120);
    EXPECT_EQ(Track(), "BGM/Field") << "the music ends on the requested track";
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicTest, TheLatestRequestDuringAFadeWins) {
    Enter(PlaceType::City);  // an empty source takes the peace track directly
    BGMManager::UpdatePlayBGM();
    ASSERT_NE(Track(), "BGM/Field");
    // Several rounds, since the random pick decides whether the second request cancels the fade or
    // changes its target.
    for (int round = 0; round < 5; ++round) {
        Enter(PlaceType::Field);
        // Ten frames are a sixth of a second, so the fade to the battle track is still running
        // when the city asks for another.
        Frames(10);
        Enter(PlaceType::City);  // a random peace track: the fading one (cancel) or another
        BGMManager* m = BGMManager::m_instance;
        // Read before the frames run: during a switch the target is m_newClip, and after a cancel
        // it is the track already playing.
        std::string wanted = m->m_isSwitching ? m->m_newClip->name() : Track();
        FramesToSwitch();
        EXPECT_EQ(Track(), wanted) << "round " << round;
        EXPECT_TRUE(source->isPlaying());
    }
}

TEST_F(MusicTest, SoundsFollowTheSettings) {
    // The counter is compared with its value at the start, so earlier one-shots don't matter.
    long n = engine::Audio::oneShotCount();
    SoundManager::Play(SoundType::None);
    EXPECT_EQ(engine::Audio::oneShotCount(), n) << "None plays nothing";
    GameSetting::m_volumeSound = 0.5f;
    SoundManager::Play(SoundType::FinishExchange);
    EXPECT_EQ(engine::Audio::oneShotCount(), n + 1);
    EXPECT_EQ(engine::Audio::lastOneShot().clip, "Sound/Money");
    EXPECT_FLOAT_EQ(engine::Audio::lastOneShot().volume, 0.5f);
    SoundManager::Play3D(SoundType::FireExplosion, {0, 0, 0}, 0.5f);
    EXPECT_EQ(engine::Audio::oneShotCount(), n + 2);
    EXPECT_EQ(engine::Audio::lastOneShot().clip, "Sound/FireExplosion");
    // The switch must silence both the flat and the positioned call, so the count stays at two.
    GameSetting::m_checkSound = false;
    SoundManager::Play(SoundType::ButtonPress);
    SoundManager::Play3D(SoundType::ButtonPress, {0, 0, 0}, 1);
    EXPECT_EQ(engine::Audio::oneShotCount(), n + 2) << "sound off";
}

TEST_F(MusicTest, EverySoundTypeHasItsClip) {
    for (int i = 0; i < 26; ++i) EXPECT_NE(SoundManager::m_sound[i], nullptr) << SoundManager::ClipPath((SoundType)i);
    EXPECT_EQ(SoundManager::m_sound[0], SoundManager::m_sound[2]) << "press and cancel share the button sound";
    for (int i = 0; i < 7; ++i) EXPECT_NE(BGMManager::m_instance->GetPeaceClip(i), nullptr) << i;
    EXPECT_NE(BGMManager::m_instance->GetBattleClip(), nullptr);
}

TEST_F(MusicTest, AMissingPeaceTrackGivesItsTip) {
    // Assets with only the battle track.
    std::string root = dataDir + "/assets";
    std::filesystem::create_directories(root + "/Music");
    std::filesystem::copy_file(engine::Resources::Root() + "/Music/Field.ogg", root + "/Music/Field.ogg");
    // Comes after the copy above, which still needs Root() to name the full assets.
    engine::Resources::SetRoot(root);
    // Clips already loaded from the old root would otherwise still be found, and the missing files
    // would go unnoticed.
    engine::Audio::ClearCache();
    EXPECT_FALSE(engine::Audio::LoadClipTable("Audio/PackagedClips.json")) << "no packaged clips either";
    // The manager keeps its own peace clips, so they are emptied too and the next request has to
    // load one.
    BGMManager::m_instance->m_bgmPeace = {};
    BGMManager::SetBGM(BGMType::Peace);
    ASSERT_FALSE(GlobalCtrl::m_listCenterTipsWaiting.empty());
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.back(), "错误：BGM加载失败");
    EXPECT_EQ(source->clip(), nullptr) << "nothing to play";
    BGMManager::SetBGM(BGMType::Battle);
    EXPECT_EQ(Track(), "BGM/Field");
}

// The packaged audio table covers every clip the game plays, and names files that exist
// wherever their package is installed.
TEST(PackagedAudio, EveryClipOfTheGameHasAnInstalledFile) {
    ASSERT_TRUE(engine::Audio::LoadClipTable("Audio/PackagedClips.json"));
    std::vector<std::string> named = {"BGM/Field"};
    for (int i = 0; i < 7; ++i) named.emplace_back(BGMManager::PeaceTrackPath(i));
    for (int i = 0; i < 26; ++i) named.emplace_back(SoundManager::ClipPath((SoundType)i));
    const auto& usable = engine::Audio::clipTable();
    const auto& fallen = engine::Audio::fallenBackClips();
    // A clip counts as listed whether its row is usable or fell back to a placeholder; one in
    // neither list has no row at all.
    for (const std::string& clip : named) {
        bool inTable = std::any_of(usable.begin(), usable.end(), [&](auto& e) { return e.first == clip; }) ||
                       std::find(fallen.begin(), fallen.end(), clip) != fallen.end();
        EXPECT_TRUE(inTable) << clip << " has no row in Audio/PackagedClips.json";
    }
    // Only usable rows must name a real file; clips that fell back are reported by the skip at the
    // end.
    for (const auto& [clip, entry] : usable) {
        EXPECT_TRUE(std::filesystem::is_regular_file(entry.file)) << clip;
        EXPECT_GT(entry.gain, 0) << clip;
    }
    // `fallen` refers to a list the audio system owns, so its size is taken before Shutdown.
    size_t fallenCount = fallen.size();
    engine::Audio::Shutdown();
    // The skip comes after the checks, so a missing row still fails the test, while packages that
    // are not installed only show as skipped.
    if (fallenCount > 0)
        GTEST_SKIP() << fallenCount << " clips fall back to the placeholders: their packages (scripts/setup installs "
                     << "flare-game and wesnoth-1.16-music) are not installed here";
}
