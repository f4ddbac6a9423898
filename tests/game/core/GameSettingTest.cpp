/*
 * Checks how the game settings are written to bytes, read back and applied to the frame rate. The
 * settings are static, so a fixture resets them before each test and collects the log lines that
 * reading produces. The tests write a known state with ToBytes, or build or cut a file by hand,
 * and then read it with FromBytes. They cover the exact layout, the fields older versions lack,
 * files that are newer or cut short, and values outside their range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Binary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/core/GameSetting.h"

namespace {
struct SettingTest : ::testing::Test {
    std::vector<std::string> logs;
    void SetUp() override {
        GameSetting::ResetDefaults();
        engine::ForgetFileProblems();
        // The sink is a plain callback, so the fixture travels as the user pointer. The message is
        // a view, and emplace_back makes a string of it that outlives the call.
        engine::SetLogSink([](engine::LogLevel, std::string_view m, void* u) {
            static_cast<SettingTest*>(u)->logs.emplace_back(m);
        }, this);
    }
    // The sink holds a pointer to this fixture, which googletest destroys after the test, so it
    // has to be removed here.
    void TearDown() override { engine::SetLogSink(nullptr, nullptr); }
};

// The first fields of a file of `version`, through the sound volume.
std::string Head(int version, float volumeBGM, float volumeSound) {
    // Writes 4 + 1 + 4 + 1 + 4 = 14 bytes and stops before the camera rotations. Both on/off flags
    // are false, unlike the defaults, so a test can see that they were read.
    engine::BinaryWriter w;
    w.WriteInt32(version);
    w.WriteBool(false);
    w.WriteFloat(volumeBGM);
    w.WriteBool(false);
    w.WriteFloat(volumeSound);
    return w.Take();
}
}  // namespace

TEST_F(SettingTest, GoldenBytesRoundTrip) {
    GameSetting::m_volumeBGM = 0.5f;
    GameSetting::m_rightDownPos = 2;
    GameSetting::m_xboxController = true;
    std::string bytes = GameSetting::ToBytes();
    ASSERT_EQ(bytes.size(), 41u);
    // Numbers are little-endian: the button layout 2 is written as 2, 0, 0, 0. The groups add up
    // to 4 + 5 + 5 + 8 + 2 + 4 + 2 + 8 + 3 = 41.
    const unsigned char expected[41] = {
        0x98, 0x69, 0x10, 0x0c,  // 202402200
        1, 0x00, 0x00, 0x00, 0x3f,  // music on, 0.5
        1, 0x00, 0x00, 0x80, 0x3f,  // sound on, 1.0
        1, 0, 0, 0, 1, 0, 0, 0,     // rotations
        0, 0,                       // right screen, fps
        2, 0, 0, 0,                 // button layout
        0, 1,                       // fixed stick, fixed minimap
        1, 0, 0, 0, 0, 0, 0, 0,     // 60 fps, ask
        0, 0, 1,                    // names, reserved, pad
    };
    // The length is passed because the bytes contain zeros, where a plain C string would end.
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected), 41));
    // Without this reset the checks below would pass even if reading did nothing.
    GameSetting::ResetDefaults();
    GameSetting::FromBytes(bytes);
    EXPECT_FLOAT_EQ(GameSetting::m_volumeBGM, 0.5f);
    EXPECT_EQ(GameSetting::m_rightDownPos, 2);
    EXPECT_TRUE(GameSetting::m_xboxController);
}

TEST_F(SettingTest, VersionGates) {
    GameSetting::m_xboxController = true;
    GameSetting::m_reserved = true;
    std::string full = GameSetting::ToBytes();
    // An old 15-field file leaves the reserved flag and pad mode alone.
    GameSetting::ResetDefaults();
    // Set to true against its default, so that a reader which touched the field would show.
    GameSetting::m_xboxController = true;
    // 39 bytes drop the last two flags, reserved and pad. The version at the front is then
    // overwritten to match, since it decides which fields are expected; with the old version the
    // shorter length is not an error and logs nothing.
    std::string old = full.substr(0, 39);
    int v = 202206289;
    std::memcpy(old.data(), &v, 4);
    GameSetting::FromBytes(old);
    EXPECT_TRUE(GameSetting::m_xboxController);
    EXPECT_FALSE(GameSetting::m_reserved);
    EXPECT_TRUE(logs.empty());
    // Between the two gates only the reserved flag is read.
    v = 202207299;
    // One byte more than the old file, which is the reserved flag.
    std::string mid = full.substr(0, 40);
    std::memcpy(mid.data(), &v, 4);
    GameSetting::ResetDefaults();
    GameSetting::FromBytes(mid);
    EXPECT_TRUE(GameSetting::m_reserved);
    EXPECT_FALSE(GameSetting::m_xboxController);
    // A newer file is ignored entirely.
    GameSetting::ResetDefaults();
    // One above the current version. The volumes of 0.1 differ from the default 1.0, so any use of
    // the file would show.
    std::string newer = Head(202402201, 0.1f, 0.1f);
    GameSetting::FromBytes(newer);
    EXPECT_FLOAT_EQ(GameSetting::m_volumeBGM, 1.0f);
    ASSERT_EQ(logs.size(), 1u) << "a newer file says why it is not used";
    EXPECT_NE(logs[0].find("202402201"), std::string::npos) << logs[0];
}

TEST_F(SettingTest, ACutFileKeepsWhatWasReadAndLogs) {
    // Differs from the default 1, so the check below tells a kept value from a reset one.
    GameSetting::m_verticalRotation = 2;
    GameSetting::FromBytes(Head(202402200, 0.25f, 0.75f));
    EXPECT_FALSE(GameSetting::m_checkBGM);
    EXPECT_FLOAT_EQ(GameSetting::m_volumeBGM, 0.25f);
    EXPECT_FLOAT_EQ(GameSetting::m_volumeSound, 0.75f);
    EXPECT_EQ(GameSetting::m_verticalRotation, 2);  // not reached: previous value
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind("设置文件读取错误", 0), 0u) << logs[0];
    EXPECT_NE(logs[0].find("cut short"), std::string::npos) << logs[0];
}

TEST_F(SettingTest, OutOfRangeValuesAreClamped) {
    GameSetting::m_verticalRotation = 7;
    GameSetting::m_horizontalRotation = -3;
    GameSetting::m_rightDownPos = 1000;
    GameSetting::m_controlType = 9;
    GameSetting::m_volumeBGM = 5;
    GameSetting::m_frameRate = 7;
    // The values go out as they are, so the correcting is done by reading.
    std::string bytes = GameSetting::ToBytes();
    GameSetting::ResetDefaults();
    GameSetting::FromBytes(bytes);
    EXPECT_EQ(GameSetting::m_frameRate, 2) << "still vertical sync, and a choice the settings screen has";
    EXPECT_EQ(GameSetting::m_verticalRotation, 2);
    EXPECT_EQ(GameSetting::m_horizontalRotation, 0);
    EXPECT_EQ(GameSetting::m_rightDownPos, 2);
    EXPECT_EQ(GameSetting::m_controlType, 2);
    EXPECT_FLOAT_EQ(GameSetting::m_volumeBGM, 1.0f);
    ASSERT_EQ(logs.size(), 1u) << "one line names every corrected value";
    for (const char* name : {"frame rate 7 -> 2", "vertical camera speed 7", "control type 9", "music volume"})
        EXPECT_NE(logs[0].find(name), std::string::npos) << logs[0];
    // NaN compares false with both ends of a range, so it needs handling apart from the clamping.
    GameSetting::m_volumeSound = std::nanf("");
    bytes = GameSetting::ToBytes();
    GameSetting::FromBytes(bytes);
    EXPECT_FLOAT_EQ(GameSetting::m_volumeSound, 1.0f) << "NaN reads as the default";
    // Below the range goes to the lowest choice, 0, as 7 above went to the highest, 2.
    GameSetting::m_frameRate = -4;
    bytes = GameSetting::ToBytes();
    GameSetting::FromBytes(bytes);
    EXPECT_EQ(GameSetting::m_frameRate, 0);
}

TEST_F(SettingTest, FrameRateChoices) {
    struct {
        int setting;
        bool vsync;
        int fps;
    } cases[] = {{0, false, 50}, {1, false, 60}, {2, true, -1}, {7, true, -1}};
    for (auto& c : cases) {
        // Put back for each row so the rate set by the row before cannot pass for this one's. A
        // setting above 2, such as 7, acts as vertical sync.
        engine::App::targetFrameRate = -1;
        GameSetting::m_frameRate = c.setting;
        GameSetting::RefreshFrameRate();
        EXPECT_EQ(engine::App::vsync, c.vsync) << c.setting;
        EXPECT_EQ(engine::App::targetFrameRate, c.fps) << c.setting;
    }
}
