#pragma once
// Record screens list ids from the player's records; an id the tables no longer hold (a
// removed mod) is skipped, and one log line per filling names what was skipped.
#include <string>
#include <vector>

namespace records {

class Skips {
public:
    explicit Skips(std::string screen) : m_screen(std::move(screen)) {}
    Skips(const Skips&) = delete;
    Skips& operator=(const Skips&) = delete;
    ~Skips();
    void Add(const std::string& id) { m_ids.push_back(id); }

private:
    std::string m_screen;
    std::vector<std::string> m_ids;
};

}  // namespace records
