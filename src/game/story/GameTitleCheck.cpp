// The title checks. Each is called by the code that changes its record, after the change.
#include <algorithm>

#include "engine/core/Log.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/GoodsItem.h"
#include "game/content/Monster.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/StorageBox.h"
#include "game/story/GameTitle.h"

namespace {

// A new hero level or career level may earn a title.
const bool kHooked = [] {
    // Runs during static initialisation, so the level and career code reaches these checks through
    // the hooks alone. The returned true only gives the constant a value.
    GameHooks& hooks = GameHooks::Get();
    hooks.levelTitles = [] {
        GameTitle::CheckSeniorSummoner();
        GameTitle::CheckSenior();
    };
    hooks.careerTitles = [] {
        GameTitle::CheckEmperorEngine();
        GameTitle::CheckSeniorAdventurer();
    };
    return true;
}();

// The comparison is strict: a worth of exactly 99999 earns nothing, 100000 does.
constexpr int64_t kCollectorWorth = 99999;
constexpr float kBossTimeLimit = 650.0f;
const char* const kReviveStone = "SI1085";

bool Held(const char* id) { return Player::HasTitle(id); }

// Counts from the loaded table at each call, so adding a fish or food row raises the number the
// hero needs. Null entries are not counted.
int CountSpecialItems(SpecialItemType type) {
    int n = 0;
    for (const auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
        if (item && item->m_type == type) ++n;
    return n;
}

// The presence of an entry is what counts; the number stored in it is not looked at.
bool Killed(const char* monsterID) { return Player::m_dicKillNum.find(monsterID) != Player::m_dicKillNum.end(); }

// Hits x 100 / manual shots, truncated. The callers test only past 999 shots; a damaged
// save with no shots never divides by zero.
int HitPercent(int hits) {
    if (Player::m_manualShootNum <= 0) return 0;
    // The product is widened first, since hits above 21,474,836 times 100 would overflow an int.
    // 699 hits in 1000 shots give 69, which misses a threshold of 70.
    return (int)((int64_t)hits * 100 / Player::m_manualShootNum);
}

template <class T>
int64_t PriceOf(const Dic<T>& dic, const std::string& id) {
    // An empty id, an id the dictionary lacks and a null entry all price at 0, so slots can be
    // summed without testing them first.
    if (id.empty()) return 0;
    auto it = dic.find(id);
    return it != dic.end() && it->second ? it->second->m_price : 0;
}

int64_t PriceOf(const EquipmentObject* piece) { return piece && piece->m_equip ? piece->m_equip->m_price : 0; }

// Shared body of the three timed boss titles. The kill must be of the named boss, on a difficulty
// other than VeryEasy and in under 650 seconds. Writing the time test as a negated "less than"
// also turns down a NaN time, which would slip through a plain ">=" test.
void BossKiller(const char* titleID, const char* bossID, const std::string& monsterID, float defeatTime) {
    if (Held(titleID)) return;
    if (Player::m_difficulty == GameDifficulty::VeryEasy || monsterID != bossID || !(defeatTime < kBossTimeLimit))
        return;
    GameTitle::AddTitle(titleID);
    Player::GetItem(kReviveStone, false);
}

// hitIndex picks which counter of m_manualHitNum is compared with the shared shot total. With no
// shots the percentage is 0, below each threshold passed in here.
void ArcherTitle(const char* titleID, int hitIndex, int threshold) {
    if (Held(titleID)) return;
    if (HitPercent(Player::m_manualHitNum[hitIndex]) >= threshold) GameTitle::AddTitle(titleID);
}

}  // namespace

void GameTitle::AddTitle(const std::string& titleID) {
    // There is no duplicate search: a second call with the same id would append it again, so each
    // check has to test Held before it gets here.
    Player::m_listTitle.push_back(titleID);
    std::string name = titleID;
    auto it = GlobalCtrl::m_dicTitle.find(titleID);
    if (it != GlobalCtrl::m_dicTitle.end() && it->second) name = it->second->m_name.GetStr();
    else engine::LogWarning("title \"" + titleID + "\" is not in the title table; its tip shows the id");
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("获得称号<", "獲得稱號<", "Get Title <") + name + ">", 3, true);
}

void GameTitle::CheckFishKing() {
    if (Held("GT1001")) return;
    // Sizes are compared, not ids, so the list must hold each caught fish once. With 12 fish in
    // the table, 11 recorded ids return here and the twelfth earns the title.
    if ((int)Player::m_listFishID.size() < CountSpecialItems(SpecialItemType::Fish)) return;
    AddTitle("GT1001");
    Player::AddLife(1);
}

void GameTitle::CheckFarmingKing() {
    if (Held("GT1002") || Player::m_harvestTime < 100) return;
    AddTitle("GT1002");
    Player::AddLife(1);
}

void GameTitle::CheckDragonSlayer() {
    if (Held("GT1003") || Player::m_dragonSlayNum < 100) return;
    AddTitle("GT1003");
}

void GameTitle::CheckEmperorEngine() {
    // Only rank S itself passes, whereas CheckSeniorAdventurer accepts any value ordered above B.
    if (Held("GT1004") || Player::m_careerLevel != CareerLevel::S) return;
    Player::AddLife(3);
    AddTitle("GT1004");
}

void GameTitle::CheckWorker() {
    if (Held("GT1005") || Player::m_workTime < 100) return;
    AddTitle("GT1005");
    Player::AddLife(1);
}

void GameTitle::CheckGourmet() {
    if (Held("GT1006")) return;
    if ((int)Player::m_listFoodID.size() < CountSpecialItems(SpecialItemType::Food)) return;
    AddTitle("GT1006");
    Player::AddLife(1);
}

// The result is exact only while it stays at or below stopAbove. Past that it is a partial sum,
// good for the comparison but not for display.
int64_t GameTitle::GetStorageWorth(int64_t stopAbove) {
    int64_t sum = 0;
    for (const auto& [key, box] : Player::m_dicStorageBox) {
        if (!box) continue;
        for (int i = 0; i < StorageBox::kSlotNum; ++i) {
            // Equipment is priced through its definition, and an empty slot or a piece without one
            // adds 0.
            sum += PriceOf(box->m_bagWeapon[i]) + PriceOf(box->m_bagArmor[i]) + PriceOf(box->m_bagShoes[i]) +
                   PriceOf(box->m_bagRings[i]);
            sum += PriceOf(GlobalCtrl::m_dicEnhanceMaterial, box->m_bagEnhanceMaterial[i]);
            sum += PriceOf(GlobalCtrl::m_dicDrug, box->m_bagDrug[i]);
            // Only special items are multiplied by their stack size. A negative count is taken as
            // 0, so it cannot lower the sum.
            if (const BagItem* stack = box->m_bagSpecialItem[i])
                sum += PriceOf(GlobalCtrl::m_dicSpecialItem, stack->m_id) * std::max(0, stack->GetNum());
            // Tested once per slot index, after all seven kinds are added, so the returned sum may
            // overshoot the limit by several items.
            if (sum > stopAbove) return sum;
        }
    }
    return sum;
}

void GameTitle::CheckCollector() {
    if (Held("GT1007")) return;
    // The same limit is used to stop the sum and to judge it; stopping at a lower value could
    // return a partial sum that wrongly fails the test.
    if (GetStorageWorth(kCollectorWorth) > kCollectorWorth) AddTitle("GT1007");
}

void GameTitle::CheckTheWhite() {
    // Asks only for a Mage with a recorded kill of MON1001. The same monster also counts for
    // GT1020, where the time and difficulty matter instead.
    if (Held("GT1008") || Player::m_career != PlayerCareer::Mage || !Killed("MON1001")) return;
    AddTitle("GT1008");
    Player::GetItem(kReviveStone, false);
}

void GameTitle::CheckForgeMaster() {
    // Nine forgings are not enough; the tenth passes, provided the caller has already raised the
    // counter.
    if (Held("GT1009") || Player::m_forgeTime <= 9) return;
    AddTitle("GT1009");
}

void GameTitle::CheckAdventureKing() {
    if (Held("GT1010")) return;
    int n = 0;
    for (const auto& [id, monster] : GlobalCtrl::m_dicMonster)
        if (monster && !monster->m_isDemon) ++n;
    // As with fish and food, only the sizes are compared, so m_listMonster must hold each
    // non-demon monster once and no demons.
    if ((int)Player::m_listMonster.size() < n) return;
    Player::AddLife(5);
    AddTitle("GT1010");
}

void GameTitle::CheckZarn(const std::string& drugID) {
    if (Held("GT1011") || drugID != "DR1032") return;
    AddTitle("GT1011");
}

void GameTitle::CheckArcherA() { ArcherTitle("GT1012", 0, 70); }
void GameTitle::CheckArcherB() { ArcherTitle("GT1013", 1, 50); }
void GameTitle::CheckArcherC() { ArcherTitle("GT1014", 2, 30); }
// Reads the same counter as CheckArcherC with a higher bar: 80 percent satisfies both checks, 30
// to 79 percent only the other one.
void GameTitle::CheckSuperArcher() { ArcherTitle("GT1015", 2, 80); }

void GameTitle::CheckTrailOfGod() {
    if (Held("GT1016") || Player::m_godTrailNum <= 9) return;
    Player::AddLife(20);
    AddTitle("GT1016");
}

void GameTitle::CheckDefenderOfZarn() {
    if (Held("GT1017") || Player::m_canyonDefenceNum <= 9) return;
    // Adds to the limit directly, so the Held test above is what keeps a later victory from adding
    // another 50.
    Player::m_strengthLimit += 50;
    AddTitle("GT1017");
}

void GameTitle::CheckSeniorSummoner() {
    if (Held("GT1018") || Player::m_career != PlayerCareer::Summoner || Player::m_info.m_level < 50) return;
    AddTitle("GT1018");
}

void GameTitle::CheckSeniorAdventurer() {
    if (Held("GT1019") || Player::m_careerLevel <= CareerLevel::B) return;
    AddTitle("GT1019");
}

void GameTitle::CheckBalrogKiller(const std::string& monsterID, float defeatTime) {
    BossKiller("GT1020", "MON1001", monsterID, defeatTime);
}
void GameTitle::CheckPitLordKiller(const std::string& monsterID, float defeatTime) {
    BossKiller("GT1021", "MON1161", monsterID, defeatTime);
}
void GameTitle::CheckDeathAngleKiller(const std::string& monsterID, float defeatTime) {
    BossKiller("GT1022", "MON1044", monsterID, defeatTime);
}

void GameTitle::CheckSenior() {
    if (Held("GT1023") || Player::m_info.m_level < 20) return;
    AddTitle("GT1023");
}

void GameTitle::CheckHero() {
    // The kill must already be in m_dicKillNum when this runs; otherwise the first kill of MON1034
    // goes unnoticed until the next counted kill.
    if (Held("GT1024") || !Killed("MON1034")) return;
    AddTitle("GT1024");
    Player::AddMoney(1000000);
}
