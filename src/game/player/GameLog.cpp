/*
 * Hands out diary entries from a pool and moves each to and from a save as day, date and text in
 * one fixed order; GetOne keeps ownership of the entries it makes, and Recycle returns them for
 * reuse.
 */
#include "game/player/GameLog.h"

#include <memory>
#include <vector>

#include "engine/core/Statics.h"
#include "game/player/BinaryIO.h"

std::deque<GameLog*> GameLog::m_listLog;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameLog::m_listLog);
}  // namespace

GameLog* GameLog::GetOne() {
    if (!m_listLog.empty()) {
        GameLog* log = m_listLog.front();
        m_listLog.pop_front();
        log->m_inPool = false;
        return log;
    }
    static std::vector<std::unique_ptr<GameLog>> all;
    all.push_back(std::make_unique<GameLog>());
    return all.back().get();
}

void GameLog::Recycle() {
    // Ignores a second call, so one entry cannot be queued twice and given to two users.
    if (m_inPool) return;
    m_inPool = true;
    m_listLog.push_back(this);
}

void GameLog::WriteToBinary(BinaryWriter& w) const {
    w.WriteInt32(m_day);
    w.WriteString(m_date);
    w.WriteString(m_description);
}

void GameLog::ReadFromBinary(BinaryReader& r, int /*versionNo*/) {
    m_day = r.ReadInt32();
    m_date = r.ReadString();
    m_description = r.ReadString();
}
