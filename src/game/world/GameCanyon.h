#pragma once
// The waves of the canyon defence, one per row of "GameCanyon", in file order.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Json.h"

class GameCanyon {
public:
    std::vector<std::string> m_listMonster;  // monster ids, '/'-separated in the table
    std::array<int, 2> m_num{};              // wave size drawn from [m_num[0], m_num[1])
    std::string m_conversationID;            // shown after a lost defence; may be empty

    // Replaces m_listMonster with the '/'-separated parts of `str`.
    void InitMonsterFromString(const std::string& str);

    static engine::JsonDocument m_jsonData;  // "GameCanyon"
    static std::vector<std::shared_ptr<GameCanyon>> m_listCanyon;

    static void InitAll();
};
