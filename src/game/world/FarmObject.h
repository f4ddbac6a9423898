#pragma once
// One farm plot the player has opened, saved with the career: what is sown, how far it has
// grown, fertiliser and insecticide days, pests and the yield they leave, and the harvest.
#include <functional>
#include <string>

#include "game/content/GoodsItem.h"
#include "game/player/BinaryIO.h"

enum class FarmState { Empty = 0, Farming = 1, Pest = 2, Insecticide = 3 };

class FarmObject {
public:
    std::string m_id;  // the plot's interactable id
    FarmState m_state = FarmState::Empty;
    FarmType m_type = FarmType::Carrot;
    int32_t m_growPeriod = 0;
    int32_t m_currentDay = 0;
    int32_t m_harvestMoney = 0;
    int32_t m_yield = 100;  // percent
    int32_t m_grwothSpeed = 1;
    int32_t m_accelerateLeftDay = -1;
    int32_t m_insecticideLeftDay = 0;

    // Integer in [min, maxExclusive). The daily rules draw through this so tests can
    // decide the pest rolls; the engine generator by default.
    using Draw = std::function<int(int min, int maxExclusive)>;
    static Draw m_draw;

    // "SI1001".."SI1005" and "SI1006".."SI1010" by crop; "" for any other type.
    static std::string GetSeedID(FarmType type);
    static std::string GetCropID(FarmType type);
    std::string GetSeedID() const { return GetSeedID(m_type); }
    std::string GetCropID() const { return GetCropID(m_type); }

    bool IsRipe() const { return m_state != FarmState::Empty && m_currentDay >= m_growPeriod; }

    // Sows the crop: the seed's days and money, full yield, normal speed.
    void InitFarming(FarmType type);
    // Puts the crop into the bag (two above half yield) and pays; false and nothing
    // changed when the bag cannot take it.
    bool Harvest();
    void Clear();
    void UpdateOneDay();

    // The id, then the nine fields as int32, the same in every file version.
    void WriteToBinary(BinaryWriter& writer) const;
    // Throws on a damaged record (a state or crop out of range).
    void ReadFromBinary(BinaryReader& reader, int versionNo);

private:
    void RollPests();
    void SufferPests();
};
