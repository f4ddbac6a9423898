// The common event's one-off actions that change the hero and the run directly: time that
// keeps going, the cleared game, full HP and MP, the canyon, lives, spouse and master, the
// worn weapon's element and enchantments, money, and copies of worn pieces. The values that
// open a screen or leave for a place are registered by that screen's code.
#include <string>

#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/GameEvent.h"

namespace {

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

std::string L3(const std::string& zh, const std::string& tc, const std::string& en) {
    return GlobalCtrl::Lang3(zh.c_str(), tc.c_str(), en.c_str());
}

constexpr int kWeapon = 0, kArmour = 1;

void ToPhysic() {
    EquipmentObject* w = Player::m_wearingEquip[kWeapon];
    if (!w) return;
    w->m_battleAttribute = BattleAttribute::Physic;
    const std::string name = w->GetName();
    Tip(L3(name + "已转为物理属性", name + "已轉為物理屬性", "The attribute of " + name + " is changed to physic."));
}

void ClearEnchant(int slot) {
    EquipmentObject* eo = Player::m_wearingEquip[slot];
    if (!eo) return;
    eo->ClearEnchant();
    const std::string name = eo->GetName();
    Tip(L3(name + "的附魔效果已清除", name + "的附魔效果已清除", "The enchanted effect of " + name + " is removed."));
}

// The bag shows no tip when it refuses a piece: the copy goes back to the pool and the
// player hears that the bag is full, instead of nothing.
void CopyWorn(int slot) {
    EquipmentObject* worn = Player::m_wearingEquip[slot];
    if (!worn || !worn->m_equip) return;
    EquipmentObject* copy = EquipmentObject::GetOne(nullptr);
    copy->Copy(*worn);
    if (!Player::AddEquipmentObjectToBag(copy)) {
        copy->Recycle();
        Player::EquipBagFullTip(worn->m_equip->m_type);
        return;
    }
    const std::string name = copy->GetName();
    Tip(L3("获得" + name, "獲得" + name, "Get " + name));
}

void HalveMoney() {
    Player::AddMoney(-(Player::GetMoney() / 2));
    const auto& place = Player::m_curPlace;
    SaveLoadManager::Save(place && place->m_type == PlaceType::City);
}

const bool kRegistered = [] {
    using A = const GameEvent&;
    GameEvent::SetCommonAction(2, [](A) { GlobalCtrl::m_forceTimeGoing = true; });
    GameEvent::SetCommonAction(3, [](A) {
        Player::m_gameState = 1;
        Player::QuitToStartMenu(false);
    });
    GameEvent::SetCommonAction(4, [](A) {
        Player::SetHP(Player::GetHPLimit(true));
        Tip(L3("生命恢复满", "生命恢復滿", "Recover full HP."));
    });
    GameEvent::SetCommonAction(5, [](A) {
        Player::SetMP(Player::GetMPLimit(true));
        Tip(L3("魔力恢复满", "魔力恢復滿", "Recover full MP."));
    });
    GameEvent::SetCommonAction(11, [](A) { Player::m_canyonState = 0; });
    GameEvent::SetCommonAction(13, [](A) {
        Player::m_isCheat = false;
        Player::SetLife(9);
    });
    GameEvent::SetCommonAction(14, [](A) { Player::m_coupleID.clear(); });
    GameEvent::SetCommonAction(15, [](A) {
        Player::m_isCheat = false;
        Player::m_masterID.clear();
    });
    GameEvent::SetCommonAction(16, [](A) { ToPhysic(); });
    GameEvent::SetCommonAction(17, [](A) { ClearEnchant(kWeapon); });
    GameEvent::SetCommonAction(18, [](A) { ClearEnchant(kArmour); });
    GameEvent::SetCommonAction(19, [](A) { Player::AddMoney(Player::GetMoney()); });
    GameEvent::SetCommonAction(20, [](A) { HalveMoney(); });
    GameEvent::SetCommonAction(21, [](A) { CopyWorn(kWeapon); });
    GameEvent::SetCommonAction(22, [](A) { CopyWorn(kArmour); });
    return true;
}();

}  // namespace
