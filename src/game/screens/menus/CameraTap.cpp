// The camera's tap on the world: the card for the character or chest under the pointer.
// CameraCtrl's members that open screens live here, with the screens they open.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/NPC.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/screens/items/UI_ConfirmChestUI.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/world/BoxCtrl.h"
#include "game/world/NPCCtrl.h"

using engine::Object;

void CameraCtrl::MousePick() {
    if (Player::m_isDying || !engine::Input::GetMouseButtonUp(engine::MouseButton::Left)) return;
    if (m_moving || m_rotating) {
        // The release ended a drag of the stick or of the camera.
        m_moving = false;
        m_rotating = false;
        return;
    }
    if (Object* selected = engine::EventSystem::selected()) {
        if (selected->name() != "MoveCtrl" && selected->name() != "RotateCtrl") return;
    }
    if (!m_camera) return;
    engine::Vector2 pointer = engine::Input::mousePosition();
    engine::Ray ray = m_camera->ScreenPointToRay(pointer);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 100)) return;
    OpenInfo(hit.collider);
}

void CameraCtrl::OpenInfo(engine::Collider* collider) {
    if (!collider) return;
    Object* obj = collider->object();
    const std::string& tag = obj->tag();
    if (tag == "Player") {
        if (!NetworkPlayer::m_isMultiPlayer) UI_AttributeUI::OpenPlayer();
    } else if (tag == "NPC") {
        NPCCtrl* npcCtrl = obj->GetComponentInParent<NPCCtrl>();
        if (npcCtrl && npcCtrl->m_npc) UI_AttributeUI::OpenNPC(npcCtrl->m_npc);
    } else if (tag == "Monster") {
        CommonMonsterCtrl* monsterCtrl = obj->GetComponentInParent<CommonMonsterCtrl>();
        if (monsterCtrl && monsterCtrl->m_monster) UI_AttributeUI::OpenMonster(monsterCtrl->m_monster, monsterCtrl);
    } else if (tag == "Chest") {
        if (BoxCtrl* box = obj->GetComponentInParent<BoxCtrl>()) UI_ConfirmChestUI::OpenUI(box);
    } else if (tag == "Summon") {
        SummonCtrl* summon = obj->GetComponentInParent<SummonCtrl>();
        if (!summon || (NetworkPlayer::m_isMultiPlayer && !summon->HasLocalAuthority())) return;
        if (summon->m_type == 3) {
            // A fellow shows its NPC's card; a fellow whose NPC the tables lack shows nothing.
            auto it = GlobalCtrl::m_dicNPC.find(summon->m_summonID);
            if (it != GlobalCtrl::m_dicNPC.end() && it->second) UI_AttributeUI::OpenNPC(it->second);
            else engine::LogWarning("fellow " + summon->m_summonID + " has no NPC definition");
        } else {
            UI_AttributeUI::OpenSummon(summon);
        }
    }
}
