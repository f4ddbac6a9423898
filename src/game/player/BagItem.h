#pragma once
// One stack of special items. The count is held in offset form; only the accessors add or
// remove the offset. Stacks are pooled and never destroyed.
#include <cstdint>
#include <deque>
#include <string>

#include "game/player/BinaryIO.h"

class BagItem {
public:
    static constexpr int32_t kNumOffset = 1000;

    std::string m_id;
    int32_t m_num = -kNumOffset;  // count - kNumOffset

    static std::deque<BagItem*> m_listBagItemPool;

    static BagItem* GetOne(const std::string& itemID, int num);
    void Recycle();
    bool IsInPool() const { return m_inPool; }

    // While a save is read, GetOne's check that a pooled stack is not still held marks the
    // held stacks in one pass instead of scanning every slot per stack, as
    // EquipmentObject::LoadScope does for pieces.
    class LoadScope {
    public:
        LoadScope();
        ~LoadScope();
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
    };

    void SetNum(int num) { m_num = ToOffset(num); }
    // Negative values remove; the count stays within int range.
    void AddNum(int num);
    int GetNum() const { return (int)((int64_t)m_num + kNumOffset); }

    void WriteToBinary(BinaryWriter& writer) const;
    // Files before 202206192 hold the plain count.
    void ReadFromBinary(BinaryReader& reader, int versionNo);

private:
    static int32_t ToOffset(int64_t num);
    static bool IsHeld(BagItem* item);
    static void MarkHeld();

    bool m_inPool = false;
    uint32_t m_heldMark = 0;  // the marking it was last seen held in, or handed out after
};
