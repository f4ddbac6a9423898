// GlobalCtrl's lookups over the item tables, the texts in the current language and the
// pictures items show.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/GoodsItem.h"
#include "game/content/ModManager.h"
#include "game/content/Skill.h"
#include "game/content/TextInfo.h"
#include "game/core/GlobalCtrl.h"

// Returns a reference into this TextInfo, so it must not outlive the object. A language other than
// the two named gets m_str, and an empty translation is returned as it is, with no fall back to
// another language.
const std::string& TextInfo::GetStr() const {
    switch (GlobalCtrl::m_language) {
        case Language::English: return m_strEn;
        case Language::ChineseTc: return m_strTc;
        default: return m_str;
    }
}

// ---------------------------------------------------------------------------------------
// Item lookups

namespace {
// The pointer does not own the record; the dictionary does, so it must not be kept across a reload
// that clears the table. Using find avoids adding an empty entry for an unknown id.
template <typename T>
T* Find(const Dic<T>& dic, const std::string& id) {
    auto it = dic.find(id);
    return it == dic.end() ? nullptr : it->second.get();
}
}  // namespace

// The first table that has the id wins: an id in both equipment and skills gives the equipment.
// GetItemPrice and GetItemRare search in the same order, which keeps the three in agreement.
CommonItem* GlobalCtrl::GetCommonItem(const std::string& itemID) {
    if (auto* e = Find(m_dicEquipment, itemID)) return e;
    if (auto* d = Find(m_dicDrug, itemID)) return d;
    if (auto* m = Find(m_dicEnhanceMaterial, itemID)) return m;
    if (auto* s = Find(m_dicSpecialItem, itemID)) return s;
    if (auto* k = Find(m_dicSkill, itemID)) return k;
    return nullptr;
}

// Skills are not searched, so a skill id gives 0 just as an unknown id does.
int GlobalCtrl::GetItemPrice(const std::string& itemID) {
    if (auto* e = Find(m_dicEquipment, itemID)) return e->m_price;
    if (auto* d = Find(m_dicDrug, itemID)) return d->m_price;
    if (auto* m = Find(m_dicEnhanceMaterial, itemID)) return m->m_price;
    if (auto* s = Find(m_dicSpecialItem, itemID)) return s->m_price;
    return 0;
}

// D also stands for "not found", so the result cannot show whether the item exists.
ItemRare GlobalCtrl::GetItemRare(const std::string& itemID) {
    if (auto* e = Find(m_dicEquipment, itemID)) return e->m_rare;
    if (auto* d = Find(m_dicDrug, itemID)) return d->m_rare;
    if (auto* m = Find(m_dicEnhanceMaterial, itemID)) return m->m_rare;
    if (auto* s = Find(m_dicSpecialItem, itemID)) return s->m_rare;
    return ItemRare::D;
}

// ---------------------------------------------------------------------------------------
// Pictures

std::string GlobalCtrl::GetModPicturePath(const std::string& iconID) {
    // The icon name comes from a mod's table: it must stay a plain name inside "Pic/".
    if (!engine::Resources::IsSafeName(iconID)) {
        engine::LogWarning("mod picture refused: icon name \"" + iconID + "\" is not a plain file name");
        return "";
    }
    std::string base = ModManager::m_modPath + "Pic/" + iconID;
    // A .png wins over a .dat of the same name, and the returned path includes the extension.
    if (engine::FileExists(base + ".png")) return base + ".png";
    if (engine::FileExists(base + ".dat")) return base + ".dat";
    return "";
}

std::string GlobalCtrl::GetItemSpritePath(const std::string& folder, const std::string& iconID,
                                          const std::string& defaultPath) {
    // No icon is a normal case, so it gets the default without a warning.
    if (iconID.empty()) return defaultPath;
    if (!engine::Resources::IsSafeName(iconID)) {
        engine::LogWarning("icon name \"" + iconID + "\" refused; the default picture is shown");
        return defaultPath;
    }
    // Resolve serves only as an existence test; the path goes back without its extension. The
    // game's own picture is tried before a mod's, so a mod cannot replace it through this lookup.
    if (engine::Resources::Resolve(folder + iconID, {".png"})) return folder + iconID;
    if (ModManager::m_state == 1) {
        std::string mod = GetModPicturePath(iconID);
        if (!mod.empty()) return mod;
    }
    return defaultPath;
}
