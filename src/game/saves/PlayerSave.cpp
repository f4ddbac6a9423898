// The player section of the career file: every row in file order, the version gates of
// the rows added after the first released format, and the values older files get.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Binary.h"
#include "engine/core/Object.h"
#include "game/player/PetInfo.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/GameLog.h"
#include "game/player/Player.h"
#include "game/player/SMAddition.h"
#include "game/player/SaveFormat.h"
#include "game/player/SaveLoadManager.h"
#include "game/player/StorageBox.h"
#include "game/player/TransferInfo.h"
#include "game/screens/menus/UI_LogUI.h"
#include "game/story/GameTrigger.h"
#include "game/story/MissionObject.h"
#include "game/world/FarmObject.h"

using engine::BinaryReader;
using engine::BinaryWriter;
using engine::Vector3;
using savefmt::Fail;
using savefmt::ReadCount;

namespace {

// The place and position stored when the save is not made in a city. WriteToBinary pairs them with
// the indoor flag set to true, so the three must keep describing one spot.
constexpr const char* kHomePlace = "GP1001";
constexpr Vector3 kHomePos{284.6f, -50, -167.55f};

// ---- writing ----

void WriteStrings(BinaryWriter& w, const std::vector<std::string>& list) {
    // The count goes first and the entries follow, which is what ReadStrings expects: {a, b}
    // becomes 2, a, b, and an empty list is a lone 0.
    w.WriteInt32((int32_t)list.size());
    for (const auto& s : list) w.WriteString(s);
}

// Entries go out in the map's own iteration order. ReadIntMap does not depend on that order, so
// two files with the same content may list it differently.
void WriteIntMap(BinaryWriter& w, const Player::Map<int>& map) {
    w.WriteInt32((int32_t)map.size());
    for (const auto& [key, value] : map) {
        w.WriteString(key);
        w.WriteInt32(value);
    }
}

void WriteFloats(BinaryWriter& w, const std::vector<float>& list) {
    w.WriteInt32((int32_t)list.size());
    for (float v : list) w.WriteFloat(v);
}

// Writes no count: each slot gives a flag, and a record follows when the flag is true. A piece in
// the first of two slots becomes true, record, false. The slot total is thus part of the file
// format, and changing a container's size shifts every later row.
template <typename Slots>
void WritePieces(BinaryWriter& w, const Slots& slots) {
    for (const EquipmentObject* eo : slots) {
        w.WriteBool(eo != nullptr);
        if (eo) eo->WriteToBinary(w);
    }
}

// One string per slot with no count in front, so the reader needs a container of the same size.
// Empty slots are written too, which keeps the others in their places.
template <typename Slots>
void WriteSlotStrings(BinaryWriter& w, const Slots& slots) {
    for (const auto& s : slots) w.WriteString(s);
}

// ---- reading ----

void ReadStrings(BinaryReader& r, std::vector<std::string>& list) {
    // Cleared before the count is read, so a failure part-way leaves just the entries read so far
    // and nothing from the previous career.
    list.clear();
    int32_t n = ReadCount(r, savefmt::kString);
    list.reserve((size_t)n);
    for (int32_t i = 0; i < n; ++i) list.push_back(r.ReadString());
}

// `what` names the row in the error text. WriteIntMap writes from a map and cannot repeat a key,
// so a repeat means a damaged file and fails the load instead of letting one value win.
void ReadIntMap(BinaryReader& r, Player::Map<int>& map, const char* what) {
    map.clear();
    int32_t n = ReadCount(r, savefmt::kStringInt);
    map.reserve((size_t)n);
    for (int32_t i = 0; i < n; ++i) {
        std::string key = r.ReadString();
        int32_t value = r.ReadInt32();
        if (!map.emplace(key, value).second) Fail(std::string(what) + " lists \"" + key + "\" twice");
    }
}

void ReadFloats(BinaryReader& r, std::vector<float>& list) {
    list.clear();
    // The 4 is the size in bytes of one stored float; the other lists pass the matching savefmt
    // size for their entries.
    int32_t n = ReadCount(r, 4);
    list.reserve((size_t)n);
    for (int32_t i = 0; i < n; ++i) list.push_back(r.ReadFloat());
}

// A piece from the pool filled from the file; back to the pool when the record is damaged.
EquipmentObject* ReadNewPiece(BinaryReader& r, int versionNo) {
    EquipmentObject* eo = EquipmentObject::GetOne(nullptr);
    try {
        eo->ReadFromBinary(r, versionNo);
    } catch (...) {
        // The caller has not received the pointer yet, so nobody else could give the piece back.
        // The bare throw passes the original error on unchanged.
        eo->Recycle();
        throw;
    }
    return eo;
}

// Same ownership rule as ReadNewPiece: the stack reaches its slot only after a complete read, and
// on failure it returns to the pool while the slot keeps its old value.
BagItem* ReadNewStack(BinaryReader& r, int versionNo) {
    BagItem* item = BagItem::GetOne("", 1);
    try {
        item->ReadFromBinary(r, versionNo);
    } catch (...) {
        item->Recycle();
        throw;
    }
    return item;
}

// Returns each piece to its pool and nulls the slot, so no later pass can recycle the same pointer
// twice. It has to run before ReadPieces, which leaves the slots the file marks as empty
// untouched.
template <typename Slots>
void RecycleSlots(Slots& slots) {
    for (auto& p : slots) {
        if (p) p->Recycle();
        p = nullptr;
    }
}

template <typename Slots>
void ReadPieces(BinaryReader& r, int versionNo, Slots& slots) {
    // A false flag leaves the slot as it was, so the slots must be empty on entry; otherwise a
    // piece from the previous career would survive in a slot the file says is empty.
    for (auto& slot : slots)
        if (r.ReadBool()) slot = ReadNewPiece(r, versionNo);
}

template <typename Slots>
void ReadSlotStrings(BinaryReader& r, Slots& slots) {
    // Every slot is overwritten, empty strings included, so these bags need no clearing
    // beforehand.
    for (auto& s : slots) s = r.ReadString();
}

PlayerCareer ReadCareer(BinaryReader& r) {
    // Taken before the read, so the message points at the start of the value and not past it.
    size_t at = r.position();
    int32_t v = r.ReadInt32();
    // Careers are stored as multiples of ten from 10 to 60: 30 passes, while 0, 35 and 70 fail.
    // The step of ten is why this row has its own check in place of a plain range.
    if (v < 10 || v > 60 || v % 10 != 0) Fail("bad career " + std::to_string(v) + " at byte " + std::to_string(at));
    return (PlayerCareer)v;
}

}  // namespace

// Writes the rows in a fixed order; the trailing numbers match those in ReadFromBinary and must
// stay in step with it. There are no version gates here: the present format is written in full,
// and the reader alone copes with older ones. `isCity` changes the values of the location rows,
// not how many there are.
void Player::WriteToBinary(BinaryWriter& w, bool isCity) {
    // Null when no hero exists; the position and facing rows near the end then fall back to fixed
    // values.
    PlayerCtrl* hero = m_playerCtrl.Get();

    w.WriteString(m_playerName);                       // 1
    w.WriteInt32((int32_t)m_gender);                   // 2
    w.WriteInt32((int32_t)m_difficulty);               // 3
    w.WriteFloat(m_difficultFactor[0]);                // 4
    w.WriteFloat(m_difficultFactor[1]);                // 5
    w.WriteFloat(m_difficultAttackFactor[0]);          // 6
    w.WriteFloat(m_difficultAttackFactor[1]);          // 7
    w.WriteInt32((int32_t)m_career);                   // 8
    w.WriteInt32((int32_t)m_race);                     // 9
    w.WriteInt32(m_gameState);                         // 10
    w.WriteInt32(m_day);                               // 11
    w.WriteDouble(m_costTime);                         // 12
    // Life, money, magic stones and strength are taken through getters here, and the reader puts
    // them in the SaveCounters record instead of into members.
    w.WriteInt32(GetLife());                           // 13
    w.WriteInt32((int32_t)m_listLog.size());           // 14
    for (const GameLog* log : m_listLog) log->WriteToBinary(w);
    w.WriteBool(m_isCheat);                            // 15
    // Rows 16 and 18 are constant zeros that the reader discards. They hold their places, since
    // removing one would shift all that follows.
    w.WriteInt32(0);                                   // 16
    w.WriteInt32(GetMoney());                          // 17
    w.WriteInt32(0);                                   // 18
    w.WriteInt32(GetMagicStone());                     // 19
    WritePieces(w, m_wearingEquip);                    // 20
    for (int i = 0; i < 5; ++i) w.WriteString(m_wearingSkill[i]);  // 21
    // The sixth skill slot is a row of its own because older files end the list at five, and the
    // reader gates this one separately.
    w.WriteString(m_wearingSkill[5]);                  // 22
    WritePieces(w, m_bagWeapon);                       // 23
    WritePieces(w, m_bagArmor);                        // 24
    WritePieces(w, m_bagShoes);                        // 25
    WritePieces(w, m_bagRings);                        // 26
    WriteSlotStrings(w, m_bagEnhanceMaterial);         // 27
    WriteSlotStrings(w, m_bagDrug);                    // 28
    // The same flag-then-record layout as WritePieces, but for stacks of items.
    for (const BagItem* item : m_bagSpecialItem) {     // 29
        w.WriteBool(item != nullptr);
        if (item) item->WriteToBinary(w);
    }
    WriteSlotStrings(w, m_bagSkill);                   // 30
    WriteIntMap(w, m_dicSkillExp);                     // 31
    w.WriteInt32((int32_t)m_dicStorageBox.size());     // 32
    // Stands in for a null box. Skipping the entry would break the count already written above, so
    // a default box is stored under its key.
    static const StorageBox kNoBox;
    for (const auto& [key, box] : m_dicStorageBox) {
        w.WriteString(key);
        (box ? *box : kNoBox).WriteToBinary(w);
    }
    w.WriteInt32(GetStrength());                       // 33
    w.WriteInt32(m_strengthLimit);                     // 34
    w.WriteInt32(m_info.m_level);                      // 35
    // The row is a 32-bit float, so the limit is narrowed here and a wider value can lose
    // precision.
    w.WriteFloat((float)m_info.m_hpLimit);             // 36
    // The order inside these braces is the file order of rows 37 to 44. The reader has the same
    // list; swapping two names in just one of them would exchange their values without any error.
    for (float v : {m_info.m_mpLimit, m_info.m_hpRecovery, m_info.m_mpRecovery, m_info.m_attackVal,
                    m_info.m_defenceVal, m_will, m_agility, m_intellect})
        w.WriteFloat(v);                               // 37-44
    // The mastery and immunity rows carry no count, so the lengths of both arrays are part of the
    // format.
    for (float v : m_master) w.WriteFloat(v);          // 45
    for (float v : m_info.m_immune) w.WriteFloat(v);   // 46
    for (float v : {m_info.m_poisonDamage, m_info.m_poisonResist, m_info.m_criticalRate, m_info.m_criticalVal,
                    m_info.m_dodge})
        w.WriteFloat(v);                               // 47-51
    w.WriteInt32(m_exp);                               // 52
    w.WriteFloat(m_hp);                                // 53
    w.WriteFloat(m_mp);                                // 54
    m_drugState.WriteToBinary(w);                      // 55
    w.WriteInt32((int32_t)m_careerLevel);              // 56
    w.WriteInt32(m_adventureScore);                    // 57
    w.WriteString(m_coupleID);                         // 58
    w.WriteString(m_masterID);                         // 59
    WriteStrings(w, m_listTitle);                      // 60
    WriteStrings(w, m_listDropS);                      // 61
    w.WriteInt32((int32_t)m_listMissionObject.size());  // 62
    for (const auto& mo : m_listMissionObject) mo->WriteToBinary(w);
    WriteIntMap(w, m_dicMissionCD);                    // 63
    WriteStrings(w, m_listExecutingPlot);              // 64
    WriteIntMap(w, m_dicPlotResult);                   // 65
    WriteIntMap(w, m_dicSkillTrainCD);                 // 66
    WriteIntMap(w, m_dicKillNum);                      // 67
    WriteStrings(w, m_listMonster);                    // 68
    WriteStrings(w, m_listDemonArmy);                  // 69
    w.WriteInt32((int32_t)m_dicFarmObject.size());     // 70
    // The map key is not written on its own: the reader takes it from the record's m_id. A null
    // plot is therefore written as an empty one carrying its key, which also keeps the count true.
    for (const auto& [id, farm] : m_dicFarmObject) {
        FarmObject empty;
        empty.m_id = id;
        (farm ? *farm : empty).WriteToBinary(w);
    }
    WriteStrings(w, m_listPurchaseID);                 // 71
    WriteStrings(w, m_listFishID);                     // 72
    WriteStrings(w, m_listFoodID);                     // 73
    for (int v : {m_harvestTime, m_workTime, m_forgeTime, m_dragonSlayNum, m_manualShootNum}) w.WriteInt32(v);  // 74-78
    for (int v : m_manualHitNum) w.WriteInt32(v);      // 79
    w.WriteInt32((int32_t)m_dicTransferInfo.size());   // 80
    // Nested counts: one place with two points is written as 1, the place id, 2, then the two
    // points. A place with no points still gets its id and a 0.
    for (const auto& [placeID, points] : m_dicTransferInfo) {
        w.WriteString(placeID);
        w.WriteInt32((int32_t)points.size());
        for (const TransferInfo& t : points) t.WriteToBinary(w);
    }
    w.WriteInt32(m_dayRandomA);                        // 81
    w.WriteInt32(m_dayRandomB);                        // 82
    w.WriteString(m_curNPC);                           // 83
    WriteStrings(w, m_listTriggerOnce);                // 84
    WriteStrings(w, m_listTriggerDayOnce);             // 85
    WriteStrings(w, m_listTriggerPlaceOnce);           // 86
    // Outside a city the current place is not kept: the save puts the player indoors at the home
    // place, and row 109 below stores the matching position. Both branches write one string and
    // one flag, so the layout stays the same.
    if (isCity) {
        w.WriteString(m_curPlace ? m_curPlace->m_id : std::string());  // 87
        w.WriteBool(m_isIndoor);                       // 88
    } else {
        w.WriteString(kHomePlace);
        w.WriteBool(true);
    }
    w.WriteBool(m_confirmSleep);                       // 89
    w.WriteBool(m_confirmBagUse);                      // 90
    w.WriteBool(m_showBigMapTag);                      // 91
    WriteStrings(w, m_listNewMission);                 // 92
    WriteStrings(w, m_listVisitedPlace);               // 93
    WriteStrings(w, m_listFellow);                     // 94
    w.WriteInt32(m_moneyScore);                        // 95
    w.WriteInt32(m_monsterScore);                      // 96
    w.WriteBool(m_quickTest);                          // 97
    w.WriteInt32(m_godTrailNum);                       // 98
    w.WriteFloat(m_godTrailHP);                        // 99
    w.WriteFloat(m_godTrailMP);                        // 100
    w.WriteFloat(m_godTrailAttack);                    // 101
    w.WriteInt32(m_canyonDefenceNum);                  // 102
    w.WriteInt32(m_canyonState);                       // 103
    w.WriteFloat(m_spouseTrailHP);                     // 104
    w.WriteFloat(m_spouseTrailMP);                     // 105
    w.WriteFloat(m_spouseTrailAttack);                 // 106
    w.WriteBool(m_hasGetEquip);                        // 107
    w.WriteBool(m_hasGetLevel);                        // 108
    // The origin is used when there is no hero, and the value counts only for a city save. Facing
    // and camera are written as they are in both cases.
    Vector3 heroPos = hero ? hero->transform().position() : Vector3{};
    savefmt::WriteVector3(w, isCity ? heroPos : kHomePos);                                   // 109
    savefmt::WriteVector3(w, hero ? hero->transform().forward() : Vector3::Forward());       // 110
    savefmt::WriteVector3(w, CameraCtrl::m_focus ? CameraCtrl::m_focus->forward() : Vector3::Forward());  // 111
    w.WriteFloat(CameraCtrl::m_cameraDis);             // 112
    w.WriteBool(m_isPlus);                             // 113
    w.WriteBool(m_isInvalid);                          // 114
    w.WriteInt32(m_realDay);                           // 115
    w.WriteInt32(m_curRealDate);                       // 116
    w.WriteInt32(m_adsRewardNum);                      // 117
    w.WriteInt32(m_vedioClose);                        // 118
    WriteFloats(w, m_listRandomVal);                   // 119
    WriteFloats(w, m_listRandomVal2);                  // 120
    SMAddition::WriteToBinary(w);                      // 121
    // A screen's static state, saved with the career so that loading brings it back.
    w.WriteBool(UI_LogUI::m_state);                    // 122
    w.WriteBool(m_jumpChestUI);                        // 123
    w.WriteBool(m_hasPet);                             // 124
    // Written even when m_hasPet is false, because the reader takes the pet record without looking
    // at the flag.
    m_petInfo.WriteToBinary(w);                        // 125
}

// Reads the rows in the order WriteToBinary puts them out, storing each straight into the player
// or a related static. There is no rollback: when a row fails, the earlier ones are already
// replaced, so the caller must not go on with the player as if it were loaded. A gated row must
// consume no bytes for an older file and must still set its member.
void Player::ReadFromBinary(BinaryReader& r, int versionNo) {
    SaveLoadManager::SaveCounters& counters = SaveLoadManager::m_readCounters;

    // Everything tied to the running career is cleared before the first row, including NPC and
    // trigger state, so that the loaded career does not inherit it from the one played before.
    ClearRuntimeData();
    for (auto& [id, npc] : GlobalCtrl::m_dicNPC)
        if (npc) npc->ClearRuntimeData();
    GameTrigger::ClearRuntimeData();
    SMAddition::Clear();

    m_playerName = r.ReadString();                                              // 1
    // Enum rows go through a range and a name for the error text, so a number outside the enum
    // does not get cast into it.
    m_gender = (NPCGender)savefmt::ReadEnum(r, 0, 1, "gender");                 // 2
    m_difficulty = (GameDifficulty)savefmt::ReadEnum(r, 0, 4, "difficulty");    // 3
    m_difficultFactor[0] = r.ReadFloat();                                       // 4
    m_difficultFactor[1] = r.ReadFloat();                                       // 5
    m_difficultAttackFactor[0] = r.ReadFloat();                                 // 6
    m_difficultAttackFactor[1] = r.ReadFloat();                                 // 7
    m_career = ReadCareer(r);                                                   // 8
    m_race = (NPCRace)savefmt::ReadEnum(r, 0, 4, "race");                       // 9
    m_gameState = r.ReadInt32();                                                // 10
    m_day = r.ReadInt32();                                                      // 11
    m_costTime = r.ReadDouble();                                                // 12
    // Held in the shared counters record, not applied to the player here; the money, magic stone
    // and strength rows do the same.
    counters.life = r.ReadInt32();                                              // 13

    // The list holds raw pointers into a pool, so the logs have to be given back before clear()
    // forgets them.
    for (GameLog* log : m_listLog) log->Recycle();                              // 14
    m_listLog.clear();
    int32_t logNum = ReadCount(r, savefmt::kGameLog);
    m_listLog.reserve((size_t)logNum);
    for (int32_t i = 0; i < logNum; ++i) {
        GameLog* log = GameLog::GetOne();
        try {
            // The log joins the list only after a complete read. Until then the catch below is its
            // single owner, so it is recycled once and never left half-filled in the list.
            log->ReadFromBinary(r, versionNo);
        } catch (...) {
            log->Recycle();
            throw;
        }
        m_listLog.push_back(log);
    }

    m_isCheat = r.ReadBool();                                                   // 15
    // Consumes the placeholder zero of row 16, as the call two lines down does for row 18; the
    // values are not used.
    r.ReadInt32();                                                              // 16
    counters.money = r.ReadInt32();                                             // 17
    r.ReadInt32();                                                              // 18
    counters.magicStone = r.ReadInt32();                                        // 19

    // Worn pieces are refilled in place, unlike the bags. A filled slot keeps its object and takes
    // the new record, an empty one gets a piece from the pool, and a false flag sends any present
    // piece back. If a refill fails, the piece is still held by its slot and needs no clean-up.
    for (auto& slot : m_wearingEquip) {                                         // 20
        if (r.ReadBool()) {
            if (slot) slot->ReadFromBinary(r, versionNo);
            else slot = ReadNewPiece(r, versionNo);
        } else {
            if (slot) slot->Recycle();
            slot = nullptr;
        }
    }
    for (int i = 0; i < 5; ++i) m_wearingSkill[i] = r.ReadString();            // 21
    // A version equal to the gate number still counts as old. Such a file has no bytes for this
    // row, and reading anyway would swallow the start of the weapon bag.
    m_wearingSkill[5] = versionNo > 202206199 ? r.ReadString() : std::string(); // 22

    // All five pointer bags are emptied before the first is read, since the reads below fill only
    // the slots flagged as used.
    RecycleSlots(m_bagWeapon);
    RecycleSlots(m_bagArmor);
    RecycleSlots(m_bagShoes);
    RecycleSlots(m_bagRings);
    RecycleSlots(m_bagSpecialItem);
    ReadPieces(r, versionNo, m_bagWeapon);                                      // 23
    ReadPieces(r, versionNo, m_bagArmor);                                       // 24
    ReadPieces(r, versionNo, m_bagShoes);                                       // 25
    ReadPieces(r, versionNo, m_bagRings);                                       // 26
    ReadSlotStrings(r, m_bagEnhanceMaterial);                                   // 27
    ReadSlotStrings(r, m_bagDrug);                                              // 28
    for (auto& slot : m_bagSpecialItem)                                         // 29
        if (r.ReadBool()) slot = ReadNewStack(r, versionNo);
    ReadSlotStrings(r, m_bagSkill);                                             // 30

    ReadIntMap(r, m_dicSkillExp, "skill experience");                          // 31

    // Bounded by a fixed maximum as well as by the entry size, unlike the other counts here.
    int32_t boxNum = r.ReadCount(savefmt::kMaxStorageBoxes, savefmt::kString + savefmt::kStorageBox);  // 32
    for (int32_t i = 0; i < boxNum; ++i) {
        std::string key = r.ReadString();
        // Finds or creates the box under its key and reads into it in place, so other holders of
        // the shared pointer see the new content. A repeated key is no error here: the second
        // record is read into the same box.
        std::shared_ptr<StorageBox>& box = m_dicStorageBox[key];
        if (!box) box = std::make_shared<StorageBox>();
        box->ReadFromBinary(r, versionNo);
    }

    counters.strength = r.ReadInt32();                                          // 33
    m_strengthLimit = r.ReadInt32();                                            // 34
    m_info.m_level = r.ReadInt32();                                             // 35
    m_info.m_hpLimit = r.ReadFloat();                                           // 36
    // Pointers let one loop fill separate members; the order must equal the writer's list for rows
    // 37 to 44.
    for (float* v : {&m_info.m_mpLimit, &m_info.m_hpRecovery, &m_info.m_mpRecovery, &m_info.m_attackVal,
                     &m_info.m_defenceVal, &m_will, &m_agility, &m_intellect})
        *v = r.ReadFloat();                                                     // 37-44
    for (float& v : m_master) v = r.ReadFloat();                                // 45
    for (float& v : m_info.m_immune) v = r.ReadFloat();                         // 46
    for (float* v : {&m_info.m_poisonDamage, &m_info.m_poisonResist, &m_info.m_criticalRate, &m_info.m_criticalVal,
                     &m_info.m_dodge})
        *v = r.ReadFloat();                                                     // 47-51
    m_exp = r.ReadInt32();                                                      // 52
    m_hp = r.ReadFloat();                                                       // 53
    m_mp = r.ReadFloat();                                                       // 54
    m_drugState.ReadFromBinary(r, versionNo);                                   // 55

    m_careerLevel = (CareerLevel)savefmt::ReadEnum(r, 0, 5, "career level");    // 56
    m_adventureScore = r.ReadInt32();                                           // 57
    m_coupleID = r.ReadString();                                                // 58
    m_masterID = r.ReadString();                                                // 59
    ReadStrings(r, m_listTitle);                                                // 60
    m_listDropS.clear();                                                        // 61: each id once
    int32_t dropNum = ReadCount(r, savefmt::kString);
    // The first occurrence keeps its position: a, b, a loads as a, b. Each id is searched for from
    // the start, so the cost grows with the square of the list's length.
    for (int32_t i = 0; i < dropNum; ++i) {
        std::string id = r.ReadString();
        if (std::find(m_listDropS.begin(), m_listDropS.end(), id) == m_listDropS.end()) m_listDropS.push_back(id);
    }
    // Missions go back to their pool before the list lets go of them; null entries are passed
    // over.
    for (auto& mo : m_listMissionObject)                                        // 62
        if (mo) mo->Recycle();
    m_listMissionObject.clear();
    const int32_t missionNum = ReadCount(r, MissionObject::kRecordMinBytes);
    for (int32_t i = 0; i < missionNum; ++i) {
        std::shared_ptr<MissionObject> mo = MissionObject::GetOne(nullptr, "");
        // Added before it is read, the reverse of the logs. If the read fails, the mission is
        // already in the list, where the next load's recycling loop finds it, so no catch is
        // needed.
        m_listMissionObject.push_back(mo);
        mo->ReadFromBinary(r, versionNo);
    }
    ReadIntMap(r, m_dicMissionCD, "mission cool-downs");                       // 63
    ReadStrings(r, m_listExecutingPlot);                                        // 64
    ReadIntMap(r, m_dicPlotResult, "plot results");                            // 65
    ReadIntMap(r, m_dicSkillTrainCD, "skill training cool-downs");             // 66
    ReadIntMap(r, m_dicKillNum, "kills");                                      // 67
    ReadStrings(r, m_listMonster);                                              // 68
    ReadStrings(r, m_listDemonArmy);                                            // 69
    m_dicFarmObject.clear();                                                    // 70
    int32_t farmNum = ReadCount(r, savefmt::kFarmObject);
    for (int32_t i = 0; i < farmNum; ++i) {
        auto farm = std::make_shared<FarmObject>();
        farm->ReadFromBinary(r, versionNo);
        // The key comes from the record just read, so the plot must be read before it can be
        // inserted. Two plots with one id fail the load.
        if (!m_dicFarmObject.emplace(farm->m_id, farm).second) Fail("farm plots list \"" + farm->m_id + "\" twice");
    }
    ReadStrings(r, m_listPurchaseID);                                           // 71
    ReadStrings(r, m_listFishID);                                               // 72
    ReadStrings(r, m_listFoodID);                                               // 73
    for (int* v : {&m_harvestTime, &m_workTime, &m_forgeTime, &m_dragonSlayNum, &m_manualShootNum})
        *v = r.ReadInt32();                                                     // 74-78
    for (int& v : m_manualHitNum) v = r.ReadInt32();                            // 79

    m_dicTransferInfo.clear();                                                  // 80
    // The smallest entry is a place id followed by a count of 0, hence the size of a string plus
    // an integer.
    int32_t cityNum = ReadCount(r, savefmt::kStringInt);
    for (int32_t i = 0; i < cityNum; ++i) {
        std::string placeID = r.ReadString();
        int32_t n = ReadCount(r, savefmt::kTransferInfo);
        // The points are created first and filled in place, then moved into the map as a whole, so
        // a place is never present with some of its points unread.
        std::vector<TransferInfo> points((size_t)n);
        for (TransferInfo& t : points) t.ReadFromBinary(r, versionNo);
        if (!m_dicTransferInfo.emplace(placeID, std::move(points)).second)
            Fail("teleport points list the place \"" + placeID + "\" twice");
    }

    m_dayRandomA = r.ReadInt32();                                               // 81
    m_dayRandomB = r.ReadInt32();                                               // 82
    m_curNPC = r.ReadString();                                                  // 83
    ReadStrings(r, m_listTriggerOnce);                                          // 84
    ReadStrings(r, m_listTriggerDayOnce);                                       // 85
    ReadStrings(r, m_listTriggerPlaceOnce);                                     // 86

    std::string placeID = r.ReadString();                                       // 87
    auto place = GlobalCtrl::m_dicPlace.find(placeID);
    // Both an unknown id and a null table entry fail the load, because m_curPlace is taken from
    // the table and would otherwise be null for a loaded career.
    if (place == GlobalCtrl::m_dicPlace.end() || !place->second)
        Fail("the save stands in the place \"" + placeID + "\", which the place table lacks");
    m_curPlace = place->second;
    m_isIndoor = r.ReadBool();                                                  // 88
    m_confirmSleep = r.ReadBool();                                              // 89
    m_confirmBagUse = r.ReadBool();                                             // 90
    m_showBigMapTag = r.ReadBool();                                             // 91
    ReadStrings(r, m_listNewMission);                                           // 92
    ReadStrings(r, m_listVisitedPlace);                                         // 93
    ReadStrings(r, m_listFellow);                                               // 94
    m_moneyScore = r.ReadInt32();                                               // 95
    m_monsterScore = r.ReadInt32();                                             // 96
    m_quickTest = r.ReadBool();                                                 // 97
    m_godTrailNum = r.ReadInt32();                                              // 98
    m_godTrailHP = r.ReadFloat();                                               // 99
    m_godTrailMP = r.ReadFloat();                                               // 100
    m_godTrailAttack = r.ReadFloat();                                           // 101
    m_canyonDefenceNum = r.ReadInt32();                                         // 102
    m_canyonState = r.ReadInt32();                                              // 103
    m_spouseTrailHP = r.ReadFloat();                                            // 104
    m_spouseTrailMP = r.ReadFloat();                                            // 105
    m_spouseTrailAttack = r.ReadFloat();                                        // 106
    // Both rows came in with the same format. In older files the hero position follows directly,
    // so reading the flags anyway would eat into it and misplace everything after.
    m_hasGetEquip = versionNo > 202210019 ? r.ReadBool() : false;               // 107
    m_hasGetLevel = versionNo > 202210019 ? r.ReadBool() : false;               // 108

    // Position and facing are kept in temporaries; this method does not move the hero itself.
    m_tmpPos = savefmt::ReadVector3(r, "hero position");                        // 109
    m_tmpForward = savefmt::ReadVector3(r, "hero facing");                      // 110
    Vector3 cameraForward = savefmt::ReadVector3(r, "camera facing");          // 111
    float cameraDis = r.ReadFloat();                                            // 112
    // Tested before the clamp below, because comparisons with NaN are false and std::clamp would
    // hand it through unchanged.
    if (!std::isfinite(cameraDis)) Fail("bad camera distance");
    // The squared length must exceed 1e-8, a length of 0.0001, since a zero vector gives no
    // direction to look in. The stored forward (0, 0, 1) passes with 1. Without a focus, or with
    // too short a vector, the camera keeps its rotation and the load goes on.
    if (CameraCtrl::m_focus && cameraForward.SqrMagnitude() > 1e-8f)
        CameraCtrl::m_focus->SetRotation(engine::Quaternion::LookRotation(cameraForward));
    // A finite distance outside the limits is pulled to the nearest one, not treated as damage.
    CameraCtrl::m_cameraDis = std::clamp(cameraDis, CameraCtrl::kMinDis, CameraCtrl::kMaxDis);

    m_isPlus = versionNo > 202210279 ? r.ReadBool() : false;                    // 113
    m_isInvalid = versionNo > 202210299 ? r.ReadBool() : false;                 // 114
    // The three reward rows appeared together and share this flag. The test includes the boundary
    // version itself, unlike the strict comparisons around it. Older files get 3, 0 and 15.
    bool rewards = versionNo >= 202211230;
    m_realDay = rewards ? r.ReadInt32() : 3;                                    // 115
    m_curRealDate = rewards ? r.ReadInt32() : 0;                                // 116
    m_adsRewardNum = rewards ? r.ReadInt32() : 15;                              // 117
    // Falls back to the reward number set one line above, so the two must stay in this order. A
    // file with reward rows but not this one, holding 7, gets 7 here; a file older than both gets
    // 15.
    m_vedioClose = versionNo > 202211259 ? r.ReadInt32() : m_adsRewardNum;      // 118
    if (versionNo > 202301309) {                                                // 119, 120
        ReadFloats(r, m_listRandomVal);
        ReadFloats(r, m_listRandomVal2);
    } else {
        // Older files have neither list; clearing them keeps the previous career's values from
        // living on.
        m_listRandomVal.clear();
        m_listRandomVal2.clear();
    }
    // Called for every version with no gate at this level; the version is passed on for the callee
    // to use. Its data was cleared at the top of this method.
    SMAddition::ReadFromBinary(r, versionNo);                                   // 121
    // Being static, the state outlives a career, so an older file has to set it to false
    // explicitly.
    UI_LogUI::m_state = versionNo > 202303159 ? r.ReadBool() : false;          // 122
    m_jumpChestUI = versionNo > 202309109 ? r.ReadBool() : false;               // 123
    // The flag and the record are gated as a pair, and the record is read even when the flag says
    // there is no pet, just as it was written.
    if (versionNo > 202402199) {                                                // 124, 125
        m_hasPet = r.ReadBool();
        m_petInfo.ReadFromBinary(r, versionNo);
    } else {
        m_hasPet = false;
    }
}
