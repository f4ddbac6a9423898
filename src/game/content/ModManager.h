#pragma once
// Mods: folders that replace the 33 content tables (and add pictures). ModManager finds
// them, reads one into the table sources and keeps the mod state the rest of the game
// reads. A mod folder holds "DataInfo.json", "<Table>.json" for every table and "Pic/".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Json.h"

namespace engine {
class Sprite;
}

// One mod folder found by discovery.
class ModInfo {
public:
    std::string m_name;  // "ModName", or the read-failure text when the descriptor is unreadable
    int m_version = 0;   // "VersionNo" (202207180 reads as 101)
    std::string m_path;  // the folder, ending in '/'
    int m_state = 0;     // 1 descriptor read; 0 present but unreadable

    static std::shared_ptr<ModInfo> GetOne(const std::string& path, const std::string& name, int version, int state);
};

class ModManager {
public:
    // 0 no mod, 1 a mod is loaded, 2 the chosen mod's format is too new, 3 read or build error.
    static int m_state;
    static std::string m_modName;
    static std::string m_modPath;  // the mod folder, ending in '/'
    static int m_modVersion;
    static constexpr int m_version = 107;  // the mod format this game reads
    // The mods found, in discovery order.
    static std::vector<std::shared_ptr<ModInfo>> m_listModInfo;
    // What ended the last discovery early (a folder that could not be listed); empty when
    // nothing did. The start screen shows it on its mod line.
    static std::string m_listModError;

    // Discovery: the data folder's "ZarnMod/", then every subfolder of "ZarnMods" in the
    // user's download folder (made when missing), sorted by name.
    static void InitListMod();
    // False when the folder has no "DataInfo.json"; else true with its name, version and
    // state (0 with the read-failure text as name when it cannot be read).
    static bool GetModInfo(const std::string& modPath, std::string& name, int& version, int& state);
    // Reads the mod into the 33 table sources (nothing is rebuilt). True on success; a
    // too new format or a read error is false with the state set as the mod state says.
    static bool ReadMod(const std::string& modPath);
    // A file's parsed JSON; none when it does not exist. Throws std::runtime_error naming
    // the file when it cannot be read or parsed.
    static std::optional<engine::JsonDocument> ReadData(const std::string& fileName);

    // ReadMod, then the whole content build at once on this thread. False when either failed;
    // `read`, when given, tells whether ReadMod succeeded (the build ran).
    static bool LoadMod(const std::string& modPath, bool* read = nullptr);
    // Re-reads and rebuilds the built-in tables at once: state 0, or 3 when that rebuild
    // failed (the start screen then keeps showing an error).
    static bool RemoveMod();

    // Whether a save made under that mod state and name may be loaded now; shows the
    // reason as a tip when not (ModManagerSave.cpp).
    static bool CheckSaveDataValid(int saveState, const std::string& saveModName);

    // The user's download folder: XDG_DOWNLOAD_DIR from user-dirs.dirs in
    // $XDG_CONFIG_HOME (default ~/.config), else the variable itself, else ~/Downloads.
    static std::string GetDownloadDir();
    // The setting "downloadPage" of "mods.json" in the data folder: the page mods are
    // downloaded from. Empty (the default) hides the download button.
    static std::string GetDownloadPage();
    // A mod picture file (PNG bytes, ".png" or ".dat") as a sprite; null with a log line when
    // it is missing, not a PNG, over 16 MiB or over 4096x4096 pixels.
    static std::shared_ptr<engine::Sprite> LoadPicture(const std::string& file);
    // The sprite for a path from GlobalCtrl::GetItemSpritePath: a mod file (absolute path)
    // through LoadPicture, else a resource; the default when that fails.
    static std::shared_ptr<engine::Sprite> LoadItemSprite(const std::string& path, const std::string& defaultPath);

    static constexpr size_t kMaxPictureBytes = 16u << 20;
    static constexpr int kMaxPictureSide = 4096;
};
