#pragma once
// A list kept from call to call, so a per-frame walk (drawing, ray casts, physics events)
// allocates nothing once it has grown; a use inside a use (a callback that starts the same
// walk) takes a list of its own. One thread only, like the frame.
#include <vector>

namespace engine {

template <typename T>
class Reused {
public:
    Reused() : m_list(s_depth++ == 0 ? s_list : m_own) { m_list.clear(); }
    ~Reused() { --s_depth; }
    Reused(const Reused&) = delete;
    Reused& operator=(const Reused&) = delete;
    std::vector<T>& operator*() { return m_list; }

private:
    static inline std::vector<T> s_list;
    static inline int s_depth = 0;
    std::vector<T> m_own;
    std::vector<T>& m_list;
};

}  // namespace engine
