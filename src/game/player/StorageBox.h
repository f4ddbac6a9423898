#pragma once
// One storage box of a house: seven pages of 25 slots (no skill page).
#include <array>
#include <string>

class EquipmentObject;
class BagItem;
#include "game/player/BinaryIO.h"

class StorageBox {
public:
    static constexpr int kSlotNum = 25;

    std::array<EquipmentObject*, kSlotNum> m_bagWeapon{};
    std::array<EquipmentObject*, kSlotNum> m_bagArmor{};
    std::array<EquipmentObject*, kSlotNum> m_bagShoes{};
    std::array<EquipmentObject*, kSlotNum> m_bagRings{};
    std::array<std::string, kSlotNum> m_bagEnhanceMaterial;
    std::array<std::string, kSlotNum> m_bagDrug;
    std::array<BagItem*, kSlotNum> m_bagSpecialItem{};

    // Every piece and stack back to its pool; all slots empty.
    void Clear();
    void WriteToBinary(BinaryWriter& writer) const;
    // Clears the box, then reads it into fresh pool instances.
    void ReadFromBinary(BinaryReader& reader, int versionNo);
};
