// The NPC record of the career file.
#include "engine/core/Binary.h"
#include "game/content/NPC.h"
#include "game/player/EquipmentObject.h"
#include "game/player/SaveFormat.h"

// Fields go out untagged, in the order ReadFromBinary takes them, so any change of order or type
// must be made in both.
void NPC::WriteToBinary(engine::BinaryWriter& w) const {
    w.WriteInt32(m_showPossibilityRuntime);
    w.WriteBool(m_isShow);
    w.WriteString(m_posID);
    for (int32_t v : {m_favor, m_disfavor, m_talkNum, m_sendGiftNum, m_specialInteractNum, m_askForSkillNum,
                      m_askForSkillTotalNum, m_interactNum})
        w.WriteInt32(v);
    w.WriteInt32((int32_t)m_dicSelNum.size());
    for (const auto& [id, num] : m_dicSelNum) {
        w.WriteString(id);
        w.WriteInt32(num);
    }
    // Tells the reader whether an equipment record follows.
    w.WriteBool(m_weapon != nullptr);
    if (m_weapon) m_weapon->WriteToBinary(w);
}

void NPC::ReadFromBinary(engine::BinaryReader& r, int versionNo) {
    m_showPossibilityRuntime = r.ReadInt32();
    m_isShow = r.ReadBool();
    m_posID = r.ReadString();
    for (int32_t* v : {&m_favor, &m_disfavor, &m_talkNum, &m_sendGiftNum, &m_specialInteractNum, &m_askForSkillNum,
                       &m_askForSkillTotalNum, &m_interactNum})
        *v = r.ReadInt32();
    m_dicSelNum.clear();
    int32_t n = savefmt::ReadCount(r, savefmt::kStringInt);
    for (int32_t i = 0; i < n; ++i) {
        std::string id = r.ReadString();
        int32_t num = r.ReadInt32();
        // emplace refuses an id already read, so a repeated purchase fails the load instead of
        // silently losing a count.
        if (!m_dicSelNum.emplace(id, num).second)
            savefmt::Fail("NPC " + m_id + " lists the purchase \"" + id + "\" twice");
    }
    // Cleared before the flag is read, so neither the early return nor a throw leaves the old
    // weapon behind.
    if (m_weapon) m_weapon->Recycle();
    m_weapon = nullptr;
    if (!r.ReadBool()) return;
    // m_weapon takes the object only after a complete read; if that throws, the half-read one is
    // recycled first.
    EquipmentObject* eo = EquipmentObject::GetOne(nullptr);
    try {
        eo->ReadFromBinary(r, versionNo);
    } catch (...) {
        eo->Recycle();
        throw;
    }
    m_weapon = eo;
}
