/*
 * Empties, writes and reads a storage box whose equipment and special slots point at pooled
 * objects, while material and potion slots are plain strings. A pointer slot is stored as a
 * presence flag, followed by the record when the flag is true. Writing and reading go through the
 * pages in one fixed order.
 */
#include "game/player/StorageBox.h"

#include "game/player/BagItem.h"
#include "game/player/BinaryIO.h"
#include "game/player/EquipmentObject.h"

void StorageBox::Clear() {
    for (auto* bag : {&m_bagWeapon, &m_bagArmor, &m_bagShoes, &m_bagRings})
        for (auto& eo : *bag) {
            if (eo) eo->Recycle();
            // Without this the box would still point at a piece the pool may hand out again.
            eo = nullptr;
        }
    for (auto& s : m_bagEnhanceMaterial) s.clear();
    for (auto& s : m_bagDrug) s.clear();
    for (auto& item : m_bagSpecialItem) {
        if (item) item->Recycle();
        item = nullptr;
    }
}

void StorageBox::WriteToBinary(BinaryWriter& w) const {
    for (const auto* bag : {&m_bagWeapon, &m_bagArmor, &m_bagShoes, &m_bagRings})
        for (const EquipmentObject* eo : *bag) {
            // An empty slot costs one byte, so an empty box is 100 flags, 50 empty strings and 25
            // flags: 175 bytes.
            w.WriteBool(eo != nullptr);
            if (eo) eo->WriteToBinary(w);
        }
    for (const auto& s : m_bagEnhanceMaterial) w.WriteString(s);
    for (const auto& s : m_bagDrug) w.WriteString(s);
    for (const BagItem* item : m_bagSpecialItem) {
        w.WriteBool(item != nullptr);
        if (item) item->WriteToBinary(w);
    }
}

void StorageBox::ReadFromBinary(BinaryReader& r, int versionNo) {
    // Needed because the loops below skip a slot whose flag is false and count on it being null
    // already.
    Clear();
    for (auto* bag : {&m_bagWeapon, &m_bagArmor, &m_bagShoes, &m_bagRings})
        for (auto& slot : *bag) {
            if (!r.ReadBool()) continue;
            EquipmentObject* eo = EquipmentObject::GetOne(nullptr);
            // The piece enters its slot only once it is read whole. If reading throws, it goes
            // back to the pool here, and pieces read earlier stay in the box.
            try {
                eo->ReadFromBinary(r, versionNo);
            } catch (...) {
                eo->Recycle();
                throw;
            }
            slot = eo;
        }
    for (auto& s : m_bagEnhanceMaterial) s = r.ReadString();
    for (auto& s : m_bagDrug) s = r.ReadString();
    for (auto& slot : m_bagSpecialItem) {
        if (!r.ReadBool()) continue;
        BagItem* item = BagItem::GetOne("", 1);
        try {
            item->ReadFromBinary(r, versionNo);
        } catch (...) {
            item->Recycle();
            throw;
        }
        slot = item;
    }
}
