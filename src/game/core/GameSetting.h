#pragma once
// The player's device settings, kept in "Setting.dat" in the data folder.
#include <string>

class GameSetting {
public:
    static constexpr int kVersion = 202402200;

    static bool m_checkBGM;
    static float m_volumeBGM;
    static bool m_checkSound;
    static float m_volumeSound;
    static int m_verticalRotation;    // 0-2
    static int m_horizontalRotation;  // 0-2
    static bool m_xboxController;
    static bool m_rightScreen;
    static bool m_showFPS;
    static int m_rightDownPos;  // 0 left, 1 default, 2 right
    static bool m_fixedRocker;
    static bool m_fixedMiniMap;
    static int m_frameRate;    // 0: 50 fps, 1: 60 fps, 2 and above: vertical sync
    static int m_controlType;  // 0 ask, 1 manual, 2 automatic
    static bool m_showMiniMapName;
    static bool m_reserved;

    static void ReadSetting();
    static void SaveSetting();
    static void RefreshFrameRate();

    // The file's bytes and their reading, apart from the file itself (tests use them).
    static std::string ToBytes();
    static void FromBytes(const std::string& bytes);
    static std::string FilePath();
    static void ResetDefaults();
};
