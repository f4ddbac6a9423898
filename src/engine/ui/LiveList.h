#pragma once
// The enabled components of one kind, in a flat list each knows its place in, so a pass can
// look at all of them without walking the tree (added in O(1), removed in O(1)).
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class LiveList {
public:
    static constexpr size_t kNone = (size_t)-1;
    void Add(T* item, size_t& slot) {
        if (slot != kNone) return;
        slot = m_items.size();
        m_items.push_back(item);
    }
    void Remove(T* item, size_t& slot, size_t T::*slotOf) {
        if (slot >= m_items.size() || m_items[slot] != item) return;
        m_items[slot] = m_items.back();
        m_items[slot]->*slotOf = slot;
        m_items.pop_back();
        slot = kNone;
    }
    const std::vector<T*>& items() const { return m_items; }

private:
    std::vector<T*> m_items;
};

}  // namespace engine
