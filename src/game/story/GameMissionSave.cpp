// The mission offer block of the career file. The daily offers are drawn by the story
// engine; until then there are none to keep, and the block is written empty (no offers,
// no clients). A block that holds offers cannot be read into this build without losing
// them, so it is refused.
#include "engine/core/Binary.h"
#include "game/player/SaveFormat.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"

void GameMission::WriteToBinary(engine::BinaryWriter& w) {
    w.WriteInt32(0);
    w.WriteInt32(0);
}

void GameMission::ReadFromBinary(engine::BinaryReader& r, int /*versionNo*/) {
    for (auto& mo : m_listRandomMission)
        if (mo) mo->Recycle();
    m_listRandomMission.clear();
    m_listRandomClientID.clear();
    int32_t offers = savefmt::ReadCount(r, 3 * savefmt::kString + 3 * savefmt::kInt);
    if (offers > 0) savefmt::Fail("the file holds " + std::to_string(offers) + " mission offers, which this build cannot read");
    int32_t clients = savefmt::ReadCount(r, savefmt::kString);
    for (int32_t i = 0; i < clients; ++i) m_listRandomClientID.push_back(r.ReadString());
}
