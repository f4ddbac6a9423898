#pragma once
// A loot chest lying in the world, holding one item.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class BoxCtrl : public engine::Behaviour {
public:
    std::string m_itemID;
    std::string m_itemName;

    // A chest for the item from the pool (or a new one), active and added to
    // GlobalCtrl::m_listBoxCtrl; the caller places it. The chest's model, label and
    // pick-up come with the places subsystem.
    static BoxCtrl* GetOne(const std::string& itemID);
    void SetPosition(engine::Vector3 pos) { transform().SetPosition(pos); }
    // Deactivates the chest and returns it to the pool.
    void Recycle();

    const char* ClassName() const override { return "BoxCtrl"; }

private:
    static std::vector<engine::Weak<BoxCtrl>> m_pool;
};
