/*
 * Converts the static settings to a flat binary record and back. ReadSetting hands the file's
 * bytes to FromBytes, which passes numbers through Index3 and Volume and reports whatever they
 * corrected in one log line; SaveSetting writes out what ToBytes builds. The record holds no field
 * names, so both directions must keep the same order, and a new field belongs at the end behind a
 * version test. Loading only changes the static values: RefreshFrameRate has to run afterwards for
 * a loaded frame rate to reach the engine.
 */
#include "game/core/GameSetting.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Binary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

bool GameSetting::m_checkBGM = true;
float GameSetting::m_volumeBGM = 1;
bool GameSetting::m_checkSound = true;
float GameSetting::m_volumeSound = 1;
int GameSetting::m_verticalRotation = 1;
int GameSetting::m_horizontalRotation = 1;
bool GameSetting::m_xboxController = false;
bool GameSetting::m_rightScreen = false;
bool GameSetting::m_showFPS = false;
int GameSetting::m_rightDownPos = 1;
bool GameSetting::m_fixedRocker = false;
bool GameSetting::m_fixedMiniMap = true;
int GameSetting::m_frameRate = 1;
int GameSetting::m_controlType = 0;
bool GameSetting::m_showMiniMapName = false;
bool GameSetting::m_reserved = false;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameSetting::m_checkBGM, GameSetting::m_volumeBGM,
                                                 GameSetting::m_checkSound, GameSetting::m_volumeSound,
                                                 GameSetting::m_verticalRotation, GameSetting::m_horizontalRotation,
                                                 GameSetting::m_xboxController, GameSetting::m_rightScreen,
                                                 GameSetting::m_showFPS, GameSetting::m_rightDownPos,
                                                 GameSetting::m_fixedRocker, GameSetting::m_fixedMiniMap,
                                                 GameSetting::m_frameRate, GameSetting::m_controlType,
                                                 GameSetting::m_showMiniMapName, GameSetting::m_reserved);
// What a damaged file held that could not be used as it was; said once in the log.
std::vector<std::string> g_problems;

// Values index three-entry tables elsewhere, so a damaged file must not push them out.
int Index3(int v, const char* name) {
    // A stored 7 becomes 2 and a stored -1 becomes 0; a frame rate of 7 is noted as "frame rate 7
    // -> 2".
    int c = std::clamp(v, 0, 2);
    if (c != v) g_problems.push_back(std::string(name) + " " + std::to_string(v) + " -> " + std::to_string(c));
    return c;
}
float Volume(float v, const char* name) {
    // NaN and the infinities become full volume; clamp alone would let NaN through. Finite values
    // go to the nearest end, so 1.5 gives 1 and -0.2 gives 0.
    float c = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    // NaN equals nothing, so a NaN replaced by 1 is noted here as well.
    if (!(c == v)) g_problems.push_back(std::string(name) + " " + std::to_string(v) + " -> " + std::to_string(c));
    return c;
}
}  // namespace

// Repeats the first values given at the top of the file, so a changed default must be changed in
// both places. It touches memory only: the file and the engine's frame rate stay as they are.
void GameSetting::ResetDefaults() {
    m_checkBGM = true;
    m_volumeBGM = 1;
    m_checkSound = true;
    m_volumeSound = 1;
    m_verticalRotation = 1;
    m_horizontalRotation = 1;
    m_xboxController = false;
    m_rightScreen = false;
    m_showFPS = false;
    m_rightDownPos = 1;
    m_fixedRocker = false;
    m_fixedMiniMap = true;
    m_frameRate = 1;
    m_controlType = 0;
    m_showMiniMapName = false;
    m_reserved = false;
}

std::string GameSetting::FilePath() {
    // Without a data folder (a tool, a test without the app) there is no settings file.
    const std::string& dir = engine::App::persistentDataPath();
    return dir.empty() ? std::string() : dir + "/Setting.dat";
}

// Writes the fields in the order FromBytes reads them. m_reserved and m_xboxController come last
// because FromBytes expects them only above certain versions; moving them forward would shift
// every field behind them for older files.
std::string GameSetting::ToBytes() {
    engine::BinaryWriter w;
    w.WriteInt32(kVersion);
    w.WriteBool(m_checkBGM);
    w.WriteFloat(m_volumeBGM);
    w.WriteBool(m_checkSound);
    w.WriteFloat(m_volumeSound);
    w.WriteInt32(m_verticalRotation);
    w.WriteInt32(m_horizontalRotation);
    w.WriteBool(m_rightScreen);
    w.WriteBool(m_showFPS);
    w.WriteInt32(m_rightDownPos);
    w.WriteBool(m_fixedRocker);
    w.WriteBool(m_fixedMiniMap);
    w.WriteInt32(m_frameRate);
    w.WriteInt32(m_controlType);
    w.WriteBool(m_showMiniMapName);
    w.WriteBool(m_reserved);
    w.WriteBool(m_xboxController);
    return w.Take();
}

void GameSetting::FromBytes(const std::string& bytes) {
    engine::BinaryReader r(bytes);
    // The list outlives a call, so without this the corrections of an earlier read would be
    // reported again.
    g_problems.clear();
    try {
        int version = r.ReadInt32();
        // This test comes before the first field is stored, so a newer file changes no setting at
        // all.
        if (version > kVersion) {  // written by a newer game: keep ours
            engine::LogFileProblemOnce(FilePath(), "written by a newer game (version " + std::to_string(version) +
                                                       "); keeping the current settings");
            return;
        }
        // Each field is stored as soon as it is read: a cut file keeps what came before.
        m_checkBGM = r.ReadBool();
        m_volumeBGM = Volume(r.ReadFloat(), "music volume");
        m_checkSound = r.ReadBool();
        m_volumeSound = Volume(r.ReadFloat(), "sound volume");
        m_verticalRotation = Index3(r.ReadInt32(), "vertical camera speed");
        m_horizontalRotation = Index3(r.ReadInt32(), "horizontal camera speed");
        m_rightScreen = r.ReadBool();
        m_showFPS = r.ReadBool();
        m_rightDownPos = Index3(r.ReadInt32(), "attack button place");
        m_fixedRocker = r.ReadBool();
        m_fixedMiniMap = r.ReadBool();
        m_frameRate = Index3(r.ReadInt32(), "frame rate");  // 2 and above mean vertical sync alike
        m_controlType = Index3(r.ReadInt32(), "control type");
        m_showMiniMapName = r.ReadBool();
        // Older files end earlier, and fields they lack keep their current values. Version
        // 202206289 stops before m_reserved, 202207000 has m_reserved but no m_xboxController, and
        // 202207300 has both.
        if (version > 202206289) {
            m_reserved = r.ReadBool();
            if (version > 202207299) m_xboxController = r.ReadBool();
        }
    } catch (const engine::BinaryError&) {
        // The error is not passed on, so corrections made before the cut are still reported below.
        engine::LogError("设置文件读取错误: " + FilePath() + " is cut short; the settings after the cut keep their values");
    }
    if (!g_problems.empty()) {
        std::string line = "values out of range were corrected:";
        // The first entry follows a space and later ones a comma: "values out of range were
        // corrected: frame rate 7 -> 2, control type -1 -> 0".
        for (size_t i = 0; i < g_problems.size(); ++i) line += (i ? ", " : " ") + g_problems[i];
        engine::LogFileProblemOnce(FilePath(), line);
    }
}

void GameSetting::ReadSetting() {
    if (FilePath().empty()) return;
    auto bytes = engine::ReadDataFile(FilePath(), engine::kMaxSettingsFileBytes);
    // When no bytes come back, the settings keep the values they already have.
    if (!bytes) return;
    FromBytes(*bytes);
}

void GameSetting::SaveSetting() {
    // Reading without a data folder passes silently, but here the player's choice would be lost,
    // so it is logged.
    if (FilePath().empty()) {
        engine::LogError("设置文件保存失败: no data folder");
        return;
    }
    // A failed write is only logged; the caller is not told, and the values in memory stay.
    if (!engine::WriteFileAtomic(FilePath(), ToBytes())) engine::LogError("设置文件保存失败: " + FilePath());
}

void GameSetting::RefreshFrameRate() {
    // The target rate is left alone under vertical sync. The other branch must switch the sync off
    // as well as set the rate, so that leaving mode 2 takes effect: mode 0 gives 0 * 10 + 50 = 50,
    // mode 1 gives 60.
    if (m_frameRate > 1) {
        engine::App::vsync = true;
    } else {
        engine::App::vsync = false;
        engine::App::targetFrameRate = m_frameRate * 10 + 50;
    }
}
