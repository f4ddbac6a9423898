#include "game/world/PosInfo.h"

#include <memory>
#include <vector>

namespace {
// Every point ever made; the pool and the tables only point into it.
std::vector<std::unique_ptr<PosInfo>>& Arena() {
    static auto& arena = *new std::vector<std::unique_ptr<PosInfo>>;
    return arena;
}
}  // namespace

std::deque<PosInfo*> PosInfo::m_listPosInfo;

PosInfo* PosInfo::GetOne() {
    if (!m_listPosInfo.empty()) {
        PosInfo* p = m_listPosInfo.front();
        m_listPosInfo.pop_front();
        return p;
    }
    Arena().push_back(std::unique_ptr<PosInfo>(new PosInfo()));
    return Arena().back().get();
}

void PosInfo::Recycle() { m_listPosInfo.push_back(this); }

size_t PosInfo::CreatedCount() { return Arena().size(); }
