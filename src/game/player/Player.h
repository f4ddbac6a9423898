#pragma once
// The player model of one career run: identity, career, difficulty, base statistics, bags,
// worn equipment and skills, records, calendar and story state. Every field is static and
// every subsystem reads and writes it directly. Effective values (attack, defence, limits,
// ...) are computed on every call from the base values, worn equipment, titles and buffs.
// Money, magic stones, strength and lives live in the stored preferences.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Binary.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "game/player/PetInfo.h"
#include "game/content/NPCInfo.h"
#include "game/core/Enums.h"
#include "game/player/DrugState.h"
#include "game/player/SkillState.h"
#include "game/player/TransferInfo.h"

class EquipmentObject;
class BagItem;
class StorageBox;
class GameLog;
class MissionObject;
class FarmObject;
class GamePlace;
class PlayerCtrl;
class PetCtrl;

class Player {
public:
    static constexpr int kBagSlotNum = 25;
    // Current HP and MP are held minus these offsets.
    static constexpr float kHPOffset = 256;
    static constexpr float kMPOffset = 128;
    static constexpr int kMoneyMax = 10000000;
    static constexpr int kMagicStoneMax = 1000000;
    static constexpr int kAdventureScoreMax = 1000000;

    template <typename T>
    using Bag = std::array<T, kBagSlotNum>;
    template <typename T>
    using Map = engine::OrderedMap<std::string, T>;

    // ---- the model, in declaration order ----
    static std::string m_playerName;
    static NPCGender m_gender;
    static NPCRace m_race;
    static GameDifficulty m_difficulty;
    static bool m_isPlus;
    static float m_difficultFactor[2];        // monster HP, NPC HP and attack
    static float m_difficultAttackFactor[2];  // ordinary monsters, bosses
    static PlayerCareer m_career;
    static int m_gameState;  // 0 playing, 1 cleared, 2 failed
    static int m_day;
    static double m_costTime;
    static std::vector<GameLog*> m_listLog;  // the diary, oldest first
    static bool m_isCheat;
    static bool m_isInvalid;
    static std::array<EquipmentObject*, 5> m_wearingEquip;  // weapon, armour, shoes, two rings
    static std::array<std::string, 6> m_wearingSkill;
    static Bag<EquipmentObject*> m_bagWeapon;
    static Bag<EquipmentObject*> m_bagArmor;
    static Bag<EquipmentObject*> m_bagShoes;
    static Bag<EquipmentObject*> m_bagRings;
    static Bag<std::string> m_bagEnhanceMaterial;
    static Bag<std::string> m_bagDrug;
    static Bag<BagItem*> m_bagSpecialItem;
    static Bag<std::string> m_bagSkill;
    static Map<int> m_dicSkillExp;
    static Map<std::shared_ptr<StorageBox>> m_dicStorageBox;
    static int m_strengthLimit;
    static NPCInfo m_info;
    static float m_will;
    static float m_agility;
    static float m_intellect;
    static float m_master[5];
    static int m_exp;
    static float m_hp;  // offset form
    static float m_mp;  // offset form
    static DrugState m_drugState;
    static SkillState m_skillState;
    static CareerLevel m_careerLevel;
    static int m_adventureScore;
    static std::string m_coupleID;
    static std::string m_masterID;
    static std::vector<std::string> m_listTitle;
    static std::vector<std::string> m_listDropS;
    static std::vector<std::shared_ptr<MissionObject>> m_listMissionObject;
    static Map<int> m_dicMissionCD;
    static std::vector<std::string> m_listExecutingPlot;
    static Map<int> m_dicPlotResult;
    static Map<int> m_dicSkillTrainCD;
    static Map<int> m_dicKillNum;
    static std::vector<std::string> m_listMonster;
    static std::vector<std::string> m_listDemonArmy;
    static Map<std::shared_ptr<FarmObject>> m_dicFarmObject;
    static std::vector<std::string> m_listPurchaseID;
    static std::vector<std::string> m_listFishID;
    static std::vector<std::string> m_listFoodID;
    static int m_harvestTime;
    static int m_workTime;
    static int m_forgeTime;
    static int m_dragonSlayNum;
    static int m_manualShootNum;
    static int m_manualHitNum[3];
    static Map<std::vector<TransferInfo>> m_dicTransferInfo;
    static int m_dayRandomA;
    static int m_dayRandomB;
    static std::vector<std::string> m_listTriggerOnce;
    static std::vector<std::string> m_listTriggerDayOnce;
    static std::vector<std::string> m_listTriggerPlaceOnce;
    static std::string m_curNPC;
    static std::shared_ptr<GamePlace> m_curPlace;
    static bool m_isIndoor;
    static bool m_confirmSleep;
    static bool m_confirmBagUse;
    static bool m_showBigMapTag;
    static std::vector<std::string> m_listNewMission;
    static std::vector<std::string> m_listVisitedPlace;
    static std::vector<std::string> m_listFellow;
    static int m_moneyScore;
    static int m_monsterScore;
    static bool m_quickTest;
    static int m_realDay;
    static int m_curRealDate;
    static int m_adsRewardNum;
    static int m_vedioClose;
    static std::vector<float> m_listRandomVal;   // pre-rolled draws in [0, 1], saved
    static std::vector<float> m_listRandomVal2;
    static bool m_jumpChestUI;
    static int m_godTrailNum;
    static float m_godTrailHP;
    static float m_godTrailMP;
    static float m_godTrailAttack;
    static int m_canyonDefenceNum;
    static int m_canyonState;
    static float m_spouseTrailHP;
    static float m_spouseTrailMP;
    static float m_spouseTrailAttack;
    static bool m_hasPet;
    static PetInfo m_petInfo;
    static engine::Weak<PlayerCtrl> m_playerCtrl;
    static engine::Weak<PetCtrl> m_petCtrl;
    static engine::Vector3 m_tmpPos;
    static engine::Vector3 m_tmpForward;
    static bool m_isAutoGoing;
    static bool m_isDying;
    static int m_dyingCount;
    static int m_enchantAttackNum;
    static int m_enchantDefenceNum;
    static bool m_hasCritical;
    static bool m_hasDodge;
    static int m_adsBuff;
    static bool m_hasGetEquip;
    static bool m_hasGetLevel;

    // ---- new game (Player.cpp) ----
    static void Init(PlayerCareer career);
    static void SetDifficulty(GameDifficulty difficulty, bool isPlus);
    // The developer start selected by the hero's name (see UnlockNames).
    static void Test();
    static void ClearRuntimeData();
    // Per-place reset, run by place loading.
    static void Clear();
    static void SetMoney(int value);
    static void SetMagicStone(int value);
    static void SetStrength(int value);
    static void SetLife(int value);
    static void SetHP(float value) { m_hp = value - kHPOffset; }
    static void SetMP(float value) { m_mp = value - kMPOffset; }
    // "Image/PlayerCG/" + the career's English name.
    static std::string GetSpritePath(PlayerCareer career);
    static std::string GetDifficultyStr(GameDifficulty difficulty, bool isCondition, bool isPlus);
    static std::string GetCareerStr(PlayerCareer career, bool forceChinese);
    static std::string GetCareerDescription(PlayerCareer career);
    static std::string GetCareerDescriptionAuto();
    static std::string GetCareerDescriptionManual();
    // A JSON text of the model's identity, counters, statistics, worn gear and bags.
    static std::string DumpJson();

    // ---- the player section of the career file (saves/PlayerSave.cpp) ----
    // isCity false stores the hero at home ("GP1001", indoors, the home position).
    static void WriteToBinary(engine::BinaryWriter& writer, bool isCity);
    // Throws on a damaged section. The four stored counters it holds wait in
    // SaveLoadManager::m_readCounters until the whole file has been read.
    static void ReadFromBinary(engine::BinaryReader& reader, int versionNo);

    // ---- bags and boxes (PlayerBag.cpp) ----
    static int AddItemToBag(const std::string& itemID, bool isAds);
    static void GetItem(const std::string& itemID, bool isAds);
    static void DeleteItemFromBag(const std::string& itemID, int itemNum);
    // Takes `itemNum` of the item from the bags across every slot and stack (what a handed-in
    // mission delivers, as counted by GetItemNum); returns how many were taken.
    static int TakeItemsFromBag(const std::string& itemID, int itemNum);
    // Shows no tip of its own: a caller whose piece is refused says so (EquipBagFullTip).
    static bool AddEquipmentObjectToBag(EquipmentObject* equipObject);
    static void EquipBagFullTip(EquipType type);
    static void RemoveEquipmentObjectFromBag(EquipmentObject* equipObject);
    static bool CheckBagID(std::string& id);
    static int GetFellowLevelLimit();
    static int GetPetEnhanceLimit();
    // How many of the item the hero's bags hold: a piece, material or potion counts one,
    // a stack its count.
    static int GetItemNum(const std::string& itemID);
    // Whether a bag, worn slot, storage box or NPC still holds the piece or stack.
    static bool IsEquipmentHeld(const EquipmentObject* equipObject);
    static bool IsBagItemHeld(const BagItem* item);
    // Every piece or stack those holders hold, once per holding slot.
    static void ForEachHeldEquipment(const std::function<void(EquipmentObject*)>& visit);
    static void ForEachHeldBagItem(const std::function<void(BagItem*)>& visit);

    // ---- calendar, daily tick, random queues (PlayerCalendar.cpp) ----
    static int GetCurrentYear();
    static int GetCurrentMonth();
    static int GetCurrentDay();
    static GameSeason GetCurrentSeason();
    static std::string GetCurrentSeason(bool forceChinese);
    static std::string GetCurrentDate();
    static std::string GetCurrentDate(int curDay);
    static bool IsZarnDay();
    static bool IsShoppingDay();
    static bool IsFriendshipDay();
    static bool IsLuckyDay();
    static bool IsMagicStoneDay();
    static std::string GetCurrentFestival();
    static void UpdateOneDay();
    static bool CheckMissionComplete();
    static void QuitToStartMenu(bool isCity);
    static bool CheckRevive();
    // minimum + v * maximum, truncated, from the first queue: `maximum` is a width.
    static int GetRandomVal(int minimum, int maximum);
    // v * maximum, truncated, from the second queue.
    static int GetRandomVal(int maximum);
    // Seeds the generator that refills the queues (kept apart from the engine's). Without
    // a seed it takes one from the engine generator at its first refill.
    static void SeedRandomQueues(uint64_t seed);

    // ---- attributes and regeneration (PlayerAttributes.cpp) ----
    static void Update();
    static float GetHP() { return m_hp + kHPOffset; }
    static float GetMP() { return m_mp + kMPOffset; }
    static void AddHP(float val) { m_hp += val; }
    static void AddMP(float val) { m_mp += val; }
    static void SufferPoisonDamage(float poisonDamage);
    static float StealLife();
    static float GetHPLimit(bool addAll);
    static float GetMPLimit(bool addAll);
    static float GetHPRecovery(bool addAll, bool ignoreSkillDrug);
    static float GetMPRecovery(bool addAll);
    static float GetWill(bool addAll);
    static float GetAgility(bool addAll);
    static float GetIntellect(bool addAll);
    static float GetMaster(int index, bool addAll);
    static float GetImmune(int index, bool addAll);
    static BattleAttribute GetBattleAttribute();
    static float GetAttackDis();
    static float GetAttackVal(bool addAll, bool& isCritical, bool isShow, bool ignoreSkillDrug,
                              bool considerSummonerFactor);
    static float GetDefenceVal(bool addAll, bool ignoreSkillDrug, bool considerMagic);
    static float GetCriticalRate(bool addAll);
    static float GetCriticalVal(bool addAll);
    static float GetDodge(bool addAll);
    static float GetPoisonDamage(bool addAll);
    static float GetPoisonResist(bool addAll);
    static float GetMoveSpeed(bool addAll);
    static float GetWalkSpeed();
    static float GetSummonHP();
    static float GetSummonerFactor();
    static float GetAdditionalMoneyFactor();
    static float GetAdditionalExpFactor();
    static float GetAdditionalMPConvertRate();
    static int GetDropFactor();
    static float GetDirectDamage();
    static void GetEquipSkillFactor(const std::string& skillID, float& factorA, float& factorB, float& factorC);
    static float GetEquipSkillCD(const std::string& skillID);
    static bool IsWeaponRot();
    static bool IsWeaponDamage();
    static bool IsDragonSlayer();
    static bool IsSuperArcher();
    static int GetSkillLevel(const std::string& skillID);
    static bool HasTitle(const char* titleID);

    // ---- counters and progress (PlayerCounters.cpp) ----
    static int GetMoney();
    static int GetMagicStone();
    static int GetStrength();
    static int GetLife();
    static int AddMoney(int money);
    static int AddMagicStone(int stone);
    static void AddLife(int val);
    static int AddStrength(int val, int errorType);
    static bool CheckEnoughMoney(int price);
    static bool CheckEnoughMagicStone(int val);
    static bool CheckEnoughStrength(int strength);
    static int AddExp(int val);
    static bool AddAdventureScore(int val);
    static void AddSkillExp(const std::string& skillID, int val);
};
