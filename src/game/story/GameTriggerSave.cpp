// The trigger section of the career file.
#include "engine/core/Binary.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/SaveFormat.h"
#include "game/story/GameTrigger.h"

void GameTrigger::WriteToBinary(engine::BinaryWriter& w) {
    w.WriteInt32((int32_t)GlobalCtrl::m_dicTrigger.size());
    for (const auto& [id, trigger] : GlobalCtrl::m_dicTrigger) {
        w.WriteString(id);
        w.WriteInt32(trigger ? trigger->m_triggerNum : 0);
    }
}

void GameTrigger::ReadFromBinary(engine::BinaryReader& r, int /*versionNo*/) {
    int32_t n = savefmt::ReadCount(r, savefmt::kStringInt);
    for (int32_t i = 0; i < n; ++i) {
        std::string id = r.ReadString();
        int32_t num = r.ReadInt32();
        // A trigger the tables no longer have is dropped; the others keep their counts.
        auto it = GlobalCtrl::m_dicTrigger.find(id);
        if (it != GlobalCtrl::m_dicTrigger.end() && it->second) it->second->m_triggerNum = num;
    }
}
