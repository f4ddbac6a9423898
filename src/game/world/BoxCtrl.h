#pragma once
// A loot chest lying in the world, holding one item. Its model tells the item's kind and
// rarity ("ChestRed5": an S piece of equipment); near the hero it shows the item's name.
// In a room a chest is a network object of the member who dropped it, streamed to the
// others; a copy checks the item id it receives and names the item itself.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"

namespace engine {
class NavMeshAgent;
namespace net {
class NetObject;
}
}  // namespace engine

class HUD_Chest;

class BoxCtrl : public engine::net::NetBehaviour {
public:
    ZARN_BEHAVIOUR(BoxCtrl)

    std::string m_itemID;
    std::string m_itemName;  // in the current language, fixed when the chest is filled
    engine::NavMeshAgent* m_navAgent = nullptr;
    engine::Transform* m_transform = nullptr;
    HUD_Chest* m_hud = nullptr;  // the floating name label while the hero is near
    std::string m_prefabName;  // the model, for the pool (chests made outside a room)
    bool m_isNetwork = false;  // a room chest (its own or a copy)

    // Parked chests by model name.
    static std::unordered_map<std::string, std::vector<engine::Weak<BoxCtrl>>> m_dicListBoxCtrl;
    // Squared distance within which the label shows (about 6.32 units).
    static constexpr float kLabelSqrDistance = 40;

    // The model for an item: "ChestRed" (equipment), "ChestBlack" (materials), "ChestBlue"
    // (potions), "ChestGray" (anything else) + rarity + 1.
    static std::string GetModelName(const std::string& itemID);
    // Whether one of the five item tables holds the id.
    static bool IsKnownItem(const std::string& itemID);
    // A chest for the item, active and listed in GlobalCtrl::m_listBoxCtrl, the caller places
    // it. Throws for an id no item table holds, before any chest is taken.
    static BoxCtrl* GetOne(const std::string& itemID);
    void SetPosition(engine::Vector3 pos);
    // A room chest is destroyed on the network; a local one, only when active, is parked in
    // its model's pool. Callers unlist it.
    void Recycle();
    // Who may pick the chest up: anyone outside a room; in a room the host, or the member
    // whose chest it is (a drop from that member's full bag).
    bool CanPickUp() const;

    // The state stream: item id, item name, position, rotation. A copy keeps an id that an
    // item table holds and names it locally; anything else is refused.
    void BindNetwork(engine::net::NetObject& net);
    // Every member's copy of a room chest binds the stream as it is made.
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    // Applies a received item id; false (nothing changed) for an id no table holds.
    bool ReceiveItem(const std::string& itemID);

    void Update() override;
    void OnDestroy() override;

    // The template of a chest model: "ItemPrefab/ChestRed5" (also the network name "ChestRed5").
    static engine::Object* MakeModel(const std::string& modelName);

private:
    bool IsOwnNetworkChest() const;
    void FreeLabel();
    engine::net::NetObject* m_net = nullptr;
};
