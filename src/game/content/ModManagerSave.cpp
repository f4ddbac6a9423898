// Which saves may be loaded under the current mod state. Mods are matched by name only.
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"

bool ModManager::CheckSaveDataValid(int saveState, const std::string& saveModName) {
    if (saveState == 1) {
        if (m_state == 1 && m_modName == saveModName) return true;
        const std::string name = GlobalCtrl::EscapeRichText(saveModName);
        if (m_state == 1)
            GlobalCtrl::ShowCenterTips("当前存档使用了Mod<" + name + ">，和当前游戏使用的Mod不同", 2, false);
        else
            GlobalCtrl::ShowCenterTips("当前存档使用了Mod<" + name + ">，需要使用了相同Mod的游戏才能运行", 2, false);
        return false;
    }
    if (m_state != 1) return true;
    GlobalCtrl::ShowCenterTips("当前存档为原版数据，无法用Mod运行", 2, false);
    return false;
}
