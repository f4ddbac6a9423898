#pragma once
// Mod state read by the loader, the start screen and the save header. The mod screen and
// the mod reader are added by the mods work.
#include <string>

class ModManager {
public:
    // 0 no mod, 1 a mod is loaded, 2 the chosen mod's format is too new, 3 read or build error.
    static int m_state;
    static std::string m_modName;
    static std::string m_modPath;  // the mod folder, ending in '/'
    static int m_modVersion;
};
