// The HUD's buttons that open screens: UI_GameUI's members that call the screens live here,
// with the screens they open.
#include "game/allies/SummonCtrl.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/screens/items/UI_BagUI.h"
#include "game/screens/items/UI_ConfirmChestUI.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/screens/menus/UI_LogUI.h"
#include "game/screens/menus/UI_MenuUI.h"
#include "game/screens/menus/UI_MultiplayerQuitUI.h"
#include "game/screens/pets/UI_PetUI.h"
#include "game/screens/records/UI_MissionUI.h"
#include "game/screens/store/UI_AdStoreUI.h"
#include "game/screens/travel/UI_BigMapUI.h"
#include "game/screens/travel/UI_MiniMapUI.h"
#include "game/screens/travel/UI_NavigateUI.h"
#include "game/screens/travel/UI_PotionUI.h"
#include "game/screens/travel/UI_TeamUI.h"
#include "game/world/BoxCtrl.h"
#include "game/world/InteractCtrl.h"

using engine::Vector3;

// The bag key, B or I, as the bag screen reads it (it closes the bag on it again).
bool UI_GameUI::BagKeyDown() { return UI_BagUI::BagKeyDown(); }

// The minimap's follow camera draws into the HUD's corner.
void UI_GameUI::ShowMiniMapIn(engine::RectTransform* part) { UI_MiniMapUI::ShowFollowCamera(part); }

// The Blocked test comes first here and in several handlers below: a blocked press returns before
// it opens a screen or changes any state.
void UI_GameUI::ButtonMiniMapPress() {
    if (Blocked()) return;
    UI_MiniMapUI::OpenUI();
}

void UI_GameUI::ButtonBagPress() {
    if (Blocked()) return;
    UI_BagUI::OpenUI();
}

void UI_GameUI::ButtonPotionPress() {
    if (Blocked()) return;
    UI_PotionUI::OpenUI();
}

void UI_GameUI::ButtonBigMapPress() {
    if (PreviewHeld()) return;
    // Cleared before the dying check, so a press that is refused with the tip still drops the tag.
    Player::m_showBigMapTag = false;
    if (Player::m_isDying || Player::m_dyingCount > 0) {
        GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("死亡中无法移动", "死亡中無法移動", "Can not move while dying."), 2,
                                   false);
        return;
    }
    UI_BigMapUI::OpenUI();
}

void UI_GameUI::ButtonTargetNPCInfoPress() {
    if (Player::m_isDying || !m_UI || !m_UI->m_targetInteract) return;
    NPC* npc = m_UI->m_targetInteract->GetNPC();
    if (!npc) return;
    // The screen gets the table's entry for this ID, not the NPC object that the body in the world
    // holds. An ID the table lacks opens nothing.
    auto it = GlobalCtrl::m_dicNPC.find(npc->m_id);
    if (it != GlobalCtrl::m_dicNPC.end()) UI_AttributeUI::OpenNPC(it->second);
}

void UI_GameUI::ButtonTargetMonsterInfoPress() {
    if (Blocked() || !m_targetMonsterCtrl) return;
    UI_AttributeUI::OpenMonster(m_targetMonsterCtrl->m_monster, m_targetMonsterCtrl);
}

// Offers the chest nearest to the hero, at whatever distance it stands. Without a hero or a chest
// the press does nothing.
void UI_GameUI::ButtonPickChestPress() {
    if (PreviewHeld()) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (!hero) return;
    const Vector3 me = hero->transform().position();
    BoxCtrl* best = nullptr;
    float bestD2 = 0;
    for (BoxCtrl* b : GlobalCtrl::m_listBoxCtrl) {
        if (!b) continue;
        // Squared lengths give the same order without a square root: chests 3 and 4 away compare
        // as 9 and 16.
        float d2 = (b->transform().position() - me).SqrMagnitude();
        // `!best` accepts the first chest, as bestD2 holds no real distance yet. The strict
        // comparison keeps the earlier one in the list on a tie.
        if (!best || d2 < bestD2) {
            best = b;
            bestD2 = d2;
        }
    }
    if (best) UI_ConfirmChestUI::OpenUI(best);
}

void UI_GameUI::ButtonFellowIconPress() {
    UI_TeamUI::OpenUI();
    HeroIdle();
}

void UI_GameUI::ButtonNavigatePress() { UI_NavigateUI::OpenUI(); }

// The pet flag picks the screen: details of the pet the player has, or the choice of one.
void UI_GameUI::ButtonPetPress() {
    if (Player::m_hasPet) UI_PetInfoUI::OpenUI();
    else UI_SelectPetUI::OpenUI();
}

void UI_GameUI::ButtonMenuPress() {
    if (Blocked()) return;
    // In multiplayer the menu button leads to the quit screen instead of the usual menu.
    if (NetworkPlayer::m_isMultiPlayer) UI_MultiplayerQuitUI::OpenUI();
    else UI_MenuUI::OpenUI();
}

void UI_GameUI::ButtonLogPress() {
    if (Blocked()) return;
    UI_LogUI::OpenUI();
}

void UI_GameUI::ButtonMissionPress() {
    if (Blocked()) return;
    UI_MissionUI::OpenUI();
    // Emptied after OpenUI, so whatever the mission screen reads from this list while opening
    // still includes the new missions.
    Player::m_listNewMission.clear();
    // The HUD's mark goes together with the list, so it does not announce missions that are no
    // longer listed as new.
    if (m_UI && m_UI->m_tagNewMission) m_UI->m_tagNewMission->SetActive(false);
}

void UI_GameUI::ButtonAdStorePress() {
    if (Blocked()) return;
    UI_AdStoreUI::OpenUI();
}
