// The way from play back to the start screen: Player's member that saves, takes every body
// of the place back and loads the start scene lives with the start screen.
#include <vector>

#include "engine/resources/Scene.h"
#include "game/allies/PetCtrl.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/CommonEffect.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/projectiles/ProjectileFlight.h"
#include "game/story/GameEvent.h"
#include "game/world/BoxCtrl.h"
#include "game/world/InteractCtrl.h"
#include "game/world/NPCCtrl.h"

namespace {
template <typename T>
void RecycleList(std::vector<T*>& list) {
    std::vector<T*> live;
    live.swap(list);
    for (T* p : live)
        if (p) p->Recycle();
}
}  // namespace

void Player::QuitToStartMenu(bool isCity) {
    // A refused save does not stop the quitting.
    SaveLoadManager::Save(isCity);
    UI_GameUI::HideUI();
    if (PlayerCtrl* hero = m_playerCtrl.Get()) hero->Recycle();
    m_playerCtrl.Reset(nullptr);
    if (PetCtrl* pet = m_petCtrl.Get()) pet->Recycle();
    m_petCtrl.Reset(nullptr);
    m_curPlace.reset();
    for (InteractCtrl* ic : GlobalCtrl::m_listInteractCtrl)
        if (ic) ic->ClearCropsModel();
    GlobalCtrl::m_listInteractCtrl.clear();
    RecycleList(GlobalCtrl::m_listNPCCtrl);
    RecycleList(GlobalCtrl::m_listMonsterCtrl);
    RecycleList(GlobalCtrl::m_listBoxCtrl);
    RecycleList(GlobalCtrl::m_listCommonEffect);
    RecycleList(GlobalCtrl::m_listSummonCtrl);
    ProjectileList::RecycleAll();
    // Events still queued belong to this game, not to the start screen or the next one.
    GameEvent::ClearQueue();
    engine::SceneManager::LoadScene("StartMenu");
}
