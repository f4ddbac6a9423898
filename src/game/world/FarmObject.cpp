/*
 * Runs the life of a farm plot from sowing to harvest and saves it. InitFarming copies the growth
 * period and price from the seed's table entry, UpdateOneDay advances growth, fertiliser,
 * insecticide and pests by a day, and Harvest pays out and empties the plot through Clear. Pests
 * move the plot between states and eat the yield, which later decides the crop count and the
 * money.
 */
#include "game/world/FarmObject.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveFormat.h"

FarmObject::Draw FarmObject::m_draw = [](int min, int maxExclusive) { return engine::Random::Range(min, maxExclusive); };

namespace {
constexpr const char* kSeeds[] = {"SI1001", "SI1002", "SI1003", "SI1004", "SI1005"};
constexpr const char* kCrops[] = {"SI1006", "SI1007", "SI1008", "SI1009", "SI1010"};

// Guards the two id arrays, since an enum value can lie outside its named range.
bool KnownType(FarmType type) { return (int)type >= 0 && (int)type < 5; }
}  // namespace

std::string FarmObject::GetSeedID(FarmType type) { return KnownType(type) ? kSeeds[(int)type] : ""; }
std::string FarmObject::GetCropID(FarmType type) { return KnownType(type) ? kCrops[(int)type] : ""; }

void FarmObject::InitFarming(FarmType type) {
    m_state = FarmState::Farming;
    m_type = type;
    m_growPeriod = 0;
    m_harvestMoney = 0;
    auto seed = GlobalCtrl::m_dicSpecialItem.find(GetSeedID(type));
    if (seed != GlobalCtrl::m_dicSpecialItem.end() && seed->second) {
        m_growPeriod = seed->second->m_value;
        m_harvestMoney = seed->second->m_value2;
    }
    m_currentDay = 0;
    m_yield = 100;
    m_grwothSpeed = 1;
    m_accelerateLeftDay = 0;
    m_insecticideLeftDay = 0;
}

void FarmObject::Clear() {
    m_state = FarmState::Empty;
    m_type = FarmType::Carrot;
    m_growPeriod = m_currentDay = m_harvestMoney = 0;
    m_yield = 100;
    m_grwothSpeed = 1;
    m_accelerateLeftDay = -1;
    m_insecticideLeftDay = 0;
}

bool FarmObject::Harvest() {
    std::string cropID = GetCropID();
    // The first crop doubles as the test for bag space, so a refusal returns before anything on
    // the plot has changed. Ripeness is not tested here; that is up to the caller.
    if (Player::AddItemToBag(cropID, false) < 0) return false;
    int count = 1;
    if (m_yield > 50) {
        Player::AddItemToBag(cropID, false);
        count = 2;
    }
    // Multiplied in 64 bits so that a large price cannot overflow. A yield of 80 and a price of
    // 250 pay 200.
    int money = Player::AddMoney((int)((int64_t)m_yield * m_harvestMoney / 100));
    std::string n = std::to_string(money);
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("金币 +", "金幣 +", "Money +") + n, 2, false);
    std::string name;
    if (auto it = GlobalCtrl::m_dicSpecialItem.find(cropID); it != GlobalCtrl::m_dicSpecialItem.end() && it->second)
        name = it->second->GetName();
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("获得 <", "獲得 <", "Get <") + name + ">×" + std::to_string(count), 2,
                               false);
    // Comes after the payout because it resets the yield, price and crop type used above.
    Clear();
    return true;
}

void FarmObject::UpdateOneDay() {
    if (m_state == FarmState::Empty) return;
    // Growth uses the speed in force before the counter drops, so the last fertilised day still
    // counts in full. With speed 2, one day left and day 3 of 10, the plot reaches day 5 and then
    // returns to speed 1.
    m_currentDay = std::min(m_currentDay + m_grwothSpeed, m_growPeriod);
    if (m_accelerateLeftDay > 0) {
        if (--m_accelerateLeftDay == 0) m_grwothSpeed = 1;
    } else {
        m_grwothSpeed = 1;
    }
    if (m_insecticideLeftDay > 0) {
        --m_insecticideLeftDay;
        if (m_state == FarmState::Insecticide) {
            // With two days left the first update stops here; the second ends the protection and
            // already rolls for pests.
            if (m_insecticideLeftDay > 0) return;  // still protected
            m_state = FarmState::Farming;
        }
    } else if (m_state == FarmState::Insecticide) {
        m_state = FarmState::Farming;
    }
    // Pests that appear today start eating tomorrow, since one branch runs per day.
    if (m_state == FarmState::Farming) RollPests();
    else if (m_state == FarmState::Pest) SufferPests();
}

void FarmObject::RollPests() {
    int r = m_draw(0, 100);
    // Rolls 0 to 4 bring pests in any season, a 5% chance; in summer 0 to 14 do, which is 15%.
    if (r < 5 || (r <= 14 && Player::GetCurrentSeason() == GameSeason::Summer)) m_state = FarmState::Pest;
}

void FarmObject::SufferPests() {
    // A day costs 5 to 14 percent, so a full yield lasts at least eight pest days before the plot
    // is emptied.
    m_yield -= m_draw(5, 15);
    if (m_yield <= 0) Clear();
}

void FarmObject::WriteToBinary(BinaryWriter& w) const {
    w.WriteString(m_id);
    // ReadFromBinary relies on exactly this order.
    for (int32_t v : {(int32_t)m_state, (int32_t)m_type, m_growPeriod, m_currentDay, m_harvestMoney, m_yield,
                      m_grwothSpeed, m_accelerateLeftDay, m_insecticideLeftDay})
        w.WriteInt32(v);
}

void FarmObject::ReadFromBinary(BinaryReader& r, int /*versionNo*/) {
    m_id = r.ReadString();
    m_state = (FarmState)savefmt::ReadEnum(r, 0, 3, "farm plot state");
    m_type = (FarmType)savefmt::ReadEnum(r, 0, 4, "farm plot crop");
    for (int32_t* v : {&m_growPeriod, &m_currentDay, &m_harvestMoney, &m_yield, &m_grwothSpeed, &m_accelerateLeftDay,
                       &m_insecticideLeftDay})
        *v = r.ReadInt32();
}
