/*
 * Overwrites the game's static state with values computed from a seed, so the same seed over the
 * same content gives the same career. Fill is the entry point: it sets g_slots, which the slot
 * helpers read, then fills Player, the storage boxes, SMAddition, the diary UI state, NPCs and
 * triggers. Ids and Piece draw on the loaded content tables, while Numbered makes ids up from a
 * prefix. Pieces and stacks come from pools, so the helpers recycle what a slot holds and clear it
 * before asking for a new one.
 */
#pragma once
// A late-game career over the built content: every bag full, many storage boxes, a long
// diary, long lists and maps, every NPC with favour, purchases and (every other one) a
// weapon, fired triggers, summon upgrades and a pet. Values are varied so that a field
// read into the wrong place shows. Shared by the save tests and the save benchmark.
#include <string>
#include <vector>

#include "game/player/PetInfo.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/GameLog.h"
#include "game/player/Player.h"
#include "game/player/SMAddition.h"
#include "game/player/StorageBox.h"
#include "game/screens/menus/UI_LogUI.h"
#include "game/story/GameTrigger.h"

namespace lategame {

// Ids come in the dictionary's own iteration order, which decides what a given seed picks. An
// empty table gives an empty list, and callers must check for that before taking a remainder by
// its size.
template <typename T>
std::vector<std::string> Ids(const Dic<T>& dic) {
    std::vector<std::string> ids;
    for (const auto& [id, def] : dic) ids.push_back(id);
    return ids;
}

// The n-th piece of a type, cycling over the table, with wear, enhancement and a charm.
inline EquipmentObject* Piece(EquipType type, int n) {
    // The whole table is scanned again on each call to collect the candidates of this type.
    std::vector<std::shared_ptr<Equipment>> fit;
    for (const auto& [id, e] : GlobalCtrl::m_dicEquipment)
        if (e->m_type == type) fit.push_back(e);
    // Guards the remainder below against dividing by zero; the caller's slot then stays empty.
    if (fit.empty()) return nullptr;
    // With five candidates, n = 7 takes index 2. Callers should pass n of zero or more, since the
    // remainders below would turn negative otherwise.
    EquipmentObject* eo = EquipmentObject::GetOne(fit[(size_t)n % fit.size()]);
    // The differing divisors keep the fields out of step with one another. For n = 12 the piece
    // gets element 2, wear 42, enhancement 1, 3 extra attack, charm 3, summon HP 12 and an extra
    // limit of 0.
    eo->m_battleAttribute = (BattleAttribute)(n % 5);
    eo->m_useNum = 3.5f * (float)n;
    eo->m_enhanceNum = n % 11;
    // Added to the attack the piece came with, not put in its place, so pieces of different
    // definitions still differ.
    eo->m_attackVal += 0.25f * (float)n;
    eo->m_magic = (EquipMagic)(n % 9);
    eo->m_summonHP = (float)n;
    eo->m_durabilityNotify[0] = n % 2 == 0;
    eo->m_additionEnhanceLimit = n % 3;
    return eo;
}

// How many slots of every bag and box page Fill uses.
inline size_t g_slots = 25;

// Visits all slots, not just the first g_slots, so pieces left from an earlier and larger fill are
// recycled and their slots end up null.
template <typename Slots>
void FillPieces(Slots& slots, EquipType type, int seed) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]) slots[i]->Recycle();
        // Cleared before Piece runs, because the pool passes over a recycled piece that a slot
        // still holds. Once cleared, this piece can be handed out again.
        slots[i] = nullptr;
        if (i < g_slots) slots[i] = Piece(type, seed + (int)i);
    }
}

template <typename Slots>
void FillStrings(Slots& slots, const std::vector<std::string>& ids, int seed) {
    // Wraps round the id list: with ten ids and seed 2, slot 9 gets index 1. Slots from g_slots on
    // are set to the empty string, as are all of them when there are no ids.
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = ids.empty() || i >= g_slots ? "" : ids[(seed + i) % ids.size()];
}

template <typename Slots>
void FillStacks(Slots& slots, const std::vector<std::string>& ids, int seed) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]) slots[i]->Recycle();
        slots[i] = nullptr;
        // The stack size runs from 1 to 99 and is never zero: a seed of 98 gives 99 in slot 0 and
        // 1 in slot 1.
        if (i < g_slots) slots[i] = ids.empty() ? nullptr : BagItem::GetOne(ids[(seed + i) % ids.size()], 1 + (int)((seed + i) % 99));
    }
}

// The four equipment pages start from neighbouring seeds, so the same slot in two pages gets a
// different wear and enhancement.
inline void FillBox(StorageBox& box, int seed) {
    FillPieces(box.m_bagWeapon, EquipType::Weapon, seed);
    FillPieces(box.m_bagArmor, EquipType::Armor, seed + 1);
    FillPieces(box.m_bagShoes, EquipType::Shoes, seed + 2);
    FillPieces(box.m_bagRings, EquipType::Rings, seed + 3);
    FillStrings(box.m_bagEnhanceMaterial, Ids(GlobalCtrl::m_dicEnhanceMaterial), seed);
    FillStrings(box.m_bagDrug, Ids(GlobalCtrl::m_dicDrug), seed);
    FillStacks(box.m_bagSpecialItem, Ids(GlobalCtrl::m_dicSpecialItem), seed);
}

// Here seed is the first number: prefix EQ with n = 3 and seed 3000 gives EQ3000, EQ3001 and
// EQ3002. Nothing checks that such ids exist in the content tables.
inline std::vector<std::string> Numbered(const char* prefix, int n, int seed) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(seed + i));
    return out;
}

// Over a new game already set up (Player::Init and SetDifficulty). `slots` of each bag
// and box page are used (all 25 by default), and the diary has four entries per slot.
inline void Fill(int seed, int boxNum = 8, int slots = 25) {
    // Has to come before any bag is filled, since the helpers take their limit from it.
    g_slots = (size_t)slots;
    Player::m_day = 400 + seed;
    Player::m_costTime = 123456.75 + seed;
    Player::m_gameState = 1;
    // This flag and the next follow different remainders, so seeds 1 to 4 cover all four
    // combinations: both, neither, cheat only, invalid only.
    Player::m_isCheat = seed % 2 == 1;
    Player::m_isInvalid = seed % 3 == 1;
    Player::SetMoney(8000000 + seed);
    Player::SetMagicStone(90000 + seed);
    Player::SetStrength(150 + seed);
    Player::SetLife(5 + seed);
    // Entries go back before the list is cleared, as clearing it drops the pointers needed to
    // recycle them.
    for (GameLog* log : Player::m_listLog) log->Recycle();
    Player::m_listLog.clear();
    for (int i = 0; i < 4 * slots; ++i) {
        GameLog* log = GameLog::GetOne();
        log->m_day = i;
        // Month and day wrap separately, at 12 and 30, so entry 13 is dated month 2, day 14.
        log->m_date = "600年" + std::to_string(1 + i % 12) + "月" + std::to_string(1 + i % 30) + "日";
        log->m_description = "获得了物品" + std::to_string(seed * 1000 + i);
        Player::m_listLog.push_back(log);
    }
    // Rings appear twice because the last two worn slots both take one; the step of 7 in n below
    // gives those two different values.
    const EquipType worn[5] = {EquipType::Weapon, EquipType::Armor, EquipType::Shoes, EquipType::Rings, EquipType::Rings};
    for (int i = 0; i < 5; ++i) {
        if (Player::m_wearingEquip[i]) Player::m_wearingEquip[i]->Recycle();
        Player::m_wearingEquip[i] = nullptr;
        Player::m_wearingEquip[i] = Piece(worn[i], seed + 7 * i);
    }
    std::vector<std::string> skills = Ids(GlobalCtrl::m_dicSkill);
    for (int i = 0; i < 6; ++i) Player::m_wearingSkill[i] = skills.empty() ? "" : skills[(seed + i) % skills.size()];
    FillPieces(Player::m_bagWeapon, EquipType::Weapon, seed);
    FillPieces(Player::m_bagArmor, EquipType::Armor, seed);
    FillPieces(Player::m_bagShoes, EquipType::Shoes, seed);
    FillPieces(Player::m_bagRings, EquipType::Rings, seed);
    FillStrings(Player::m_bagEnhanceMaterial, Ids(GlobalCtrl::m_dicEnhanceMaterial), seed);
    FillStrings(Player::m_bagDrug, Ids(GlobalCtrl::m_dicDrug), seed);
    FillStacks(Player::m_bagSpecialItem, Ids(GlobalCtrl::m_dicSpecialItem), seed);
    FillStrings(Player::m_bagSkill, skills, seed);
    Player::m_dicSkillExp.clear();
    for (size_t i = 0; i < skills.size(); ++i) Player::m_dicSkillExp[skills[i]] = (int)(i * 37 + seed);
    // Keys run from 101 up, to 108 by default. Boxes that already exist are refilled in place, and
    // any beyond boxNum are left as they were.
    for (int b = 0; b < boxNum; ++b) {
        auto& box = Player::m_dicStorageBox[std::to_string(101 + b)];
        // Indexing with a new key inserts a null pointer, so the box must be made before FillBox
        // dereferences it.
        if (!box) box = std::make_shared<StorageBox>();
        FillBox(*box, seed + 11 * b);
    }
    Player::m_strengthLimit = 160 + seed;
    Player::m_info.m_level = 60 + seed % 40;
    // The limits are above the current HP and MP set further down, 4000.5 and 2000.25, so those
    // are valid amounts.
    Player::m_info.m_hpLimit = 5000.5;
    Player::m_info.m_mpLimit = 3000.25f;
    Player::m_info.m_attackVal = 321.5f + (float)seed;
    Player::m_will = 77;
    Player::m_agility = 88;
    Player::m_intellect = 99;
    // Multiples of 10.5 and, below, of 3.25 are exact in binary floating point, so a test can
    // compare them for equality after a round trip.
    for (int i = 0; i < 5; ++i) Player::m_master[i] = 10.5f * (float)(i + 1);
    for (int i = 0; i < 5; ++i) Player::m_info.m_immune[i] = 3.25f * (float)(i + 1);
    Player::m_exp = 4242;
    Player::SetHP(4000.5f);
    Player::SetMP(2000.25f);
    Player::m_drugState.m_attackVal = 0.5f;
    Player::m_drugState.m_attackLeftTime = 30;
    Player::m_careerLevel = CareerLevel::A;
    Player::m_adventureScore = 999;
    Player::m_coupleID = "NPC1003";
    Player::m_masterID = "NPC1004";
    Player::m_listTitle = {"GT1001", "GT1002", "GT1011"};
    Player::m_listDropS = Numbered("EQ", 12, 3000);
    // Assigning by key would leave older entries in place, so the maps are emptied first to fix
    // their size.
    Player::m_dicMissionCD.clear();
    Player::m_dicPlotResult.clear();
    Player::m_dicSkillTrainCD.clear();
    Player::m_dicKillNum.clear();
    for (int i = 0; i < 20; ++i) {
        Player::m_dicMissionCD["MI" + std::to_string(1000 + i)] = i + 1;
        Player::m_dicPlotResult["PL" + std::to_string(1000 + i)] = i % 3;
        Player::m_dicSkillTrainCD["SK" + std::to_string(1000 + i)] = i + 2;
    }
    // Uses the same 80 ids, MO1000 to MO1079, as m_listMonster below.
    for (int i = 0; i < 80; ++i) Player::m_dicKillNum["MO" + std::to_string(1000 + i)] = i * 3 + seed;
    Player::m_listExecutingPlot = Numbered("PL", 5, 2000);
    Player::m_listMonster = Numbered("MO", 80, 1000);
    Player::m_listDemonArmy = Numbered("MO", 10, 1100);
    Player::m_listPurchaseID = {"IC1001", "IC1002"};
    Player::m_listFishID = Numbered("SI", 15, 1030);
    Player::m_listFoodID = Numbered("SI", 15, 1060);
    Player::m_harvestTime = 11;
    Player::m_workTime = 12;
    Player::m_forgeTime = 13;
    Player::m_dragonSlayNum = 14;
    Player::m_manualShootNum = 15;
    Player::m_manualHitNum[0] = 16;
    Player::m_manualHitNum[1] = 17;
    Player::m_manualHitNum[2] = 18;
    Player::m_dicTransferInfo.clear();
    for (const char* city : {"GP1001", "GP1002"}) {
        auto& points = Player::m_dicTransferInfo[city];
        // The coordinates change with i in x and z only; point 4 is at 6, 0.5, -8.
        for (int i = 0; i < 5; ++i) points.push_back(TransferInfo{"传送点" + std::to_string(i), {1.5f * i, 0.5f, -2.0f * i}});
    }
    Player::m_dayRandomA = 7;
    Player::m_dayRandomB = 77;
    Player::m_curNPC = "NPC1002";
    Player::m_listTriggerOnce = {"TR1001", "TR1002"};
    Player::m_listTriggerDayOnce = {"TR1003"};
    Player::m_listTriggerPlaceOnce = {"TR1004"};
    Player::m_confirmSleep = false;
    Player::m_confirmBagUse = seed % 2 == 0;
    Player::m_showBigMapTag = false;
    Player::m_listNewMission = {"MI1001"};
    Player::m_listVisitedPlace = Numbered("GP", 10, 1001);
    Player::m_listFellow = {"NPC1005", "NPC1006"};
    Player::m_moneyScore = 123456;
    Player::m_monsterScore = 654321;
    Player::m_quickTest = seed % 2 == 0;
    Player::m_godTrailNum = 3;
    Player::m_godTrailHP = 30.5f;
    Player::m_godTrailMP = 20.5f;
    Player::m_godTrailAttack = 2.5f;
    Player::m_canyonDefenceNum = 4;
    Player::m_canyonState = 1;
    Player::m_spouseTrailHP = 11.5f;
    Player::m_spouseTrailMP = 12.5f;
    Player::m_spouseTrailAttack = 1.5f;
    Player::m_hasGetEquip = true;
    Player::m_hasGetLevel = seed % 2 == 1;
    Player::m_realDay = 21;
    Player::m_curRealDate = 20240220;
    Player::m_adsRewardNum = 40 + seed;
    Player::m_vedioClose = 50 + seed;
    Player::m_listRandomVal.clear();
    Player::m_listRandomVal2.clear();
    for (int i = 0; i < 100; ++i) {
        // As 101 is prime, stepping by 37 or 53 repeats no value within the 100 entries. Values
        // lie between 0 and 1 inclusive: with seed 0, entry 3 is 111 % 101, or 0.10.
        Player::m_listRandomVal.push_back((float)((i * 37 + seed) % 101) / 100.0f);
        Player::m_listRandomVal2.push_back((float)((i * 53 + seed) % 101) / 100.0f);
    }
    SMAddition::m_deathAttackNum = 1;
    SMAddition::m_deathAttack = 100;
    SMAddition::m_earthHPNum = 2;
    SMAddition::m_earthHP = 1600;
    SMAddition::m_iceHPNum = 3;
    SMAddition::m_iceHP = 2400;
    UI_LogUI::m_state = seed % 2 == 0;
    Player::m_jumpChestUI = true;
    Player::m_hasPet = true;
    Player::m_petInfo.m_battleAttribute = BattleAttribute::Fire;
    Player::m_petInfo.m_attackVal = 75.5f;
    Player::m_petInfo.m_poisonDamage = 1;
    Player::m_petInfo.m_criticalRate = 6;
    Player::m_petInfo.m_criticalVal = 1.75f;
    Player::m_petInfo.m_upgradePoint = 4;
    Player::m_petInfo.m_enhanceNum = 9;

    // Counts from 1 in the table's order, so the first NPC is hidden and armed, the second shown
    // and unarmed, and so on.
    int n = 0;
    for (auto& [id, npc] : GlobalCtrl::m_dicNPC) {
        ++n;
        npc->m_showPossibilityRuntime = 10 + n;
        npc->m_isShow = n % 2 == 0;
        npc->m_posID = "Pos" + std::to_string(n);
        npc->m_favor = n % 101;
        // Favour and disfavour both stay within 0 to 100 but drift apart: NPC 40 gets 40 and 19.
        npc->m_disfavor = (3 * n) % 101;
        npc->m_talkNum = n % 4;
        npc->m_sendGiftNum = n % 3;
        npc->m_specialInteractNum = n % 2;
        npc->m_askForSkillNum = 1;
        npc->m_askForSkillTotalNum = n;
        npc->m_interactNum = 10 * n;
        npc->m_dicSelNum.clear();
        for (int i = 0; i < 5; ++i) npc->m_dicSelNum["DR" + std::to_string(1001 + i)] = i + n;
        if (npc->m_weapon) npc->m_weapon->Recycle();
        // Cleared before Piece for the same reason as the bag slots, so the old weapon is free for
        // reuse.
        npc->m_weapon = nullptr;
        npc->m_weapon = n % 2 ? Piece(EquipType::Weapon, n) : nullptr;
    }
    int t = 0;
    // The increment comes first, so with seed 2 the triggers get 4, 6, 8 and so on; no two share a
    // value.
    for (auto& [id, trigger] : GlobalCtrl::m_dicTrigger) trigger->m_triggerNum = ++t * 2 + seed;
}

}  // namespace lategame
