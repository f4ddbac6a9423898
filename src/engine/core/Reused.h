#pragma once
// A list kept from call to call, so a per-frame walk (drawing, ray casts, physics events)
// allocates nothing once it has grown; a use inside a use (a callback that starts the same
// walk, a walk down a tree) takes the kept list of its depth. One thread only, like the frame.
#include <deque>
#include <vector>

namespace engine {

template <typename T>
class Reused {
public:
    Reused() : m_list(At(s_depth++)) { m_list.clear(); }
    // A kept copy of a list, to walk while the calls made on the way change the original.
    explicit Reused(const std::vector<T>& copy) : Reused() { m_list.assign(copy.begin(), copy.end()); }
    ~Reused() { --s_depth; }
    Reused(const Reused&) = delete;
    Reused& operator=(const Reused&) = delete;
    std::vector<T>& operator*() { return m_list; }
    auto begin() { return m_list.begin(); }
    auto end() { return m_list.end(); }

private:
    static std::vector<T>& At(size_t depth) {
        while (s_lists.size() <= depth) s_lists.emplace_back();  // a deque keeps the others in place
        return s_lists[depth];
    }
    static inline std::deque<std::vector<T>> s_lists;
    static inline size_t s_depth = 0;
    std::vector<T>& m_list;
};

}  // namespace engine
