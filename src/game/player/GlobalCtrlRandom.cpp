// GlobalCtrl's weighted picks: they draw from the player's first random queue.
#include <algorithm>
#include <limits>

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"

// ---------------------------------------------------------------------------------------
// Weighted picks

std::string GlobalCtrl::GetRandomResult(const DicWeight& dicWeight, int multiple) {
    if (dicWeight.empty()) return "";
    m_tmpListStr.clear();
    m_tmpListInt.clear();
    for (const auto& [key, weight] : dicWeight) {
        m_tmpListStr.push_back(key);
        // Only named results are scaled by multiple. With weights of 90 for the empty key and 10
        // for a name, a multiple of 2 gives 90 and 20, raising the name's chance from 10 in 100 to
        // 20 in 110.
        int64_t w = key.empty() ? (int64_t)weight : (int64_t)weight * multiple;
        w = std::clamp<int64_t>(w, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        m_tmpListInt.push_back((int)w);
    }
    return GetRandomResult(m_tmpListStr, m_tmpListInt);
}

std::string GlobalCtrl::GetRandomResult(const std::vector<std::string>& listStr, const std::vector<int>& listWeight) {
    size_t n = std::min(listStr.size(), listWeight.size());
    int64_t total = 0;
    for (size_t i = 0; i < n; ++i) total += listWeight[i];
    // A table of mod weights may sum past what a draw can hold.
    int drawWidth = (int)std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    int64_t r = Player::GetRandomVal(0, drawWidth);
    int64_t sum = 0;
    // The first running sum above the draw wins: with weights 10, 20 and 70, a draw of 15 passes
    // 10 and stops at 30, the second entry.
    for (size_t i = 0; i < n; ++i) {
        sum += listWeight[i];
        if (sum > r) return listStr[i];
    }
    ShowCenterTips("错误Error：没有随机结果，no random result", 2, false);
    return "";
}
