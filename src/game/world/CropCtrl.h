#pragma once
// A crop model standing on a farm plot. Models are pooled per crop, kept across scene
// loads and parked inactive when a plot no longer shows them.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "game/content/GoodsItem.h"

class CropCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(CropCtrl)

    FarmType m_type = FarmType::Carrot;

    // Parked models, one pool per crop.
    static std::array<std::vector<engine::Weak<CropCtrl>>, 5> m_listCropCtrl;

    // "Carrot", "Onion", "Pumpkin", "Cabbage", "Corn"; "" for any other type.
    static const char* GetModelName(FarmType type);
    // A parked model of the crop, or a new one from "ItemPrefab/" + its name; null (with a
    // log line) for an unknown crop or a missing template.
    static CropCtrl* GetOne(FarmType type);
    // Only an active model: parked in its crop's pool.
    void Recycle();
    void SetPosition(engine::Vector3 pos);
    void SetScale(float scale);
};
