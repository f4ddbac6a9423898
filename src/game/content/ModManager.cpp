#include "game/content/ModManager.h"

int ModManager::m_state = 0;
std::string ModManager::m_modName;
std::string ModManager::m_modPath;
int ModManager::m_modVersion = 0;
