#include "game/world/BoxCtrl.h"

#include "game/content/CommonItem.h"
#include "game/core/GlobalCtrl.h"

std::vector<engine::Weak<BoxCtrl>> BoxCtrl::m_pool;

BoxCtrl* BoxCtrl::GetOne(const std::string& itemID) {
    BoxCtrl* box = nullptr;
    while (!box && !m_pool.empty()) {
        box = m_pool.back().Get();  // empty once a scene load destroyed it
        m_pool.pop_back();
    }
    if (!box) box = engine::Object::Create("Chest")->AddComponent<BoxCtrl>();
    box->object()->SetActive(true);
    box->m_itemID = itemID;
    CommonItem* item = GlobalCtrl::GetCommonItem(itemID);
    box->m_itemName = item ? item->GetName() : std::string();
    GlobalCtrl::m_listBoxCtrl.push_back(box);
    return box;
}

void BoxCtrl::Recycle() {
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    m_pool.emplace_back(this);
}
