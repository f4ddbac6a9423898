#include "game/screens/items/ItemsProbes.h"

#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "engine/script/PlayScript.h"
#include "game/content/EnhanceMaterial.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/hero/PlayerCtrl.h"
#include "game/screens/items/UI_ConfirmChestUI.h"
#include "game/screens/items/UI_RedeemUI.h"
#include "game/world/BoxCtrl.h"

namespace {
std::vector<BoxCtrl*> ChestsInScene() {
    std::vector<BoxCtrl*> chests;
    for (engine::Object* root : engine::Object::Roots()) root->GetComponentsInChildren<BoxCtrl>(chests);
    return chests;
}
}  // namespace

void RegisterItemsProbes() {
    // "SLOT/TIMES/MAGIC/MATERIAL": the weapon in bag slot SLOT is enhanced TIMES times with
    // MATERIAL (every try succeeds) and takes the enchantment MAGIC (0-8). The enhancement
    // count after, or "none" without such a piece or material.
    engine::PlayScript::RegisterArgProbe("improveWeapon", [](const std::string& arg) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(arg, '/');
        int slot = -1, times = 0, magic = 0;
        if (parts.size() != 4 || !engine::cell::ParseInt(parts[0], slot) || !engine::cell::ParseInt(parts[1], times) ||
            !engine::cell::ParseInt(parts[2], magic) || slot < 0 || slot >= Player::kBagSlotNum || magic < 0 || magic > 8)
            return std::string("none");
        EquipmentObject* piece = Player::m_bagWeapon[(size_t)slot];
        auto it = GlobalCtrl::m_dicEnhanceMaterial.find(parts[3]);
        if (!piece || it == GlobalCtrl::m_dicEnhanceMaterial.end()) return std::string("none");
        EnhanceMaterial sure = *it->second;
        sure.m_successRate = 1000;
        for (int i = 0; i < times && i < 20; ++i) piece->ExecuteEnhance(sure);
        piece->m_magic = (EquipMagic)magic;
        return std::to_string(piece->m_enhanceNum);
    });
    // N magic stones into the purse, as selling or a reward gives them: the stones held
    // after, or "none" for a count that is not a number from 0 to 100000.
    engine::PlayScript::RegisterArgProbe("addMagicStone", [](const std::string& arg) {
        int n = -1;
        if (!engine::cell::ParseInt(arg, n) || n < 0 || n > 100000) return std::string("none");
        Player::AddMagicStone(n);
        return std::to_string(Player::GetMagicStone());
    });
    // A chest of item ARG dropped two steps ahead of the hero, as a kill drops one: "dropped",
    // or "none" without a hero or for an id no item table holds.
    engine::PlayScript::RegisterArgProbe("dropChest", [](const std::string& arg) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero || !BoxCtrl::IsKnownItem(arg)) return std::string("none");
        engine::Transform& t = hero->transform();
        BoxCtrl::GetOne(arg)->SetPosition(t.position() + t.forward() * 2);
        return std::string("dropped");
    });
    // Taps the chest lying nearest the hero, as a finger on it in the world does (the copy of
    // another member's chest too, which no pick-up button offers): "asked", or "none".
    engine::PlayScript::RegisterProbe("tapChest", [] {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        BoxCtrl* nearest = nullptr;
        float best = 0;
        for (BoxCtrl* b : ChestsInScene()) {
            const float d = hero ? (b->transform().position() - hero->transform().position()).SqrMagnitude() : 0;
            if (!nearest || d < best) nearest = b, best = d;
        }
        if (!hero || !nearest) return std::string("none");
        UI_ConfirmChestUI::OpenUI(nearest);
        return std::string("asked");
    });
    // Chests lying in the scene, other members' copies included (the "chests" probe counts
    // this device's list).
    engine::PlayScript::RegisterProbe("chestsSeen", [] { return std::to_string(ChestsInScene().size()); });
    // Opens the buy-back list as the reward store's Redeem button does: "open", or "none"
    // without a hero.
    engine::PlayScript::RegisterProbe("openRedeem", [] {
        if (!Player::m_playerCtrl.Get()) return std::string("none");
        UI_RedeemUI::OpenUI();
        return std::string("open");
    });
    // Wears the worn piece in slot `N` down by `N/USES` uses: its durability after.
    engine::PlayScript::RegisterArgProbe("wearDown", [](const std::string& arg) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(arg, '/');
        int slot = -1, uses = 0;
        if (parts.size() != 2 || !engine::cell::ParseInt(parts[0], slot) || !engine::cell::ParseInt(parts[1], uses) ||
            slot < 0 || slot > 4 || !Player::m_wearingEquip[(size_t)slot])
            return std::string("none");
        Player::m_wearingEquip[(size_t)slot]->m_useNum += (float)uses;
        return std::to_string(Player::m_wearingEquip[(size_t)slot]->GetDurability());
    });
}
