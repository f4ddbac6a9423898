#include "game/player/BagItem.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/player/BinaryIO.h"
#include "game/player/Player.h"

std::deque<BagItem*> BagItem::m_listBagItemPool;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(BagItem::m_listBagItemPool);

std::vector<std::unique_ptr<BagItem>>& AllStacks() {
    static std::vector<std::unique_ptr<BagItem>> all;
    return all;
}
}  // namespace

int32_t BagItem::ToOffset(int64_t num) {
    int64_t v = num - kNumOffset;
    v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), (int64_t)std::numeric_limits<int32_t>::max() - kNumOffset);
    return (int32_t)v;
}

namespace {
int g_loadScopes = 0;
bool g_marked = false;  // a marking has run in the open load
uint32_t g_mark = 0;    // the latest marking
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_loadScopes, g_marked, g_mark);
}  // namespace

BagItem::LoadScope::LoadScope() { ++g_loadScopes; }

BagItem::LoadScope::~LoadScope() {
    if (--g_loadScopes == 0) g_marked = false;
}

void BagItem::MarkHeld() {
    ++g_mark;
    Player::ForEachHeldBagItem([](BagItem* item) { item->m_heldMark = g_mark; });
    g_marked = true;
}

bool BagItem::IsHeld(BagItem* item) {
    if (g_loadScopes == 0) return Player::IsBagItemHeld(item);
    if (!g_marked) MarkHeld();
    if (item->m_heldMark != g_mark) return false;  // see EquipmentObject::IsHeld
    MarkHeld();
    return item->m_heldMark == g_mark;
}

BagItem* BagItem::GetOne(const std::string& itemID, int num) {
    BagItem* item = nullptr;
    while (!m_listBagItemPool.empty()) {
        BagItem* front = m_listBagItemPool.front();
        m_listBagItemPool.pop_front();
        front->m_inPool = false;
        // A stack recycled while a slot still holds it would be shared by two slots.
        if (IsHeld(front)) {
            engine::LogError("a special-item stack was recycled while still held (" + front->m_id +
                             "); it stays with its holder and leaves the pool");
            continue;
        }
        item = front;
        break;
    }
    if (!item) {
        AllStacks().push_back(std::make_unique<BagItem>());
        item = AllStacks().back().get();
    }
    item->m_heldMark = g_mark;  // its taker may hold it from now on
    item->m_id = itemID;
    item->SetNum(num);
    return item;
}

void BagItem::Recycle() {
    if (m_inPool) return;
    m_inPool = true;
    m_listBagItemPool.push_back(this);
}

void BagItem::AddNum(int num) { m_num = ToOffset((int64_t)GetNum() + num); }

void BagItem::WriteToBinary(BinaryWriter& w) const {
    w.WriteString(m_id);
    w.WriteInt32(m_num);
}

void BagItem::ReadFromBinary(BinaryReader& r, int versionNo) {
    m_id = r.ReadString();
    int32_t n = r.ReadInt32();
    if (versionNo < 202206192) SetNum(n);
    else m_num = n;
}
