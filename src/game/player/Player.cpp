/*
 * Keeps the one hero's state in static members and builds a new hero in two steps. Init empties
 * the bags, worn slots, logs and progress and hands out the career's first gear. SetDifficulty
 * comes after it, because it reads m_career and m_playerName to set the stats, and for certain
 * configured names it also runs Test. Money, magic stones, strength and life are written to
 * engine::Prefs instead of members. The remaining functions turn a career or difficulty into a
 * path or display text and choose the music from m_curPlace.
 */
#include "game/player/Player.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "game/content/Drug.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/GameValue.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/GameLog.h"
#include "game/player/SMAddition.h"
#include "game/player/StorageBox.h"
#include "game/player/UnlockNames.h"

// These definitions stand above the Statics::Keep call because initialisation within one source
// file runs from top to bottom. A static added here also has to be named in that call, or a test
// case can see the value the previous one left.
std::string Player::m_playerName;
NPCGender Player::m_gender = NPCGender::Male;
NPCRace Player::m_race = NPCRace::Human;
GameDifficulty Player::m_difficulty = GameDifficulty::Normal;
bool Player::m_isPlus = false;
// Both pairs are overwritten by SetDifficulty from one row of GameValue::m_difficultyFactor; 1
// leaves a multiplied value unchanged until then.
float Player::m_difficultFactor[2] = {1, 1};
float Player::m_difficultAttackFactor[2] = {1, 1};
PlayerCareer Player::m_career = PlayerCareer::Warrior;
int Player::m_gameState = 0;
int Player::m_day = 0;
double Player::m_costTime = 0;
std::vector<GameLog*> Player::m_listLog;
bool Player::m_isCheat = false;
bool Player::m_isInvalid = false;
// Slot 0 holds the weapon and slot 1 the armor. The pointers come from EquipmentObject and have to
// be recycled before a slot is overwritten, as Init does.
std::array<EquipmentObject*, 5> Player::m_wearingEquip{};
std::array<std::string, 6> Player::m_wearingSkill;
// Every bag has a fixed number of slots and may have gaps: a null pointer marks a free slot in the
// object bags, an empty string in the bags of ids. Code that fills a bag looks for a free slot
// instead of appending.
Player::Bag<EquipmentObject*> Player::m_bagWeapon{};
Player::Bag<EquipmentObject*> Player::m_bagArmor{};
Player::Bag<EquipmentObject*> Player::m_bagShoes{};
Player::Bag<EquipmentObject*> Player::m_bagRings{};
Player::Bag<std::string> Player::m_bagEnhanceMaterial;
Player::Bag<std::string> Player::m_bagDrug;
Player::Bag<BagItem*> Player::m_bagSpecialItem{};
Player::Bag<std::string> Player::m_bagSkill;
Player::Map<int> Player::m_dicSkillExp;
Player::Map<std::shared_ptr<StorageBox>> Player::m_dicStorageBox;
int Player::m_strengthLimit = 100;
// Init leaves m_info, the three attributes and the masteries alone; SetDifficulty gives them their
// starting values.
NPCInfo Player::m_info;
float Player::m_will = 1;
float Player::m_agility = 1;
float Player::m_intellect = 1;
float Player::m_master[5] = {};
int Player::m_exp = 0;
float Player::m_hp = 0;
float Player::m_mp = 0;
DrugState Player::m_drugState;
SkillState Player::m_skillState;
CareerLevel Player::m_careerLevel = CareerLevel::E;
int Player::m_adventureScore = 0;
std::string Player::m_coupleID;
std::string Player::m_masterID;
std::vector<std::string> Player::m_listTitle;
std::vector<std::string> Player::m_listDropS;
std::vector<std::shared_ptr<MissionObject>> Player::m_listMissionObject;
Player::Map<int> Player::m_dicMissionCD;
std::vector<std::string> Player::m_listExecutingPlot;
Player::Map<int> Player::m_dicPlotResult;
Player::Map<int> Player::m_dicSkillTrainCD;
Player::Map<int> Player::m_dicKillNum;
std::vector<std::string> Player::m_listMonster;
std::vector<std::string> Player::m_listDemonArmy;
Player::Map<std::shared_ptr<FarmObject>> Player::m_dicFarmObject;
std::vector<std::string> Player::m_listPurchaseID;
std::vector<std::string> Player::m_listFishID;
std::vector<std::string> Player::m_listFoodID;
int Player::m_harvestTime = 0;
int Player::m_workTime = 0;
int Player::m_forgeTime = 0;
int Player::m_dragonSlayNum = 0;
int Player::m_manualShootNum = 0;
int Player::m_manualHitNum[3] = {};
Player::Map<std::vector<TransferInfo>> Player::m_dicTransferInfo;
int Player::m_dayRandomA = 0;
int Player::m_dayRandomB = 0;
std::vector<std::string> Player::m_listTriggerOnce;
std::vector<std::string> Player::m_listTriggerDayOnce;
std::vector<std::string> Player::m_listTriggerPlaceOnce;
std::string Player::m_curNPC;
// Null until a place is set, and again after Init, so readers test it before use.
std::shared_ptr<GamePlace> Player::m_curPlace;
bool Player::m_isIndoor = true;
bool Player::m_confirmSleep = true;
bool Player::m_confirmBagUse = true;
bool Player::m_showBigMapTag = true;
std::vector<std::string> Player::m_listNewMission;
std::vector<std::string> Player::m_listVisitedPlace;
std::vector<std::string> Player::m_listFellow;
int Player::m_moneyScore = 0;
int Player::m_monsterScore = 0;
bool Player::m_quickTest = false;
int Player::m_realDay = 0;
int Player::m_curRealDate = 0;
int Player::m_adsRewardNum = 0;
int Player::m_vedioClose = 0;
std::vector<float> Player::m_listRandomVal;
std::vector<float> Player::m_listRandomVal2;
bool Player::m_jumpChestUI = false;
int Player::m_godTrailNum = 0;
// Init repeats these starting values, as it does for the spouse set below; change both places
// together, or the first hero after launch differs from later ones.
float Player::m_godTrailHP = 10;
float Player::m_godTrailMP = 10;
float Player::m_godTrailAttack = 1;
int Player::m_canyonDefenceNum = 0;
int Player::m_canyonState = 0;
float Player::m_spouseTrailHP = 10;
float Player::m_spouseTrailMP = 10;
float Player::m_spouseTrailAttack = 1;
bool Player::m_hasPet = false;
PetInfo Player::m_petInfo;
engine::Weak<PlayerCtrl> Player::m_playerCtrl;
engine::Weak<PetCtrl> Player::m_petCtrl;
engine::Vector3 Player::m_tmpPos;
engine::Vector3 Player::m_tmpForward;
bool Player::m_isAutoGoing = false;
bool Player::m_isDying = false;
int Player::m_dyingCount = 0;
int Player::m_enchantAttackNum = 0;
int Player::m_enchantDefenceNum = 0;
bool Player::m_hasCritical = false;
bool Player::m_hasDodge = false;
int Player::m_adsBuff = 0;
bool Player::m_hasGetEquip = false;
bool Player::m_hasGetLevel = false;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Player::m_playerName, Player::m_gender, Player::m_race,
                                                 Player::m_difficulty, Player::m_isPlus, Player::m_difficultFactor,
                                                 Player::m_difficultAttackFactor, Player::m_career, Player::m_gameState,
                                                 Player::m_day, Player::m_costTime, Player::m_listLog,
                                                 Player::m_isCheat, Player::m_isInvalid, Player::m_wearingEquip,
                                                 Player::m_wearingSkill, Player::m_bagWeapon, Player::m_bagArmor,
                                                 Player::m_bagShoes, Player::m_bagRings, Player::m_bagEnhanceMaterial,
                                                 Player::m_bagDrug, Player::m_bagSpecialItem, Player::m_bagSkill,
                                                 Player::m_dicSkillExp, Player::m_dicStorageBox,
                                                 Player::m_strengthLimit, Player::m_info, Player::m_will,
                                                 Player::m_agility, Player::m_intellect, Player::m_master,
                                                 Player::m_exp, Player::m_hp, Player::m_mp, Player::m_drugState,
                                                 Player::m_skillState, Player::m_careerLevel, Player::m_adventureScore,
                                                 Player::m_coupleID, Player::m_masterID, Player::m_listTitle,
                                                 Player::m_listDropS, Player::m_listMissionObject,
                                                 Player::m_dicMissionCD, Player::m_listExecutingPlot,
                                                 Player::m_dicPlotResult, Player::m_dicSkillTrainCD,
                                                 Player::m_dicKillNum, Player::m_listMonster, Player::m_listDemonArmy,
                                                 Player::m_dicFarmObject, Player::m_listPurchaseID,
                                                 Player::m_listFishID, Player::m_listFoodID, Player::m_harvestTime,
                                                 Player::m_workTime, Player::m_forgeTime, Player::m_dragonSlayNum,
                                                 Player::m_manualShootNum, Player::m_manualHitNum,
                                                 Player::m_dicTransferInfo, Player::m_dayRandomA, Player::m_dayRandomB,
                                                 Player::m_listTriggerOnce, Player::m_listTriggerDayOnce,
                                                 Player::m_listTriggerPlaceOnce, Player::m_curNPC, Player::m_curPlace,
                                                 Player::m_isIndoor, Player::m_confirmSleep, Player::m_confirmBagUse,
                                                 Player::m_showBigMapTag, Player::m_listNewMission,
                                                 Player::m_listVisitedPlace, Player::m_listFellow, Player::m_moneyScore,
                                                 Player::m_monsterScore, Player::m_quickTest, Player::m_realDay,
                                                 Player::m_curRealDate, Player::m_adsRewardNum, Player::m_vedioClose,
                                                 Player::m_listRandomVal, Player::m_listRandomVal2,
                                                 Player::m_jumpChestUI, Player::m_godTrailNum, Player::m_godTrailHP,
                                                 Player::m_godTrailMP, Player::m_godTrailAttack,
                                                 Player::m_canyonDefenceNum, Player::m_canyonState,
                                                 Player::m_spouseTrailHP, Player::m_spouseTrailMP,
                                                 Player::m_spouseTrailAttack, Player::m_hasPet, Player::m_petInfo,
                                                 Player::m_playerCtrl, Player::m_petCtrl, Player::m_tmpPos,
                                                 Player::m_tmpForward, Player::m_isAutoGoing, Player::m_isDying,
                                                 Player::m_dyingCount, Player::m_enchantAttackNum,
                                                 Player::m_enchantDefenceNum, Player::m_hasCritical, Player::m_hasDodge,
                                                 Player::m_adsBuff, Player::m_hasGetEquip, Player::m_hasGetLevel);

// Only the gear that differs by career; the three pieces that every career shares are named in
// Init.
struct StartingGear {
    PlayerCareer career;
    const char* weapon;
    const char* armor;
    const char* skill;  // worn skill slot 1; empty for none
};
// GearOf falls back to the first row, so Warrior has to stay there; the order of the other rows is
// free, since they are found by career.
constexpr StartingGear kStartingGear[] = {
    {PlayerCareer::Warrior, "EQ1001", "EQ1028", ""},       {PlayerCareer::Archer, "EQ1010", "EQ1028", "SK1032"},
    {PlayerCareer::Mage, "EQ1018", "EQ1043", ""},          {PlayerCareer::Summoner, "EQ1088", "EQ1043", "SK1033"},
    {PlayerCareer::Assassin, "EQ1132", "EQ1028", "SK1037"}, {PlayerCareer::Poisoner, "EQ1133", "EQ1028", "SK1038"},
};

// The returned reference points into the constant table, so it stays valid for as long as the
// program runs.
const StartingGear& GearOf(PlayerCareer career) {
    for (const auto& g : kStartingGear)
        if (g.career == career) return g;
    return kStartingGear[0];
}

// Works on any container of pointers with a Recycle method. Each slot is set to null after its
// object is given back, so no slot keeps a pointer to a recycled object and a second call does
// nothing.
template <typename Bag>
void RecycleAll(Bag& bag) {
    for (auto& p : bag) {
        if (p) p->Recycle();
        p = nullptr;
    }
}

// Returns the bag itself, so writes through the result change the player's bag. A type outside the
// four also ends at the weapon bag, which is why Test checks the range before it calls this.
Player::Bag<EquipmentObject*>& BagOfType(EquipType type) {
    switch (type) {
        case EquipType::Armor: return Player::m_bagArmor;
        case EquipType::Shoes: return Player::m_bagShoes;
        case EquipType::Rings: return Player::m_bagRings;
        case EquipType::Weapon: break;
    }
    return Player::m_bagWeapon;
}

// Whether b itself can be drawn is decided by engine::Random::Range.
int Draw(int a, int b) { return engine::Random::Range(a, b); }
}  // namespace

// Resets progress and belongings for a new hero of this career. The name, gender, race,
// difficulty, money, base stats and current HP and MP are not touched here. Call it before
// SetDifficulty: run afterwards, it would put life back to 9, undo any items Test gave and switch
// quick test off.
void Player::Init(PlayerCareer career) {
    // 1
    m_gameState = 0;
    m_day = -1;
    m_costTime = 0;
    SetLife(9);
    m_isCheat = false;
    m_isInvalid = false;
    SetMagicStone(0);
    // 2
    for (GameLog* log : m_listLog) log->Recycle();
    // The logs were recycled just above, so the list must not keep their pointers.
    m_listLog.clear();
    // 3
    for (auto& s : m_wearingSkill) s.clear();
    // 4
    RecycleAll(m_bagWeapon);
    RecycleAll(m_bagArmor);
    RecycleAll(m_bagShoes);
    RecycleAll(m_bagRings);
    // These bags hold ids, not objects, so emptying the string is enough to free a slot.
    for (auto& s : m_bagEnhanceMaterial) s.clear();
    for (auto& s : m_bagDrug) s.clear();
    RecycleAll(m_bagSpecialItem);
    for (auto& s : m_bagSkill) s.clear();
    // 5, 6
    m_dicSkillExp.clear();
    // The old pieces have to be given back before the five slots are filled below, because the
    // assignments there simply overwrite the pointers.
    RecycleAll(m_wearingEquip);
    // 7
    m_career = career;
    const StartingGear& gear = GearOf(career);
    m_wearingEquip[0] = EquipmentObject::GetOneID(gear.weapon);
    m_wearingEquip[1] = EquipmentObject::GetOneID(gear.armor);
    m_wearingEquip[2] = EquipmentObject::GetOneID("EQ1054");
    m_wearingEquip[3] = EquipmentObject::GetOneID("EQ1082");
    m_wearingEquip[4] = EquipmentObject::GetOneID("EQ1108");
    // Slot 1 is the only skill slot filled at the start. Warrior and Mage have an empty id in the
    // table, so for them it stays free.
    m_wearingSkill[1] = gear.skill;
    // 8
    if (m_dicStorageBox.empty())
        for (const char* key : {"101", "102", "103"}) m_dicStorageBox[key] = std::make_shared<StorageBox>();
    // The boxes are created once and afterwards emptied in place, so a shared pointer to a box
    // taken earlier still refers to the box in use.
    for (auto& [key, box] : m_dicStorageBox) box->Clear();
    // 9
    m_strengthLimit = 100;
    SetStrength(100);
    m_exp = 0;
    m_drugState.Clear();
    // 10
    m_careerLevel = CareerLevel::E;
    m_adventureScore = 0;
    m_coupleID.clear();
    m_masterID.clear();
    m_listTitle.clear();
    m_listDropS.clear();
    // 11
    GameHooks::Call(GameHooks::Get().playerCleared);  // the taken missions
    // The hook above runs while the mission list and the records below are still filled, so its
    // handler can read them; clearing first would leave it nothing to work from.
    m_listMissionObject.clear();
    m_dicMissionCD.clear();
    m_listExecutingPlot.clear();
    m_dicPlotResult.clear();
    m_dicSkillTrainCD.clear();
    m_dicKillNum.clear();
    m_listMonster.clear();
    m_listDemonArmy.clear();
    m_dicFarmObject.clear();
    m_listPurchaseID.clear();
    m_listFishID.clear();
    m_listFoodID.clear();
    // 12
    m_harvestTime = m_workTime = m_forgeTime = m_dragonSlayNum = m_manualShootNum = 0;
    for (int& n : m_manualHitNum) n = 0;
    m_dicTransferInfo.clear();
    // 13
    m_curNPC.clear();
    m_listTriggerOnce.clear();
    m_listTriggerDayOnce.clear();
    m_listTriggerPlaceOnce.clear();
    // With no place set, UpdateBGM chooses the battle music.
    m_curPlace.reset();
    m_isIndoor = m_confirmSleep = m_confirmBagUse = m_showBigMapTag = true;
    m_listNewMission.clear();
    m_listVisitedPlace.clear();
    m_listFellow.clear();
    // 14
    m_godTrailNum = 0;
    m_moneyScore = 0;
    m_monsterScore = 0;
    m_godTrailHP = 10;
    m_godTrailMP = 10;
    m_godTrailAttack = 1;
    m_canyonDefenceNum = 0;
    m_canyonState = 0;
    m_spouseTrailHP = 10;
    m_spouseTrailMP = 10;
    m_spouseTrailAttack = 1;
    m_hasPet = m_hasGetEquip = m_hasGetLevel = false;
    m_listRandomVal.clear();
    m_listRandomVal2.clear();
    m_jumpChestUI = false;
    // 15
    for (auto& [id, npc] : GlobalCtrl::m_dicNPC) npc->ClearRuntimeData();
    // Also turns m_quickTest off, so a quick-test hero does not pass that mode on to the next one;
    // Test turns it on again when the name asks for it.
    ClearRuntimeData();
    SMAddition::Clear();
}

// Sets the starting stats for the chosen difficulty. The order matters: the base values come
// first, then the changes tied to configured names, and last HP and MP, which are filled from the
// finished limits.
void Player::SetDifficulty(GameDifficulty difficulty, bool isPlus) {
    const UnlockNames& names = UnlockNames::Get();
    m_difficulty = difficulty;
    m_isPlus = isPlus;
    // Replaces the 9 lives that Init gave; without Plus those 9 stay.
    if (isPlus) SetLife(20);
    m_info.m_level = 1;
    m_info.m_poisonDamage = 0;

    int row = (int)difficulty;
    // The row is checked before it indexes the table. A difficulty of 7, for example, is logged
    // and takes Normal's factors, while m_difficulty keeps the 7 and the stats below come from the
    // else branch.
    if (row < 0 || row > 4) {
        engine::LogError("difficulty " + std::to_string(row) + " has no row of factors; using Normal's");
        row = (int)GameDifficulty::Normal;
    }
    // Columns 0 and 1 of the row fill m_difficultFactor, columns 2 and 3 m_difficultAttackFactor.
    m_difficultFactor[0] = GameValue::m_difficultyFactor[row][0];
    m_difficultFactor[1] = GameValue::m_difficultyFactor[row][1];
    m_difficultAttackFactor[0] = GameValue::m_difficultyFactor[row][2];
    m_difficultAttackFactor[1] = GameValue::m_difficultyFactor[row][3];

    const PlayerCareer c = m_career;
    if (difficulty == GameDifficulty::VeryEasy) {
        SetMoney(50000);
        m_info.m_hpLimit = 10000;
        m_info.m_mpLimit = 6000;
        m_info.m_hpRecovery = 5;
        m_info.m_mpRecovery = 4;
        m_info.m_attackVal = (float)Draw(500, 600);
        // The strong name counts only on VeryEasy: a draw of 550 becomes 2200. The test for an
        // empty setting keeps a hero without a name from matching a name that is not configured.
        if (!names.strongName.empty() && m_playerName == names.strongName) m_info.m_attackVal *= 4;
        m_info.m_defenceVal = 40;
        m_will = (float)Draw(40, 60);
        m_agility = (float)Draw(40, 60);
        m_intellect = (float)Draw(40, 60);
        for (float& m : m_master) m = (float)Draw(40, 60);
        for (float& m : m_info.m_immune) m = (float)Draw(40, 60);
        // A Poisoner gets a fixed 80 without a draw, here and in the other branch.
        m_info.m_poisonResist = c == PlayerCareer::Poisoner ? 80.0f : (float)Draw(40, 60);
        m_info.m_criticalRate = 3;
        m_info.m_criticalVal = 4;
        m_info.m_dodge = 5;
    } else {
        // Every difficulty other than VeryEasy shares this branch; between them only the starting
        // money differs, 2000 on VeryHard and 1000 on the rest.
        SetMoney(difficulty == GameDifficulty::VeryHard ? 2000 : 1000);
        m_info.m_hpLimit = 200;
        m_info.m_mpLimit = 100;
        m_info.m_hpRecovery = 1;
        m_info.m_mpRecovery = 1;
        m_info.m_attackVal = (float)Draw(10, 20);
        m_info.m_defenceVal = c == PlayerCareer::Warrior ? 8.0f : 4.0f;
        // Each career is strong in one attribute and draws it from the higher range. A Mage, for
        // example, gets will and agility from Draw(5, 10) and intellect from Draw(10, 15).
        auto strong = [](bool isStrong) { return (float)(isStrong ? Draw(10, 15) : Draw(5, 10)); };
        m_will = strong(c == PlayerCareer::Warrior || c == PlayerCareer::Poisoner);
        m_agility = strong(c == PlayerCareer::Archer || c == PlayerCareer::Assassin);
        m_intellect = strong(c == PlayerCareer::Mage || c == PlayerCareer::Summoner);
        for (float& m : m_master) m = (float)Draw(8, 12);
        for (float& m : m_info.m_immune) m = (float)Draw(8, 12);
        m_info.m_poisonResist = c == PlayerCareer::Poisoner ? 80.0f : (float)Draw(5, 10);
        m_info.m_criticalRate = 1;
        m_info.m_criticalVal = 2;
        m_info.m_dodge = 2;
    }

    // Comes after the branches so that it replaces their money. Test runs later still and sets
    // 10000, so a rich name that also contains the test name ends with 10000.
    if (!names.richName.empty() && m_playerName == names.richName) SetMoney(1000000);
    // Here it is enough that the name contains testName, while Test compares the other names
    // exactly. A gear, quick or no-skill name therefore takes effect through this call only if
    // testName is part of it.
    if (!names.testName.empty() && m_playerName.find(names.testName) != std::string::npos) Test();
    // Must stay last: Test can raise the HP and MP limits, and the hero should start with the
    // raised amounts.
    SetHP(GetHPLimit(true));
    SetMP(GetMPLimit(true));
}

// Adds test belongings on top of what Init and SetDifficulty set up. Any name that gets here
// receives the money, the magic stones and career level A; the exact names then add gear, leave
// out the skills or switch on quick test.
void Player::Test() {
    const UnlockNames& names = UnlockNames::Get();
    // An unset name matches nothing, not even an empty player name.
    auto is = [](const std::string& name) { return !name.empty() && m_playerName == name; };
    SetMoney(10000);
    SetMagicStone(10000);
    m_careerLevel = CareerLevel::A;

    if (is(names.testGearName) || is(names.testQuickName)) {
        m_careerLevel = CareerLevel::S;
        m_strengthLimit = 150;
        SetStrength(150);
        // Counts the pieces added per equipment type, indexed by the type's number from 0 to 3.
        int filled[4] = {};
        for (auto& [id, def] : GlobalCtrl::m_dicEquipment) {
            // Weapons of every rarity are taken, but armor, shoes and rings only at rarity S.
            if (def->m_type != EquipType::Weapon && def->m_rare != ItemRare::S) continue;
            if (!def->FitsCareer(m_career)) continue;
            int t = (int)def->m_type;
            // The range test comes first because t indexes filled. A type that has had a full
            // bag's worth of pieces is skipped, so one type cannot stop the others from being
            // added.
            if (t < 0 || t > 3 || filled[t] >= kBagSlotNum) continue;
            auto& bag = BagOfType(def->m_type);
            for (auto& slot : bag) {
                // Occupied slots are left alone; if no slot is free, the piece is not created at
                // all.
                if (slot) continue;
                slot = EquipmentObject::GetOne(def);
                slot->m_useNum = 150;
                ++filled[t];
                break;
            }
        }
        for (int i = 0; i < kBagSlotNum; ++i)
            m_bagEnhanceMaterial[i] = i < 10 ? "EM1020" : i < 13 ? "EM1015" : i < 15 ? "EM1014" : i < 20 ? "EM1013" : "EM1012";
        // One of each drug in the order of the map, until the drugs or the slots run out; whatever
        // was in those slots is overwritten.
        int d = 0;
        for (auto& [id, drug] : GlobalCtrl::m_dicDrug) {
            if (d >= kBagSlotNum) break;
            m_bagDrug[d++] = id;
        }
        static const std::pair<const char*, int> kSpecial[] = {
            {"SI1085", 3}, {"SI1084", 3}, {"SI1054", 200}, {"SI1087", 3}, {"SI1088", 3},
            {"SI1089", 3}, {"SI1090", 1}, {"SI1091", 20},  {"SI1092", 5},
        };
        // The bound 9 is the number of rows in kSpecial, so a new row needs a new bound. An item
        // already in the slot is recycled before its pointer is replaced.
        for (int i = 0; i < 9; ++i) {
            if (m_bagSpecialItem[i]) m_bagSpecialItem[i]->Recycle();
            m_bagSpecialItem[i] = BagItem::GetOne(kSpecial[i].first, kSpecial[i].second);
        }
    }
    // Every test name except the no-skill one gets the skills, including a name that merely
    // contains testName.
    if (!is(names.testNoSkillName)) {
        int next = 0;
        for (auto& [id, skill] : GlobalCtrl::m_dicSkill) {
            // Skills of the hero's own career and the common ones qualify.
            if (skill->m_career != m_career && !skill->m_isCommon) continue;
            while (next < kBagSlotNum && !m_bagSkill[next].empty()) ++next;
            // next only moves forward past used slots, so reaching the end means the bag is full
            // and no later skill can fit.
            if (next >= kBagSlotNum) break;
            m_bagSkill[next++] = id;
            // Only skills that found a slot get the experience; those beyond the bag's size get no
            // entry.
            m_dicSkillExp[id] = 200;
        }
    }
    // Runs after the gear block, which this name also enters, so the strength limit goes from 150
    // to 800. The limits here replace those of the chosen difficulty, and SetDifficulty then fills
    // HP and MP from them.
    if (is(names.testQuickName)) {
        m_quickTest = true;
        m_careerLevel = CareerLevel::S;
        m_info.m_hpLimit = 10000;
        m_info.m_mpLimit = 6000;
        m_strengthLimit = 800;
        SetStrength(800);
    }
}

// Resets the dying state, quick test and the real-date and advert counters. Init calls it as one
// of its last steps; it touches no belongings or stats.
void Player::ClearRuntimeData() {
    m_isDying = false;
    m_dyingCount = 0;
    m_quickTest = false;
    m_realDay = 0;
    m_curRealDate = 0;
    m_adsRewardNum = 0;
    m_vedioClose = 0;
}

// Drops short-lived state such as auto-walking, skill state, enchant counts and once-per-place
// triggers, and keeps the hero's progress. Init does not call it.
void Player::Clear() {
    m_isAutoGoing = false;
    m_listTriggerPlaceOnce.clear();
    m_skillState.Clear();
    m_hasCritical = false;
    m_hasDodge = false;
    m_enchantAttackNum = 0;
    m_enchantDefenceNum = 0;
}

// These four write straight to the preferences without a range check. SetStrength does not compare
// with m_strengthLimit either, so the callers here set the limit and then pass the same value.
void Player::SetMoney(int value) { engine::Prefs::SetInt("money", value); }
void Player::SetMagicStone(int value) { engine::Prefs::SetInt("magicStone", value); }
void Player::SetStrength(int value) { engine::Prefs::SetInt("strength", value); }
void Player::SetLife(int value) { engine::Prefs::SetInt("life", value); }

// A career outside the six gives the bare folder path, with no image name at the end.
std::string Player::GetSpritePath(PlayerCareer career) {
    std::string path = "Image/PlayerCG/";
    switch (career) {
        case PlayerCareer::Warrior: return path + "Warrior";
        case PlayerCareer::Archer: return path + "Archer";
        case PlayerCareer::Mage: return path + "Mage";
        case PlayerCareer::Summoner: return path + "Summoner";
        case PlayerCareer::Assassin: return path + "Assassin";
        case PlayerCareer::Poisoner: return path + "Poisoner";
    }
    return path;
}

// The text is Chinese whatever the language setting. With isPlus, Hard gives "困难Plus", but with
// isCondition set as well it stays "困难".
std::string Player::GetDifficultyStr(GameDifficulty difficulty, bool isCondition, bool isPlus) {
    std::string s;
    switch (difficulty) {
        case GameDifficulty::VeryEasy: s = "龙傲天"; break;
        case GameDifficulty::Easy: s = "简单"; break;
        case GameDifficulty::Normal: s = "正常"; break;
        case GameDifficulty::Hard: s = "困难"; break;
        case GameDifficulty::VeryHard: s = "地狱"; break;
        default: s = "error"; break;
    }
    if (isPlus && !isCondition) s += "Plus";
    return s;
}

namespace {
// Per career: Simplified, Traditional, English.
using Texts = const char* const[3];

// Gives the table row explicitly, so the tables below do not depend on the enum's numeric values.
// The result is -1 for an unknown career, and callers must check for that before indexing.
int CareerIndex(PlayerCareer career) {
    switch (career) {
        case PlayerCareer::Warrior: return 0;
        case PlayerCareer::Archer: return 1;
        case PlayerCareer::Mage: return 2;
        case PlayerCareer::Summoner: return 3;
        case PlayerCareer::Assassin: return 4;
        case PlayerCareer::Poisoner: return 5;
    }
    return -1;
}

// Returns an empty string for an unknown career; otherwise Lang3 chooses among the row's three
// texts.
std::string Pick(const Texts* table, PlayerCareer career) {
    int i = CareerIndex(career);
    if (i < 0) return "";
    return GlobalCtrl::Lang3(table[i][0], table[i][1], table[i][2]);
}

// The rows of this and the next three tables follow CareerIndex, and the columns are in the order
// Lang3 takes them. A new career needs a row in each table and a case in CareerIndex.
Texts kCareerName[6] = {
    {"战士", "戰士", "Warrior"},     {"弓箭手", "弓箭手", "Archer"}, {"魔法师", "魔法師", "Mage"},
    {"召唤师", "召喚師", "Summoner"}, {"刺客", "刺客", "Assassin"},   {"毒师", "毒師", "Poisoner"},
};

// Display text only: no damage is worked out from the figures here, so a change to a combat factor
// has to be repeated in all three languages.
Texts kCareerDescription[6] = {
    {"可以进行三连击，最后一击造成3倍伤害，可以格挡(意志×2)的攻击力，红血时受到伤害减半。",
     "紅血時受到傷害減半，可以進行三連擊，最後一擊造成3倍傷害。",
     "Resist 50% damage when blood is red. Can do triple combos. The last hit causes triple damage."},
    {"射中敌人的核心区可造成2至4倍伤害。", "射中敵人的核心區可造成2至4倍傷害。",
     "Can Cause 2x to 4x damage by shooting the core of enemy."},
    {"可进行范围攻击，每次攻击将魔力上限的40%转为攻击力。", "可進行範圍攻擊，每次攻擊將魔力上限的40%轉為攻擊力。",
     "Can do area attack. Convert 40% MP limitation to attack."},
    {"可召唤各种召唤物协助作战，使用药水时对召唤物也起作用。", "可召喚各種召喚物協助作戰，使用藥水時對召喚物也起作用。",
     "Can summon some creatures. Potions can make effects to the summoned creatures."},
    {"从侧面和背后攻击时可造成3倍和6倍伤害。", "從側面和背後攻擊時可造成3倍和6倍傷害。",
     "Can cause 3x damage by flanked attack and cause 6x damage by rear attack."},
    {"每次攻击时额外造成60%攻击力的毒性伤害。", "每次攻擊時額外造成60%攻擊力的毒性傷害。",
     "Can convert 60% attack to poison damage."},
};

// The figures for automatic aiming, mostly lower than in kCareerManual: an Archer's core hit is
// given as 1.5 to 2 times here and 2 to 4 times there.
Texts kCareerAuto[6] = {
    {"自动对准最近敌人，最后一击造成2倍伤害。", "自動對準最近敵人，最後一擊造成2倍傷害。",
     "Automatically aim at the nearest enemy. The last hit causes double damage."},
    {"自动瞄准最近敌人，射中敌人的核心区可造成1.5至2倍伤害。", "自動瞄準最近敵人，射中敵人的核心區可造成1.5至2倍傷害。",
     "Automatically aim at the nearest enemy. Can Cause 1.5x to 2x damage by shooting the core of enemy."},
    {"自动瞄准最近敌人，将魔力上限的30%转为攻击力。", "自動瞄準最近敵人，將魔力上限的30%轉為攻擊力。",
     "Automatically aim at the nearest enemy. Convert 30% MP limitation to attack."},
    {"自动瞄准最近敌人。", "自動瞄準最近敵人。", "Automatically aim at the nearest enemy."},
    {"自动对准最近敌人，从侧面和背后攻击时可造成2倍和4倍伤害。", "自動對准最近敵人，從側面和背後攻擊時可造成2倍和4倍傷害。",
     "Automatically aim at the nearest enemy. Cause 2x damage by flanked attack and cause 4x damage by rear attack."},
    {"自动对准最近敌人，每次攻击时额外造成50%攻击力的毒性伤害。", "自動對准最近敵人，每次攻擊時額外造成50%攻擊力的毒性傷害。",
     "Automatically aim at the nearest enemy. Convert 50% attack to poison damage."},
};

// Counterpart of kCareerAuto, row for row, so the two texts for one career can be compared.
Texts kCareerManual[6] = {
    {"手动对准敌人，最后一击造成3倍伤害。", "手動對準敵人，最後一擊造成3倍傷害。",
     "Manually aim at enemies. The last hit causes triple damage."},
    {"手动瞄准敌人，射中敌人的核心区可造成2至4倍伤害。", "手動瞄準敵人，射中敵人的核心區可造成2至4倍傷害。",
     "Manually aim at enemies. Can Cause 2x to 4x damage by shooting the core of enemy."},
    {"手动瞄准敌人，将魔力上限的40%转为攻击力。", "手動瞄準敵人，將魔力上限的40%轉為攻擊力。",
     "Manually aim at enemies. Convert 40% MP limitation to attack."},
    {"手动对准敌人，攻击造成1.2倍伤害。", "手動對准敵人，攻擊造成1.2倍傷害。",
     "Manually aim at enemies. Each hit causes 1.2x damage."},
    {"手动对准敌人，从侧面和背后攻击时可造成3倍和6倍伤害。", "手動對准敵人，從側面和背後攻擊時可造成3倍和6倍傷害。",
     "Manually aim at enemies. Cause 3x damage by flanked attack and cause 6x damage by rear attack."},
    {"手动对准敌人，每次攻击时额外造成60%攻击力的毒性伤害。", "手動對准敵人，每次攻擊時額外造成60%攻擊力的毒性傷害。",
     "Manually aim at enemies. Convert 60% attack to poison damage."},
};
}  // namespace

// forceChinese returns the Simplified name whatever the language setting. The index is checked
// first, since -1 would read in front of the table.
std::string Player::GetCareerStr(PlayerCareer career, bool forceChinese) {
    int i = CareerIndex(career);
    if (i < 0) return "";
    if (forceChinese) return kCareerName[i][0];
    return Pick(kCareerName, career);
}

std::string Player::GetCareerDescription(PlayerCareer career) { return Pick(kCareerDescription, career); }
// Unlike the general description, this and the manual text take no argument and describe the
// current hero's career.
std::string Player::GetCareerDescriptionAuto() { return Pick(kCareerAuto, m_career); }
std::string Player::GetCareerDescriptionManual() { return Pick(kCareerManual, m_career); }

// The music follows the player's place: peace in a city, battle anywhere else.
void BGMManager::UpdateBGM() {
    // The pointer is tested before its type is read; having no place counts as not being in a
    // city.
    bool city = Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City;
    SetBGM(city ? BGMType::Peace : BGMType::Battle);
}
