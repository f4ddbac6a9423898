#pragma once
// A first-in first-out list on one kept buffer: pools that hand out their oldest and take
// back at the end allocate nothing once they have grown (a deque takes and frees a block of
// its own every few dozen turns).
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class Fifo {
public:
    bool empty() const { return m_head == m_items.size(); }
    size_t size() const { return m_items.size() - m_head; }
    T& front() { return m_items[m_head]; }
    const T& front() const { return m_items[m_head]; }
    void pop_front() {
        m_items[m_head++] = T{};
        if (m_head == m_items.size()) clear();
    }
    template <class... A>
    T& emplace_back(A&&... args) {
        // Full with a taken half in front: move down into it rather than grow.
        if (m_head > 0 && m_items.size() == m_items.capacity() && m_head * 2 >= m_items.size()) {
            for (size_t i = m_head; i < m_items.size(); ++i) m_items[i - m_head] = std::move(m_items[i]);
            m_items.resize(m_items.size() - m_head);
            m_head = 0;
        }
        return m_items.emplace_back(std::forward<A>(args)...);
    }
    void push_back(const T& v) { emplace_back(v); }
    void clear() {
        m_items.clear();
        m_head = 0;
    }
    auto begin() { return m_items.begin() + (std::ptrdiff_t)m_head; }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin() + (std::ptrdiff_t)m_head; }
    auto end() const { return m_items.end(); }

private:
    std::vector<T> m_items;
    size_t m_head = 0;
};

}  // namespace engine
