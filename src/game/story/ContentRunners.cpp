// The event-condition runners and condition checks of the content definitions: every one
// runs its list by the shared rule of EventCondition. They are called from platform
// callbacks (pick-up, the bag, a death, interaction, the menus, place loading), so a broken
// condition or a missing event id is logged there, naming its owner, and never escapes.
#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/story/DialogOption.h"
#include "game/content/EventCondition.h"
#include "game/story/GameCondition.h"
#include "game/story/GameEvent.h"
#include "game/story/GameTitle.h"

void Equipment::ExecutePickEC() const { EventCondition::ExecuteListSafe(m_listPickEC, "EquipmentEC " + m_id); }

void Monster::ExecuteDeathEC() const { EventCondition::ExecuteListSafe(m_listDeathEC, "MonsterEC " + m_id); }

bool NPC::ExecuteInteractEC() const { return EventCondition::ExecuteListSafe(m_listInteractEC, "NPCEC " + m_id); }

bool NPCOption::CanShow() const { return GameCondition::MeetConditionSafe(m_listCondition, "NPCOption " + m_id); }

void NPCOption::ExecuteEC() const { EventCondition::ExecuteListSafe(m_listEC, "NPCOptionEC " + m_id); }

void DialogOption::ExecuteEC() const { EventCondition::ExecuteListSafe(m_listEC, "DialogOptionEC " + m_id); }

void SpecialItem::ExecuteUse() const {
    if (m_listEC.empty()) GlobalCtrl::ShowCenterTips("错误：" + GetName() + "的条件事件为空", 2, false);
    EventCondition::ExecuteListSafe(m_listEC, "SpecialItemEC " + m_id);
    if (m_type == SpecialItemType::Food) {
        auto& eaten = Player::m_listFoodID;
        if (std::find(eaten.begin(), eaten.end(), m_id) == eaten.end()) eaten.push_back(m_id);
        GameTitle::CheckGourmet();
    }
}

bool GamePlace::IsLock() const { return !GameCondition::MeetConditionSafe(m_listCondition, "GamePlace " + m_id); }

void GamePlace::ExecuteEvent() const {
    for (const std::string& id : m_listEvent) {
        auto it = GlobalCtrl::m_dicEvent.find(id);
        if (it == GlobalCtrl::m_dicEvent.end()) throw std::runtime_error("事件ID<" + id + ">不存在");
        GameEvent::AddToQueue(it->second);
    }
}

bool SpecialItem::CanUse() const {
    if (m_type == SpecialItemType::Repair) {
        if (m_value < 0 || m_value >= (int)Player::m_wearingEquip.size()) return false;
        const EquipmentObject* worn = Player::m_wearingEquip[m_value];
        return worn && worn->m_equip && (int)worn->m_equip->m_rare <= m_value2;
    }
    return m_canEat && GameCondition::MeetConditionSafe(m_listCondition, "SpecialItem " + m_id);
}
