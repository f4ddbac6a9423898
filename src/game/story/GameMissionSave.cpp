// The mission offer block of the career file: today's offers as mission records, then
// the clients that show a marker. Counts are checked against the bytes left.
#include "engine/core/Binary.h"
#include "game/player/SaveFormat.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"

void GameMission::WriteToBinary(engine::BinaryWriter& w) {
    w.WriteInt32((int32_t)m_listRandomMission.size());
    for (const auto& mo : m_listRandomMission) mo->WriteToBinary(w);
    w.WriteInt32((int32_t)m_listRandomClientID.size());
    for (const std::string& id : m_listRandomClientID) w.WriteString(id);
}

void GameMission::ReadFromBinary(engine::BinaryReader& r, int versionNo) {
    for (auto& mo : m_listRandomMission)
        if (mo) mo->Recycle();
    m_listRandomMission.clear();
    m_listRandomClientID.clear();
    const int32_t offers = savefmt::ReadCount(r, MissionObject::kRecordMinBytes);
    for (int32_t i = 0; i < offers; ++i) {
        std::shared_ptr<MissionObject> mo = MissionObject::GetOne(nullptr, "");
        // Held by the list at once, so a record that fails is not lost from the pool.
        m_listRandomMission.push_back(mo);
        mo->ReadFromBinary(r, versionNo);
    }
    const int32_t clients = savefmt::ReadCount(r, savefmt::kString);
    for (int32_t i = 0; i < clients; ++i) m_listRandomClientID.push_back(r.ReadString());
}
